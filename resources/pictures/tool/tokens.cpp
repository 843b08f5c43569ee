// Small table tokens: the ready marker and the three place badges.

#include "art.h"

#include <QLinearGradient>
#include <QRadialGradient>

namespace art {

namespace {

// Draws a pill, its ends half circles because the corner radius is half the height. The layers go
// in order: a top-to-bottom gradient with a thin dark outline, then a border inset by 1.4 with its
// radius cut by the same amount so it stays parallel to the edge, then a translucent white gloss
// laid on last so it covers both.
void paintPill(QPainter& p, const QRectF& r, const QColor& top, const QColor& bottom, const QColor& border)
{
    const qreal radius = r.height() / 2;
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0.0, top);
    g.setColorAt(1.0, bottom);
    p.setPen(QPen(QColor(0x1E, 0x10, 0x04, 200), 1));
    p.setBrush(g);
    p.drawRoundedRect(r, radius, radius);
    p.setPen(QPen(border, 1.2));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(r.adjusted(1.4, 1.4, -1.4, -1.4), radius - 1.4, radius - 1.4);
    QPainterPath gloss;
    // The gloss runs from 2.5 below the top to 45 % of the height, 3 in from each side; for a 30
    // high pill that is y 2.5 to 13.5.
    const QRectF top2 = r.adjusted(3, 2.5, -3, -r.height() * 0.55);
    gloss.addRoundedRect(top2, top2.height() / 2, top2.height() / 2);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 60));
    p.drawPath(gloss);
}

// Medal colours for first, second and third place.
struct Medal {
    QColor light, dark, text;
};

// Indexed by place minus one, after drawPlaceBadge clamps the place.
const Medal kMedals[3] = {
    {QColor(0xFF, 0xE8, 0x8C), QColor(0xC8, 0x8A, 0x10), QColor(0x5A, 0x36, 0x00)},
    {QColor(0xF6, 0xF8, 0xFA), QColor(0x94, 0x9C, 0xA8), QColor(0x2E, 0x34, 0x3E)},
    {QColor(0xF2, 0xBE, 0x8C), QColor(0x9A, 0x56, 0x24), QColor(0x3E, 0x1C, 0x06)},
};

const char* const kPlaceTexts[3] = {"第一名", "第二名", "第三名"};

}  // namespace

QImage drawReadyMarker(int width, int height)
{
    QImage img = canvas(width, height);
    QPainter p(&img);
    setupPainter(p);
    // Half a pixel in and one pixel smaller, so the one-pixel outline falls inside the image.
    const QRectF r(0.5, 0.5, width - 1.0, height - 1.0);
    paintPill(p, r, QColor(0x55, 0xC0, 0x5E), QColor(0x17, 0x6E, 0x2A), colour::goldLight);

    // A white disc with a tick, then the letters.
    const qreal d = height - 7.0;
    // The disc leaves 3.5 above, below and to its left; for a 30 high marker d is 23 and the
    // centre is (15, 15).
    const QPointF c(3.5 + d / 2, height / 2.0);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(c, d / 2, d / 2);
    QPainterPath tick;
    tick.moveTo(c.x() - d * 0.26, c.y() + d * 0.02);
    tick.lineTo(c.x() - d * 0.06, c.y() + d * 0.22);
    tick.lineTo(c.x() + d * 0.28, c.y() - d * 0.20);
    p.setPen(QPen(QColor(0x1B, 0x7A, 0x2E), d * 0.16, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(tick);

    const QRectF text(c.x() + d / 2, 0, width - (c.x() + d / 2) - 3, height);
    drawOutlinedText(p, text, QStringLiteral("OK"), latinFont(height * 0.62, true), Qt::white,
                     QColor(0x0E, 0x4A, 0x1A), 2.2);
    return img;
}

QImage drawPlaceBadge(int place, int width, int height)
{
    // Places outside 1 to 3 are clamped, so 0 draws the first badge and 5 the third.
    const int i = qBound(1, place, 3) - 1;
    const Medal& m = kMedals[i];
    QImage img = canvas(width, height);
    QPainter p(&img);
    setupPainter(p);

    // Ribbon behind, medal on the left.
    const QRectF ribbon(height * 0.4, 3.5, width - height * 0.4 - 1.0, height - 7.0);
    // The ribbon starts at 0.4 of the height, inside the medal's span, so the medal drawn next
    // hides its left end.
    paintPill(p, ribbon, QColor(0xC8, 0x2C, 0x30), QColor(0x7A, 0x10, 0x14), colour::gold);

    const qreal rad = height * 0.38;
    const QPointF c(rad + 1.0, height / 2.0);
    // The gradient centre sits up and left of the disc centre, so the light falls on the upper
    // left; for a 40 high badge rad is 15.2 and the disc centre 16.2 from the left.
    QRadialGradient g(c - QPointF(rad * 0.35, rad * 0.35), rad * 1.4);
    g.setColorAt(0.0, m.light);
    g.setColorAt(1.0, m.dark);
    p.setPen(QPen(m.dark.darker(150), 1));
    p.setBrush(g);
    p.drawEllipse(c, rad, rad);
    p.setPen(QPen(QColor(255, 255, 255, 150), 0.8));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(c, rad - 2.6, rad - 2.6);
    drawShadowText(p, QRectF(c.x() - rad, c.y() - rad, 2 * rad, 2 * rad), QString::number(i + 1),
                   latinFont(rad * 1.25, true), m.text, QColor(255, 255, 255, 120));

    const QRectF text(c.x() + rad, 0, width - (c.x() + rad) - 2, height);
    // The label's font size stays 12 whatever the badge height.
    drawShadowText(p, text, QString::fromUtf8(kPlaceTexts[i]), cjkFont(12, true), colour::cream,
                   QColor(0x30, 0x04, 0x04, 220));
    return img;
}

}  // namespace art
