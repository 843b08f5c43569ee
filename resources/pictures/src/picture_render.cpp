#include "pictures/picture_render.h"

#include "pictures/picture_store.h"

#include "art.h"

#include <QPixmapCache>
#include <QSet>
#include <QThreadPool>

#include <algorithm>
#include <functional>

namespace pictures {

namespace {

using Drawing = std::function<QImage()>;

QSize devicePixels(QSize box, qreal dpr)
{
    return QSize(qMax(1, qRound(box.width() * dpr)), qMax(1, qRound(box.height() * dpr)));
}

// Draws a picture listed at `listed` so that it fills `physical` device
// pixels: the drawing runs at the density of the larger of the two axes (at
// least the listed one: a smaller box gets the listed picture made smaller)
// and the rest is a smooth resample. Any thread.
QImage drawDense(QSize listed, QSize physical, qreal dpr, const Drawing& draw)
{
    const qreal factor = std::max({1.0, qreal(physical.width()) / listed.width(),
                                   qreal(physical.height()) / listed.height()});
    QImage image;
    {
        art::RenderScale scale(factor);
        image = draw();
    }
    if (image.isNull())
        return image;
    if (image.size() != physical)
        image = image.scaled(physical, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    image.setDevicePixelRatio(dpr);
    return image;
}

// One worker of low priority: the GUI thread keeps a core of its own on a
// small machine, and the pictures come in the order they were asked for.
QThreadPool& drawers()
{
    static QThreadPool* pool = [] {
        auto* p = new QThreadPool;
        p->setMaxThreadCount(1);
        p->setThreadPriority(QThread::LowPriority);
        return p;
    }();
    return *pool;
}

QSet<QString>& drawing()
{
    static QSet<QString> keys;
    return keys;
}

// The last cloth drawn: a whole window's worth, kept out of QPixmapCache so
// that it does not push the cards out.
struct Cloth {
    QString key;
    QPixmap pixmap;
};
Cloth& lastCloth()
{
    static Cloth cloth;
    return cloth;
}

// Draws `draw` on a worker thread unless it is already being drawn; `deliver`
// takes the result on the GUI thread.
void drawLater(const QString& key, QSize listed, QSize physical, qreal dpr, Drawing draw,
               std::function<void(const QPixmap&)> deliver, int priority = 0)
{
    if (drawing().contains(key))
        return;
    drawing().insert(key);
    // Made here, on the GUI thread, if it is not there yet: the drawn
    // picture is delivered on the notifier's thread.
    PictureNotifier* notifier = &PictureNotifier::instance();
    drawers().start([key, listed, physical, dpr, notifier, draw = std::move(draw), deliver = std::move(deliver)] {
        QImage image = drawDense(listed, physical, dpr, draw);
        QMetaObject::invokeMethod(
            notifier,
            [key, notifier, image = std::move(image), deliver]() mutable {
                drawing().remove(key);
                // Moved, so that the pixmap takes the image's pixels
                // instead of a second copy of a screenful.
                if (!image.isNull())
                    deliver(QPixmap::fromImage(std::move(image)));
                emit notifier->ready();
            },
            Qt::QueuedConnection);
    }, priority);
}

QString sizeKey(QSize physical, qreal dpr)
{
    return QStringLiteral("@%1x%2/%3").arg(physical.width()).arg(physical.height()).arg(dpr);
}

}  // namespace

PictureNotifier& PictureNotifier::instance()
{
    static PictureNotifier notifier;
    return notifier;
}

bool drawingPictures() { return !drawing().isEmpty(); }

void stopDrawing()
{
    drawers().clear();
    drawers().waitForDone();
    // What was dropped never arrives; a picture asked for again is drawn anew.
    drawing().clear();
}

namespace {

// A picture of the set: its cache name, listed size, drawing, embedded
// picture (and where the store keeps it decoded), and the largest size it is
// drawn at on the GUI thread.
struct Source {
    QString id;
    QSize listed;
    Drawing draw;
    std::function<QPixmap()> embedded;
    QString embeddedPath;
    qint64 atOncePixels;
};

Source numbered(int number)
{
    const QSize listed = listedSize(number);
    return {QStringLiteral("brisvane:%1").arg(number), listed,
            [number, listed] { return art::drawNumbered(number, listed); }, [number] { return picture(number); },
            resourcePath(number), kDrawnAtOncePixels};
}

Source named(const QString& name)
{
    const QSize listed = backgroundSize(name);
    return {QStringLiteral("brisvane:") + name, listed,
            [name, listed] { return art::drawBackground(name, listed.width(), listed.height()); },
            [name] { return background(name); }, backgroundPath(name), kBackgroundDrawnAtOncePixels};
}

// The embedded picture fits a box of exactly its listed size at ratio 1.
bool embeddedFits(const Source& source, QSize physical, qreal dpr)
{
    return physical == source.listed && dpr == 1.0;
}

// Has the worker draw the picture for `physical` device pixels into the
// cache. The embedded picture, decoded to stand in meanwhile, is let go once
// the drawn one is there: nothing of this size shows it again.
void drawIntoCache(const Source& source, const QString& key, QSize physical, qreal dpr, int priority)
{
    drawLater(key, source.listed, physical, dpr, source.draw,
              [key, embedded = source.embeddedPath](const QPixmap& drawn) {
                  QPixmapCache::insert(key, drawn);
                  QPixmapCache::remove(embedded);
              },
              priority);
}

// The picture drawn for the box: from the cache, drawn now when it has at
// most the source's at-once pixels, or else the stand-in while a worker
// draws it.
QPixmap pictureOf(const Source& source, QSize box, qreal dpr)
{
    if (!source.listed.isValid() || box.isEmpty())
        return QPixmap();
    const QSize physical = devicePixels(box, dpr);
    if (embeddedFits(source, physical, dpr))
        return source.embedded();
    const QString key = source.id + sizeKey(physical, dpr);
    QPixmap pixmap;
    if (QPixmapCache::find(key, &pixmap))
        return pixmap;
    if (qint64(physical.width()) * physical.height() <= source.atOncePixels) {
        pixmap = QPixmap::fromImage(drawDense(source.listed, physical, dpr, source.draw));
        if (!pixmap.isNull())
            QPixmapCache::insert(key, pixmap);
        return pixmap;
    }
    drawIntoCache(source, key, physical, dpr, 0);
    return source.embedded();
}

void prepare(const Source& source, QSize box, qreal dpr)
{
    if (!source.listed.isValid() || box.isEmpty())
        return;
    const QSize physical = devicePixels(box, dpr);
    const QString key = source.id + sizeKey(physical, dpr);
    QPixmap cached;
    if (embeddedFits(source, physical, dpr) || QPixmapCache::find(key, &cached))
        return;
    drawIntoCache(source, key, physical, dpr, -1);
}

}  // namespace

QPixmap pictureFor(int number, QSize box, qreal dpr) { return pictureOf(numbered(number), box, dpr); }

QPixmap backgroundFor(const QString& name, QSize box, qreal dpr) { return pictureOf(named(name), box, dpr); }

void preparePicture(int number, QSize box, qreal dpr) { prepare(numbered(number), box, dpr); }

QPixmap tableClothFor(const QString& name, QSize window, const QRect& table, qreal dpr, bool* standIn)
{
    if (standIn)
        *standIn = false;
    const QSize listed = backgroundSize(name);
    if (!listed.isValid() || window.isEmpty() || table.isEmpty())
        return QPixmap();
    if (window == listed && table == QRect(QPoint(0, 0), listed) && dpr == 1.0)
        return background(name);
    const QString key = QStringLiteral("%1 %2x%3 %4,%5,%6x%7")
                            .arg(name)
                            .arg(window.width())
                            .arg(window.height())
                            .arg(table.x())
                            .arg(table.y())
                            .arg(table.width())
                            .arg(table.height()) +
                        sizeKey(devicePixels(window, dpr), dpr);
    if (lastCloth().key == key)
        return lastCloth().pixmap;
    // The cloth is laid out in the table's own pixels (the listed size). It is
    // a soft texture under everything, so it is drawn no denser than the
    // table's design (a screenful at 3840 x 2160 would be 32 MB more); the
    // painter stretches it to the window.
    const qreal scale = qreal(table.width()) / listed.width();
    const QSize logical(qRound(window.width() / scale), qRound(window.height() / scale));
    const QRectF tableRect(table.x() / scale, table.y() / scale, listed.width(), listed.height());
    const QSize device = devicePixels(window, dpr);
    const QSize drawn = device.width() < logical.width() ? device : logical;
    drawLater(key, logical, drawn, 1.0,
              [name, logical, tableRect] { return art::drawTableCloth(name, logical, tableRect); },
              [key, name](const QPixmap& drawn) {
                  lastCloth() = {key, drawn};
                  QPixmapCache::remove(backgroundPath(name));  // the stand-in
              });
    if (standIn)
        *standIn = true;
    return background(name);
}

}  // namespace pictures
