// The picture tables on both surfaces and Draw card with its validity test.
#include "table_fixture.h"

#include "pictures/picture_store.h"

#include <gtest/gtest.h>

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
    // The picture really is the one of the inventory, at its listed size.
    EXPECT_EQ(w.cardImage[2][5]->pixmap().size(), pictures::listedSize(c.picture));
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
