#include "pictures/picture_store.h"

#include <QFile>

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

// QPixmap::load keeps decoded pictures in QPixmapCache under their path, so
// repeated card draws do not decode the PNG again.
static QPixmap loadPixmap(const QString& path)
{
    QPixmap pixmap;
    if (!path.isEmpty())
        pixmap.load(path, "PNG");
    return pixmap;
}

static QImage loadImage(const QString& path)
{
    QImage image;
    if (!path.isEmpty())
        image.load(path, "PNG");
    return image;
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
