// Named pictures of the table window and the floating windows: the table
// felt, bars, plates, clock, frames, dialog backgrounds and their captions.

#include "art.h"

#include <QLinearGradient>
#include <QRadialGradient>

#include <cmath>
#include <functional>
#include <map>

namespace art {

namespace {

// Same colour values as colour::ink; it inks plate captions, clock hands and setting captions.
const QColor kInkDark(0x3B, 0x24, 0x10);

// ---- table felt ------------------------------------------------------------
struct FeltColours {
    // `centre` is the felt's colour near the table's middle, `edge` its colour from the table's
    // corners outward, and `thread` tints the woven lines and the emblem at low alpha.
    QColor centre, edge, thread;
};

// Used for both "Pic2" and "pic3", by painters() and by feltColours().
const FeltColours kGreenFelt{QColor(0x2F, 0x86, 0x4B), QColor(0x0D, 0x3A, 0x1F), QColor(0x9A, 0xE0, 0xAA)};
// Used for "pic4" only.
const FeltColours kBlueFelt{QColor(0x2D, 0x62, 0x9E), QColor(0x0C, 0x24, 0x48), QColor(0xA4, 0xC6, 0xF0)};

// The cloth over a window of W x H, the table at `table` inside it. Ring and
// emblem belong to the table; the threads, the shading towards the edge and
// the vignette run over the whole window, so the cloth has no seam where the
// table ends.
QImage paintFelt(QSize window, const QRectF& table, const FeltColours& c)
{
    // W x H is the whole canvas; x0, y0, w, h place the table inside it. With the table filling
    // the window (as drawBackground asks) the two coincide.
    const int W = window.width(), H = window.height();
    const qreal x0 = table.x(), y0 = table.y(), w = table.width(), h = table.height();
    // Opaque RGB32: the first fillRect covers every pixel, so no transparency is needed.
    QImage img = opaqueCanvas(W, H);
    QPainter p(&img);
    setupPainter(p);
    // Sits slightly above the table's centre (0.47 of its height); ring, emblem and both gradients
    // are centred here. For a 1024 x 768 table at (0, 0) it is (512, 360.96).
    const QPointF mid(x0 + w / 2.0, y0 + h * 0.47);
    // The radius is the table's half-diagonal, so the edge colour is reached at the table's
    // corners; with the default pad spread, window pixels farther out keep that colour. For 1024 x
    // 768 the radius is hypot(512, 384) = 640.
    QRadialGradient g(mid, std::hypot(w / 2.0, h / 2.0));
    g.setColorAt(0.0, c.centre.lighter(106));
    g.setColorAt(0.55, c.centre);
    g.setColorAt(1.0, c.edge);
    // Filled over the whole window, not just the table, so the cloth runs to the window's edges
    // without a seam.
    p.fillRect(QRect(0, 0, W, H), g);

    // A fine woven texture: faint diagonal threads every few pixels.
    QColor thread = c.thread;
    // Very low alphas keep the threads a texture rather than lines; the second set is fainter
    // still.
    thread.setAlpha(10);
    p.setPen(QPen(thread, 1));
    // Lines fall down-right at 45 degrees, 4 pixels apart; starting at d = -H lets lines whose top
    // lies left of the window still cross its lower-left part.
    for (int d = -H; d < W; d += 4)
        p.drawLine(QPointF(d, 0), QPointF(d + H, H));
    thread.setAlpha(7);
    p.setPen(QPen(thread, 1));
    // The crossing set falls down-left; d runs up to W + H so lines starting right of the window
    // still cross its lower-right part.
    for (int d = 0; d < W + H; d += 4)
        p.drawLine(QPointF(d, 0), QPointF(d - H, H));

    // Inlaid ring and the house name, barely there, so cards stay in front.
    const QRectF ring(mid.x() - w * 0.33, mid.y() - h * 0.26, w * 0.66, h * 0.52);
    QColor gold = colour::gold;
    gold.setAlpha(38);
    p.setPen(QPen(gold, 2.0));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(ring);
    gold.setAlpha(24);
    p.setPen(QPen(gold, 1.0));
    // The inner ring is inset by a fixed 10 x 8 pixels, which does not grow with the table.
    p.drawEllipse(ring.adjusted(10, 8, -10, -8));

    QColor emblem = c.thread;
    emblem.setAlpha(30);
    // Font size and letter spacing are fractions of the table height: at h = 768 the title is 57.6
    // px with 15.36 px spacing.
    QFont title = latinFont(h * 0.075, true);
    title.setLetterSpacing(QFont::AbsoluteSpacing, h * 0.02);
    p.setFont(title);
    p.setPen(emblem);
    // A band 0.10 h tall starting 0.06 h above `mid`, as wide as the table.
    p.drawText(QRectF(x0, mid.y() - h * 0.06, w, h * 0.10), Qt::AlignCenter, QStringLiteral("BRISVANE"));
    const Suit suits[4] = {Suit::Spades, Suit::Hearts, Suit::Clubs, Suit::Diamonds};
    const qreal s = h * 0.035;
    p.setPen(Qt::NoPen);
    p.setBrush(emblem);
    // Suit marks are centred on mid.x at offsets -2.85 s, -0.95 s, 0.95 s and 2.85 s; at h = 768,
    // s = 26.88.
    for (int k = 0; k < 4; ++k) {
        const QPointF at(mid.x() + (k - 1.5) * s * 1.9, mid.y() + h * 0.075);
        // Each box is s wide and 1.1 s tall.
        p.drawPath(suitPath(suits[k], QRectF(at.x() - s / 2, at.y() - s / 2, s, s * 1.1)));
    }

    // Vignette towards the window's edges.
    QRadialGradient v(mid, std::hypot(W / 2.0, H / 2.0) * 1.05);
    v.setColorAt(0.7, QColor(0, 0, 0, 0));
    v.setColorAt(1.0, QColor(0, 0, 0, 70));
    p.fillRect(QRect(0, 0, W, H), v);
    return img;
}

const FeltColours* feltColours(const QString& name)
{
    // Any other name gives nullptr, which drawTableCloth turns into an empty image.
    if (name == QLatin1String("Pic2") || name == QLatin1String("pic3"))
        return &kGreenFelt;
    if (name == QLatin1String("pic4"))
        return &kBlueFelt;
    return nullptr;
}

// ---- bars ------------------------------------------------------------------
void paintTrim(QPainter& p, const QRectF& r)
{
    // Vertical gradient: light gold at the top edge, dark at the bottom, so the strip reads as a
    // rounded rim.
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0.0, colour::goldLight);
    g.setColorAt(0.5, colour::gold);
    g.setColorAt(1.0, colour::goldDark);
    p.fillRect(r, g);
}

void paintPanel(QPainter& p, const QRectF& r)
{
    // save/restore keeps the caller's pen and brush, which the bar painters rely on between
    // panels.
    p.save();
    p.setPen(QPen(QColor(0xE8, 0xC0, 0x70, 90), 1));
    p.setBrush(QColor(0x1A, 0x0C, 0x02, 70));
    p.drawRoundedRect(r, 7, 7);
    p.setPen(QPen(QColor(0, 0, 0, 80), 1));
    p.setBrush(Qt::NoBrush);
    p.drawLine(QPointF(r.left() + 7, r.top() + 1.5), QPointF(r.right() - 7, r.top() + 1.5));
    p.restore();
}

// Top to bottom: wood (h - 5), a 3 px gold trim, a 2 px dark line. At h = 90 the wood ends at 85,
// the trim at 88 and the line at 90.
QImage paintTopBar(int w, int h)
{
    QImage img = canvas(w, h);
    QPainter p(&img);
    setupPainter(p);
    paintWood(p, QRectF(0, 0, w, h - 5), colour::woodLight, colour::woodDark, 0x70B0);
    paintTrim(p, QRectF(0, h - 5, w, 3));
    p.fillRect(QRectF(0, h - 2, w, 2), QColor(0x24, 0x12, 0x04));
    // One seat panel behind each opponent's head and labels.
    const qreal sx = w / 1024.0;
    for (const auto& [l, r] : {std::pair{3.0, 336.0}, {346.0, 680.0}, {689.0, 1021.0}})
        paintPanel(p, QRectF(l * sx, 5, (r - l) * sx, h - 14));
    return img;
}

// The top bar mirrored: dark line, trim, then wood from y = 5 down.
QImage paintBottomBar(int w, int h)
{
    QImage img = canvas(w, h);
    QPainter p(&img);
    setupPainter(p);
    p.fillRect(QRectF(0, 0, w, 2), QColor(0x24, 0x12, 0x04));
    paintTrim(p, QRectF(0, 2, w, 3));
    paintWood(p, QRectF(0, 5, w, h - 5), colour::woodLight, colour::woodDark, 0xB0770);
    // The panel edges below are in 1024-wide units, as in the top bar.
    const qreal sx = w / 1024.0;
    // Own seat, chat and message area, buttons.
    for (const auto& [l, r] : {std::pair{4.0, 302.0}, {306.0, 636.0}, {640.0, 1020.0}})
        paintPanel(p, QRectF(l * sx, 11, (r - l) * sx, h - 16));
    return img;
}

// ---- plates ----------------------------------------------------------------
void paintBrass(QPainter& p, const QRectF& r, qreal radius)
{
    // Light to dark from top to bottom, with a thin highlight inset below the outline.
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0.0, QColor(0xF8, 0xDE, 0x92));
    g.setColorAt(0.45, QColor(0xD6, 0xA8, 0x48));
    g.setColorAt(1.0, QColor(0x92, 0x66, 0x1C));
    p.setPen(QPen(QColor(0x4A, 0x2E, 0x08), 1));
    p.setBrush(g);
    // The 0.5 inset puts the 1 px outline on pixel centres inside the image; the highlight sits 1
    // px further in with its radius 1 smaller.
    p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    p.setPen(QPen(QColor(255, 246, 210, 160), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(r.adjusted(1.5, 1.5, -1.5, -1.5), radius - 1, radius - 1);
}

// A brass plate with a caption on its left and a dark well for a value.
QImage paintCaptionPlate(int w, int h, const QString& caption, qreal wellLeft, qreal captionPx)
{
    // `wellLeft` splits the plate: the caption fills x 4 to wellLeft - 1, the well the rest less 5
    // px. For imgDifen (80 x 40, wellLeft 31) the well spans x 31..75, y 5..35.
    QImage img = canvas(w, h);
    QPainter p(&img);
    setupPainter(p);
    paintBrass(p, QRectF(0, 0, w, h), 6);
    paintWell(p, QRectF(wellLeft, 5, w - wellLeft - 5, h - 10), 4, QColor(0x2A, 0x18, 0x08));
    drawShadowText(p, QRectF(4, 0, wellLeft - 5, h), caption, cjkFont(captionPx, true), kInkDark,
                   QColor(255, 248, 220, 150));
    return img;
}

QImage paintScoreCaption(int w, int h)
{
    QImage img = canvas(w, h);
    QPainter p(&img);
    setupPainter(p);
    const QRectF r(0.5, 0.5, w - 1, h - 1);
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, QColor(0x6A, 0x3C, 0x18));
    g.setColorAt(1, QColor(0x34, 0x1A, 0x06));
    p.setPen(QPen(colour::gold, 1));
    p.setBrush(g);
    // A radius of half the height makes a pill.
    p.drawRoundedRect(r, h / 2.0, h / 2.0);
    drawShadowText(p, QRectF(0, 0, w, h), QString::fromUtf8("当前分数"), cjkFont(12, true), colour::goldLight,
                   QColor(0, 0, 0, 200));
    return img;
}

QImage paintSetAside(int w, int h)
{
    QImage img = canvas(w, h);
    QPainter p(&img);
    setupPainter(p);
    // Each back is 6 px smaller than the picture; the three are shifted 3 px right and 3 px up per
    // step, from (0, 6) to (6, 0), so the last one ends exactly at the right edge.
    const QImage back = drawCardBack(w - 6, h - 6);
    for (int k = 0; k < 3; ++k)
        p.drawImage(QPointF(k * 3, 6 - k * 3), back);
    return img;
}

QImage paintClock(int w, int h)
{
    QImage img = canvas(w, h);
    QPainter p(&img);
    setupPainter(p);
    const QRectF r(0.5, 0.5, w - 1, h - 1);
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, QColor(0x5A, 0x32, 0x14));
    g.setColorAt(1, QColor(0x2A, 0x14, 0x04));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawRoundedRect(r, 8, 8);
    // The well's x position and width are fixed pixels, not fractions of w; at 81 wide it ends at
    // x 76.
    paintGoldFrame(p, r, 8, 1.8);
    // Digits sit in a dark well on the right (the Number label at 48, 5).
    paintWell(p, QRectF(45, 4.5, 31, h - 9), 5, QColor(0x10, 0x10, 0x10));

    // Alarm clock.
    const QPointF c(23, h / 2.0 + 1.5);
    // For the listed 38 px height the face has radius 13, centred at (23, 20.5).
    const qreal rad = h / 2.0 - 6;
    p.setPen(QPen(QColor(0x5A, 0x3A, 0x0C), 1));
    p.setBrush(colour::gold);
    // side takes -1 and 1: two bells left and right above the face, each tilted 30 degrees
    // outward.
    for (int side = -1; side <= 1; side += 2) {
        p.save();
        p.translate(c.x() + side * rad * 0.75, c.y() - rad * 0.82);
        p.rotate(side * 30);
        // Qt angles are in sixteenths of a degree: 0 to 180 degrees, the upper half of the
        // ellipse.
        p.drawChord(QRectF(-5.5, -4, 11, 9), 0, 180 * 16);
        p.restore();
    }
    QRadialGradient face(c - QPointF(3, 3), rad * 1.5);
    face.setColorAt(0, Qt::white);
    face.setColorAt(1, QColor(0xE8, 0xE0, 0xCC));
    p.setPen(QPen(colour::gold, 2.2));
    p.setBrush(face);
    p.drawEllipse(c, rad, rad);
    p.setPen(QPen(kInkDark, 0.8));
    for (int k = 0; k < 12; ++k) {
        // Twelve ticks 30 degrees apart, each running from rad - 3.2 to rad - 1.5.
        const qreal a = k * M_PI / 6;
        p.drawLine(c + QPointF(std::cos(a), std::sin(a)) * (rad - 1.5), c + QPointF(std::cos(a), std::sin(a)) * (rad - 3.2));
    }
    p.setPen(QPen(kInkDark, 1.6, Qt::SolidLine, Qt::RoundCap));
    // The long hand points straight up; the shorter one points right and slightly down.
    p.drawLine(c, c + QPointF(0, -rad * 0.62));
    p.drawLine(c, c + QPointF(rad * 0.45, rad * 0.1));
    p.setPen(QPen(colour::red, 0.9, Qt::SolidLine, Qt::RoundCap));
    // A thin red hand toward the lower left.
    p.drawLine(c, c + QPointF(-rad * 0.5, rad * 0.5));
    p.setPen(Qt::NoPen);
    p.setBrush(kInkDark);
    p.drawEllipse(c, 1.4, 1.4);
    return img;
}

QImage paintAdvertFrame(int w, int h)
{
    QImage img = canvas(w, h);
    QPainter p(&img);
    setupPainter(p);
    const QRectF r(0, 0, w, h);
    p.setPen(Qt::NoPen);
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, QColor(0x1E, 0x4A, 0x2C));
    g.setColorAt(1, QColor(0x0C, 0x24, 0x14));
    p.setBrush(g);
    p.drawRoundedRect(r.adjusted(1, 1, -1, -1), 6, 6);
    paintGoldFrame(p, r, 6, 2.2);
    // Four suit marks in the middle when no advertisement covers it.
    const Suit suits[4] = {Suit::Spades, Suit::Hearts, Suit::Clubs, Suit::Diamonds};
    const qreal s = 13;
    for (int k = 0; k < 4; ++k) {
        // k = 0 and 2 go left, 0 and 1 go up, so the order above gives spades top left, hearts top
        // right, clubs bottom left, diamonds bottom right, 9 px from the centre each way.
        const QPointF at(w / 2.0 + (k % 2 == 0 ? -9 : 9), h / 2.0 + (k < 2 ? -9 : 9));
        p.setBrush(isRed(suits[k]) ? QColor(0xE8, 0x5A, 0x5A, 200) : QColor(0xF2, 0xEA, 0xD8, 200));
        p.drawPath(suitPath(suits[k], QRectF(at.x() - s / 2, at.y() - s / 2, s, s * 1.1)));
    }
    return img;
}

QImage paintSpeechBubble(int w, int h)
{
    QImage img = canvas(w, h);
    QPainter p(&img);
    setupPainter(p);
    // The body takes the top 74% of the height; the tail fills what is left below it.
    const QRectF body(2, 2, w - 4, h * 0.74);
    QPainterPath bubble;
    bubble.addRoundedRect(body, 14, 14);
    QPainterPath tail;
    tail.moveTo(w * 0.28, body.bottom() - 4);
    tail.quadTo(w * 0.22, h - 6, w * 0.12, h - 2);
    tail.quadTo(w * 0.36, h - 8, w * 0.48, body.bottom() - 4);
    tail.closeSubpath();
    // United into one path so a single outline goes round body and tail with no line across the
    // join.
    bubble = bubble.united(tail);
    QLinearGradient g(0, 0, 0, h);
    g.setColorAt(0, Qt::white);
    g.setColorAt(1, QColor(0xF2, 0xEC, 0xDC));
    p.setPen(QPen(QColor(0x6A, 0x4A, 0x20), 1.6));
    p.setBrush(g);
    p.drawPath(bubble);
    return img;
}

// ---- floating windows ------------------------------------------------------
// Wooden frame, a header band with the title, and a parchment body; returns
// the body rectangle.
QRectF paintDialog(QPainter& p, int w, int h, const QString& title, qreal header, qreal titlePx = 20)
{
    const QRectF r(0, 0, w, h);
    // The grain seed comes from the size (640 x 480 gives 640 * 131 + 480 = 84320), so each dialog
    // size has its own grain, the same on every run.
    paintWood(p, r, colour::woodLight, colour::woodDark, uint32_t(w * 131 + h));
    p.setPen(QPen(QColor(0x20, 0x0E, 0x02), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(r.adjusted(0.5, 0.5, -0.5, -0.5));
    paintGoldFrame(p, r.adjusted(2, 2, -2, -2), 4, 1.6);

    const qreal border = 7;
    // header 0 starts the body at the 7 px border; otherwise it starts at `header`. Score (640 x
    // 480, header 40) gets a body of (7, 40) sized 626 x 433.
    const QRectF body(border, header > 0 ? header : border, w - 2 * border, h - (header > 0 ? header : border) - border);
    QLinearGradient g(body.topLeft(), body.bottomLeft());
    g.setColorAt(0, colour::parchment.lighter(104));
    g.setColorAt(1, colour::parchment.darker(106));
    p.setPen(QPen(colour::goldDark, 1));
    p.setBrush(g);
    p.drawRoundedRect(body, 4, 4);
    if (!title.isEmpty()) {
        QFont font = cjkFont(titlePx, true);
        font.setLetterSpacing(QFont::AbsoluteSpacing, titlePx * 0.25);
        // The title is centred in the band above the body, 0 to `header` tall; callers that pass
        // header 0 pass no title.
        drawOutlinedText(p, QRectF(0, 0, w, header), title, font, colour::goldLight, QColor(0x2A, 0x12, 0x02), 3);
    }
    return body;
}

// Panels of a board: one column per player with a head row and optionally a
// foot row.
void paintColumns(QPainter& p, const QRectF& body, const std::vector<qreal>& widths, qreal headRow, qreal footRow)
{
    // Columns are laid from the body's left edge with 8 px before each one; callers size `widths`
    // so the columns and gaps fill the body's width.
    const qreal gap = 8;
    qreal x = body.left() + gap;
    for (qreal cw : widths) {
        const QRectF col(x, body.top() + gap, cw, body.height() - 2 * gap);
        p.setPen(QPen(QColor(0x9A, 0x72, 0x3A), 1));
        p.setBrush(QColor(255, 252, 240, 150));
        p.drawRoundedRect(col, 4, 4);
        p.setPen(Qt::NoPen);
        QLinearGradient hg(col.topLeft(), col.topLeft() + QPointF(0, headRow));
        hg.setColorAt(0, QColor(0x8A, 0x56, 0x24));
        hg.setColorAt(1, QColor(0x5E, 0x34, 0x10));
        p.setBrush(hg);
        // The head row is inset 1 px inside the column's outline; the foot row likewise at the
        // bottom.
        p.drawRoundedRect(QRectF(col.left() + 1, col.top() + 1, col.width() - 2, headRow), 3, 3);
        if (footRow > 0) {
            p.setBrush(QColor(0xE6, 0xCC, 0x94));
            p.drawRoundedRect(QRectF(col.left() + 1, col.bottom() - footRow - 1, col.width() - 2, footRow), 3, 3);
        }
        x += cw + gap;
    }
}

QImage paintScoreBoard(int w, int h)
{
    QImage img = canvas(w, h);
    QPainter p(&img);
    setupPainter(p);
    const QRectF body = paintDialog(p, w, h, QString::fromUtf8("战绩板"), 40);
    // Four columns and five gaps: (626 - 40) / 4 = 146.5 px each.
    const qreal cw = (body.width() - 5 * 8) / 4;
    paintColumns(p, body, {cw, cw, cw, cw}, 32, 32);
    return img;
}

QImage paintHeroBoard(int w, int h)
{
    QImage img = canvas(w, h);
    QPainter p(&img);
    setupPainter(p);
    const QRectF body = paintDialog(p, w, h, QString::fromUtf8("英雄榜"), 40);
    const qreal first = 80;
    // A fixed 80 px first column, then four equal ones with six gaps: at 650 wide, (636 - 48 - 80)
    // / 4 = 127.
    const qreal cw = (body.width() - 6 * 8 - first) / 4;
    paintColumns(p, body, {first, cw, cw, cw, cw}, 32, 0);
    return img;
}

QImage paintInformation(int w, int h)
{
    QImage img = canvas(w, h);
    QPainter p(&img);
    setupPainter(p);
    // No title; the 30 px header keeps the suit emblem below instead.
    const QRectF body = paintDialog(p, w, h, QString(), 30);
    // A small card emblem in the header instead of a caption.
    p.setPen(Qt::NoPen);
    const Suit suits[4] = {Suit::Spades, Suit::Hearts, Suit::Clubs, Suit::Diamonds};
    for (int k = 0; k < 4; ++k) {
        const qreal s = 12;
        // Marks 18 px apart around the centre, at y 15, the middle of the 30 px header.
        const QPointF at(w / 2.0 + (k - 1.5) * 18, 15);
        p.setBrush(isRed(suits[k]) ? QColor(0xE0, 0x48, 0x48) : QColor(0xF6, 0xEC, 0xD4));
        p.drawPath(suitPath(suits[k], QRectF(at.x() - s / 2, at.y() - s / 2, s, s * 1.1)));
    }
    // Nine rows: captions on the left, values on the right.
    const qreal rowH = 30, top = body.top() + 8;
    // Nine rows 30 px apart starting 8 px into the body; at 330 tall the last ends at 305, inside
    // a body ending at 323.
    for (int row = 0; row < 9; ++row) {
        const QRectF line(body.left() + 4, top + row * rowH, body.width() - 8, rowH - 3);
        p.setBrush(row % 2 == 0 ? QColor(255, 250, 236, 200) : QColor(0xEC, 0xDC, 0xB4, 160));
        p.drawRoundedRect(line, 3, 3);
        p.setBrush(QColor(0x8A, 0x5A, 0x28, 40));
        // A 78 px shade at the left of each row marks the caption area.
        p.drawRoundedRect(QRectF(line.left(), line.top(), 78, line.height()), 3, 3);
    }
    return img;
}

QImage paintIllegalPlay(int w, int h)
{
    QImage img = canvas(w, h);
    QPainter p(&img);
    setupPainter(p);
    // header 0 makes the body fill the frame with a 7 px border on every side.
    paintDialog(p, w, h, QString(), 0);
    // Warning sign on the left; the notice text goes to its right.
    const QPointF c(28, h / 2.0);
    QRadialGradient g(c - QPointF(4, 4), 22);
    g.setColorAt(0, QColor(0xF2, 0x6A, 0x5A));
    g.setColorAt(1, QColor(0x9E, 0x14, 0x18));
    p.setPen(QPen(QColor(0x5A, 0x08, 0x08), 1));
    p.setBrush(g);
    p.drawEllipse(c, 15, 15);
    // The "!" is centred in the 30 x 30 square around the disc.
    drawShadowText(p, QRectF(c.x() - 15, c.y() - 15, 30, 30), QStringLiteral("!"), latinFont(22, true), Qt::white,
                   QColor(0, 0, 0, 120));
    return img;
}

QImage paintExitDialog(int w, int h)
{
    QImage img = canvas(w, h);
    QPainter p(&img);
    setupPainter(p);
    paintDialog(p, w, h, QString::fromUtf8("退出"), 34);
    return img;
}

QImage paintSettings(int w, int h)
{
    QImage img = canvas(w, h);
    QPainter p(&img);
    setupPainter(p);
    const QRectF body = paintDialog(p, w, h, QString::fromUtf8("音效设置"), 36, 18);
    // Faint separators under the four option rows (rows start at 50, 50 apart).
    p.setPen(QPen(QColor(0x9A, 0x72, 0x3A, 110), 1));
    for (int row = 1; row < 4; ++row) {
        // Rows 1 to 3 give lines at y 94.5, 144.5 and 194.5, in absolute pixels, not fractions of
        // h.
        const qreal y = 50 + row * 50 - 5.5;
        p.drawLine(QPointF(body.left() + 12, y), QPointF(body.right() - 12, y));
    }
    p.setPen(QPen(QColor(0x9A, 0x72, 0x3A, 160), 1));
    // A stronger line at a fixed 252.5, below the fourth row.
    p.drawLine(QPointF(body.left() + 12, 252.5), QPointF(body.right() - 12, 252.5));
    return img;
}

QImage paintChatHistory(int w, int h)
{
    QImage img = canvas(w, h);
    QPainter p(&img);
    setupPainter(p);
    const QRectF body = paintDialog(p, w, h, QString::fromUtf8("聊天记录"), 30, 16);
    // The well sits 5 px inside the parchment body on every side.
    paintWell(p, body.adjusted(5, 5, -5, -5), 4, QColor(0xFF, 0xFB, 0xEE));
    return img;
}

QImage paintCloseButton(int w, int h)
{
    QImage img = canvas(w, h);
    QPainter p(&img);
    setupPainter(p);
    const QPointF c(w / 2.0, h / 2.0);
    // The 0.8 margin exceeds half the 1.5 px pen, so the rim stays inside the image; at 22 x 22
    // the radius is 10.2.
    const qreal rad = std::min(w, h) / 2.0 - 0.8;
    QRadialGradient g(c - QPointF(rad * 0.3, rad * 0.3), rad * 1.5);
    g.setColorAt(0, QColor(0xE8, 0x5C, 0x4C));
    g.setColorAt(1, QColor(0x8A, 0x12, 0x14));
    p.setPen(QPen(colour::gold, 1.5));
    p.setBrush(g);
    p.drawEllipse(c, rad, rad);
    // The cross arms reach 0.42 of the radius from the centre each way.
    const qreal a = rad * 0.42;
    p.setPen(QPen(Qt::white, 2.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(c + QPointF(-a, -a), c + QPointF(a, a));
    p.drawLine(c + QPointF(-a, a), c + QPointF(a, -a));
    return img;
}

// Icons of the four setting rows, drawn in a 20 x 20 box.
void paintSettingIcon(QPainter& p, int row)
{
    // Coordinates are in a 20 x 20 box; paintSettingCaption scales the painter to fit. Row 3 and
    // anything else take the default case.
    const QColor ink(0x4A, 0x26, 0x06);
    p.setPen(QPen(ink, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(ink);
    switch (row) {
    case 0: {  // a pair of quavers
        p.drawEllipse(QPointF(6, 15.5), 3.0, 2.3);
        p.drawEllipse(QPointF(15, 13.5), 3.0, 2.3);
        p.drawLine(QPointF(8.8, 15), QPointF(8.8, 4));
        p.drawLine(QPointF(17.8, 13), QPointF(17.8, 2));
        QPolygonF beam;
        beam << QPointF(8.8, 4) << QPointF(17.8, 2) << QPointF(17.8, 5) << QPointF(8.8, 7);
        p.drawPolygon(beam);
        break;
    }
    case 1: {  // a loudspeaker
        QPolygonF cone;
        cone << QPointF(3, 8) << QPointF(7, 8) << QPointF(12, 3.5) << QPointF(12, 16.5) << QPointF(7, 12)
             << QPointF(3, 12);
        p.drawPolygon(cone);
        p.setBrush(Qt::NoBrush);
        // Two arcs from -50 to +50 degrees (sixteenths again), opening to the right as sound
        // waves.
        p.drawArc(QRectF(9, 6, 6, 8), -50 * 16, 100 * 16);
        p.drawArc(QRectF(8, 3, 10, 14), -50 * 16, 100 * 16);
        break;
    }
    case 2: {  // a bell
        QPainterPath bell;
        bell.moveTo(4, 15);
        bell.cubicTo(6, 13, 5, 4, 10, 4);
        bell.cubicTo(15, 4, 14, 13, 16, 15);
        bell.closeSubpath();
        p.drawPath(bell);
        p.drawEllipse(QPointF(10, 17), 1.8, 1.8);
        p.drawEllipse(QPointF(10, 3), 1.2, 1.2);
        break;
    }
    default: {  // a painter's palette
        QPainterPath pal;
        pal.addEllipse(QRectF(2, 3, 16, 14));
        QPainterPath hole;
        hole.addEllipse(QPointF(12.5, 13), 2, 2);
        p.setBrush(QColor(0xF6, 0xE6, 0xC0));
        // The thumb hole is cut out of the palette's path, so it shows the medallion beneath.
        p.drawPath(pal.subtracted(hole));
        p.setPen(Qt::NoPen);
        const QColor dots[4] = {QColor(0x2E, 0x8B, 0x4A), QColor(0x2D, 0x62, 0x9E), QColor(0xC4, 0x12, 0x2F),
                                QColor(0xE2, 0xB4, 0x4C)};
        const QPointF at[4] = {{6, 8}, {10, 6.5}, {14.5, 8}, {6, 12.5}};
        for (int k = 0; k < 4; ++k) {
            p.setBrush(dots[k]);
            p.drawEllipse(at[k], 1.7, 1.7);
        }
        break;
    }
    }
}

QImage paintSettingCaption(int row, int w, int h)
{
    // Indexed by `row`; painters() only passes 0 to 3.
    static const char* const kTexts[4] = {"背景音乐", "系统音效", "功能音效", "桌面颜色"};
    QImage img = canvas(w, h);
    QPainter p(&img);
    setupPainter(p);
    // Round gold medallion with the icon, then the caption.
    const qreal d = h - 6;
    const QPointF c(3 + d / 2, h / 2.0);
    QRadialGradient g(c - QPointF(d * 0.2, d * 0.2), d);
    g.setColorAt(0, colour::goldLight);
    g.setColorAt(1, colour::gold.darker(110));
    p.setPen(QPen(colour::goldDark, 1));
    p.setBrush(g);
    p.drawEllipse(c, d / 2, d / 2);
    p.save();
    // The 20-unit icon is scaled to 72% of the diameter and centred on the medallion: d = 30 gives
    // a scale of 1.08, a 21.6 px icon.
    p.translate(c.x() - d * 0.36, c.y() - d * 0.36);
    p.scale(d * 0.72 / 20.0, d * 0.72 / 20.0);
    paintSettingIcon(p, row);
    p.restore();
    // The caption starts 8 px right of the medallion and is left-aligned, vertically centred.
    drawShadowText(p, QRectF(d + 8, 0, w - d - 8, h), QString::fromUtf8(kTexts[row]), cjkFont(16, true), kInkDark,
                   QColor(255, 248, 225, 180), Qt::AlignVCenter | Qt::AlignLeft);
    return img;
}

using Painter = std::function<QImage(int, int)>;

const std::map<QString, Painter>& painters()
{
    // Keys follow the names in backgroundSpecs(); each painter gets the width and height it is
    // asked for. The three cloths take the table as the whole window, so drawBackground for them
    // equals drawTableCloth with the table filling the window.
    static const std::map<QString, Painter> table = {
        {"Pic2", [](int w, int h) { return paintFelt(QSize(w, h), QRectF(0, 0, w, h), kGreenFelt); }},
        {"pic3", [](int w, int h) { return paintFelt(QSize(w, h), QRectF(0, 0, w, h), kGreenFelt); }},
        {"pic4", [](int w, int h) { return paintFelt(QSize(w, h), QRectF(0, 0, w, h), kBlueFelt); }},
        {"imgDinglan", paintTopBar},
        {"imgDilan", paintBottomBar},
        {"imgLocation", [](int w, int h) { return paintCaptionPlate(w, h, QString::fromUtf8("房间"), 68, 15); }},
        {"imgDifen", [](int w, int h) { return paintCaptionPlate(w, h, QString::fromUtf8("底分"), 31, 12); }},
        {"imgBeishu", [](int w, int h) { return paintCaptionPlate(w, h, QString::fromUtf8("倍数"), 38, 13); }},
        {"ImgDefen", paintScoreCaption},
        {"imgDipai", paintSetAside},
        {"Time_Img", paintClock},
        {"Bird", paintAdvertFrame},
        {"Speak", paintSpeechBubble},
        {"Score", paintScoreBoard},
        {"Hero", paintHeroBoard},
        {"Information", paintInformation},
        {"ChuPai", paintIllegalPlay},
        {"frmExit", paintExitDialog},
        {"VosSet", paintSettings},
        {"Talk", paintChatHistory},
        {"Close", paintCloseButton},
        {"VosSet_Image1_0", [](int w, int h) { return paintSettingCaption(0, w, h); }},
        {"VosSet_Image1_1", [](int w, int h) { return paintSettingCaption(1, w, h); }},
        {"VosSet_Image1_2", [](int w, int h) { return paintSettingCaption(2, w, h); }},
        {"VosSet_Image1_3", [](int w, int h) { return paintSettingCaption(3, w, h); }},
    };
    // Built once on first use, which the language makes safe even when that first use is on the
    // drawing worker.
    return table;
}

}  // namespace

QImage drawBackground(const QString& name, int width, int height)
{
    // Lookup by exact, case-sensitive name; "Pic2" and "pic3" are distinct keys. Unknown names
    // give a null QImage.
    const auto it = painters().find(name);
    return it == painters().end() ? QImage() : it->second(width, height);
}

QImage drawTableCloth(const QString& name, QSize window, const QRectF& table)
{
    // Only the three cloth names have felt colours; other backgrounds cannot be drawn wider than
    // the table this way.
    const FeltColours* colours = feltColours(name);
    return colours ? paintFelt(window, table, *colours) : QImage();
}

}  // namespace art
