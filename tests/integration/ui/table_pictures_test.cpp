// The picture tables on both surfaces, Draw card with its validity test, and
// the opponents' stack pictures as the table places them.
#include "table_fixture.h"

#include "pictures/picture_render.h"
#include "pictures/picture_store.h"

#include <QPainter>
#include <QPixmapCache>

#include "wait.h"

#include <gtest/gtest.h>

#include <algorithm>

using client::PictureTables;
using client::TableWindow;

namespace {

struct FaceCase {
    bool small;
    int faceCode;
    int picture;
};

std::ostream& operator<<(std::ostream& os, const FaceCase& c)
{
    return os << (c.small ? "800x600" : "1024x768") << " FaceCode " << c.faceCode;
}

class DrawCard : public ::testing::TestWithParam<FaceCase> {};

TEST_P(DrawCard, ShowsThePictureOfTheSurface)
{
    const FaceCase& c = GetParam();
    TableWindow w;
    fixture::layOut(w, c.small ? QSize(800, 600) : QSize(1024, 768));
    ASSERT_TRUE(w.drawCard(2, 5, c.faceCode));
    EXPECT_EQ(w.cardImage[2][5]->pictureNumber(), c.picture);
    // On the screen of the design's size the box is the picture's listed
    // size, and it shows the embedded picture itself.
    w.cardImage[2][5]->resize(pictures::listedSize(c.picture));
    EXPECT_EQ(w.cardImage[2][5]->shownPixmap().cacheKey(), pictures::picture(c.picture).cacheKey());
}

INSTANTIATE_TEST_SUITE_P(Faces, DrawCard,
                         ::testing::Values(FaceCase{false, 30, 30}, FaceCase{true, 30, 314},  // clubs ace
                                           FaceCase{false, 15, 15}, FaceCase{true, 15, 302},  // diamonds two
                                           FaceCase{false, 18, 18}, FaceCase{true, 18, 18},   // the back stays large
                                           FaceCase{true, 16, 353}, FaceCase{true, 17, 354},  // jokers
                                           FaceCase{false, 17, 17}, FaceCase{true, 3, 303},   // diamonds three
                                           FaceCase{true, 45, 339}, FaceCase{true, 46, 327},  // hearts K, ace
                                           FaceCase{true, 63, 341}, FaceCase{true, 61, 352}));  // spades two, K

TEST(DrawCardNumbering, SmallSetPutsAceAndTwoFirstInEverySuit)
{
    const PictureTables t = PictureTables::fill(true);
    for (int s = 0; s < 4; ++s) {
        EXPECT_EQ(t.cardFace[16 * s + 14], 301 + 13 * s) << s;  // ace
        EXPECT_EQ(t.cardFace[16 * s + 15], 302 + 13 * s) << s;  // two
        EXPECT_EQ(t.cardFace[16 * s + 3], 303 + 13 * s) << s;   // three
        EXPECT_EQ(t.cardFace[16 * s + 13], 313 + 13 * s) << s;  // king
    }
}

TEST(DrawCardRefusal, CodesThatNameNoCardDrawNothing)
{
    TableWindow w;
    fixture::layOut(w, {1024, 768});
    ASSERT_TRUE(w.drawCard(0, 3, 20));
    for (int code : {0, 1, 2, 32, 33, 34, 48, 49, 50, 64, 67, 80, 127, 128, -1, 32767}) {
        SCOPED_TRACE(code);
        EXPECT_FALSE(TableWindow::validFaceCode(code));
        EXPECT_FALSE(w.drawCard(0, 3, code));
        EXPECT_EQ(w.cardImage[0][3]->pictureNumber(), 20);
    }
    for (int code : {16, 17, 18, 19, 3, 63})
        EXPECT_TRUE(TableWindow::validFaceCode(code)) << code;
}

TEST(DrawCardRefusal, SlotsOutsideTheArraysAreIgnored)
{
    TableWindow w;
    EXPECT_TRUE(w.drawCard(4, 0, 20));
    EXPECT_TRUE(w.drawCard(-1, 0, 20));
    EXPECT_TRUE(w.drawCard(0, 27, 20));
    EXPECT_TRUE(w.drawCard(0, -1, 20));
}

TEST(PictureTablesFill, ButtonTablesFollowTheSurface)
{
    const PictureTables big = PictureTables::fill(false);
    const PictureTables small = PictureTables::fill(true);
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(big.bottomBar[i], 150 + i);
        EXPECT_EQ(small.bottomBar[i], i < 2 ? 150 + i : 281 + i);
    }
    EXPECT_EQ(small.readyMarker, (std::array<int, 4>{280, 281, 282, 280}));
    EXPECT_EQ(big.deckAnimation[2][3], 423);
}

TEST(PictureTablesFill, EveryNumberTheTablesNameIsEmbedded)
{
    for (bool small : {false, true}) {
        const PictureTables t = PictureTables::fill(small);
        std::vector<int> numbers(t.bottomBar.begin(), t.bottomBar.end());
        numbers.insert(numbers.end(), t.dialogButton.begin(), t.dialogButton.end());
        numbers.insert(numbers.end(), t.actionButton.begin(), t.actionButton.end());
        numbers.insert(numbers.end(), t.portrait.begin(), t.portrait.end());
        numbers.insert(numbers.end(), t.readyMarker.begin(), t.readyMarker.end());
        numbers.insert(numbers.end(), t.placeBadge.begin(), t.placeBadge.end());
        for (const auto& frames : t.deckAnimation)
            numbers.insert(numbers.end(), frames.begin(), frames.end());
        for (int code = 0; code < 64; ++code)
            if (TableWindow::validFaceCode(code))
                numbers.push_back(t.cardFace[code]);
        for (int n : numbers)
            EXPECT_TRUE(pictures::exists(n)) << n << (small ? " (800x600)" : " (1024x768)");
    }
}

TEST(PictureTablesFill, StartUpLayoutShowsTheButtonsOfTheSurface)
{
    TableWindow w;
    fixture::layOut(w, {800, 600});
    // Button 2 shows the small start picture; button 3 skips the continue pair.
    EXPECT_EQ(w.AnNiu[client::BtnStart]->pictureNumber(), 285);
    EXPECT_EQ(w.AnNiu[client::BtnSettings]->pictureNumber(), 289);
    EXPECT_EQ(w.AnNiu[client::BtnSend]->pictureNumber(), 150);
    EXPECT_EQ(w.Operation[client::OpPass]->pictureNumber(), 184);
    EXPECT_EQ(w.Operation[client::OpRestore]->pictureNumber(), 191);
}

}  // namespace

// Screen sizes in test names and messages.
void PrintTo(const QSize& size, std::ostream* os)
{
    *os << size.width() << "x" << size.height();
}

namespace {

// The smallest rectangle holding every pixel of the image that is not fully
// transparent; a null rectangle for an empty image.
QRect opaqueBounds(const QImage& picture)
{
    const QImage img = picture.convertToFormat(QImage::Format_ARGB32);
    int left = img.width(), top = img.height(), right = -1, bottom = -1;
    for (int y = 0; y < img.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            if (qAlpha(line[x]) == 0)
                continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

class OpponentStacks : public ::testing::TestWithParam<QSize> {};

// Every frame of every opponent's stack, shown where the table shows it and
// stretched to its box, keeps its drawn cards on the table surface: nothing of
// the fan is cut at the surface's edge.
TEST_P(OpponentStacks, DrawnCardsLieOnTheSurface)
{
    TableWindow w;
    fixture::layOut(w, GetParam());
    const QRectF surface(QPointF(0, 0), QSizeF(w.Pic1->size()));
    for (int position = 1; position <= 3; ++position) {
        for (int size = 0; size < 4; ++size) {
            SCOPED_TRACE(testing::Message() << "position " << position << ", size " << size);
            w.showStack(position, size);
            const client::PictureBox* stack = w.shanImage[position - 1];
            ASSERT_EQ(stack->parentWidget(), w.Pic1);
            const QImage picture = stack->shownPixmap().toImage();
            ASSERT_FALSE(picture.isNull());
            const QRect drawn = opaqueBounds(picture);
            ASSERT_FALSE(drawn.isNull()) << "a stack picture with nothing drawn";

            // The box stretches its picture: picture pixel (x, y) covers the
            // box from (x, y) to (x + 1, y + 1) times the stretch.
            const QRectF box = stack->geometry();
            const double fx = box.width() / picture.width(), fy = box.height() / picture.height();
            const QRectF placed(box.left() + drawn.left() * fx, box.top() + drawn.top() * fy, drawn.width() * fx,
                                drawn.height() * fy);
            EXPECT_GE(placed.left(), surface.left());
            EXPECT_GE(placed.top(), surface.top());
            EXPECT_LE(placed.right(), surface.right()) << "cards drawn up to x " << placed.right()
                                                       << " of a surface " << surface.width() << " wide";
            EXPECT_LE(placed.bottom(), surface.bottom());
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Surfaces, OpponentStacks,
                         ::testing::Values(QSize(1024, 768), QSize(800, 600), QSize(1920, 1080), QSize(3840, 2160)),
                         [](const ::testing::TestParamInfo<QSize>& info) {
                             return QStringLiteral("%1x%2").arg(info.param.width()).arg(info.param.height()).toStdString();
                         });

// Pictures on a screen of any size and density are drawn for the device
// pixels of their box. This group runs once more with QT_SCALE_FACTOR=2,
// where BRISVANE_EXPECT_DPR says which density the screen must have.
TEST(DenseScreen, EveryShownPictureHasTheDevicePixelsOfItsBox)
{
    TableWindow w;
    fixture::layOut(w, {1920, 1080});
    fixture::seatPlayers(w);
    fixture::playHand(w);
    // The large ones (the bars) are drawn on a worker thread; their stand-ins
    // ask for them on the first paint.
    w.grab();
    ASSERT_TRUE(waitUntil([] { return !pictures::drawingPictures(); }, 20000));
    const qreal dpr = w.devicePixelRatioF();
    if (const QByteArray expected = qgetenv("BRISVANE_EXPECT_DPR"); !expected.isEmpty())
        ASSERT_EQ(dpr, expected.toDouble());
    int checked = 0;
    for (auto* label : w.Pic1->findChildren<client::PictureLabel*>()) {
        if (label->isHidden() || !label->hasPicture())
            continue;
        SCOPED_TRACE(testing::Message() << label->metaObject()->className() << " " << label->pictureNumber() << " "
                                        << label->backgroundPicture().toStdString());
        const QPixmap shown = label->shownPixmap();
        ASSERT_FALSE(shown.isNull());
        EXPECT_EQ(shown.devicePixelRatio(), dpr);
        EXPECT_EQ(shown.size(), QSize(qRound(label->width() * dpr), qRound(label->height() * dpr)));
        ++checked;
    }
    EXPECT_GT(checked, 40);  // cards, heads, buttons, plates
}

// A card drawn for a box twice its listed size is drawn again, not the
// listed picture stretched: its edges stay as hard as at the listed size.
TEST(DenseScreen, ACardTwiceItsSizeIsDrawnAgainNotStretched)
{
    const int card = 30;  // clubs ace, 90 x 120
    const QSize listed = pictures::listedSize(card);
    const QImage drawn = pictures::pictureFor(card, listed * 2, 1.0).toImage().convertToFormat(QImage::Format_RGB32);
    const QImage stretched = pictures::picture(card)
                                 .toImage()
                                 .scaled(listed * 2, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                                 .convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(drawn.size(), listed * 2);
    // Edge energy: the sum of squared steps between neighbouring pixels. A
    // hard edge is one large step, a stretched one several small ones.
    auto edgeEnergy = [](const QImage& image) {
        double energy = 0;
        for (int y = 0; y + 1 < image.height(); ++y)
            for (int x = 0; x + 1 < image.width(); ++x) {
                const int g = qGray(image.pixel(x, y));
                const int dx = qGray(image.pixel(x + 1, y)) - g, dy = qGray(image.pixel(x, y + 1)) - g;
                energy += double(dx) * dx + double(dy) * dy;
            }
        return energy;
    };
    EXPECT_GT(edgeEnergy(drawn), edgeEnergy(stretched) * 2);
}

// A picture too large to draw at once: the listed picture stands in, the
// drawn one follows from the worker, and the label paints itself again.
TEST(LargePictures, AStandInShowsUntilTheDrawnPictureArrivesAndIsPainted)
{
    ASSERT_TRUE(waitUntil([] { return !pictures::drawingPictures(); }, 20000));
    client::PictureLabel bar;
    bar.resize(2880, 329);  // the bottom bar on a 3840 x 2160 screen
    bar.setBackgroundPicture(QStringLiteral("imgDilan"));
    int paints = 0;
    struct PaintCounter : QObject {
        int& count;
        PaintCounter(int& c) : count(c) {}
        bool eventFilter(QObject*, QEvent* e) override
        {
            count += e->type() == QEvent::Paint ? 1 : 0;
            return false;
        }
    } counter(paints);
    bar.installEventFilter(&counter);
    bar.show();
    ASSERT_TRUE(waitUntil([&] { return paints > 0; }));
    EXPECT_EQ(bar.shownPixmap().size(), pictures::backgroundSize(QStringLiteral("imgDilan")));
    const int paintsWithStandIn = paints;

    ASSERT_TRUE(waitUntil([] { return !pictures::drawingPictures(); }, 20000));
    EXPECT_EQ(bar.shownPixmap().size(), QSize(2880, 329) * bar.devicePixelRatioF());
    EXPECT_TRUE(waitUntil([&] { return paints > paintsWithStandIn; }));
    // Once the drawn picture is shown, later arrivals leave the bar alone.
    const int paintsWithDrawn = paints;
    client::PictureLabel other;
    other.resize(2000, 400);
    other.setBackgroundPicture(QStringLiteral("imgDinglan"));
    other.grab();  // its first paint asks for its picture
    EXPECT_TRUE(pictures::drawingPictures());
    ASSERT_TRUE(waitUntil([] { return !pictures::drawingPictures(); }, 20000));
    QCoreApplication::processEvents();
    EXPECT_EQ(paints, paintsWithDrawn);
}

// Backgrounds larger than a plate are drawn on the worker, even where a card
// of that size would be drawn at once: wood grain is slow to draw, and the
// table's first paint must not wait for it. The embedded picture stands in,
// and once the drawn one has arrived the decoded stand-in is let go. A plate
// is drawn at once.
TEST(LargePictures, BackgroundsBeyondAPlateAreDrawnOnTheWorkerAndTheirStandInIsLetGo)
{
    const struct {
        const char* name;
        QSize box;
        bool onWorker;
    } cases[] = {
        {"imgDinglan", {1440, 127}, true},  // the top bar on a 1920 x 1080 screen
        {"Score", {900, 675}, true},        // the score board
        {"imgLocation", {477, 58}, false},  // the room plate
    };
    ASSERT_TRUE(waitUntil([] { return !pictures::drawingPictures(); }, 20000));
    for (const auto& c : cases) {
        const QString name = QString::fromLatin1(c.name);
        SCOPED_TRACE(c.name);
        const QSize first = pictures::backgroundFor(name, c.box, 1.0).size();
        EXPECT_EQ(pictures::drawingPictures(), c.onWorker);
        if (!c.onWorker) {
            EXPECT_EQ(first, c.box);
            continue;
        }
        EXPECT_EQ(first, pictures::backgroundSize(name));
        QPixmap decoded;
        EXPECT_TRUE(QPixmapCache::find(pictures::backgroundPath(name), &decoded));
        decoded = QPixmap();

        ASSERT_TRUE(waitUntil([] { return !pictures::drawingPictures(); }, 20000));
        EXPECT_EQ(pictures::backgroundFor(name, c.box, 1.0).size(), c.box);
        EXPECT_FALSE(QPixmapCache::find(pictures::backgroundPath(name), &decoded));
    }
}

// The empty table draws no card faces; the first ready marker has the hand's
// faces drawn in the background, before any deal can come.
TEST(DenseScreen, TheFirstReadyMarkerHasTheHandsFacesDrawn)
{
    QPixmapCache::clear();  // faces drawn by a test before in this process
    TableWindow w;
    fixture::layOut(w, {1920, 1080});
    ASSERT_TRUE(waitUntil([] { return !pictures::drawingPictures(); }, 20000));
    letEventsRun(50);
    EXPECT_FALSE(pictures::drawingPictures());
    w.showReady(2, true);
    EXPECT_TRUE(pictures::drawingPictures());
    ASSERT_TRUE(waitUntil([] { return !pictures::drawingPictures(); }, 20000));
    // Asked once: more markers, or the same again, start nothing new.
    w.showReady(1, true);
    EXPECT_FALSE(pictures::drawingPictures());
}

}  // namespace
