#include "pictures/picture_store.h"

#include <QFile>
#include <QImageReader>
#include <QPixmapCache>

#include <mutex>

// Q_INIT_RESOURCE must be used outside any namespace.
static void registerEmbeddedPictures()
{
    Q_INIT_RESOURCE(pictures);
}

namespace pictures {

namespace {

const QString kPrefix = QStringLiteral(":/pictures/");

}  // namespace

void initPictureResources()
{
    static std::once_flag once;
    std::call_once(once, registerEmbeddedPictures);
}

QString resourcePath(int number)
{
    if (!inInventory(number))
        return QString();
    return kPrefix + pictureFileName(number);
}

QString backgroundPath(const QString& name)
{
    if (!backgroundSize(name).isValid())
        return QString();
    return kPrefix + backgroundFileName(name);
}

bool exists(int number)
{
    initPictureResources();
    const QString path = resourcePath(number);
    return !path.isEmpty() && QFile::exists(path);
}

// The set is PNG only, read by Qt's own PNG reader: a reader left to guess
// the format (or asked for one by name with guessing on) first loads every
// image-format plugin installed to see whether one of them claims it.
static QImage loadImage(const QString& path)
{
    QImage image;
    if (path.isEmpty())
        return image;
    QImageReader reader(path, "png");
    reader.setAutoDetectImageFormat(false);
    reader.read(&image);
    return image;
}

// Decoded pictures are kept in QPixmapCache under their path, so repeated
// card draws do not decode the PNG again.
static QPixmap loadPixmap(const QString& path)
{
    QPixmap pixmap;
    if (path.isEmpty() || QPixmapCache::find(path, &pixmap))
        return pixmap;
    pixmap = QPixmap::fromImage(loadImage(path));
    if (!pixmap.isNull())
        QPixmapCache::insert(path, pixmap);
    return pixmap;
}

QPixmap picture(int number)
{
    initPictureResources();
    return loadPixmap(resourcePath(number));
}

QImage pictureImage(int number)
{
    initPictureResources();
    return loadImage(resourcePath(number));
}

QPixmap background(const QString& name)
{
    initPictureResources();
    return loadPixmap(backgroundPath(name));
}

QImage backgroundImage(const QString& name)
{
    initPictureResources();
    return loadImage(backgroundPath(name));
}

}  // namespace pictures
