// Deck animation frames: a stack of face-down cards that opens into a fan,
// pointing from a player's side towards the middle of the table.

#include "art.h"

#include <QTransform>

#include <algorithm>
#include <vector>

namespace art {

namespace {

// One frame of the animation, the same for every side.
struct FanStep {
    int cards;
    qreal spreadDeg;   // angle between the first and the last card
    qreal radius;      // distance from the fan's pivot to the foot of each card
    qreal stackStep;   // sideways offset between cards (the closed stack)
};

const FanStep kSteps[4] = {
    {9, 0, 0, 2.2},
    {9, 30, 40, 0},
    {11, 56, 70, 0},
    {13, 84, 100, 0},
};

constexpr qreal kCardW = 56, kCardL = 76;

// The right opponent's stack stands 804 pixels from the left edge of the
// 1024-pixel table, but its wider frames are 240 pixels wide: their last
// 20 columns hang past the table's edge, where nothing is seen. The fan of
// those frames is kept within the columns that lie on the table.
constexpr int kRightStackLeft = 804;
constexpr int kTableWidth = 1024;

// Rotation that turns "towards the middle of the table" into screen space.
qreal sideAngle(DeckSide side)
{
    switch (side) {
    case DeckSide::Left: return 90;   // cards point right
    case DeckSide::Top: return 180;   // cards point down
    case DeckSide::Right: return -90; // cards point left
    }
    return 0;
}

}  // namespace

QImage drawDeckFrame(DeckSide side, int frame, int width, int height)
{
    const FanStep& step = kSteps[qBound(0, frame, 3)];
    const QImage back = drawCardBack(int(kCardW), int(kCardL));

    // Place every card around the pivot (0, 0): a card standing on its foot
    // points up (negative y) before the side rotation.
    std::vector<QTransform> placements;
    for (int k = 0; k < step.cards; ++k) {
        const qreal t = step.cards > 1 ? qreal(k) / (step.cards - 1) - 0.5 : 0;
        QTransform m;
        m.rotate(sideAngle(side));
        m.rotate(t * step.spreadDeg);
        m.translate((k - (step.cards - 1) / 2.0) * step.stackStep, -step.radius);
        m.translate(-kCardW / 2, -kCardL);
        placements.push_back(m);
    }
    QRectF bounds;
    for (const QTransform& m : placements)
        bounds = bounds.united(m.mapRect(QRectF(0, 0, kCardW, kCardL)));

    // Fit the fan into the part of the frame that the table shows, never
    // enlarging it, against the player's edge of that part and centred along it.
    const int shownWidth = side == DeckSide::Right ? std::min(width, kTableWidth - kRightStackLeft) : width;
    const qreal margin = 3;
    const qreal scale =
        std::min({1.0, (shownWidth - 2 * margin) / bounds.width(), (height - 2 * margin) / bounds.height()});
    const QSizeF fitted = bounds.size() * scale;
    QPointF origin;
    switch (side) {
    case DeckSide::Left: origin = QPointF(margin, (height - fitted.height()) / 2); break;
    case DeckSide::Top: origin = QPointF((width - fitted.width()) / 2, margin); break;
    case DeckSide::Right: origin = QPointF(shownWidth - margin - fitted.width(), (height - fitted.height()) / 2); break;
    }

    QImage img = canvas(width, height);
    QPainter p(&img);
    setupPainter(p);
    for (const QTransform& m : placements) {
        p.save();
        p.translate(origin);
        p.scale(scale, scale);
        p.translate(-bounds.topLeft());
        p.setTransform(m, true);
        // A soft shadow under each card lifts it off the table.
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, 40));
        p.drawRoundedRect(QRectF(1.5, 1.5, kCardW, kCardL), 4, 4);
        p.drawImage(QPointF(0, 0), back);
        p.restore();
    }
    return img;
}

}  // namespace art
