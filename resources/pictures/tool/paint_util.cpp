// Shared helpers of the drawing tool: fonts, textures, frames, text and the
// suit symbols.

#include "art.h"

#include <QFontDatabase>
#include <QLinearGradient>

#include <cmath>
#include <cstdio>

namespace art {

// Sizes are whole pixels, so a fractional size is rounded first, 13.6 becoming 14; full hinting
// asks the font engine to fit glyph outlines to the pixel grid.
QFont cjkFont(qreal pixelSize, bool bold)
{
    QFont f(QString::fromLatin1(kCjkFamily));
    f.setPixelSize(qRound(pixelSize));
    f.setBold(bold);
    f.setHintingPreference(QFont::PreferFullHinting);
    return f;
}

QFont indexFont(qreal pixelSize)
{
    QFont f(QString::fromLatin1(kIndexFamily));
    f.setPixelSize(qRound(pixelSize));
    f.setBold(true);
    f.setStretch(QFont::Condensed);
    return f;
}

QFont latinFont(qreal pixelSize, bool bold)
{
    QFont f(QString::fromLatin1(kLatinFamily));
    f.setPixelSize(qRound(pixelSize));
    f.setBold(bold);
    return f;
}

// Every family is checked before returning rather than stopping at the first missing one, so a
// single run lists every font to install; main exits with 1 when this is false.
bool checkFonts()
{
    bool ok = true;
    for (const char* family : {kCjkFamily, kIndexFamily, kLatinFamily}) {
        const QString name = QString::fromLatin1(family);
        if (!QFontDatabase::families().contains(name)) {
            std::fprintf(stderr, "brisvane-art: font family \"%s\" is not installed\n", family);
            ok = false;
        }
    }
    return ok;
}

// A 32-bit xorshift step with shifts 13, 17 and 5: the same seed always yields the same sequence,
// so textures come out identical on every run.
std::uint32_t Rng::next()
{
    std::uint32_t x = state_;
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    state_ = x;
    return x;
}

// Keeps the top 24 bits and divides by 2^24, giving values in [0, 1) in steps of 1/16777216; the
// largest, from 0xFFFFFFFF, is 16777215/16777216, so 1.0 is never returned.
double Rng::uniform()
{
    return (next() >> 8) / double(1u << 24);
}

namespace {

// Read by denseImage for every canvas; RenderScale sets it and restores the earlier value on
// destruction, so nested scales unwind in reverse order.
thread_local qreal currentFactor = 1.0;

// At factor 2 a 56x76 request becomes a 112x152 image with device pixel ratio 2, so painters still
// work in 56x76 logical coordinates; qMax keeps a tiny factor from giving a zero-sized image.
QImage denseImage(int width, int height, QImage::Format format)
{
    const qreal f = currentFactor;
    QImage img(qMax(1, qRound(width * f)), qMax(1, qRound(height * f)), format);
    img.setDevicePixelRatio(f);
    return img;
}

}  // namespace

// The previous factor is captured before the overwrite; a zero or negative factor falls back to 1.
RenderScale::RenderScale(qreal factor) : previous_(currentFactor)
{
    currentFactor = factor > 0 ? factor : 1.0;
}

RenderScale::~RenderScale() { currentFactor = previous_; }

qreal renderFactor() { return currentFactor; }

QImage canvas(int width, int height)
{
    // A new QImage's memory is uninitialised, so the canvas is cleared to transparent before
    // anything is drawn on it.
    QImage img = denseImage(width, height, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    return img;
}

// Left unfilled: its pixels are undefined until painted over.
QImage opaqueCanvas(int width, int height) { return denseImage(width, height, QImage::Format_RGB32); }

void setupPainter(QPainter& p)
{
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
}

// Blends each channel, alpha included, linearly: t = 0 gives a, t = 1 gives b, and mix(light,
// white, 0.10) moves a tenth of the way towards white.
QColor mix(const QColor& a, const QColor& b, double t)
{
    const double s = 1.0 - t;
    return QColor::fromRgbF(float(a.redF() * s + b.redF() * t), float(a.greenF() * s + b.greenF() * t),
                            float(a.blueF() * s + b.blueF() * t), float(a.alphaF() * s + b.alphaF() * t));
}

void paintWood(QPainter& p, const QRectF& r, const QColor& light, const QColor& dark, std::uint32_t seed)
{
    p.save();
    // Intersecting keeps any clip the caller set, and the waving grain cannot spill past r;
    // restore() drops the clip again.
    p.setClipRect(r, Qt::IntersectClip);
    QLinearGradient base(r.topLeft(), r.bottomLeft());
    base.setColorAt(0.0, mix(light, Qt::white, 0.10));
    base.setColorAt(0.45, light);
    base.setColorAt(1.0, dark);
    p.fillRect(r, base);

    // Grain: long, gently waving lines in darker and lighter tones.
    Rng rng(seed);
    // One grain line per 2.2 pixels of height, so a 44-pixel board gets 20 lines and one under 2.2
    // pixels gets none.
    const int lines = int(r.height() / 2.2);
    for (int i = 0; i < lines; ++i) {
        const double y0 = r.top() + rng.range(0, r.height());
        const double amp = rng.range(0.4, 2.2);
        const double wave = rng.range(0.004, 0.02);
        const double phase = rng.range(0, 6.28);
        QPainterPath grain;
        grain.moveTo(r.left(), y0);
        // Sampled every 8 pixels and carried up to 8 pixels past the right edge so the last
        // segment reaches it; the clip trims the overshoot.
        for (double x = r.left(); x <= r.right() + 8; x += 8)
            grain.lineTo(x, y0 + amp * std::sin(x * wave + phase));
        // Roughly seven lines in ten are dark grain, the rest light highlights.
        const bool darker = rng.uniform() < 0.7;
        QColor c = darker ? dark.darker(130) : light.lighter(125);
        c.setAlphaF(float(rng.range(0.10, 0.28)));
        p.setPen(QPen(c, rng.range(0.6, 1.6)));
        p.setBrush(Qt::NoBrush);
        p.drawPath(grain);
    }
    p.restore();
}

void paintGoldFrame(QPainter& p, const QRectF& r, qreal radius, qreal width)
{
    p.save();
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0.0, colour::goldLight);
    g.setColorAt(0.5, colour::gold);
    g.setColorAt(1.0, colour::goldDark);
    // A pen is centred on its path, so insetting by half the width keeps the whole stroke inside
    // r; a width of 4 insets by 2.
    const qreal h = width / 2;
    p.setPen(QPen(QBrush(g), width));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(r.adjusted(h, h, -h, -h), radius, radius);
    // A thin dark line inside gives the frame its depth.
    p.setPen(QPen(QColor(0, 0, 0, 90), 1));
    // The inner line sits half a pixel inside the gold so it falls on pixel centres, and its
    // radius shrinks by the width, never below 0, to keep the corners concentric.
    p.drawRoundedRect(r.adjusted(width + 0.5, width + 0.5, -width - 0.5, -width - 0.5),
                      qMax<qreal>(0, radius - width), qMax<qreal>(0, radius - width));
    p.restore();
}

void paintWell(QPainter& p, const QRectF& r, qreal radius, const QColor& fill)
{
    p.save();
    // The inner shadow along the top edge is softer on light wells.
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    // darker(140) divides the value by 1.4 and darker(108) only by 1.08, so wells with lightness
    // above 160 get the gentler shade.
    g.setColorAt(0.0, fill.darker(fill.lightness() > 160 ? 108 : 140));
    g.setColorAt(0.25, fill);
    g.setColorAt(1.0, fill.lighter(108));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawRoundedRect(r, radius, radius);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0, 0, 0, 120), 1));
    p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    p.setPen(QPen(QColor(255, 240, 200, 70), 1));
    // The highlight starts and ends radius pixels in from each side so it stays clear of the
    // rounded corners.
    p.drawLine(QPointF(r.left() + radius, r.bottom() + 0.5), QPointF(r.right() - radius, r.bottom() + 0.5));
    p.restore();
}

void drawShadowText(QPainter& p, const QRectF& r, const QString& text, const QFont& font,
                    const QColor& fill, const QColor& shadow, int flags)
{
    p.save();
    p.setFont(font);
    p.setPen(shadow);
    // The shadow goes first, offset by one pixel down and right, so the fill is painted over it.
    p.drawText(r.translated(1, 1), flags, text);
    p.setPen(fill);
    p.drawText(r, flags, text);
    p.restore();
}

void drawOutlinedText(QPainter& p, const QRectF& r, const QString& text, const QFont& font,
                      const QColor& fill, const QColor& outline, qreal outlineWidth)
{
    QPainterPath path;
    // The path is built at the origin and then centred on r by its bounding box, so nothing here
    // keeps wide text inside r.
    path.addText(0, 0, font, text);
    const QRectF b = path.boundingRect();
    const QPointF shift = r.center() - b.center();
    path.translate(shift);
    p.save();
    p.setPen(QPen(outline, outlineWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    // The outline is stroked before the fill, which covers its inner half and leaves half the
    // width showing around the glyphs.
    p.drawPath(path);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawPath(path);
    p.restore();
}

bool isRed(Suit s)
{
    return s == Suit::Diamonds || s == Suit::Hearts;
}

// The symbols are designed in a unit box and mapped onto the requested box.
static QPainterPath unitSuit(Suit s)
{
    QPainterPath path;
    switch (s) {
    case Suit::Diamonds:
        path.moveTo(0.5, 0.0);
        path.quadTo(0.70, 0.28, 0.92, 0.5);
        path.quadTo(0.70, 0.72, 0.5, 1.0);
        path.quadTo(0.30, 0.72, 0.08, 0.5);
        path.quadTo(0.30, 0.28, 0.5, 0.0);
        break;
    case Suit::Hearts:
        path.moveTo(0.5, 1.0);
        path.cubicTo(0.40, 0.84, 0.0, 0.62, 0.0, 0.30);
        path.cubicTo(0.0, 0.10, 0.13, 0.0, 0.27, 0.0);
        path.cubicTo(0.40, 0.0, 0.48, 0.08, 0.5, 0.19);
        path.cubicTo(0.52, 0.08, 0.60, 0.0, 0.73, 0.0);
        path.cubicTo(0.87, 0.0, 1.0, 0.10, 1.0, 0.30);
        path.cubicTo(1.0, 0.62, 0.60, 0.84, 0.5, 1.0);
        break;
    case Suit::Spades:
        path.moveTo(0.5, 0.0);
        path.cubicTo(0.62, 0.17, 1.0, 0.33, 1.0, 0.56);
        path.cubicTo(1.0, 0.72, 0.88, 0.80, 0.75, 0.80);
        path.cubicTo(0.65, 0.80, 0.57, 0.75, 0.53, 0.68);
        path.quadTo(0.56, 0.90, 0.72, 1.0);
        path.lineTo(0.28, 1.0);
        path.quadTo(0.44, 0.90, 0.47, 0.68);
        path.cubicTo(0.43, 0.75, 0.35, 0.80, 0.25, 0.80);
        path.cubicTo(0.12, 0.80, 0.0, 0.72, 0.0, 0.56);
        path.cubicTo(0.0, 0.33, 0.38, 0.17, 0.5, 0.0);
        break;
    case Suit::Clubs: {
        QPainterPath leaves;
        // Overlapping leaves are merged under the winding rule by simplified() before the stem is
        // united, leaving one outline without inner edges.
        leaves.setFillRule(Qt::WindingFill);
        leaves.addEllipse(QPointF(0.5, 0.25), 0.235, 0.235);
        leaves.addEllipse(QPointF(0.235, 0.58), 0.235, 0.235);
        leaves.addEllipse(QPointF(0.765, 0.58), 0.235, 0.235);
        leaves.addEllipse(QPointF(0.5, 0.52), 0.15, 0.15);
        QPainterPath stem;
        stem.moveTo(0.46, 0.55);
        stem.lineTo(0.54, 0.55);
        stem.quadTo(0.56, 0.90, 0.72, 1.0);
        stem.lineTo(0.28, 1.0);
        stem.quadTo(0.44, 0.90, 0.46, 0.55);
        path = leaves.simplified().united(stem);
        break;
    }
    }
    return path;
}

QPainterPath suitPath(Suit s, const QRectF& box)
{
    // Translating then scaling maps a unit point (u, v) to (left + u * width, top + v * height):
    // in box (10, 20, 30, 40) the spade's tip (0.5, 0) lands at (25, 20); a non-square box
    // stretches the symbol.
    QTransform t;
    t.translate(box.left(), box.top());
    t.scale(box.width(), box.height());
    return t.map(unitSuit(s));
}

}  // namespace art
