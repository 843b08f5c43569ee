// Placement rules of the table window on both surfaces and on screens larger
// than either, where the surface is centred in the window.
#include "table_fixture.h"

#include <QFontMetrics>

#include <gtest/gtest.h>

#include <vector>

using client::TableWindow;

namespace {

struct ScreenCase {
    const char* name;
    QSize screen;
    QSize surface;
};

std::ostream& operator<<(std::ostream& os, const ScreenCase& c) { return os << c.name; }

class TableLayout : public ::testing::TestWithParam<ScreenCase> {
protected:
    void SetUp() override { fixture::layOut(w, GetParam().screen); }

    QRect surfaceRect() const { return QRect(QPoint(0, 0), w.Pic1->size()); }
    double s() const { return w.scaleX(); }

    TableWindow w;
};

const ScreenCase kScreens[] = {
    {"design_1024x768", {1024, 768}, {1024, 768}},
    {"small_800x600", {800, 600}, {800, 600}},
    {"larger_1280x1024", {1280, 1024}, {800, 600}},
    {"wide_1920x1080", {1920, 1080}, {800, 600}},
};

TEST_P(TableLayout, SurfaceIsTheScaledDesignSurfaceCentredInTheWindow)
{
    const ScreenCase& c = GetParam();
    EXPECT_EQ(w.size(), c.screen);
    EXPECT_EQ(w.Pic1->size(), c.surface);
    EXPECT_EQ(w.Pic1->pos(), QPoint((c.screen.width() - c.surface.width()) / 2,
                                    (c.screen.height() - c.surface.height()) / 2));
    EXPECT_DOUBLE_EQ(w.scaleX(), c.surface.width() / 1024.0);
    EXPECT_DOUBLE_EQ(w.scaleY(), c.surface.height() / 768.0);
}

TEST_P(TableLayout, PlayerLabelsSitBesideTheirOwnHeads)
{
    // On a larger screen the labels must not drift away from the heads:
    // both are placed relative to the same surface.
    for (int p = 0; p < 4; ++p) {
        SCOPED_TRACE(p);
        const QRect head = w.Tou[p]->geometry();
        for (QLabel* label : {w.Nid[p], w.Cash[p], w.Level[p]}) {
            const QRect r = label->geometry();
            EXPECT_TRUE(surfaceRect().contains(r)) << r.x() << "," << r.y();
            const int gap = r.left() - head.right();
            EXPECT_GT(gap, 0);
            EXPECT_LT(gap, 110 * s());
            EXPECT_GE(r.top(), head.top() - 2);
            EXPECT_LE(r.top(), head.bottom());
        }
    }
}

TEST_P(TableLayout, SideActionButtonsAreRightAlignedAgainstTheSurfaceAboveTheRoomPlate)
{
    const int width = w.Pic1->width();
    int above = w.imgLocation->y();
    for (int i = client::OpSort; i <= client::OpRestore; ++i) {
        SCOPED_TRACE(i);
        const QRect r = w.Operation[i]->geometry();
        EXPECT_EQ(r.x() + r.width() + 10, width);  // 10 pixels in, unscaled
        EXPECT_EQ(r.y() + r.height(), above);      // stacked without gaps
        above = r.y();
    }
    // Play, hint and pass in one row, 1.3 button widths apart.
    for (int i = client::OpHint; i <= client::OpPass; ++i)
        EXPECT_EQ(w.Operation[i]->x() - w.Operation[i - 1]->x(), qRound(1.3 * w.Operation[0]->width()));
}

TEST_P(TableLayout, BottomBarControlsDoNotOverlap)
{
    std::vector<std::pair<const char*, QWidget*>> widgets = {
        {"Chat", w.Chat},     {"Sysmsg0", w.Sysmsg[0]}, {"Sysmsg1", w.Sysmsg[1]}, {"Lbchat", w.Lbchat},
        {"Bird", w.Bird},     {"Tou0", w.Tou[0]},       {"Nid0", w.Nid[0]},       {"Cash0", w.Cash[0]},
        {"Level0", w.Level[0]}, {"Location", w.Location},
    };
    for (int i = 0; i < client::kBottomBarButtons; ++i)
        widgets.emplace_back("AnNiu", w.AnNiu[i]);
    for (std::size_t a = 0; a < widgets.size(); ++a) {
        EXPECT_TRUE(surfaceRect().contains(widgets[a].second->geometry())) << widgets[a].first;
        for (std::size_t b = a + 1; b < widgets.size(); ++b)
            EXPECT_FALSE(widgets[a].second->geometry().intersects(widgets[b].second->geometry()))
                << widgets[a].first << " overlaps " << widgets[b].first;
    }
}

TEST_P(TableLayout, WidgetsHiddenAndShownAtStart)
{
    for (int p = 0; p < 4; ++p) {
        EXPECT_TRUE(w.OK[p]->isHidden()) << p;
        EXPECT_TRUE(w.first[p]->isHidden()) << p;
        EXPECT_TRUE(w.ImgDefen[p]->isHidden()) << p;
        for (QWidget* shown : {static_cast<QWidget*>(w.Tou[p]), static_cast<QWidget*>(w.Nid[p]),
                               static_cast<QWidget*>(w.Cash[p]), static_cast<QWidget*>(w.Level[p])})
            EXPECT_FALSE(shown->isHidden()) << p;
        for (auto* slot : w.cardImage[p])
            EXPECT_TRUE(slot->isHidden());
    }
    for (auto* op : w.Operation) {
        EXPECT_TRUE(op->isHidden());
        EXPECT_FALSE(op->isEnabled());
    }
    for (auto* stack : w.shanImage)
        EXPECT_TRUE(stack->isHidden());
    for (auto* button : w.AnNiu)
        EXPECT_FALSE(button->isHidden());
    EXPECT_FALSE(w.Chat->isHidden());
    EXPECT_EQ(w.bottomBarEntry(client::BtnStart), 4);  // the start picture, not continue
    for (bool hover : w.bottomBarHover)
        EXPECT_FALSE(hover);
}

TEST_P(TableLayout, CardSlotsHaveTheirSizesOnTheSurface)
{
    EXPECT_EQ(w.cardImage[0][26]->size(), QSize(qRound(90 * s()), qRound(120 * s())));
    for (int p = 1; p < 4; ++p)
        EXPECT_EQ(w.cardImage[p][0]->size(), QSize(qRound(80 * s()), qRound(108 * s())));
}

TEST_P(TableLayout, TurnClockStartsBelowTheTableAndMovesBesideEachPosition)
{
    EXPECT_GE(w.Time_Img->y(), w.Pic1->height());
    const QRect surface = surfaceRect();
    struct Side {
        int position;
        QRect region;  // where on the surface the clock belongs
    };
    const int W = surface.width(), H = surface.height();
    const Side sides[] = {
        {0, QRect(W / 2, H / 2, W / 2, H / 2)},   // own seat: lower right of the table centre
        {1, QRect(0, H / 4, W / 4, H / 2)},       // left
        {2, QRect(W / 4, 0, W / 2, H / 4)},       // top
        {3, QRect(3 * W / 4, H / 4, W / 4, H / 2)},  // right
        {7, QRect(W / 2, H / 2, W / 2, H / 2)},   // any other value counts as the own seat
    };
    for (const Side& side : sides) {
        SCOPED_TRACE(side.position);
        w.placeTurnClock(side.position);
        const QRect clock = w.Time_Img->geometry();
        EXPECT_TRUE(surface.contains(clock));
        EXPECT_TRUE(side.region.contains(clock.center()));
        // The digits sit in the clock's digit window.
        EXPECT_TRUE(clock.contains(w.Number->geometry().center()));
        EXPECT_EQ(w.Number->pos() - clock.topLeft(), QPoint(qRound(48 * s()), qRound(5 * s())));
    }
}

TEST_P(TableLayout, SystemMessageRowsShowOneLineEach)
{
    EXPECT_EQ(w.Sysmsg[1]->y(), w.Sysmsg[0]->y() + w.Sysmsg[0]->height());
    w.setStatusLine(QStringLiteral("连接服务器成功！"));
    const QFontMetrics fm(w.Sysmsg[0]->font());
    EXPECT_LE(fm.height(), w.Sysmsg[0]->height());
    if (w.smallSurface()) {
        EXPECT_EQ(w.Sysmsg[0]->y(), qRound(696 * w.scaleY() - 2));
        EXPECT_EQ(w.Sysmsg[0]->height(), qRound((26 * w.scaleY() + 4) / 2));
    } else {
        EXPECT_EQ(w.Sysmsg[0]->geometry(), QRect(312, 696, 281, 13));
    }
}

TEST_P(TableLayout, SmallSurfaceUsesSmallerPlayerDetails)
{
    const int expected = w.smallSurface() ? 8 : 10;
    EXPECT_EQ(w.Level[0]->font().pointSize(), expected);
    for (int p = 1; p < 4; ++p) {
        EXPECT_EQ(w.Cash[p]->font().pointSize(), expected);
        EXPECT_EQ(w.Level[p]->font().pointSize(), expected);
    }
    EXPECT_EQ(w.Nid[1]->font().pointSize(), 10);
}

INSTANTIATE_TEST_SUITE_P(Screens, TableLayout, ::testing::ValuesIn(kScreens),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TableLayoutScale, AnyScreenButTheDesignSizeGetsTheSmallSurface)
{
    EXPECT_EQ(TableWindow::scaleForScreen({1024, 768}), 1.0);
    for (QSize other : {QSize(1280, 1024), QSize(800, 600), QSize(1024, 600), QSize(1366, 768), QSize(640, 480)})
        EXPECT_EQ(TableWindow::scaleForScreen(other), 0.78125) << other.width() << "x" << other.height();
}

TEST(TableLayoutStacks, StacksTakeTheStoredFrameSizeScaled)
{
    TableWindow w;
    fixture::layOut(w, {1280, 1024});
    w.showStack(1, 0);
    EXPECT_EQ(w.shanImage[0]->size(), QSize(qRound(108 * 0.78125), qRound(200 * 0.78125)));
    EXPECT_FALSE(w.shanImage[0]->isHidden());
    w.showStack(2, 3);
    EXPECT_EQ(w.shanImage[1]->size(), QSize(qRound(220 * 0.78125), qRound(175 * 0.78125)));
    // Positions and sizes outside the tables change nothing.
    const QSize before = w.shanImage[2]->size();
    w.showStack(0, 1);
    w.showStack(4, 1);
    w.showStack(3, 4);
    EXPECT_EQ(w.shanImage[2]->size(), before);
    EXPECT_TRUE(w.shanImage[2]->isHidden());
}

}  // namespace
