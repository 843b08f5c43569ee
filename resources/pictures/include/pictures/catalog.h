#pragma once
// The picture catalog: which numbered pictures and which named window
// backgrounds exist, and the size in pixels of each. It is the one list that
// the drawing tool, the embedded resource set and the picture store share.

#include <QSize>
#include <QString>

#include <vector>

namespace pictures {

// A run of consecutive picture numbers that share one size.
struct PictureRange {
    int first;
    int last;
    int width;
    int height;
};

// A window background or fixed-widget picture, named after the widget or
// window that shows it.
struct BackgroundSpec {
    const char* name;
    int width;
    int height;
};

// Every numbered picture, as ranges in ascending order.
const std::vector<PictureRange>& pictureRanges();

// Every picture number, ascending.
const std::vector<int>& inventory();

// True when the number is one of the inventory.
bool inInventory(int number);

// The size a numbered picture has; an invalid QSize for numbers outside the inventory.
QSize listedSize(int number);

// Every named background, in drawing order.
const std::vector<BackgroundSpec>& backgroundSpecs();

// The size of a named background; an invalid QSize for an unknown name.
QSize backgroundSize(const QString& name);

// File names inside the picture folder and the embedded resource prefix.
QString pictureFileName(int number);          // "101.png"
QString backgroundFileName(const QString& name);  // "Pic2.png"

}  // namespace pictures
