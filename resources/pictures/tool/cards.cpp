// Card faces (two sizes), jokers and the card back.

#include "art.h"

#include <QLinearGradient>
#include <QRadialGradient>

#include <vector>

namespace art {

namespace {

// Everything that differs between the two face sizes. Pip positions are the
// centres of the left, middle and right pip columns and of the first and last
// pip rows; rows in between are spread evenly.
struct CardMetrics {
    int width, height;
    qreal radius;
    qreal rankPx;          // font size of the corner rank
    qreal indexCentreX;    // corner index column centre
    qreal rankBaseline;
    qreal rankMaxWidth;
    QSizeF indexSuit;
    qreal indexSuitTop;
    qreal pipLeft, pipMiddle, pipRight, pipTop, pipBottom;
    QSizeF pip;
    QSizeF acePip;
    QRectF courtFrame;
    qreal jokerLetterPx;
    qreal jokerLetterStep;
};

// Field values follow the struct order, so this face is 92 by 122 pixels with a corner radius of
// 6. Its pip field runs from x 30 to 62 and from y 20 to 102, and its court frame is the rectangle
// at (20, 11), 52 wide and 100 tall.
const CardMetrics kBig{92, 122, 6, 23, 11.5, 23, 17, {13, 15}, 27,
                       30, 46, 62, 20, 102, {15, 17}, {40, 46},
                       {20, 11, 52, 100}, 11.5, 11.5};
// The smaller face uses the same field order at 72 by 95 pixels. Its pip columns are at 23.5, 36
// and 48.5, and its pip rows run from 15.5 to 79.5.
const CardMetrics kSmall{72, 95, 5, 18.5, 9.0, 18, 13.5, {10.5, 12}, 21,
                         23.5, 36, 48.5, 15.5, 79.5, {12, 13.5}, {31, 36},
                         {16.5, 8.5, 39.5, 78}, 9.2, 9.2};

// Any size other than CardSize::Big gets the small metrics.
const CardMetrics& metrics(CardSize size)
{
    return size == CardSize::Big ? kBig : kSmall;
}

QColor suitColour(Suit s)
{
    return isRed(s) ? colour::red : colour::black;
}

// Ranks 11 to 15 read J, Q, K, A and 2, so the two ranks above the ace; any other number is
// printed as its decimal value.
QString rankText(int rank)
{
    switch (rank) {
    case 11: return QStringLiteral("J");
    case 12: return QStringLiteral("Q");
    case 13: return QStringLiteral("K");
    case 14: return QStringLiteral("A");
    case 15: return QStringLiteral("2");
    default: return QString::number(rank);
    }
}

// The outline is inset by half a pixel so the antialiased 1-pixel pen covers whole pixels inside
// the image rather than being cut at its edge. The fill fades diagonally from white to a slightly
// darker paper shade.
void paintBlank(QPainter& p, const CardMetrics& m)
{
    const QRectF r(0.5, 0.5, m.width - 1, m.height - 1);
    QLinearGradient g(r.topLeft(), r.bottomRight());
    g.setColorAt(0.0, Qt::white);
    g.setColorAt(1.0, colour::cardPaper.darker(103));
    p.setBrush(g);
    p.setPen(QPen(colour::cardEdge, 1));
    p.drawRoundedRect(r, m.radius, m.radius);
}

// Glyph outline of the corner rank, sitting on the baseline, centred on the
// index column and squeezed sideways when it is too wide (the "10").
void paintRank(QPainter& p, const CardMetrics& m, const QString& text, const QColor& c)
{
    // The glyph outline is built with its baseline at y 0, so its bounding box gives the real ink
    // width and horizontal centre for this font.
    QPainterPath glyph;
    glyph.addText(0, 0, indexFont(m.rankPx), text);
    const QRectF b = glyph.boundingRect();
    // Only an over-wide glyph is squeezed. For example, a rank 30 units wide on the big face
    // (maximum 23) gets sx = 23 / 30, about 0.77; narrower ranks keep sx = 1.
    const qreal sx = b.width() > m.rankMaxWidth ? m.rankMaxWidth / b.width() : 1.0;
    // QTransform applies these steps to a point in reverse order. The glyph is first shifted so
    // its centre is at x 0, then squeezed, then moved onto the index column and baseline, so
    // squeezing never moves its centre off that column.
    QTransform t;
    t.translate(m.indexCentreX, m.rankBaseline);
    t.scale(sx, 1.0);
    t.translate(-b.center().x(), 0);
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawPath(t.map(glyph));
}

// The suit path is built in a box centred on the origin, so the 180-degree turn spins it about its
// own centre. save and restore keep the translation and rotation from leaking into later drawing.
void paintSuit(QPainter& p, Suit s, const QPointF& centre, const QSizeF& size, bool upsideDown)
{
    p.save();
    p.translate(centre);
    if (upsideDown)
        p.rotate(180);
    p.setPen(Qt::NoPen);
    p.setBrush(suitColour(s));
    p.drawPath(suitPath(s, QRectF(-size.width() / 2, -size.height() / 2, size.width(), size.height())));
    p.restore();
}

// Paints something in the top-left corner and again turned half way round in
// the bottom-right corner.
template <typename Fn>
void paintBothCorners(QPainter& p, const CardMetrics& m, Fn&& corner)
{
    // Translating to (width, height) and then turning 180 degrees maps each point (x, y) to (width
    // - x, height - y). The same drawing code therefore lands in the opposite corner, upside down.
    corner();
    p.save();
    p.translate(m.width, m.height);
    p.rotate(180);
    corner();
    p.restore();
}

void paintIndex(QPainter& p, const CardMetrics& m, Suit s, int rank)
{
    // Rank first, then the small suit centred under it. For example, the big face puts that suit's
    // centre at y 27 + 15 / 2 = 34.5.
    paintBothCorners(p, m, [&] {
        paintRank(p, m, rankText(rank), suitColour(s));
        paintSuit(p, s, QPointF(m.indexCentreX, m.indexSuitTop + m.indexSuit.height() / 2), m.indexSuit, false);
    });
}

// Pip places as (column, row) with column 0 left, 1 middle, 2 right and row a
// fraction of the pip field from top (0) to bottom (1).
struct Pip {
    int column;
    qreal row;
};

// Only counts 2 to 10 have a layout; any other count gets an empty list, so paintPips then draws
// nothing. For 10, the two middle-column pips sit at rows 1/6 and 5/6, between the pip rows at 0,
// 1/3, 2/3 and 1.
std::vector<Pip> pipLayout(int count)
{
    const qreal third = 1.0 / 3, sixth = 1.0 / 6;
    switch (count) {
    case 2: return {{1, 0}, {1, 1}};
    case 3: return {{1, 0}, {1, 0.5}, {1, 1}};
    case 4: return {{0, 0}, {2, 0}, {0, 1}, {2, 1}};
    case 5: return {{0, 0}, {2, 0}, {1, 0.5}, {0, 1}, {2, 1}};
    case 6: return {{0, 0}, {2, 0}, {0, 0.5}, {2, 0.5}, {0, 1}, {2, 1}};
    case 7: return {{0, 0}, {2, 0}, {1, 0.25}, {0, 0.5}, {2, 0.5}, {0, 1}, {2, 1}};
    case 8: return {{0, 0}, {2, 0}, {1, 0.25}, {0, 0.5}, {2, 0.5}, {1, 0.75}, {0, 1}, {2, 1}};
    case 9:
        return {{0, 0}, {2, 0}, {0, third}, {2, third}, {1, 0.5},
                {0, 2 * third}, {2, 2 * third}, {0, 1}, {2, 1}};
    case 10:
        return {{0, 0}, {2, 0}, {1, sixth}, {0, third}, {2, third},
                {0, 2 * third}, {2, 2 * third}, {1, 5 * sixth}, {0, 1}, {2, 1}};
    default: return {};
    }
}

void paintPips(QPainter& p, const CardMetrics& m, Suit s, int count)
{
    // Indexed by Pip::column, which the layouts only set to 0, 1 or 2.
    const qreal columns[3] = {m.pipLeft, m.pipMiddle, m.pipRight};
    for (const Pip& pip : pipLayout(count)) {
        // Rows are fractions of the field height. For example, row 0.5 on the big face gives y =
        // 20 + 0.5 * (102 - 20) = 61.
        const QPointF c(columns[pip.column], m.pipTop + pip.row * (m.pipBottom - m.pipTop));
        // Pips below the middle row are turned upside down; a pip exactly on row 0.5 stays
        // upright.
        paintSuit(p, s, c, m.pip, pip.row > 0.5);
    }
}

void paintAce(QPainter& p, const CardMetrics& m, Suit s)
{
    const QPointF c(m.width / 2.0, m.height / 2.0);
    // A thin ring behind the big pip gives the ace its own character.
    const qreal ring = m.acePip.height() * 0.78;
    // The ring pen is a blend of the suit colour and white produced by mix.
    p.setPen(QPen(mix(suitColour(s), Qt::white, 0.65), 1.0));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(c, ring, ring);
    paintSuit(p, s, c, m.acePip, false);
}

// ---- court cards -----------------------------------------------------------
// One half of a double-headed court figure, drawn in a 54 x 48 design box
// whose bottom edge is the card's middle line.
struct CourtColours {
    QColor robe, mantle, trim, hair;
};

CourtColours courtColours(Suit s, int rank)
{
    // Kings and jacks wear the suit's colour, queens the other one, so the
    // three court cards of a suit stay easy to tell apart.
    const bool redRobe = isRed(s) != (rank == 12);
    CourtColours c;
    c.robe = redRobe ? colour::royalRed : colour::royalBlue;
    // Jacks always get a green mantle; kings and queens get whichever royal colour their robe does
    // not use.
    c.mantle = rank == 11 ? QColor(0x2E, 0x7D, 0x4F) : (redRobe ? colour::royalBlue : colour::royalRed);
    c.trim = colour::gold;
    c.hair = rank == 13 ? QColor(0xEC, 0xE8, 0xDE) : rank == 12 ? QColor(0xDA, 0xA2, 0x36) : QColor(0x6B, 0x3E, 0x1E);
    return c;
}

// Rank 13 gets the sword, 12 the flower, and any other rank the halberd. Coordinates are in the 54
// by 48 design box, and each item meets the hand that paintCourtHalf draws later at (44, 40),
// (12.5, 40) or (8.2, 39).
void paintCourtItem(QPainter& p, int rank, const CourtColours& c, const QPen& outline)
{
    p.setPen(outline);
    if (rank == 13) {
        // Sword raised behind the right shoulder.
        p.save();
        // The origin moves to the king's hand point, so the 12-degree tilt pivots the sword about
        // the grip.
        p.translate(44, 40);
        p.rotate(12);
        p.setBrush(QColor(0xDC, 0xE0, 0xE6));
        QPainterPath blade;
        blade.moveTo(-1.4, -4);
        blade.lineTo(-1.4, -34);
        blade.lineTo(0, -37);
        blade.lineTo(1.4, -34);
        blade.lineTo(1.4, -4);
        blade.closeSubpath();
        p.drawPath(blade);
        p.setBrush(c.trim);
        p.drawRect(QRectF(-5, -4.5, 10, 2.2));
        p.drawRect(QRectF(-1.2, -2.3, 2.4, 6));
        p.restore();
    } else if (rank == 12) {
        // A flower on a long stem.
        p.setPen(QPen(QColor(0x2E, 0x7D, 0x32), 1.1));
        p.drawLine(QPointF(12.5, 40), QPointF(9.5, 23));
        p.setPen(outline);
        p.setBrush(QColor(0xF2, 0x8A, 0xA8));
        // Five petals turned in 72-degree steps, a full circle, all around the same centre as the
        // gold dot drawn after them.
        for (int k = 0; k < 5; ++k) {
            p.save();
            p.translate(9.3, 21.5);
            p.rotate(72 * k);
            p.drawEllipse(QRectF(-1.8, -5.6, 3.6, 4.8));
            p.restore();
        }
        p.setBrush(c.trim);
        p.drawEllipse(QPointF(9.3, 21.5), 1.7, 1.7);
    } else {
        // A halberd held upright.
        p.setBrush(QColor(0x8D, 0x5B, 0x2C));
        p.drawRect(QRectF(7.2, 7, 2, 41));
        QPainterPath head;
        head.moveTo(8.2, 0.5);
        head.lineTo(10.6, 7);
        head.lineTo(5.8, 7);
        head.closeSubpath();
        QPainterPath axe;
        axe.moveTo(9.2, 7.5);
        axe.quadTo(15.5, 8, 14.5, 14.5);
        axe.quadTo(12, 12.5, 9.2, 13);
        axe.closeSubpath();
        p.setBrush(QColor(0xDC, 0xE0, 0xE6));
        // The point and the axe blade are merged into one path, so a single outline is stroked
        // around the whole head without a seam where they overlap.
        p.drawPath(head.united(axe));
    }
}

// Parts are painted back to front: held item, tunic, mantle, hand, neck and collar, queen's hair,
// face, beard or fringe or locks, features, then headwear. Each later part covers the earlier
// ones, so reordering these blocks changes what shows. Coordinates are design units; the caller
// scales and clips.
void paintCourtHalf(QPainter& p, Suit s, int rank)
{
    const CourtColours c = courtColours(s, rank);
    const QPen outline(colour::black, 0.7);
    // Centre and radii of the face ellipse; the hair, features and headwear are all placed
    // relative to these values.
    const qreal hx = 27, hy = 17.5, hrx = 7.6, hry = 9.0;

    paintCourtItem(p, rank, c, outline);

    // Tunic: a block from the shoulders to the middle line.
    QPainterPath tunic;
    tunic.moveTo(5, 48);
    tunic.lineTo(5, 37);
    tunic.quadTo(5.5, 30, 13, 29);
    tunic.lineTo(41, 29);
    tunic.quadTo(48.5, 30, 49, 37);
    tunic.lineTo(49, 48);
    tunic.closeSubpath();
    p.setPen(outline);
    p.setBrush(c.robe);
    p.drawPath(tunic);
    // Pattern on the tunic: small gold lozenges.
    p.save();
    // Clipping to the tunic keeps the lozenge grid from spilling over its curved shoulders.
    p.setClipPath(tunic);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(c.trim.red(), c.trim.green(), c.trim.blue(), 150));
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 6; ++col) {
            // Odd rows shift by 1.8, half of the 3.6 column step, so the lozenges stagger.
            const QPointF at(20 + col * 3.6 + (row % 2) * 1.8, 34 + row * 5);
            QPolygonF d;
            d << at + QPointF(0, -1.3) << at + QPointF(1.0, 0) << at + QPointF(0, 1.3) << at + QPointF(-1.0, 0);
            p.drawPolygon(d);
        }
    p.restore();

    // Mantle over both shoulders with a trimmed edge (ermine for the king).
    for (int side = -1; side <= 1; side += 2) {
        QPainterPath mantle;
        const qreal x0 = side < 0 ? 5 : 49;
        mantle.moveTo(x0, 48);
        mantle.lineTo(x0, 37);
        mantle.quadTo(x0 - side * -0.5, 30, 27 + side * 14, 29);
        mantle.lineTo(27 + side * 7, 29);
        mantle.quadTo(27 + side * 9, 40, 27 + side * 12, 48);
        mantle.closeSubpath();
        p.setPen(outline);
        p.setBrush(c.mantle);
        p.drawPath(mantle);
        // The edge repeats the mantle's inner curve, so the trim stroke lies exactly on that
        // border.
        QPainterPath edge;
        edge.moveTo(27 + side * 7, 29);
        edge.quadTo(27 + side * 9, 40, 27 + side * 12, 48);
        if (rank == 13) {
            p.setPen(QPen(Qt::white, 3.0));
            p.drawPath(edge);
            p.setPen(Qt::NoPen);
            p.setBrush(colour::black);
            // Four ermine spots sit at 15, 38, 61 and 84 percent along the trimmed edge.
            for (int k = 0; k < 4; ++k)
                p.drawEllipse(edge.pointAtPercent(0.15 + 0.23 * k), 0.55, 0.75);
        } else {
            p.setPen(QPen(c.trim, 1.5));
            p.drawPath(edge);
        }
    }
    // Hand in front of the mantle: right for the king's sword, left otherwise.
    p.setPen(outline);
    p.setBrush(colour::skin);
    // The hand is painted after the mantle so it shows in front of it, at the point where that
    // rank's held item was placed.
    p.drawEllipse(rank == 13 ? QPointF(44, 40) : rank == 12 ? QPointF(12.5, 40) : QPointF(8.2, 39), 2.6, 2.4);

    // Collar, neck and face.
    p.setBrush(colour::skin);
    p.drawRect(QRectF(hx - 2.6, hy + 7, 5.2, 5));
    p.setBrush(Qt::white);
    QPainterPath collar;
    collar.moveTo(hx - 8, 29.2);
    collar.quadTo(hx, 35, hx + 8, 29.2);
    collar.quadTo(hx, 31.5, hx - 8, 29.2);
    p.drawPath(collar);

    // Long hair of the queen falls behind the face.
    if (rank == 12) {
        QPainterPath hair;
        hair.moveTo(hx - hrx - 0.5, hy - 4);
        hair.cubicTo(hx - hrx - 3, hy + 6, hx - hrx - 2.5, hy + 11, hx - hrx - 1, hy + 13.5);
        hair.lineTo(hx + hrx + 1, hy + 13.5);
        hair.cubicTo(hx + hrx + 2.5, hy + 11, hx + hrx + 3, hy + 6, hx + hrx + 0.5, hy - 4);
        hair.closeSubpath();
        p.setBrush(c.hair);
        p.drawPath(hair);
    }
    p.setBrush(colour::skin);
    p.drawEllipse(QPointF(hx, hy), hrx, hry);

    // This brush serves the beard, fringe or locks below, and the king's two side tufts.
    p.setBrush(c.hair);
    if (rank == 13) {
        QPainterPath beard;
        beard.moveTo(hx - hrx + 0.3, hy);
        beard.cubicTo(hx - hrx + 0.5, hy + 11, hx - 3, hy + 14, hx, hy + 14.5);
        beard.cubicTo(hx + 3, hy + 14, hx + hrx - 0.5, hy + 11, hx + hrx - 0.3, hy);
        beard.cubicTo(hx + 5, hy + 5.5, hx - 5, hy + 5.5, hx - hrx + 0.3, hy);
        p.drawPath(beard);
        p.drawEllipse(QRectF(hx - hrx - 1.2, hy - 7, 3.6, 9));
        p.drawEllipse(QRectF(hx + hrx - 2.4, hy - 7, 3.6, 9));
    } else if (rank == 12) {
        QPainterPath fringe;
        fringe.moveTo(hx - hrx + 0.2, hy - 1);
        fringe.cubicTo(hx - hrx, hy - 10, hx + hrx, hy - 10, hx + hrx - 0.2, hy - 1);
        fringe.cubicTo(hx + 4, hy - 6, hx - 4, hy - 6, hx - hrx + 0.2, hy - 1);
        p.drawPath(fringe);
    } else {
        QPainterPath locks;
        locks.moveTo(hx - hrx - 0.4, hy + 3);
        locks.cubicTo(hx - hrx - 1.5, hy - 10, hx + hrx + 1.5, hy - 10, hx + hrx + 0.4, hy + 3);
        locks.cubicTo(hx + 5, hy - 4.5, hx - 5, hy - 4.5, hx - hrx - 0.4, hy + 3);
        p.drawPath(locks);
    }

    // Eyes, brows, nose, mouth.
    p.setPen(Qt::NoPen);
    p.setBrush(colour::black);
    p.drawEllipse(QPointF(hx - 2.9, hy - 0.6), 0.95, 1.1);
    p.drawEllipse(QPointF(hx + 2.9, hy - 0.6), 0.95, 1.1);
    p.setPen(QPen(rank == 13 ? QColor(0x80, 0x78, 0x70) : colour::black, 0.65));
    p.drawLine(QPointF(hx - 4.5, hy - 3), QPointF(hx - 1.6, hy - 3.4));
    p.drawLine(QPointF(hx + 1.6, hy - 3.4), QPointF(hx + 4.5, hy - 3));
    p.setPen(QPen(colour::skin.darker(150), 0.7));
    p.drawLine(QPointF(hx, hy - 0.2), QPointF(hx - 0.8, hy + 3));
    p.drawLine(QPointF(hx - 0.8, hy + 3), QPointF(hx + 0.6, hy + 3.2));
    if (rank == 13) {
        p.setPen(QPen(c.hair.darker(118), 1.3, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(hx - 3.4, hy + 5.2), QPointF(hx, hy + 4.4));
        p.drawLine(QPointF(hx, hy + 4.4), QPointF(hx + 3.4, hy + 5.2));
    } else {
        p.setPen(QPen(QColor(0xB0, 0x30, 0x30), 0.9, Qt::SolidLine, Qt::RoundCap));
        // Qt arc angles are in sixteenths of a degree. This arc starts at 200 degrees and spans
        // 140, so it is the lower part of the ellipse: a smile.
        p.drawArc(QRectF(hx - 2.2, hy + 3.6, 4.4, 2.6), 200 * 16, 140 * 16);
    }
    if (rank == 12) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xF0, 0x80, 0x80, 120));
        p.drawEllipse(QPointF(hx - 4.6, hy + 2.8), 1.6, 1.0);
        p.drawEllipse(QPointF(hx + 4.6, hy + 2.8), 1.6, 1.0);
    }

    // Headwear: a tall crown (K), a small crown (Q), a feathered cap (J).
    p.setPen(outline);
    // Each crown point has its tip at the centre of its slice of the width and its dip at the
    // slice's right end. For the king, points = 5 and width = 15, so the tips sit at left + 1.5,
    // 4.5, 7.5, 10.5 and 13.5.
    if (rank == 13 || rank == 12) {
        const qreal top = rank == 13 ? 0.5 : 3.5;
        // With hy 17.5 and hry 9, the crown base is at y 10, just inside the top of the face.
        const qreal base = hy - hry + 1.5;
        const qreal left = hx - 7.5, width = 15;
        const int points = rank == 13 ? 5 : 3;
        QPainterPath crown;
        crown.moveTo(left, base);
        crown.lineTo(left, base - 3);
        for (int k = 0; k < points; ++k) {
            crown.lineTo(left + width * (k + 0.5) / points, top);
            crown.lineTo(left + width * (k + 1) / points, base - 3);
        }
        crown.lineTo(left + width, base);
        crown.closeSubpath();
        QLinearGradient g(0, top, 0, base);
        g.setColorAt(0, colour::goldLight);
        g.setColorAt(1, colour::goldDark);
        p.setBrush(g);
        p.drawPath(crown);
        p.setPen(Qt::NoPen);
        p.setBrush(c.mantle);
        p.drawEllipse(QPointF(hx, base - 1.4), 1.3, 1.0);
        p.setBrush(Qt::white);
        for (int k = 0; k < points; ++k)
            p.drawEllipse(QPointF(left + width * (k + 0.5) / points, top + 0.3), 0.8, 0.8);
    } else {
        // Anything other than a king or a queen gets the jack's cap, band and feather.
        QPainterPath cap;
        cap.moveTo(hx - hrx - 1.5, hy - 5);
        cap.cubicTo(hx - hrx - 2, hy - 14, hx + hrx + 2, hy - 14, hx + hrx + 1.5, hy - 5.5);
        cap.closeSubpath();
        p.setBrush(c.mantle);
        p.drawPath(cap);
        p.setBrush(c.trim);
        p.drawRect(QRectF(hx - hrx - 1, hy - 6.6, 2 * hrx + 2, 2));
        QPainterPath feather;
        feather.moveTo(hx + 5, hy - 9);
        feather.cubicTo(hx + 10, hy - 16, hx + 17, hy - 17, hx + 21, hy - 14);
        feather.cubicTo(hx + 16, hy - 13.5, hx + 11, hy - 10.5, hx + 6, hy - 7.5);
        feather.closeSubpath();
        p.setBrush(Qt::white);
        p.drawPath(feather);
    }
}

void paintCourt(QPainter& p, const CardMetrics& m, Suit s, int rank)
{
    const QRectF f = m.courtFrame;
    // Pale backdrop with a fine gold border and a suit-coloured edge.
    QLinearGradient g(f.topLeft(), f.bottomLeft());
    g.setColorAt(0.0, QColor(0xFF, 0xF6, 0xDC));
    g.setColorAt(0.5, QColor(0xFB, 0xE9, 0xBE));
    g.setColorAt(1.0, QColor(0xFF, 0xF6, 0xDC));
    p.setPen(QPen(suitColour(s), 1.0));
    p.setBrush(g);
    p.drawRect(f);
    p.setPen(QPen(colour::gold, 0.8));
    p.setBrush(Qt::NoBrush);
    p.drawRect(f.adjusted(1.6, 1.6, -1.6, -1.6));

    // The design box is 54 wide and each half is 48 tall. On the big frame, 52 by 100, sx = 52 /
    // 54, about 0.96, and sy = 50 / 48, about 1.04.
    const qreal sx = f.width() / 54.0;
    const qreal sy = (f.height() / 2.0) / 48.0;
    for (int half = 0; half < 2; ++half) {
        p.save();
        // Each half is clipped to its own half of the frame, so nothing drawn past the design
        // box's bottom edge crosses the middle line.
        p.setClipRect(half == 0 ? QRectF(f.left(), f.top(), f.width(), f.height() / 2)
                                : QRectF(f.left(), f.center().y(), f.width(), f.height() / 2));
        // The steps run from the frame centre, turned for the lower half, back to the frame's
        // top-left corner. In both halves the design box's bottom edge therefore lands on the
        // middle line, with the lower figure upside down.
        p.translate(f.center());
        if (half == 1)
            p.rotate(180);
        p.translate(-f.width() / 2, -f.height() / 2);
        p.scale(sx, sy);
        paintCourtHalf(p, s, rank);
        // Suit mark in the corner of the picture, beside the head.
        p.setPen(Qt::NoPen);
        p.setBrush(suitColour(s));
        // Kept clear of the item the figure holds.
        const QPointF mark = rank == 13 ? QPointF(3.5, 3) : rank == 12 ? QPointF(42.5, 3) : QPointF(42.5, 13);
        p.drawPath(suitPath(s, QRectF(mark.x(), mark.y(), 8, 9.4)));
        p.restore();
    }
    // The seam line is drawn after both halves, so it lies over any edge where the two clipped
    // figures meet.
    p.setPen(QPen(mix(suitColour(s), Qt::white, 0.35), 0.8));
    p.drawLine(QPointF(f.left(), f.center().y()), QPointF(f.right(), f.center().y()));
}

// ---- jokers ----------------------------------------------------------------
struct JokerColours {
    QColor ink, hat1, hat2, hat3, bell, face, nose, suit1, suit2;
};

// The big joker gets the coloured palette; the other gets greys with black ink.
JokerColours jokerColours(bool big)
{
    if (big)
        return {colour::red,          QColor(0xD6, 0x1F, 0x2C), QColor(0xF2, 0xB8, 0x2A),
                QColor(0x25, 0x5D, 0xB8), colour::gold,       colour::skin,
                QColor(0xE0, 0x2A, 0x2A), QColor(0xD6, 0x1F, 0x2C), QColor(0x25, 0x5D, 0xB8)};
    return {colour::black,          QColor(0x30, 0x30, 0x36), QColor(0x8A, 0x8A, 0x90),
            QColor(0x30, 0x30, 0x36), QColor(0xB8, 0xB8, 0xBE), QColor(0xF2, 0xF2, 0xF2),
            QColor(0x40, 0x40, 0x46), QColor(0x30, 0x30, 0x36), QColor(0xA8, 0xA8, 0xAE)};
}

// A jester in a 56 x 94 design box.
void paintJester(QPainter& p, const JokerColours& c)
{
    const QPen outline(QColor(0x1C, 0x1C, 0x22), 0.9);
    p.setPen(outline);

    // Body with a harlequin pattern.
    QPainterPath body;
    body.moveTo(14, 94);
    body.cubicTo(14, 76, 18, 66, 28, 64);
    body.cubicTo(38, 66, 42, 76, 42, 94);
    body.closeSubpath();
    p.setBrush(c.suit1);
    p.drawPath(body);
    p.save();
    p.setClipPath(body);
    p.setPen(Qt::NoPen);
    p.setBrush(c.suit2);
    // The column loop starts at -1, so the odd rows, shifted right by 5, still cover the body's
    // left edge.
    for (int row = 0; row < 5; ++row)
        for (int col = -1; col < 5; ++col) {
            const qreal cx = 10 + col * 10 + (row % 2) * 5;
            const qreal cy = 66 + row * 7;
            // Cells where row + col is even are skipped, so the diamonds alternate like a
            // checkerboard.
            if ((row + col) % 2 == 0)
                continue;
            QPolygonF d;
            d << QPointF(cx, cy - 4) << QPointF(cx + 5, cy) << QPointF(cx, cy + 4) << QPointF(cx - 5, cy);
            p.drawPolygon(d);
        }
    p.restore();
    // The outline is stroked again because the clipped diamonds were painted over the inside half
    // of the first stroke.
    p.setBrush(Qt::NoBrush);
    p.drawPath(body);

    // Ruff collar.
    QPolygonF ruff;
    const int teeth = 9;
    // This makes 2 * 9 + 1 = 19 points from x 11 to 45, in steps of 34 / 18. They alternate
    // between y 64 and 58 to make the teeth, and the two points added after the loop close the
    // top.
    for (int k = 0; k <= teeth * 2; ++k) {
        const qreal x = 11 + 34.0 * k / (teeth * 2);
        const qreal y = (k % 2 == 0) ? 64 : 58;
        ruff << QPointF(x, y);
    }
    ruff << QPointF(39, 55) << QPointF(17, 55);
    p.setBrush(Qt::white);
    p.drawPolygon(ruff);

    // Hat: three floppy points with bells.
    struct Horn {
        QPointF base1, ctrl1, tip, ctrl2, base2;
        QColor colour;
    };
    // The middle horn is last in the list, so it is painted over the two side horns.
    const Horn horns[3] = {
        {{17, 35}, {6, 30}, {3, 14}, {14, 22}, {24, 31}, c.hat1},
        {{37, 31}, {40, 22}, {53, 14}, {48, 30}, {39, 35}, c.hat3},
        {{22, 32}, {20, 18}, {28, 3}, {36, 18}, {34, 32}, c.hat2},
    };
    for (const Horn& h : horns) {
        QPainterPath horn;
        horn.moveTo(h.base1);
        horn.quadTo(h.ctrl1, h.tip);
        horn.quadTo(h.ctrl2, h.base2);
        horn.closeSubpath();
        p.setBrush(h.colour);
        p.drawPath(horn);
        p.setBrush(c.bell);
        p.drawEllipse(h.tip, 3.0, 3.0);
    }
    // Face.
    p.setBrush(c.face);
    p.drawEllipse(QPointF(28, 45), 11, 11.5);
    // Hat band over the brow.
    QPainterPath band;
    band.moveTo(15.5, 37);
    band.quadTo(28, 29, 40.5, 37);
    band.lineTo(40, 33);
    band.quadTo(28, 25, 16, 33);
    band.closeSubpath();
    p.setBrush(c.bell);
    p.drawPath(band);
    // Laughing eyes, nose and a wide grin.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0x1C, 0x1C, 0x22), 1.2, Qt::SolidLine, Qt::RoundCap));
    // Two upper-half arcs (0 to 180 degrees) without fill give the closed, laughing eyes.
    p.drawArc(QRectF(20.5, 40, 5, 4), 0, 180 * 16);
    p.drawArc(QRectF(30.5, 40, 5, 4), 0, 180 * 16);
    p.setPen(outline);
    p.setBrush(c.nose);
    p.drawEllipse(QPointF(28, 47), 2.2, 2.2);
    QPainterPath grin;
    grin.moveTo(21, 50);
    grin.quadTo(28, 58, 35, 50);
    grin.quadTo(28, 53, 21, 50);
    p.setBrush(QColor(0x9B, 0x1B, 0x1B));
    p.drawPath(grin);
    p.setPen(Qt::NoPen);
    // The cheeks use the nose colour at alpha 70.
    p.setBrush(QColor(c.nose.red(), c.nose.green(), c.nose.blue(), 70));
    p.drawEllipse(QPointF(20, 48.5), 2.4, 1.6);
    p.drawEllipse(QPointF(36, 48.5), 2.4, 1.6);
}

// The letters of JOKER are stacked down the index column, each centred on it by its own bounding
// box.
void paintJokerIndex(QPainter& p, const CardMetrics& m, const QColor& ink)
{
    const QString word = QStringLiteral("JOKER");
    const QFont font = latinFont(m.jokerLetterPx, true);
    paintBothCorners(p, m, [&] {
        for (int k = 0; k < word.size(); ++k) {
            QPainterPath glyph;
            glyph.addText(0, 0, font, word.mid(k, 1));
            const QRectF b = glyph.boundingRect();
            p.setPen(Qt::NoPen);
            p.setBrush(ink);
            // Each letter is placed at y = 4 + k * step + px * 0.75. On the big face, with 11.5
            // for both, the first letter is at 12.625 and the fifth at 58.625.
            p.drawPath(glyph.translated(m.indexCentreX - b.center().x(),
                                        4 + k * m.jokerLetterStep + m.jokerLetterPx * 0.75));
        }
    });
}

}  // namespace

// Ranks 11 to 13 get a court picture, 14 gets the ace and 15 gets two pips. Any other rank goes to
// pipLayout, which draws nothing outside 2 to 10. The corner index is painted last, so it sits on
// top in every case.
QImage drawCardFace(Suit suit, int rank, CardSize size)
{
    const CardMetrics& m = metrics(size);
    QImage img = canvas(m.width, m.height);
    QPainter p(&img);
    setupPainter(p);
    paintBlank(p, m);
    if (rank >= 11 && rank <= 13)
        paintCourt(p, m, suit, rank);
    else if (rank == 14)
        paintAce(p, m, suit);
    else
        paintPips(p, m, suit, rank == 15 ? 2 : rank);
    paintIndex(p, m, suit, rank);
    return img;
}

// big selects the coloured palette and the glow behind the jester; size only picks the metrics.
QImage drawJoker(bool big, CardSize size)
{
    const CardMetrics& m = metrics(size);
    QImage img = canvas(m.width, m.height);
    QPainter p(&img);
    setupPainter(p);
    paintBlank(p, m);
    const JokerColours c = jokerColours(big);

    // The jester stands in the middle of the card, between the two indices.
    const QRectF box = m.courtFrame.adjusted(0, m.courtFrame.height() * 0.02, 0, -m.courtFrame.height() * 0.02);
    if (big) {
        QRadialGradient glow(box.center(), box.width() * 0.8);
        glow.setColorAt(0.0, QColor(0xFF, 0xE6, 0x8A, 200));
        glow.setColorAt(1.0, QColor(0xFF, 0xE6, 0x8A, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(glow);
        p.drawEllipse(box.center(), box.width() * 0.62, box.height() * 0.46);
    }
    p.save();
    p.translate(box.topLeft());
    // Scales the 56 by 94 design box onto the box; on the big face that is 52 / 56 across and 96 /
    // 94 down.
    p.scale(box.width() / 56.0, box.height() / 94.0);
    paintJester(p, c);
    p.restore();
    paintJokerIndex(p, m, c.ink);
    return img;
}

// Works for any size: the corner radius and the field margin are both 7 percent of the width.
QImage drawCardBack(int width, int height)
{
    QImage img = canvas(width, height);
    QPainter p(&img);
    setupPainter(p);
    const QRectF r(0.5, 0.5, width - 1, height - 1);
    const qreal radius = width * 0.07;
    p.setPen(QPen(colour::cardEdge, 1));
    p.setBrush(colour::cardPaper);
    p.drawRoundedRect(r, radius, radius);

    // Deep red field with a gold lattice and a suit medallion in the middle.
    const qreal margin = width * 0.07;
    const QRectF field = r.adjusted(margin, margin, -margin, -margin);
    QLinearGradient g(field.topLeft(), field.bottomRight());
    g.setColorAt(0.0, QColor(0xA8, 0x1C, 0x26));
    g.setColorAt(1.0, QColor(0x6E, 0x0E, 0x18));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawRoundedRect(field, radius * 0.5, radius * 0.5);

    p.save();
    p.setClipRect(field);
    p.setPen(QPen(QColor(0xF4, 0xC8, 0x6A, 95), 0.9));
    const qreal step = 7.0;
    // Each pass draws two lines of opposite slope, each crossing the full field height over the
    // same horizontal distance, so they run at 45 degrees. Starting d at minus the height and
    // running past width plus height lets the slanted lines cover every corner, and the clip trims
    // the excess.
    for (qreal d = -field.height(); d < field.width() + field.height(); d += step) {
        p.drawLine(QPointF(field.left() + d, field.top()), QPointF(field.left() + d - field.height(), field.bottom()));
        p.drawLine(QPointF(field.left() + d - field.height(), field.top()), QPointF(field.left() + d, field.bottom()));
    }
    p.restore();
    p.setPen(QPen(colour::gold, 1.2));
    p.setBrush(Qt::NoBrush);
    // The gold border is drawn after the clip is restored, so its full stroke shows.
    p.drawRoundedRect(field.adjusted(2.5, 2.5, -2.5, -2.5), radius * 0.4, radius * 0.4);

    const QPointF c = field.center();
    const qreal rad = field.width() * 0.30;
    QRadialGradient mg(c, rad);
    mg.setColorAt(0.0, QColor(0xFF, 0xF1, 0xC8));
    mg.setColorAt(1.0, QColor(0xE9, 0xC7, 0x79));
    p.setPen(QPen(colour::goldDark, 1.2));
    p.setBrush(mg);
    // The medallion is 1.15 times taller than wide, and the suit spots below use the same vertical
    // stretch.
    p.drawEllipse(c, rad, rad * 1.15);
    const qreal s = rad * 0.62;
    // Unit offsets for the four spots: up, right, down and left. Each is scaled by rad across and
    // by rad * 1.15 down, so all four stay inside the medallion.
    const QPointF spots[4] = {{0, -0.55}, {0.55, 0}, {0, 0.55}, {-0.55, 0}};
    const Suit suits[4] = {Suit::Spades, Suit::Hearts, Suit::Clubs, Suit::Diamonds};
    for (int k = 0; k < 4; ++k) {
        const QPointF at(c.x() + spots[k].x() * rad, c.y() + spots[k].y() * rad * 1.15);
        p.setPen(Qt::NoPen);
        p.setBrush(isRed(suits[k]) ? colour::red : colour::black);
        // The suit box is s wide and s * 1.16 tall, and its top is at.y - s * 0.58, so each suit
        // is centred on its spot.
        p.drawPath(suitPath(suits[k], QRectF(at.x() - s / 2, at.y() - s * 0.58, s, s * 1.16)));
    }
    return img;
}

}  // namespace art
