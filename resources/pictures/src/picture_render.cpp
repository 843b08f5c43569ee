#include "pictures/picture_render.h"

#include "pictures/picture_store.h"

#include "art.h"

#include <QPixmapCache>

#include <algorithm>
#include <functional>

namespace pictures {

namespace {

QSize devicePixels(QSize box, qreal dpr)
{
    return QSize(qMax(1, qRound(box.width() * dpr)), qMax(1, qRound(box.height() * dpr)));
}

// Draws a picture listed at `listed` so that it fills `physical` device
// pixels: the drawing runs at the density of the larger of the two axes and
// the rare non-uniform remainder is a slight smooth resample.
QPixmap drawDense(QSize listed, QSize physical, qreal dpr, const std::function<QImage()>& draw)
{
    const qreal factor = std::max(qreal(physical.width()) / listed.width(), qreal(physical.height()) / listed.height());
    QImage image;
    {
        art::RenderScale scale(factor);
        image = draw();
    }
    if (image.isNull())
        return QPixmap();
    if (image.size() != physical)
        image = image.scaled(physical, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    image.setDevicePixelRatio(dpr);
    return QPixmap::fromImage(std::move(image));
}

QPixmap cached(const QString& key, const std::function<QPixmap()> make)
{
    QPixmap pixmap;
    if (QPixmapCache::find(key, &pixmap))
        return pixmap;
    pixmap = make();
    if (!pixmap.isNull())
        QPixmapCache::insert(key, pixmap);
    return pixmap;
}

QString sizeKey(QSize physical, qreal dpr)
{
    return QStringLiteral("@%1x%2/%3").arg(physical.width()).arg(physical.height()).arg(dpr);
}

}  // namespace

QPixmap pictureFor(int number, QSize box, qreal dpr)
{
    const QSize listed = listedSize(number);
    if (!listed.isValid() || box.isEmpty())
        return QPixmap();
    const QSize physical = devicePixels(box, dpr);
    if (physical == listed && dpr == 1.0)
        return picture(number);
    return cached(QStringLiteral("brisvane:%1").arg(number) + sizeKey(physical, dpr), [&] {
        return drawDense(listed, physical, dpr, [&] { return art::drawNumbered(number, listed); });
    });
}

QPixmap backgroundFor(const QString& name, QSize box, qreal dpr)
{
    const QSize listed = backgroundSize(name);
    if (!listed.isValid() || box.isEmpty())
        return QPixmap();
    const QSize physical = devicePixels(box, dpr);
    if (physical == listed && dpr == 1.0)
        return background(name);
    return cached(QStringLiteral("brisvane:") + name + sizeKey(physical, dpr), [&] {
        return drawDense(listed, physical, dpr,
                         [&] { return art::drawBackground(name, listed.width(), listed.height()); });
    });
}

QPixmap tableClothFor(const QString& name, QSize window, const QRect& table, qreal dpr)
{
    const QSize listed = backgroundSize(name);
    if (!listed.isValid() || window.isEmpty() || table.isEmpty())
        return QPixmap();
    if (window == listed && table == QRect(QPoint(0, 0), listed) && dpr == 1.0)
        return background(name);
    // The cloth is drawn in the table's own pixels (the listed size), scaled
    // up as a whole to the device pixels of the window.
    const qreal scale = qreal(table.width()) / listed.width();
    const QSize logical(qRound(window.width() / scale), qRound(window.height() / scale));
    const QRectF tableRect(table.x() / scale, table.y() / scale, listed.width(), listed.height());
    return drawDense(logical, devicePixels(window, dpr), dpr,
                     [&] { return art::drawTableCloth(name, logical, tableRect); });
}

}  // namespace pictures
