#pragma once
// Read access to the embedded pictures of the table client. Pictures are
// loaded straight from the Qt resource system (no file is written), so the
// program's folder may be read-only. A missing picture gives a null pixmap or
// image, which callers treat as "leave the widget as it is".
//
// QPixmap needs a QGuiApplication and the GUI thread; the QImage forms work
// anywhere.

#include "pictures/catalog.h"

#include <QImage>
#include <QPixmap>
#include <QSize>
#include <QString>

#include <vector>

namespace pictures {

// Registers the embedded picture set. Every function below calls it, so
// callers only need it to use the ":/pictures/..." paths directly.
void initPictureResources();

// Resource path of a numbered picture (":/pictures/101.png"); empty for a
// number outside the inventory.
QString resourcePath(int number);

// Resource path of a named background (":/pictures/Pic2.png"); empty for an
// unknown name.
QString backgroundPath(const QString& name);

// True when the numbered picture is part of the inventory and embedded.
bool exists(int number);

// The pixmap forms keep what they decode in QPixmapCache under the resource
// path, so a picture shown again is not decoded again.
QPixmap picture(int number);
QImage pictureImage(int number);

QPixmap background(const QString& name);
QImage backgroundImage(const QString& name);

}  // namespace pictures
