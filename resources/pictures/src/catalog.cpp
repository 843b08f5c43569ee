#include "pictures/catalog.h"

#include <algorithm>

namespace pictures {

const std::vector<PictureRange>& pictureRanges()
{
    static const std::vector<PictureRange> ranges = {
        {3, 17, 92, 122},     // diamonds 3..2, small and big joker
        {18, 18, 78, 103},    // card back
        {19, 31, 92, 122},    // clubs 3..2
        {35, 47, 92, 122},    // hearts 3..2
        {51, 63, 92, 122},    // spades 3..2
        {150, 151, 48, 30},   // send button: normal, highlighted
        {152, 169, 55, 31},   // nine bottom-bar buttons as (normal, highlighted)
        {170, 173, 70, 29},   // confirm and cancel, (normal, highlighted)
        {174, 177, 64, 26},   // switch off, switch on, blue table, green table
        {178, 186, 66, 38},   // play, hint, pass: (normal, highlighted, disabled)
        {187, 192, 62, 25},   // sort, previous trick, restore: (normal, grey)
        {240, 259, 85, 90},   // player portraits
        {280, 282, 70, 29},   // ready markers
        {283, 300, 43, 24},   // small bottom-bar buttons
        {301, 354, 72, 95},   // small faces: four suits A, 2, 3..K, then the jokers
        {360, 362, 70, 29},   // place badges
        {400, 400, 108, 200}, // deck animation, left position
        {401, 403, 240, 200},
        {410, 410, 146, 126}, // top position
        {411, 413, 220, 175},
        {420, 420, 216, 200}, // right position
        {421, 423, 240, 200},
    };
    return ranges;
}

const std::vector<int>& inventory()
{
    static const std::vector<int> numbers = [] {
        std::vector<int> all;
        for (const PictureRange& r : pictureRanges())
            for (int n = r.first; n <= r.last; ++n)
                all.push_back(n);
        std::sort(all.begin(), all.end());
        return all;
    }();
    return numbers;
}

bool inInventory(int number)
{
    return listedSize(number).isValid();
}

QSize listedSize(int number)
{
    for (const PictureRange& r : pictureRanges())
        if (number >= r.first && number <= r.last)
            return QSize(r.width, r.height);
    return QSize();
}

const std::vector<BackgroundSpec>& backgroundSpecs()
{
    static const std::vector<BackgroundSpec> specs = {
        // Table surfaces: Pic2 is the table of the window set-up, pic3 and
        // pic4 the two choices of the table colour switch (green, blue).
        {"Pic2", 1024, 768},
        {"pic3", 1024, 768},
        {"pic4", 1024, 768},
        // Bars, plates and small fixed pictures of the table window.
        {"imgDinglan", 1024, 90},
        {"imgDilan", 1024, 117},
        {"imgLocation", 340, 41},
        {"imgDifen", 80, 40},
        {"imgBeishu", 80, 40},
        {"ImgDefen", 65, 20},
        {"imgDipai", 73, 97},
        {"Time_Img", 81, 38},
        {"Bird", 82, 80},
        {"Speak", 81, 81},
        // Floating windows and their fixed pictures.
        {"Score", 640, 480},
        {"Hero", 650, 400},
        {"Information", 220, 330},
        {"ChuPai", 180, 64},
        {"frmExit", 320, 180},
        {"VosSet", 260, 310},
        {"Talk", 340, 220},
        {"Close", 22, 22},
        {"VosSet_Image1_0", 120, 36},
        {"VosSet_Image1_1", 120, 36},
        {"VosSet_Image1_2", 120, 36},
        {"VosSet_Image1_3", 120, 36},
    };
    return specs;
}

QSize backgroundSize(const QString& name)
{
    for (const BackgroundSpec& b : backgroundSpecs())
        if (name == QLatin1String(b.name))
            return QSize(b.width, b.height);
    return QSize();
}

QString pictureFileName(int number)
{
    return QString::number(number) + QStringLiteral(".png");
}

QString backgroundFileName(const QString& name)
{
    return name + QStringLiteral(".png");
}

}  // namespace pictures
