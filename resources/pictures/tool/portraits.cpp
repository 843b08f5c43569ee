// Twenty friendly player portraits, ten men (0..9) and ten women (10..19).
// Each is one row of the table below; the drawing code only combines the
// parts the row names, so a face can be restyled by editing its row.

#include "art.h"

#include <QLinearGradient>
#include <QRadialGradient>

#include <cmath>

namespace art {

namespace {

// Each style can have two layers: paintBackHair draws behind the head and paintFrontHair draws
// over it. paintFrontHair has a case for every value and no default, so a new style needs a case
// there. paintBackHair skips any style it does not list.
enum class Hair {
    ShortCrop, SidePart, Spiky, Curly, Bald, Quiff, Buzz, Cap, TopKnot, Messy,
    Long, Bob, Ponytail, Bun, Pigtails, CurlyLong, Pixie, SideBraid, Wavy, BobBow,
};
// Happy draws closed arcs and skips the pupils. Lashes is Dots plus two strokes over each eye.
enum class Eyes { Dots, Happy, Lashes };
// Small only narrows the Smile curve. Grin is a filled shape with a strip of teeth.
enum class Mouth { Smile, Grin, Small };

// These are bit flags: a row combines them with |, so Glasses | Moustache is 5. paintFeatures
// tests each flag with &, so several can show at once, and its fixed drawing order decides which
// one lies on top.
enum Extra : unsigned {
    None = 0, Glasses = 1, Beard = 2, Moustache = 4, Earrings = 8, Freckles = 16, Stubble = 32,
};

// One row of the portrait table. skin tints the head, ears, neck and nose. hairColour is also used
// for brows, beard, moustache and the Bald side tufts. backdrop feeds the background gradient.
struct Face {
    Hair hair;
    Eyes eyes;
    Mouth mouth;
    // An OR of Extra flags; None (0) draws no extras.
    unsigned extras;
    QRgb skin, hairColour, shirt, backdrop;
};

// ARGB values with opaque alpha. paintFeatures compares a row's skin exactly against kSkinDeep to
// choose a fainter cheek blush.
constexpr QRgb kSkinLight = 0xFFF8DCC4, kSkinFair = 0xFFF2C9A2, kSkinMedium = 0xFFDDA67A,
               kSkinTan = 0xFFC48656, kSkinDeep = 0xFF8E5A3A;
constexpr QRgb kBlack = 0xFF2A2220, kDarkBrown = 0xFF4C2E1E, kBrown = 0xFF7A4A28, kAuburn = 0xFF9E4326,
               kBlonde = 0xFFDDB35C, kGrey = 0xFFB4B0AC, kGinger = 0xFFC4672C;

// The array position is the portrait index. drawPortrait clamps that index to 0..19, so the array
// must keep exactly 20 rows or that bound must change with it.
const Face kFaces[20] = {
    {Hair::ShortCrop, Eyes::Dots, Mouth::Smile, None, kSkinFair, kBlack, 0xFF2F6DB5, 0xFFCFE3F5},
    {Hair::SidePart, Eyes::Dots, Mouth::Grin, Glasses, kSkinLight, kDarkBrown, 0xFF3D8A4F, 0xFFF8DCCB},
    {Hair::Spiky, Eyes::Happy, Mouth::Grin, None, kSkinMedium, kBlack, 0xFFD9503A, 0xFFFFF0C2},
    {Hair::Curly, Eyes::Dots, Mouth::Smile, Stubble, kSkinDeep, kBlack, 0xFFE0A21C, 0xFFDDEFD3},
    {Hair::Bald, Eyes::Dots, Mouth::Smile, Glasses | Moustache, kSkinFair, kGrey, 0xFF6B4E9B, 0xFFE6DDF5},
    {Hair::Quiff, Eyes::Dots, Mouth::Grin, None, kSkinLight, kBlonde, 0xFF1F8A8A, 0xFFF3D9EC},
    {Hair::Buzz, Eyes::Happy, Mouth::Smile, Beard, kSkinTan, kDarkBrown, 0xFF8C3A2E, 0xFFCFE3F5},
    {Hair::Cap, Eyes::Dots, Mouth::Grin, Freckles, kSkinLight, kGinger, 0xFF2E4E8C, 0xFFFFF0C2},
    {Hair::TopKnot, Eyes::Dots, Mouth::Small, Moustache, kSkinMedium, kBlack, 0xFF4A4A52, 0xFFF8DCCB},
    {Hair::Messy, Eyes::Happy, Mouth::Grin, None, kSkinFair, kBrown, 0xFFE07B39, 0xFFDDEFD3},
    {Hair::Long, Eyes::Lashes, Mouth::Smile, None, kSkinLight, kBlack, 0xFFD9577A, 0xFFCFE3F5},
    {Hair::Bob, Eyes::Lashes, Mouth::Grin, None, kSkinFair, kDarkBrown, 0xFF3B8FD0, 0xFFFFF0C2},
    {Hair::Ponytail, Eyes::Happy, Mouth::Grin, Earrings, kSkinMedium, kBrown, 0xFF45A35A, 0xFFF3D9EC},
    {Hair::Bun, Eyes::Lashes, Mouth::Small, Glasses, kSkinLight, kGrey, 0xFF8A5BB8, 0xFFDDEFD3},
    {Hair::Pigtails, Eyes::Dots, Mouth::Grin, Freckles, kSkinFair, kGinger, 0xFFF0B429, 0xFFE6DDF5},
    {Hair::CurlyLong, Eyes::Lashes, Mouth::Smile, Earrings, kSkinDeep, kBlack, 0xFFE05A47, 0xFFFFF0C2},
    {Hair::Pixie, Eyes::Happy, Mouth::Smile, Earrings, kSkinTan, kDarkBrown, 0xFF2C8C84, 0xFFF8DCCB},
    {Hair::SideBraid, Eyes::Lashes, Mouth::Grin, None, kSkinLight, kBlonde, 0xFF5468C8, 0xFFDDEFD3},
    {Hair::Wavy, Eyes::Lashes, Mouth::Smile, None, kSkinMedium, kAuburn, 0xFFB83A5E, 0xFFCFE3F5},
    {Hair::BobBow, Eyes::Dots, Mouth::Grin, None, kSkinFair, kBlack, 0xFFEF7FA0, 0xFFE6DDF5},
};

// All parts are drawn in an 85 x 90 design box.
constexpr qreal kCx = 42.5, kCy = 45, kRx = 18.5, kRy = 21;

// The outline is the fill colour darkened by factor 170, with round caps and joins. This gives
// every part a matching edge without a separate colour per part.
QPen outlineOf(const QColor& fill)
{
    return QPen(fill.darker(170), 1.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

void fillShape(QPainter& p, const QPainterPath& path, const QColor& c)
{
    // The pen and brush stay set on the painter afterwards, so later drawing must set its own, as
    // paintFeatures does before each part.
    p.setPen(outlineOf(c));
    p.setBrush(c);
    p.drawPath(path);
}

// Hair with a few strands combed from the crown, so that a plain shape reads
// as hair and not as a hat.
void fillHair(QPainter& p, const QPainterPath& path, const QColor& c)
{
    // Draws the solid shape, then clips to it so the seven strands (k = -3..3) can run past its
    // edge without showing outside. Each strand starts at (kCx + 2k, 14) and bends out to (kCx +
    // 8.5k + 2, 36). For k = 3 that runs from (48.5, 14) to (70, 36).
    fillShape(p, path, c);
    // save/restore puts back the caller's clip, which in drawPortrait is the rounded portrait box,
    // and also the pen and brush.
    p.save();
    p.setClipPath(path);
    // Lightness runs 0..255. kBlack is about 37, so its strands are lightened. kBlonde is about
    // 156, so its strands are darkened, keeping them distinct from the fill.
    QColor strand = c.lightness() < 70 ? c.lighter(220) : c.darker(135);
    strand.setAlpha(150);
    p.setPen(QPen(strand, 0.8, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    for (int k = -3; k <= 3; ++k) {
        QPainterPath line;
        line.moveTo(kCx + k * 2.0, kCy - kRy - 10);
        line.quadTo(kCx + k * 6.5, kCy - kRy - 1, kCx + k * 8.5 + 2, kCy - 9);
        p.drawPath(line);
    }
    p.restore();
}

// A head-hugging cap of hair with a hairline across the forehead.
QPainterPath hairCap(qreal top, qreal hairline, qreal sideBottom)
{
    // The outer edge runs from the left side at sideBottom over the crown to the right side. Both
    // control points sit at top, so the curve peaks below top. For ShortCrop, top = 12 and
    // sideBottom = 44, so the crown is at (44 + 36 + 36 + 44) / 8 = 20, four units above the
    // head's top at 24. The return edge traces the hairline through (kCx - 12, hairline).
    QPainterPath path;
    path.moveTo(kCx - kRx - 1.5, sideBottom);
    path.cubicTo(kCx - kRx - 6, top, kCx + kRx + 6, top, kCx + kRx + 1.5, sideBottom);
    path.lineTo(kCx + kRx - 1.5, hairline + 6);
    path.cubicTo(kCx + 10, hairline - 3, kCx - 6, hairline - 4, kCx - 12, hairline);
    path.cubicTo(kCx - 15, hairline + 2, kCx - kRx, hairline + 6, kCx - kRx + 1, sideBottom);
    path.closeSubpath();
    return path;
}

// Long hair behind the head that falls to the shoulders.
QPainterPath longBack(qreal bottom, qreal spread)
{
    // Both ends start at head-centre height and arch over the crown like hairCap, then drop to
    // bottom. spread widens the lower ends: for Long's longBack(80, 5) they sit at x = 21 and 64,
    // and the bottom edge sags toward y = 86 in the middle.
    QPainterPath path;
    path.moveTo(kCx - kRx - 3, kCy);
    path.cubicTo(kCx - kRx - 8, kCy - 32, kCx + kRx + 8, kCy - 32, kCx + kRx + 3, kCy);
    path.cubicTo(kCx + kRx + 4, kCy + 20, kCx + kRx + spread, bottom - 6, kCx + kRx + spread - 2, bottom);
    path.quadTo(kCx, bottom + 6, kCx - kRx - spread + 2, bottom);
    path.cubicTo(kCx - kRx - spread, bottom - 6, kCx - kRx - 4, kCy + 20, kCx - kRx - 3, kCy);
    path.closeSubpath();
    return path;
}

// A ring of round curls along the top of an ellipse.
QPainterPath curls(qreal cx, qreal cy, qreal rx, qreal ry, qreal curl, qreal fromDeg, qreal toDeg, int count)
{
    // Places count curls evenly from fromDeg to toDeg inclusive, so count must be at least 2
    // because of k / (count - 1). With y pointing down, 180..360 is the upper half; CurlyLong's
    // 150..390 starts and ends 30 degrees below horizontal. simplified() merges the circles and
    // base ellipse into one outline, so fillShape strokes only the outer scalloped edge.
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    for (int k = 0; k < count; ++k) {
        const qreal a = (fromDeg + (toDeg - fromDeg) * k / (count - 1)) * M_PI / 180.0;
        path.addEllipse(QPointF(cx + rx * std::cos(a), cy + ry * std::sin(a)), curl, curl);
    }
    path.addEllipse(QPointF(cx, cy), rx, ry);
    return path.simplified();
}

void paintBackdrop(QPainter& p, const Face& f)
{
    // The same rectangle and 8-unit radius are used for the clip in drawPortrait and in
    // paintFrame. They must stay in step, or backdrop shows outside the frame.
    const QRectF r(0.5, 0.5, 84, 89);
    // The gradient centre sits above the box centre (36 vs 45), so the backdrop is lighter behind
    // the head and darker at the corners.
    QRadialGradient g(QPointF(kCx, 36), 60);
    g.setColorAt(0.0, QColor(f.backdrop).lighter(110));
    g.setColorAt(1.0, QColor(f.backdrop).darker(112));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawRoundedRect(r, 8, 8);
}

void paintBackHair(QPainter& p, const Face& f)
{
    const QColor hair(f.hairColour);
    // Drawn before the body and head, so the face and shirt cover whatever overlaps them.
    switch (f.hair) {
    case Hair::Long: fillShape(p, longBack(80, 5), hair); break;
    case Hair::Wavy: {
        // Four pairs of 5-unit circles sit at x = 18 and 67, y = 51, 60, 69 and 78. simplified()
        // merges them with the long shape, so the sides ripple under one outline.
        QPainterPath wave = longBack(82, 7);
        for (int k = 0; k < 4; ++k) {
            wave.addEllipse(QPointF(kCx - kRx - 6, kCy + 6 + k * 9), 5, 5);
            wave.addEllipse(QPointF(kCx + kRx + 6, kCy + 6 + k * 9), 5, 5);
        }
        fillShape(p, wave.simplified(), hair);
        break;
    }
    case Hair::Bob: case Hair::BobBow: {
        // The path ends where it began, so it fills as a closed shape with a flat cut at y = 63
        // and rounded corners.
        QPainterPath bob;
        bob.moveTo(kCx - kRx - 4, kCy + 16);
        bob.cubicTo(kCx - kRx - 9, kCy - 34, kCx + kRx + 9, kCy - 34, kCx + kRx + 4, kCy + 16);
        bob.quadTo(kCx + kRx, kCy + 21, kCx + kRx - 6, kCy + 18);
        bob.lineTo(kCx - kRx + 6, kCy + 18);
        bob.quadTo(kCx - kRx, kCy + 21, kCx - kRx - 4, kCy + 16);
        fillShape(p, bob, hair);
        break;
    }
    case Hair::CurlyLong:
        fillShape(p, curls(kCx, kCy + 4, kRx + 6, kRy + 10, 7, 150, 390, 16), hair);
        break;
    case Hair::SideBraid: {
        // A short back layer, then four knots stepping down and right from (26, 65) by (1.5, 7.5).
        // Each knot is filled on its own, so it keeps its outline over the one before.
        fillShape(p, longBack(62, 1), hair);
        for (int k = 0; k < 4; ++k) {
            QPainterPath knot;
            knot.addEllipse(QPointF(kCx - kRx + 2 + k * 1.5, kCy + 20 + k * 7.5), 5.2, 4.6);
            fillShape(p, knot, hair);
        }
        break;
    }
    case Hair::Ponytail: {
        QPainterPath tail;
        // The tail leaves the crown at (57, 27), bulges out to the right and tapers to (69, 75).
        // The hair tie in paintFrontHair sits at its root.
        tail.moveTo(kCx + kRx - 4, kCy - 18);
        tail.cubicTo(kCx + kRx + 22, kCy - 20, kCx + kRx + 20, kCy + 14, kCx + kRx + 8, kCy + 30);
        tail.cubicTo(kCx + kRx + 12, kCy + 8, kCx + kRx + 6, kCy - 6, kCx + kRx - 2, kCy - 8);
        tail.closeSubpath();
        fillShape(p, tail, hair);
        break;
    }
    case Hair::Pigtails:
        for (int side = -1; side <= 1; side += 2) {
            QPainterPath bunch;
            // side is -1 then 1, placing the bunches at x = 15 and 70, centred at y = 51, just
            // below the ears.
            bunch.addEllipse(QPointF(kCx + side * (kRx + 9), kCy + 6), 8, 14);
            fillShape(p, bunch, hair);
        }
        break;
    case Hair::Bun: {
        QPainterPath bun;
        // Bun and TopKnot are centred at y = 19 and 20, above the head's top at 24. The front cap
        // drawn later covers their lower part.
        bun.addEllipse(QPointF(kCx, kCy - kRy - 5), 10, 8.5);
        fillShape(p, bun, hair);
        break;
    }
    case Hair::TopKnot: {
        QPainterPath knot;
        knot.addEllipse(QPointF(kCx, kCy - kRy - 4), 7, 6);
        fillShape(p, knot, hair);
        break;
    }
    default: break;
    }
}

void paintBody(QPainter& p, const Face& f)
{
    const QColor shirt(f.shirt), skin(f.skin);
    // Neck first, so the collar overlaps it.
    QPainterPath neck;
    // The neck spans y = 57..77 under the chin at 66 and is a shade darker than the face. The
    // shirt drawn next covers its lower end.
    neck.addRect(QRectF(kCx - 7, kCy + 12, 14, 20));
    fillShape(p, neck, skin.darker(108));

    QPainterPath body;
    // The shape starts and ends at y = 90.5, below the 90-unit box, so the rounded clip cuts the
    // hem and no outline shows along the bottom.
    body.moveTo(6, 90.5);
    body.cubicTo(8, 76, 18, 71, 31, 69);
    // The control point at y = 76 dips the collar between the shoulders at x = 31 and 54.
    body.quadTo(kCx, 76, 54, 69);
    body.cubicTo(67, 71, 77, 76, 79, 90.5);
    body.closeSubpath();
    QLinearGradient g(0, 68, 0, 90);
    g.setColorAt(0, shirt.lighter(112));
    g.setColorAt(1, shirt.darker(115));
    p.setPen(outlineOf(shirt));
    p.setBrush(g);
    p.drawPath(body);
    // Neckline.
    p.setPen(QPen(shirt.darker(150), 1.2, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    // The collar edge is a separate stroke from (33, 70) to (52, 70), dipping to y = 74.5 at its
    // middle.
    QPainterPath neckline;
    neckline.moveTo(33, 70);
    neckline.quadTo(kCx, 79, 52, 70);
    p.drawPath(neckline);
}

void paintHead(QPainter& p, const Face& f)
{
    const QColor skin(f.skin);
    // Ears go first, at x = 23.5 and 61.5, so the head drawn over them hides their inner half.
    for (int side = -1; side <= 1; side += 2) {
        QPainterPath ear;
        ear.addEllipse(QPointF(kCx + side * (kRx + 0.5), kCy + 2), 4.2, 6);
        fillShape(p, ear, skin);
    }
    QPainterPath head;
    // Two mirrored cubics run from the crown at y = 24 to the chin at y = 66. Upper controls at
    // 1.38 kRx give a broad forehead, and lower ones at 1.05 kRx and 0.9 kRy narrow it to the
    // chin.
    head.moveTo(kCx, kCy - kRy);
    head.cubicTo(kCx + kRx * 1.38, kCy - kRy, kCx + kRx * 1.05, kCy + kRy * 0.9, kCx, kCy + kRy);
    head.cubicTo(kCx - kRx * 1.05, kCy + kRy * 0.9, kCx - kRx * 1.38, kCy - kRy, kCx, kCy - kRy);
    // The highlight centre sits up and left of the face centre, so the face is lit from that side.
    QRadialGradient g(QPointF(kCx - 5, kCy - 6), kRx * 1.6);
    g.setColorAt(0.0, skin.lighter(106));
    g.setColorAt(1.0, skin.darker(106));
    p.setPen(outlineOf(skin));
    p.setBrush(g);
    p.drawPath(head);
}

void paintFrontHair(QPainter& p, const Face& f)
{
    const QColor hair(f.hairColour);
    // top = 12 is the reference crown height passed to hairCap; each style nudges it by a few
    // units.
    const qreal top = kCy - kRy - 12;
    switch (f.hair) {
    case Hair::ShortCrop: fillHair(p, hairCap(top, kCy - 12, kCy - 1), hair); break;
    case Hair::Buzz: {
        // Partial alpha lets the skin show through the hair. fillShape is used instead of
        // fillHair, so no strands are drawn.
        QColor light = hair;
        light.setAlpha(200);
        fillShape(p, hairCap(top + 4, kCy - 13, kCy - 4), light);
        break;
    }
    case Hair::SidePart: {
        QPainterPath path = hairCap(top - 1, kCy - 11, kCy);
        // sweep is a lock combed from left of centre down to the right temple. united() merges it
        // with the cap so fillHair outlines and strands them as one shape.
        QPainterPath sweep;
        sweep.moveTo(kCx - 8, kCy - kRy - 3);
        sweep.cubicTo(kCx + 8, kCy - kRy - 4, kCx + 16, kCy - 16, kCx + kRx + 1, kCy - 6);
        sweep.lineTo(kCx + kRx - 4, kCy - 11);
        sweep.cubicTo(kCx + 6, kCy - 20, kCx - 6, kCy - 18, kCx - 8, kCy - kRy - 3);
        fillHair(p, path.united(sweep), hair);
        p.setPen(QPen(hair.lighter(140), 1.0));
        p.drawLine(QPointF(kCx - 9, kCy - kRy - 4), QPointF(kCx - 11, kCy - 12));
        break;
    }
    case Hair::Spiky: {
        QPainterPath spikes;
        // Walks left to right along a base of 28 - 8 sin(pi k / n), which rises toward the middle.
        // A spike tip follows half a step after each base point, 10 to 13 units higher. At k = 0
        // the base is (19.5, 28) and the tip (24.9, 18). At k = 3 the base is about y = 20.2 and
        // the tip about 7.3. The last base point gets no tip, and the path returns along a
        // hairline.
        spikes.moveTo(kCx - kRx - 1.5, kCy - 1);
        const int n = 7;
        for (int k = 0; k <= n; ++k) {
            const qreal x = kCx - kRx - 2 + (2 * kRx + 4) * k / n;
            const qreal base = kCy - kRy + 4 - 8 * std::sin(M_PI * k / n);
            spikes.lineTo(x - 2.5, base);
            if (k < n)
                spikes.lineTo(x + (2 * kRx + 4) / (2.0 * n), base - 10 - 3 * std::sin(M_PI * k / n));
        }
        spikes.lineTo(kCx + kRx + 1.5, kCy - 1);
        spikes.lineTo(kCx + kRx - 1.5, kCy - 8);
        spikes.cubicTo(kCx + 8, kCy - 16, kCx - 8, kCy - 16, kCx - kRx + 1, kCy - 1);
        spikes.closeSubpath();
        fillHair(p, spikes, hair);
        break;
    }
    case Hair::Curly:
        // The ring is centred at y = 34 with ry = 11, so it reaches down to y = 45. Intersecting
        // with a rectangle ending at kCy - 6 = 39 keeps only its top, above the brows.
        fillShape(p, curls(kCx, kCy - 11, kRx + 1, 11, 5.5, 180, 360, 9).intersected([] {
                      QPainterPath clip;
                      clip.addRect(0, 0, 85, kCy - 6);
                      return clip;
                  }()),
                  hair);
        break;
    case Hair::Bald:
        for (int side = -1; side <= 1; side += 2) {
            QPainterPath tuft;
            // Tufts sit at x = 25 and 60 over the ears; no cap is drawn.
            tuft.addEllipse(QPointF(kCx + side * (kRx - 1), kCy - 4), 4.5, 8);
            fillShape(p, tuft, hair);
        }
        // Shine on the crown.
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, 110));
        p.drawEllipse(QPointF(kCx - 6, kCy - kRy + 6), 5, 2.5);
        break;
    case Hair::Quiff: {
        QPainterPath q;
        q.moveTo(kCx - kRx - 1.5, kCy - 1);
        q.cubicTo(kCx - kRx - 6, kCy - 28, kCx - 12, kCy - kRy - 16, kCx + 4, kCy - kRy - 14);
        q.cubicTo(kCx + 20, kCy - kRy - 12, kCx + kRx + 6, kCy - 24, kCx + kRx + 1.5, kCy - 1);
        q.lineTo(kCx + kRx - 1.5, kCy - 8);
        q.cubicTo(kCx + 8, kCy - 18, kCx - 2, kCy - 16, kCx - 10, kCy - 14);
        q.cubicTo(kCx - 16, kCy - 12, kCx - kRx + 1, kCy - 8, kCx - kRx + 1, kCy - 1);
        q.closeSubpath();
        fillHair(p, q, hair);
        break;
    }
    case Hair::Cap: {
        // Side hair peeking out, then the cap and its peak.
        for (int side = -1; side <= 1; side += 2) {
            QPainterPath side1;
            // Side tufts go first, so the cap drawn next overlaps their tops.
            side1.addEllipse(QPointF(kCx + side * (kRx - 1), kCy - 6), 4, 6);
            fillShape(p, side1, hair);
        }
        const QColor capColour(0xD6, 0x3A, 0x2E);
        QPainterPath crown;
        crown.moveTo(kCx - kRx - 2, kCy - 10);
        // A dome from y = 35 at the sides; closeSubpath draws its flat lower edge.
        crown.cubicTo(kCx - kRx - 2, kCy - kRy - 16, kCx + kRx + 2, kCy - kRy - 16, kCx + kRx + 2, kCy - 10);
        crown.closeSubpath();
        fillShape(p, crown, capColour);
        QPainterPath peak;
        peak.moveTo(kCx - kRx - 1, kCy - 11);
        // The peak reaches past the right of the head to x = 73. It is drawn after the crown and
        // darker, so it reads as being in front.
        peak.quadTo(kCx + 4, kCy - 4, kCx + kRx + 12, kCy - 9);
        peak.quadTo(kCx + 6, kCy - 14, kCx - kRx - 1, kCy - 11);
        fillShape(p, peak, capColour.darker(125));
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(kCx, kCy - kRy - 3), 4, 3.5);
        break;
    }
    case Hair::TopKnot: fillHair(p, hairCap(top + 1, kCy - 14, kCy - 2), hair); break;
    case Hair::Messy: {
        // Five pointed locks hang from the hairline at x = 29.5, 36, 42.5, 49 and 55.5. Odd-k
        // locks end 2 units higher and 2 units further right, so the fringe is uneven.
        QPainterPath m = hairCap(top - 1, kCy - 12, kCy);
        for (int k = 0; k < 5; ++k) {
            QPainterPath lock;
            const qreal x = kCx - 13 + k * 6.5;
            lock.moveTo(x - 4, kCy - 16);
            lock.quadTo(x + 1, kCy - 13, x + 2 + (k % 2) * 2, kCy - 8 - (k % 2) * 2);
            lock.quadTo(x + 3, kCy - 14, x + 4, kCy - 17);
            lock.closeSubpath();
            m = m.united(lock);
        }
        fillHair(p, m, hair);
        break;
    }
    case Hair::Long: case Hair::Wavy: case Hair::SideBraid: case Hair::CurlyLong: {
        // Side-swept fringe over the forehead.
        QPainterPath fringe;
        // One fringe shared by the long styles. Its sides reach y = 49, and its inner edge sweeps
        // from the right temple up to (38.5, 27) and down the left cheek.
        fringe.moveTo(kCx - kRx - 2, kCy + 4);
        fringe.cubicTo(kCx - kRx - 6, kCy - kRy - 12, kCx + kRx + 6, kCy - kRy - 12, kCx + kRx + 2, kCy + 4);
        fringe.lineTo(kCx + kRx - 2, kCy - 4);
        fringe.cubicTo(kCx + 14, kCy - 16, kCx + 2, kCy - 18, kCx - 4, kCy - 18);
        fringe.cubicTo(kCx - 8, kCy - 10, kCx - 14, kCy - 6, kCx - kRx + 1, kCy + 4);
        // fillShape and fillHair share a signature, so the conditional picks which one to call.
        // CurlyLong gets the fringe united with a row of small curls and no strands; the others
        // get strands.
        fringe.closeSubpath();
        (f.hair == Hair::CurlyLong ? fillShape : fillHair)(p, f.hair == Hair::CurlyLong
                         ? fringe.united(curls(kCx, kCy - 14, kRx - 2, 8, 5, 190, 350, 7))
                         : fringe,
                  hair);
        // Wavy adds a band across the fringe from temple to temple, with its control point at y =
        // 12.
        if (f.hair == Hair::Wavy) {
            p.setPen(QPen(QColor(0xF4, 0xE0, 0x8A), 3.0, Qt::SolidLine, Qt::RoundCap));
            p.setBrush(Qt::NoBrush);
            QPainterPath band;
            band.moveTo(kCx - kRx + 1, kCy - 14);
            band.quadTo(kCx, kCy - kRy - 12, kCx + kRx - 1, kCy - 14);
            p.drawPath(band);
        }
        break;
    }
    case Hair::Bob: case Hair::BobBow: {
        QPainterPath bangs;
        bangs.moveTo(kCx - kRx - 2, kCy - 2);
        bangs.cubicTo(kCx - kRx - 6, kCy - kRy - 12, kCx + kRx + 6, kCy - kRy - 12, kCx + kRx + 2, kCy - 2);
        bangs.lineTo(kCx + kRx - 2, kCy - 10);
        bangs.quadTo(kCx, kCy - 13, kCx - kRx + 2, kCy - 10);
        bangs.closeSubpath();
        fillHair(p, bangs, hair);
        // The bow sits right of the crown at (54.5, 21). It is two triangles pointing outward from
        // c, with a darker knot drawn last over their shared tip.
        if (f.hair == Hair::BobBow) {
            const QColor bow(0xE8, 0x3E, 0x6E);
            const QPointF c(kCx + 12, kCy - kRy - 3);
            for (int side = -1; side <= 1; side += 2) {
                QPainterPath wing;
                wing.moveTo(c);
                wing.lineTo(c.x() + side * 8, c.y() - 5);
                wing.lineTo(c.x() + side * 8, c.y() + 5);
                wing.closeSubpath();
                fillShape(p, wing, bow);
            }
            QPainterPath knot;
            knot.addEllipse(c, 2.4, 2.4);
            fillShape(p, knot, bow.darker(115));
        }
        break;
    }
    case Hair::Ponytail: case Hair::Bun: {
        fillHair(p, hairCap(top + 1, kCy - 13, kCy - 2), hair);
        if (f.hair == Hair::Ponytail) {
            p.setPen(Qt::NoPen);
            // The hair tie sits at (61, 31), at the root of the tail drawn in paintBackHair.
            p.setBrush(QColor(0xF0, 0x5A, 0x7E));
            p.drawEllipse(QPointF(kCx + kRx + 1, kCy - 14), 2.6, 2.6);
        }
        break;
    }
    case Hair::Pigtails: {
        fillHair(p, hairCap(top + 1, kCy - 12, kCy - 2), hair);
        p.setPen(Qt::NoPen);
        // The ties sit at x = 16.5 and 68.5, y = 38, over the tops of the bunches, which end at y
        // = 37.
        p.setBrush(QColor(0x3E, 0x9E, 0xD8));
        p.drawEllipse(QPointF(kCx - kRx - 7, kCy - 7), 2.8, 2.8);
        p.drawEllipse(QPointF(kCx + kRx + 7, kCy - 7), 2.8, 2.8);
        break;
    }
    case Hair::Pixie: {
        // sideBottom = kCy + 2 makes the sides longer than in the other caps. The sweep adds a
        // lock across the forehead from the left.
        QPainterPath pix = hairCap(top, kCy - 12, kCy + 2);
        QPainterPath sweep;
        sweep.moveTo(kCx - kRx, kCy - 10);
        sweep.cubicTo(kCx - 8, kCy - 22, kCx + 8, kCy - 14, kCx + 10, kCy - 8);
        sweep.cubicTo(kCx + 2, kCy - 14, kCx - 8, kCy - 14, kCx - kRx, kCy - 6);
        sweep.closeSubpath();
        fillHair(p, pix.united(sweep), hair);
        break;
    }
    }
}

void paintFeatures(QPainter& p, const Face& f)
{
    const QColor hair(f.hairColour);
    const QColor ink(0x2A, 0x1A, 0x14);
    // Eye centres are at x = 35.3 and 49.7, y = 46. Brows, lashes and glasses are all placed from
    // these two values.
    const qreal ey = kCy + 1, ex = 7.2;

    // Brows.
    p.setBrush(Qt::NoBrush);
    // The Bald face gets a darker brow than the other styles.
    p.setPen(QPen(f.hair == Hair::Bald ? hair.darker(130) : hair.darker(115), 1.6, Qt::SolidLine, Qt::RoundCap));
    for (int side = -1; side <= 1; side += 2) {
        QPainterPath brow;
        brow.moveTo(kCx + side * (ex - 3.2), ey - 6.2);
        brow.quadTo(kCx + side * ex, ey - 8.2, kCx + side * (ex + 3.4), ey - 6.4);
        p.drawPath(brow);
    }

    // Eyes.
    for (int side = -1; side <= 1; side += 2) {
        const QPointF c(kCx + side * ex, ey);
        if (f.eyes == Eyes::Happy) {
            p.setPen(QPen(ink, 1.6, Qt::SolidLine, Qt::RoundCap));
            p.setBrush(Qt::NoBrush);
            // Qt measures arcs in 1/16 degree, counter-clockwise from three o'clock, so 20..160
            // draws an upward curve. continue skips the pupil and lashes.
            p.drawArc(QRectF(c.x() - 3, c.y() - 1.5, 6, 5), 20 * 16, 140 * 16);
            continue;
        }
        p.setPen(Qt::NoPen);
        p.setBrush(ink);
        // A pupil with a small highlight up and to the right.
        p.drawEllipse(c, 2.2, 2.8);
        p.setBrush(Qt::white);
        p.drawEllipse(c + QPointF(0.8, -1.0), 0.8, 0.8);
        if (f.eyes == Eyes::Lashes) {
            p.setPen(QPen(ink, 1.0, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(c + QPointF(side * 2.0, -2.0), c + QPointF(side * 3.8, -3.4));
            p.drawLine(c + QPointF(side * 1.0, -2.7), c + QPointF(side * 2.2, -4.5));
        }
    }

    // Nose.
    p.setPen(QPen(QColor(f.skin).darker(135), 1.2, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    // 200..340 degrees is the lower arc, a small U below the eyes.
    p.drawArc(QRectF(kCx - 2.2, kCy + 4, 4.4, 3.6), 200 * 16, 140 * 16);

    // Cheeks.
    p.setPen(Qt::NoPen);
    // An exact QRgb comparison, so only kSkinDeep gets the fainter blush.
    p.setBrush(QColor(0xF2, 0x7A, 0x7A, f.skin == kSkinDeep ? 60 : 75));
    p.drawEllipse(QPointF(kCx - 11.5, kCy + 7), 3.6, 2.2);
    p.drawEllipse(QPointF(kCx + 11.5, kCy + 7), 3.6, 2.2);
    if (f.extras & Freckles) {
        p.setBrush(QColor(0xB0, 0x6A, 0x3C, 170));
        // Four dots per cheek around x = kCx ± 11. Only the base x is mirrored, so both cheeks
        // show the same pattern, not mirror images.
        for (int side = -1; side <= 1; side += 2)
            for (const QPointF& d : {QPointF(0, 0), QPointF(2.4, 1.2), QPointF(-2.0, 1.4), QPointF(0.6, 2.6)})
                p.drawEllipse(QPointF(kCx + side * 11 + d.x(), kCy + 5 + d.y()), 0.55, 0.55);
    }

    // Beard, stubble and moustache sit under the mouth.
    if (f.extras & Beard) {
        QPainterPath beard;
        // The beard covers the jaw from y = 46 to the chin and returns along an upper edge at y =
        // 54. It is drawn before the mouth, so the mouth lands on top.
        beard.moveTo(kCx - kRx + 1.5, kCy + 1);
        beard.cubicTo(kCx - kRx + 2, kCy + 22, kCx + kRx - 2, kCy + 22, kCx + kRx - 1.5, kCy + 1);
        beard.cubicTo(kCx + kRx - 4, kCy + 10, kCx + 6, kCy + 9, kCx, kCy + 9);
        beard.cubicTo(kCx - 6, kCy + 9, kCx - kRx + 4, kCy + 10, kCx - kRx + 1.5, kCy + 1);
        fillShape(p, beard, hair);
    }
    if (f.extras & Stubble) {
        p.setPen(Qt::NoPen);
        // Stubble is a translucent shadow over the jaw with no outline.
        p.setBrush(QColor(0, 0, 0, 40));
        QPainterPath jaw;
        jaw.moveTo(kCx - kRx + 3, kCy + 6);
        jaw.cubicTo(kCx - kRx + 4, kCy + 22, kCx + kRx - 4, kCy + 22, kCx + kRx - 3, kCy + 6);
        jaw.cubicTo(kCx + 8, kCy + 12, kCx - 8, kCy + 12, kCx - kRx + 3, kCy + 6);
        p.drawPath(jaw);
    }

    // Mouth.
    const QColor lip(0xB8, 0x3A, 0x3A);
    if (f.mouth == Mouth::Grin) {
        QPainterPath grin;
        // A closed shape between a deep lower curve and a shallow upper one, both spanning x =
        // 36.5..48.5 at y = 56, with teeth across the top.
        grin.moveTo(kCx - 6, kCy + 11);
        grin.quadTo(kCx, kCy + 19.5, kCx + 6, kCy + 11);
        grin.quadTo(kCx, kCy + 12.5, kCx - 6, kCy + 11);
        p.setPen(QPen(lip.darker(140), 0.9));
        p.setBrush(QColor(0x8E, 0x22, 0x22));
        p.drawPath(grin);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(kCx - 3.6, kCy + 11.6, 7.2, 1.6));
    } else {
        // Small narrows the half-width from 5.6 to 3.8 at the same curve depth.
        const qreal w = f.mouth == Mouth::Small ? 3.8 : 5.6;
        p.setPen(QPen(lip.darker(115), 1.5, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        QPainterPath smile;
        smile.moveTo(kCx - w, kCy + 11.5);
        smile.quadTo(kCx, kCy + 16.5, kCx + w, kCy + 11.5);
        p.drawPath(smile);
    }
    if (f.extras & Moustache) {
        // Drawn after the mouth, so it covers the upper lip. It spans x = 34..51 and meets in a
        // point at the centre.
        QPainterPath m;
        m.moveTo(kCx, kCy + 9.2);
        m.cubicTo(kCx - 3, kCy + 7.6, kCx - 8, kCy + 8.4, kCx - 8.5, kCy + 11.5);
        m.cubicTo(kCx - 5, kCy + 10.4, kCx - 2, kCy + 11.2, kCx, kCy + 10.8);
        m.cubicTo(kCx + 2, kCy + 11.2, kCx + 5, kCy + 10.4, kCx + 8.5, kCy + 11.5);
        m.cubicTo(kCx + 8, kCy + 8.4, kCx + 3, kCy + 7.6, kCx, kCy + 9.2);
        fillShape(p, m, hair.darker(110));
    }

    if (f.extras & Glasses) {
        p.setPen(QPen(QColor(0x30, 0x24, 0x20), 1.3));
        p.setBrush(QColor(255, 255, 255, 45));
        // Lenses are 10 x 8.4 rectangles centred on the eyes and translucent, so the eyes show
        // through. The bridge joins their inner edges, and the arms reach the head's sides at kCx
        // ± kRx.
        p.drawRoundedRect(QRectF(kCx - ex - 5, ey - 4.2, 10, 8.4), 3, 3);
        p.drawRoundedRect(QRectF(kCx + ex - 5, ey - 4.2, 10, 8.4), 3, 3);
        p.drawLine(QPointF(kCx - ex + 5, ey - 1), QPointF(kCx + ex - 5, ey - 1));
        p.drawLine(QPointF(kCx - ex - 5, ey - 1.5), QPointF(kCx - kRx, ey - 2.5));
        p.drawLine(QPointF(kCx + ex + 5, ey - 1.5), QPointF(kCx + kRx, ey - 2.5));
    }
    if (f.extras & Earrings) {
        p.setPen(QPen(colour::goldDark, 0.8));
        p.setBrush(colour::gold);
        // Earrings sit at x = 23.5 and 61.5, y = 54.5, just below the ears' lower edge at y = 53.
        p.drawEllipse(QPointF(kCx - kRx - 0.5, kCy + 9.5), 1.8, 1.8);
        p.drawEllipse(QPointF(kCx + kRx + 0.5, kCy + 9.5), 1.8, 1.8);
    }
}

void paintFrame(QPainter& p)
{
    // A dark rounded outline first, then paintGoldFrame on the same rectangle inset by half a
    // unit.
    const QRectF r(0.5, 0.5, 84, 89);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0x3A, 0x22, 0x0E), 1));
    p.drawRoundedRect(r, 8, 8);
    paintGoldFrame(p, r.adjusted(0.5, 0.5, -0.5, -0.5), 7.5, 2.0);
}

}  // namespace

QImage drawPortrait(int index, int width, int height)
{
    // qBound clamps the index, so -3 draws face 0 and 25 draws face 19.
    const Face& f = kFaces[qBound(0, index, 19)];
    QImage img = canvas(width, height);
    QPainter p(&img);
    setupPainter(p);
    // Parts are laid out in 85 x 90 units, and this scale fits them to the image. 170 x 180
    // doubles every coordinate; a different aspect ratio stretches the face unevenly.
    p.scale(width / 85.0, height / 90.0);
    // The backdrop is the rounded rectangle itself, so it is drawn before any clip is set.
    paintBackdrop(p, f);
    p.save();
    QPainterPath clip;
    clip.addRoundedRect(QRectF(0.5, 0.5, 84, 89), 8, 8);
    // The clip trims whatever runs past the rounded box, such as the shirt hem below y = 90.
    p.setClipPath(clip);
    // Call order sets the layering: each of back hair, body, head, front hair and features paints
    // over the ones before.
    paintBackHair(p, f);
    paintBody(p, f);
    paintHead(p, f);
    paintFrontHair(p, f);
    paintFeatures(p, f);
    // restore removes the clip before the frame is drawn. The frame's stroke straddles the
    // rectangle's edge, and the clip would cut off its outer half.
    p.restore();
    paintFrame(p);
    return img;
}

}  // namespace art
