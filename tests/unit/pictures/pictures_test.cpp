// The embedded picture set: every numbered picture at its listed size, the
// window backgrounds, clear refusals for anything else, card faces that can
// be told apart at a glance, and a drawing tool that still produces the set
// that is embedded.

#include "pictures/picture_store.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <set>

namespace {

// The inventory as the table client expects it: number ranges and sizes.
struct Listed {
    // An inclusive range of picture numbers, first through last, that all share one width and
    // height.
    int first, last, width, height;
};

// Each entry expands to every number in its range: {3, 15, 92, 122} means thirteen pictures, 3 to
// 15, each 92 by 122. The ranges do not overlap. The gaps between them (32 to 34, 48 to 50, 193 to
// 239 and so on) are the numbers the refusal test probes.
const Listed kListed[] = {
    {3, 15, 92, 122},   {16, 17, 92, 122},  {18, 18, 78, 103},  {19, 31, 92, 122},  {35, 47, 92, 122},
    {51, 63, 92, 122},  {150, 151, 48, 30}, {152, 169, 55, 31}, {170, 173, 70, 29}, {174, 177, 64, 26},
    {178, 186, 66, 38}, {187, 192, 62, 25}, {240, 259, 85, 90}, {280, 282, 70, 29}, {283, 300, 43, 24},
    {301, 313, 72, 95}, {314, 352, 72, 95}, {353, 354, 72, 95}, {360, 362, 70, 29}, {400, 400, 108, 200},
    {401, 403, 240, 200}, {410, 410, 146, 126}, {411, 413, 220, 175}, {420, 420, 216, 200},
    {421, 423, 240, 200},
};

// Expands every range into one entry per number and sorts by number, giving the exact ascending
// list pictures::inventory() must match.
std::vector<std::pair<int, QSize>> listedPictures()
{
    std::vector<std::pair<int, QSize>> all;
    for (const Listed& l : kListed)
        for (int n = l.first; n <= l.last; ++n)
            all.push_back({n, QSize(l.width, l.height)});
    // The sort keeps the expected list ascending even if the kListed entries are written out of
    // order.
    std::sort(all.begin(), all.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return all;
}

// Backgrounds whose size the table window and the floating windows fix.
const std::pair<const char*, QSize> kFixedBackgrounds[] = {
    {"Pic2", {1024, 768}},       {"pic3", {1024, 768}},     {"pic4", {1024, 768}},  {"imgDinglan", {1024, 90}},
    {"imgDilan", {1024, 117}},   {"imgLocation", {340, 41}}, {"imgDifen", {80, 40}}, {"imgBeishu", {80, 40}},
    {"Time_Img", {81, 38}},      {"Bird", {82, 80}},        {"Speak", {81, 81}},    {"imgDipai", {73, 97}},
    {"Score", {640, 480}},       {"Hero", {650, 400}},      {"Information", {220, 330}},
    {"ChuPai", {180, 64}},       {"frmExit", {320, 180}},
};

// The 52 large faces are numbered 16 * suit + rank, suit 0 to 3 and rank 3 to 15; suit 2, rank 3
// is 35. The 52 small faces 301 to 352 follow in blocks of 13 per suit.
std::vector<int> faceNumbers()
{
    std::vector<int> faces;
    for (int s = 0; s < 4; ++s)
        for (int r = 3; r <= 15; ++r)
            faces.push_back(16 * s + r);
    for (int n = 301; n <= 352; ++n)
        faces.push_back(n);
    return faces;
}

// The suit comes from n / 16 for large faces and (n - 301) / 13 for small ones. For example, 40
// gives suit 2 (red) and 320 gives 19 / 13 = 1 (black).
bool isRedSuitFace(int n)
{
    const int suit = n < 300 ? n / 16 : (n - 301) / 13;
    return suit == 0 || suit == 2;  // diamonds, hearts
}

// Pixels of the top-left index (rank and suit) that are clearly red or clearly dark.
struct IndexInk {
    int red = 0;
    int dark = 0;
};

// Scans a box that starts at (2, 2): 18 by 34 on faces narrower than 80 pixels (the 72-wide small
// set), 22 by 44 otherwise. No pixel can count as both red and dark, since red needs a red channel
// above 150 and dark needs one below 70.
IndexInk indexInk(const QImage& face)
{
    // Converting to ARGB32 makes pixel() return alpha and the colour channels the same way,
    // whatever format the PNG was loaded in.
    const QImage img = face.convertToFormat(QImage::Format_ARGB32);
    const int w = face.width() < 80 ? 18 : 22;
    const int h = face.width() < 80 ? 34 : 44;
    IndexInk ink;
    for (int y = 2; y < h; ++y)
        for (int x = 2; x < w; ++x) {
            const QColor c = QColor::fromRgba(img.pixel(x, y));
            if (c.red() > 150 && c.green() < 90 && c.blue() < 100)
                ++ink.red;
            // The alpha test keeps transparent pixels with dark colour values from counting as
            // ink.
            if (c.red() < 70 && c.green() < 70 && c.blue() < 80 && c.alpha() > 200)
                ++ink.dark;
        }
    return ink;
}

// Gives the mean per-pixel sum of absolute RGB differences, 0 to 765; alpha is ignored. It walks
// only a's size, so b must be at least as large; the caller scales b to exactly a's size.
double meanDifference(const QImage& a, const QImage& b)
{
    const QImage x = a.convertToFormat(QImage::Format_ARGB32);
    const QImage y = b.convertToFormat(QImage::Format_ARGB32);
    double sum = 0;
    for (int row = 0; row < x.height(); ++row)
        for (int col = 0; col < x.width(); ++col) {
            const QRgb p = x.pixel(col, row), q = y.pixel(col, row);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
        }
    return sum / (x.width() * x.height());
}

// Hashes only pixel data, width * 4 bytes per row, not file bytes. Two pictures that encode the
// same pixels in different PNG files still give the same hash.
QByteArray pixelHash(const QImage& image)
{
    const QImage img = image.convertToFormat(QImage::Format_ARGB32);
    QCryptographicHash h(QCryptographicHash::Sha1);
    for (int row = 0; row < img.height(); ++row)
        h.addData(QByteArrayView(reinterpret_cast<const char*>(img.constScanLine(row)), img.width() * 4));
    return h.result();
}

// BRISVANE_BIN_DIR wins when set; otherwise the tool is looked for in ../bin beside the test
// executable's folder.
QString toolPath()
{
    QString dir = qEnvironmentVariable("BRISVANE_BIN_DIR");
    if (dir.isEmpty())
        dir = QCoreApplication::applicationDirPath() + QStringLiteral("/../bin");
    return QDir(dir).absoluteFilePath(QStringLiteral("brisvane-art"));
}

// The offscreen platform lets the tool draw without a display. The tool's exit code is returned,
// or -1 if it cannot start, runs past 300,000 ms (five minutes) or does not exit normally.
int runTool(const QStringList& args)
{
    QProcess tool;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    tool.setProcessEnvironment(env);
    tool.start(toolPath(), args);
    if (!tool.waitForStarted() || !tool.waitForFinished(300000))
        return -1;
    return tool.exitStatus() == QProcess::NormalExit ? tool.exitCode() : -1;
}

}  // namespace

// listedSize must give each listed number its size, and the inventory must equal the expected list
// exactly: same numbers, same order, nothing extra.
TEST(PictureCatalog, InventoryIsExactlyTheListedNumbers)
{
    std::vector<int> expected;
    for (const auto& [n, size] : listedPictures()) {
        expected.push_back(n);
        EXPECT_EQ(pictures::listedSize(n), size) << "picture " << n;
    }
    EXPECT_EQ(pictures::inventory(), expected);
}

TEST(PictureStore, EveryListedPictureIsEmbeddedAtItsSize)
{
    for (const auto& [n, size] : listedPictures()) {
        SCOPED_TRACE(n);
        EXPECT_TRUE(pictures::exists(n));
        const QImage image = pictures::pictureImage(n);
        // ASSERT stops this number here, so the size checks never run on a null image.
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.size(), size);
        EXPECT_EQ(pictures::picture(n).size(), size);
    }
}

// Each probe lies just outside a range, inside a gap, or far out of bounds. Every accessor must
// agree it is absent: listedSize gives an invalid QSize and resourcePath an empty string.
TEST(PictureStore, NumbersOutsideTheInventoryGiveNothing)
{
    for (int n : {-1, 0, 1, 2, 32, 33, 34, 48, 49, 50, 64, 130, 149, 193, 212, 239, 260, 279, 355, 359, 363,
                  399, 404, 409, 414, 419, 424, 65535}) {
        SCOPED_TRACE(n);
        EXPECT_FALSE(pictures::exists(n));
        EXPECT_TRUE(pictures::picture(n).isNull());
        EXPECT_TRUE(pictures::pictureImage(n).isNull());
        EXPECT_FALSE(pictures::listedSize(n).isValid());
        EXPECT_TRUE(pictures::resourcePath(n).isEmpty());
    }
}

// The fixed backgrounds are checked by size lookup and by loading. Then every spec, including
// those not in the fixed list, must load at its declared width and height.
TEST(PictureStore, BackgroundsAreEmbeddedAtTheirSizes)
{
    for (const auto& [name, size] : kFixedBackgrounds) {
        SCOPED_TRACE(name);
        EXPECT_EQ(pictures::backgroundSize(QString::fromLatin1(name)), size);
        EXPECT_EQ(pictures::background(QString::fromLatin1(name)).size(), size);
    }
    for (const pictures::BackgroundSpec& b : pictures::backgroundSpecs()) {
        SCOPED_TRACE(b.name);
        EXPECT_EQ(pictures::backgroundImage(QString::fromLatin1(b.name)).size(), QSize(b.width, b.height));
    }
}

// The set is read by Qt's own PNG reader: no image-format plugin (SVG, GIF,
// JPEG...) is loaded to be asked first. (Each test runs in a process of its
// own under ctest, so nothing else has loaded one.)
TEST(PictureStore, ReadingTheSetLoadsNoImageFormatPlugin)
{
    // The three loads run the reading code first. /proc/self/maps then lists every library mapped
    // into the process, and a loaded format plugin would appear under an imageformats folder.
    ASSERT_FALSE(pictures::picture(30).isNull());
    ASSERT_FALSE(pictures::background(QStringLiteral("Pic2")).isNull());
    ASSERT_FALSE(pictures::pictureImage(18).isNull());
    QFile maps(QStringLiteral("/proc/self/maps"));
    ASSERT_TRUE(maps.open(QIODevice::ReadOnly));
    const QByteArray mapped = maps.readAll();
    EXPECT_FALSE(mapped.contains("/imageformats/")) << mapped.constData();
}

TEST(PictureStore, UnknownBackgroundNamesGiveNothing)
{
    // Lookup is exact and case-sensitive: "pic2" and "PIC2" fail although "Pic2" and "pic3" are
    // valid. Path-like names, extensions and bare numbers give nothing too.
    for (const char* name : {"", "pic2", "PIC2", "Pic5", "../Pic2", "Pic2.png", "101"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(pictures::background(QString::fromLatin1(name)).isNull());
        EXPECT_TRUE(pictures::backgroundPath(QString::fromLatin1(name)).isEmpty());
    }
}

TEST(PictureStore, EmbeddedFolderHoldsNothingButTheCatalog)
{
    // The resources are initialised before :/pictures is listed.
    pictures::initPictureResources();
    QStringList expected;
    for (int n : pictures::inventory())
        expected << pictures::pictureFileName(n);
    for (const pictures::BackgroundSpec& b : pictures::backgroundSpecs())
        expected << pictures::backgroundFileName(QString::fromLatin1(b.name));
    // The folder must hold exactly the numbered and background file names, with no strays and none
    // missing.
    QStringList embedded = QDir(QStringLiteral(":/pictures")).entryList(QDir::Files);
    expected.sort();
    embedded.sort();
    EXPECT_EQ(embedded, expected);
}

TEST(CardFaces, RedSuitsHaveRedIndicesAndBlackSuitsDarkOnes)
{
    for (int n : faceNumbers()) {
        SCOPED_TRACE(n);
        // Red faces need more than 25 red pixels and fewer than 5 dark ones. Black faces need no
        // red pixel at all and more than 25 dark ones.
        const IndexInk ink = indexInk(pictures::pictureImage(n));
        if (isRedSuitFace(n)) {
            EXPECT_GT(ink.red, 25);
            EXPECT_LT(ink.dark, 5);
        } else {
            EXPECT_EQ(ink.red, 0);
            EXPECT_GT(ink.dark, 25);
        }
    }
}

TEST(CardFaces, SmallJokerIsBlackAndBigJokerIsRedInBothSizes)
{
    // 16 and 353 must read black, and 17 and 354 red, in the large and small sets; their
    // thresholds are 15 instead of 25.
    for (int n : {16, 353}) {
        const IndexInk ink = indexInk(pictures::pictureImage(n));
        EXPECT_EQ(ink.red, 0) << n;
        EXPECT_GT(ink.dark, 15) << n;
    }
    for (int n : {17, 354}) {
        const IndexInk ink = indexInk(pictures::pictureImage(n));
        EXPECT_GT(ink.red, 15) << n;
        EXPECT_LT(ink.dark, 5) << n;
    }
}

// Besides the 104 suit faces, the jokers, picture 18 and the portraits 240 to 259 join the check.
// A repeated pixel hash makes insert() report false.
TEST(CardFaces, EveryFaceAndPortraitIsDistinct)
{
    std::vector<int> numbers = faceNumbers();
    for (int n : {16, 17, 18, 353, 354})
        numbers.push_back(n);
    for (int n = 240; n <= 259; ++n)
        numbers.push_back(n);
    std::set<QByteArray> seen;
    for (int n : numbers)
        EXPECT_TRUE(seen.insert(pixelHash(pictures::pictureImage(n))).second) << "picture " << n << " repeats another";
}

// The small set holds each suit as A, 2, 3..K: each small face must look most
// like the large face of the same card, scaled down.
TEST(CardFaces, SmallFacesMatchTheLargeFacesOfTheSameCard)
{
    // Small offset 0 is rank 14 and offset 1 rank 15; the rest are offset + 1. For example, 315
    // gives suit 14 / 13 = 1 and offset 1, so rank 15, large face 16 + 15 = 31.
    for (int n = 301; n <= 352; ++n) {
        const int suit = (n - 301) / 13, offset = (n - 301) % 13;
        const int rank = offset == 0 ? 14 : offset == 1 ? 15 : offset + 1;
        const QImage small = pictures::pictureImage(n);
        int closest = -1;
        double best = 1e9;
        // Every large face of the same suit is scaled to the small size, and the one nearest by
        // meanDifference must be the same card.
        for (int r = 3; r <= 15; ++r) {
            const QImage big = pictures::pictureImage(16 * suit + r)
                                   .scaled(small.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            const double d = meanDifference(small, big);
            if (d < best) {
                best = d;
                closest = 16 * suit + r;
            }
        }
        EXPECT_EQ(closest, 16 * suit + rank) << "small face " << n;
    }
}

TEST(DrawingTool, RedrawsTheEmbeddedSet)
{
    QTemporaryDir out;
    ASSERT_TRUE(out.isValid());
    // The tool must exit 0 after drawing into the empty temporary folder; its path is printed on
    // failure.
    ASSERT_EQ(runTool({out.path()}), 0) << qPrintable(toolPath());

    QStringList drawn = QDir(out.path()).entryList(QDir::Files);
    QStringList embedded = QDir(QStringLiteral(":/pictures")).entryList(QDir::Files);
    drawn.sort();
    embedded.sort();
    // The tool must draw exactly the file names that are embedded.
    ASSERT_EQ(drawn, embedded);

    for (const QString& name : drawn) {
        SCOPED_TRACE(qPrintable(name));
        const QImage fresh(QDir(out.path()).absoluteFilePath(name));
        const QImage kept(QStringLiteral(":/pictures/") + name);
        ASSERT_EQ(fresh.size(), kept.size());
        // Fonts and rasterisers may differ by a shade between machines; a
        // changed drawing differs in far more than a few stray pixels.
        const QImage a = fresh.convertToFormat(QImage::Format_ARGB32);
        const QImage b = kept.convertToFormat(QImage::Format_ARGB32);
        qint64 changed = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x) {
                const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
                const int d = std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                        std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
                // A pixel counts as changed when any channel, alpha included, differs by more than
                // 24.
                if (d > 24)
                    ++changed;
            }
        // At most 1% of pixels may change: a 92 by 122 face has 11,224 pixels, so up to 112.
        EXPECT_LE(changed * 100, qint64(a.width()) * a.height()) << "more than 1% of the pixels differ";
    }
}

TEST(DrawingTool, RefusesAMissingOutputFolderArgument)
{
    // With no folder, or only --qrc, the tool must exit 2; --qrc alone is not taken as the output
    // folder.
    EXPECT_EQ(runTool({}), 2);
    EXPECT_EQ(runTool({QStringLiteral("--qrc")}), 2);
}

TEST(DrawingTool, FailsWhenTheOutputFolderCannotBeCreated)
{
    QTemporaryDir out;
    ASSERT_TRUE(out.isValid());
    // A plain file named "file" keeps file/sub from being created. The expected exit code 1 is
    // distinct from the 2 given for a missing argument.
    QFile blocker(out.filePath(QStringLiteral("file")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_EQ(runTool({out.filePath(QStringLiteral("file/sub"))}), 1);
}
