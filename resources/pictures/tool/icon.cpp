#include "icon.h"

#include "art.h"

#include <QDir>

#include <cstdio>

namespace art {

namespace {

const QColor kFeltLight{0x2E, 0x8B, 0x4E};
const QColor kFeltDark{0x14, 0x4D, 0x2A};

// One card of the fan: paper with an edge, the suit large in its middle,
// turned by angle degrees about its foot at x (a fraction of the size).
void paintCard(QPainter& p, qreal size, qreal x, qreal angle, Suit suit)
{
    const qreal w = size * 0.42, h = size * 0.58;
    p.save();
    p.translate(size * x, size * 0.84);
    p.rotate(angle);
    const QRectF card(-w / 2, -h, w, h);
    p.setPen(QPen(colour::cardEdge, qMax(1.0, size / 96)));
    p.setBrush(colour::cardPaper);
    p.drawRoundedRect(card, w * 0.12, w * 0.12);
    const qreal s = w * 0.62;
    const QRectF box(card.center().x() - s / 2, card.center().y() - s * 0.6, s, s * 1.2);
    p.setPen(Qt::NoPen);
    p.setBrush(isRed(suit) ? colour::red : colour::black);
    p.drawPath(suitPath(suit, box));
    p.restore();
}

}  // namespace

QImage drawAppIcon(int size)
{
    QImage img = canvas(size, size);
    QPainter p(&img);
    setupPainter(p);
    const QRectF tile(0, 0, size, size);
    const qreal radius = size * 0.18;
    QRadialGradient felt(tile.center(), size * 0.7);
    felt.setColorAt(0.0, kFeltLight);
    felt.setColorAt(1.0, kFeltDark);
    p.setPen(Qt::NoPen);
    p.setBrush(felt);
    p.drawRoundedRect(tile.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    paintCard(p, size, 0.42, -20, Suit::Hearts);
    paintCard(p, size, 0.58, 12, Suit::Spades);
    // The frame needs a few pixels to read as gold; the smallest sizes do
    // without it.
    if (size >= 32)
        paintGoldFrame(p, tile, radius, size / 20.0);
    return img;
}

bool writeAppIcons(const QString& folder, const QString& name)
{
    for (int size : kIconSizes) {
        const QString dir = QStringLiteral("%1/%2x%2/apps").arg(folder).arg(size);
        const QString path = QStringLiteral("%1/%2.png").arg(dir, name);
        if (!QDir().mkpath(dir) || !drawAppIcon(size).save(path, "PNG", 0)) {
            std::fprintf(stderr, "brisvane-art: cannot write %s\n", qPrintable(path));
            return false;
        }
    }
    return true;
}

}  // namespace art
