#pragma once
// Pictures drawn for the box a screen shows them in. A box whose device pixels
// are exactly the listed size gets the embedded picture; any other size, or a
// screen with more device pixels per logical pixel, gets the picture drawn
// again by its drawing code at that density, so cards and text stay sharp
// instead of being a small bitmap stretched. Drawn pictures are kept in
// QPixmapCache under their size (bounded by the cache's limit), with their
// device pixel ratio set.
//
// Large pictures (the cloth, the bars, the boards) take long to draw; they
// are drawn on a worker thread so that the table shows and the connection goes
// on at once. Until such a picture is ready its embedded picture stands in (to
// be stretched by the painter), and the notifier's ready() signal tells the
// widgets to paint again. Small pictures (cards, heads, buttons, plates) are
// drawn at once.
//
// GUI thread only (QPixmap).

#include <QObject>
#include <QPixmap>
#include <QRect>
#include <QSize>
#include <QString>

namespace pictures {

// Numbered picture `number` for a box of `box` logical pixels at device pixel
// ratio `dpr`; a null pixmap for a number outside the inventory.
QPixmap pictureFor(int number, QSize box, qreal dpr);

// Named background for a box; a null pixmap for an unknown name.
QPixmap backgroundFor(const QString& name, QSize box, qreal dpr);

// The table cloth `name` ("Pic2", "pic3", "pic4") for a whole window of
// `window` logical pixels whose table surface is `table`: the cloth runs on to
// the window's edges without a seam. It is drawn no denser than the table's
// design, to be stretched over the window by the painter. The last one drawn
// is kept (one per window); a null pixmap for a name that is not a cloth.
// While it is being drawn, `standIn` is true and the embedded cloth of the
// table comes back.
QPixmap tableClothFor(const QString& name, QSize window, const QRect& table, qreal dpr, bool* standIn = nullptr);

// Has numbered picture `number` drawn for such a box on a worker thread,
// after the pictures asked for so far, unless it is at hand already: the
// cards of a deal are then ready when the deal comes.
void preparePicture(int number, QSize box, qreal dpr);

// Numbered pictures this many device pixels or smaller are drawn at once.
inline constexpr int kDrawnAtOncePixels = 256 * 1024;
// Backgrounds only up to a quarter of that: their wood grain is slow to draw
// (drawn at once, the bars of a 1920 x 1080 screen held the first paint up by
// a quarter of a second).
inline constexpr int kBackgroundDrawnAtOncePixels = 64 * 1024;

// The cache limit in KiB that the table sets at start: the card faces of a
// hand and a trick at 3840 x 2160 besides the pictures of the table.
inline constexpr int kPictureCacheKiB = 48 * 1024;

// True while a picture is being drawn on a worker thread.
bool drawingPictures();

// Drops the pictures not yet drawn and waits for the one being drawn: the
// worker must not draw text while the application takes its fonts down. The
// table window calls it when it goes.
void stopDrawing();

class PictureNotifier : public QObject {
    Q_OBJECT
public:
    static PictureNotifier& instance();

signals:
    // A picture drawn on a worker thread has arrived.
    void ready();
};

}  // namespace pictures
