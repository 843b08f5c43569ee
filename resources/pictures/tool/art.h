#pragma once
// Shared pieces of the picture drawing tool: the palette, fonts, a
// deterministic random source for textures, and the drawing entry points of
// every kind of picture. Each kind lives in its own source file.

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRectF>
#include <QString>

#include <cstdint>

namespace art {

// ---- palette -------------------------------------------------------------
namespace colour {
inline const QColor cardPaper{0xFD, 0xFB, 0xF4};
inline const QColor cardEdge{0x8A, 0x86, 0x7E};
inline const QColor red{0xC4, 0x12, 0x2F};
inline const QColor black{0x1C, 0x1C, 0x22};
inline const QColor gold{0xE2, 0xB4, 0x4C};
inline const QColor goldLight{0xFF, 0xE9, 0xA6};
inline const QColor goldDark{0x8C, 0x62, 0x16};
inline const QColor woodLight{0x8B, 0x55, 0x2A};
inline const QColor woodDark{0x4A, 0x27, 0x10};
inline const QColor royalBlue{0x2A, 0x4C, 0x8E};
inline const QColor royalRed{0xB8, 0x26, 0x2A};
inline const QColor skin{0xF6, 0xD5, 0xB0};
inline const QColor cream{0xFF, 0xF4, 0xD8};
inline const QColor parchment{0xF4, 0xE8, 0xCC};
inline const QColor ink{0x3B, 0x24, 0x10};
}  // namespace colour

// ---- fonts ---------------------------------------------------------------
inline const char* kCjkFamily = "WenQuanYi Micro Hei";
inline const char* kIndexFamily = "DejaVu Serif";  // card ranks
inline const char* kLatinFamily = "DejaVu Sans";   // digits and letters on tokens

QFont cjkFont(qreal pixelSize, bool bold = true);
QFont indexFont(qreal pixelSize);
QFont latinFont(qreal pixelSize, bool bold = true);

// False (with a message on stderr) when a family the art relies on is not
// installed, so a regenerated set never silently falls back to another font.
bool checkFonts();

// ---- small helpers -------------------------------------------------------
// xorshift32: the same textures on every run and every machine.
class Rng {
public:
    explicit Rng(std::uint32_t seed) : state_(seed ? seed : 0x9E3779B9u) {}
    std::uint32_t next();
    double uniform();                      // [0, 1)
    double range(double lo, double hi) { return lo + (hi - lo) * uniform(); }

private:
    std::uint32_t state_;
};

// Every drawing is written in its listed pixels. While a RenderScale lives,
// each canvas made on this thread is `factor` times denser (its device pixel
// ratio is the factor), so the same drawing comes out sharp at any size
// instead of being a small bitmap stretched.
class RenderScale {
public:
    explicit RenderScale(qreal factor);
    ~RenderScale();
    RenderScale(const RenderScale&) = delete;
    RenderScale& operator=(const RenderScale&) = delete;

private:
    qreal previous_;
};
qreal renderFactor();

QImage canvas(int width, int height);   // transparent ARGB32 premultiplied, at the render factor
QImage opaqueCanvas(int width, int height);  // RGB32, at the render factor
void setupPainter(QPainter& p);         // antialiasing on

QColor mix(const QColor& a, const QColor& b, double t);  // t = 0 gives a

// Wood with a grain running left to right.
void paintWood(QPainter& p, const QRectF& r, const QColor& light, const QColor& dark, std::uint32_t seed);
// A bevelled gold frame along the inside of r.
void paintGoldFrame(QPainter& p, const QRectF& r, qreal radius, qreal width);
// A sunken, darker well (value fields, text areas).
void paintWell(QPainter& p, const QRectF& r, qreal radius, const QColor& fill);
// Text centred in r with a soft drop shadow.
void drawShadowText(QPainter& p, const QRectF& r, const QString& text, const QFont& font,
                    const QColor& fill, const QColor& shadow, int flags = Qt::AlignCenter);
// Text with a solid outline, for titles on busy backgrounds.
void drawOutlinedText(QPainter& p, const QRectF& r, const QString& text, const QFont& font,
                      const QColor& fill, const QColor& outline, qreal outlineWidth);

// ---- suits ---------------------------------------------------------------
enum class Suit { Diamonds = 0, Clubs = 1, Hearts = 2, Spades = 3 };
bool isRed(Suit s);
// The suit symbol filling the box (width : height about 0.82 : 1 for all suits).
QPainterPath suitPath(Suit s, const QRectF& box);

// ---- entry points, one per kind of picture -------------------------------
enum class CardSize { Big, Small };
// rank 3..15 (11 J, 12 Q, 13 K, 14 A, 15 the 2)
QImage drawCardFace(Suit suit, int rank, CardSize size);
QImage drawJoker(bool big, CardSize size);
QImage drawCardBack(int width, int height);

enum class ButtonState { Normal, Highlighted, Disabled, Grey };
enum class ButtonTone { Wood, Gold, Blue, Green, Red };
QImage drawButton(int width, int height, const QString& label, ButtonState state,
                  ButtonTone tone = ButtonTone::Wood);

QImage drawPortrait(int index, int width, int height);  // index 0..19
QImage drawReadyMarker(int width, int height);
QImage drawPlaceBadge(int place, int width, int height);  // place 1..3

enum class DeckSide { Left, Top, Right };
QImage drawDeckFrame(DeckSide side, int frame, int width, int height);  // frame 0..3

// Named backgrounds; an empty QImage for an unknown name.
QImage drawBackground(const QString& name, int width, int height);

// The table cloth ("Pic2", "pic3", "pic4") over a whole window of `window`
// pixels, the table itself at `table` inside it: ring and emblem are placed on
// the table, the cloth and its shading run on to the window's edges with no
// seam. With the table filling the window it is drawBackground's picture.
// An empty QImage for a name that is not a cloth.
QImage drawTableCloth(const QString& name, QSize window, const QRectF& table);

// A numbered picture of the catalog at its listed size; an empty QImage for a
// number no drawing makes.
QImage drawNumbered(int number, QSize size);

}  // namespace art
