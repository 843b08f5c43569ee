// Placement rules of the table window on screens from 800 x 600 to
// 3840 x 2160: the table's design scaled to fill the screen and centred.
#include "table_fixture.h"

#include <QApplication>
#include <QFontMetrics>

#include <gtest/gtest.h>

#include <vector>

using client::TableWindow;

namespace {

// One screen per case, with the surface it should get, the design-to-screen factor and whether the
// smaller design is chosen. For example, on 1920 x 1080 the height limits: 1080 / 768 = 1.40625,
// so the surface is 1440 x 1080.
struct ScreenCase {
    const char* name;
    QSize screen;
    QSize surface;
    double s;  // design pixels of the 1024 x 768 table to screen pixels
    // Among kScreens, only the 800 x 600 screen sets this, and there s = 800 / 1024 = 0.78125.
    bool small;
};

// Prints the case name in gtest failure messages, so that a failure shows which screen it was on.
std::ostream& operator<<(std::ostream& os, const ScreenCase& c) { return os << c.name; }

class TableLayout : public ::testing::TestWithParam<ScreenCase> {
protected:
    // Every test gets a fresh window, laid out for its case's screen before the test body runs.
    void SetUp() override { fixture::layOut(w, GetParam().screen); }

    // Children of Pic1 are positioned relative to it, so their geometry() is compared against the
    // surface in its own coordinates, with its origin at 0, 0.
    QRect surfaceRect() const { return QRect(QPoint(0, 0), w.Pic1->size()); }
    double s() const { return w.scaleX(); }
    // The factor of the chosen design's own pixels and of text sizes.
    double zoom() const { return GetParam().small ? s() / 0.78125 : s(); }

    TableWindow w;
};

// Wide screens are limited by their height and tall ones by their width. For example, 1280 x 1024
// gives 1280 / 1024 = 1.25 and a 1280 x 960 surface, centred vertically.
const ScreenCase kScreens[] = {
    {"small_800x600", {800, 600}, {800, 600}, 0.78125, true},
    {"design_1024x768", {1024, 768}, {1024, 768}, 1.0, false},
    {"laptop_1366x768", {1366, 768}, {1024, 768}, 1.0, false},
    {"square_1280x1024", {1280, 1024}, {1280, 960}, 1.25, false},
    {"full_hd_1920x1080", {1920, 1080}, {1440, 1080}, 1.40625, false},
    {"qhd_2560x1440", {2560, 1440}, {1920, 1440}, 1.875, false},
    {"uhd_3840x2160", {3840, 2160}, {2880, 2160}, 2.8125, false},
};

TEST_P(TableLayout, SurfaceIsTheScaledDesignCentredTouchingTwoOppositeEdges)
{
    const ScreenCase& c = GetParam();
    EXPECT_EQ(w.size(), c.screen);
    EXPECT_EQ(w.Pic1->size(), c.surface);
    EXPECT_DOUBLE_EQ(w.scaleX(), c.s);
    EXPECT_EQ(w.smallSurface(), c.small);
    const QRect surface = w.Pic1->geometry();
    // Integer centres must match exactly. For 1920 x 1080, the screen's centre is (959, 539), and
    // so is the centre of the surface (240, 0, 1440, 1080).
    EXPECT_EQ(surface.center(), QRect(QPoint(0, 0), c.screen).center());
    // QRect::right() is left + width - 1, hence the comparison with width - 1.
    const bool spansWidth = surface.left() == 0 && surface.right() == c.screen.width() - 1;
    const bool spansHeight = surface.top() == 0 && surface.bottom() == c.screen.height() - 1;
    // For example, on 1366 x 768 the 1024 x 768 surface sits at x = 171 and spans only the height.
    EXPECT_TRUE(spansWidth || spansHeight);
}

// Where a control of the table is in the window, and its rectangle in design
// pixels of the 1024 x 768 table.
struct DesignedControl {
    const char* name;
    // A function pointer, so each entry's captureless lambda finds the control on whichever window
    // the test has built.
    QWidget* (*control)(TableWindow&);
    QRect design;
};

const DesignedControl kDesignedControls[] = {
    {"own head", [](TableWindow& w) -> QWidget* { return w.Tou[0]; }, {10, 668, 85, 90}},
    {"top head", [](TableWindow& w) -> QWidget* { return w.Tou[2]; }, {350, 15, 70, 62}},
    {"right head", [](TableWindow& w) -> QWidget* { return w.Tou[3]; }, {693, 15, 70, 62}},
    {"send", [](TableWindow& w) -> QWidget* { return w.AnNiu[client::BtnSend]; }, {573, 730, 50, 30}},
    {"chat history", [](TableWindow& w) -> QWidget* { return w.AnNiu[client::BtnChatHistory]; }, {648, 699, 60, 30}},
    {"hide", [](TableWindow& w) -> QWidget* { return w.AnNiu[client::BtnHide]; }, {858, 699, 60, 30}},
    {"score board", [](TableWindow& w) -> QWidget* { return w.AnNiu[client::BtnScore]; }, {648, 731, 60, 30}},
    {"exit", [](TableWindow& w) -> QWidget* { return w.AnNiu[client::BtnExit]; }, {858, 731, 60, 30}},
    {"chat box", [](TableWindow& w) -> QWidget* { return w.Chat; }, {312, 732, 250, 33}},
    {"chat history arrow", [](TableWindow& w) -> QWidget* { return w.Lbchat; }, {594, 695, 25, 33}},
    {"advertisement frame", [](TableWindow& w) -> QWidget* { return w.Bird; }, {936, 680, 82, 80}},
    {"room plate", [](TableWindow& w) -> QWidget* { return w.imgLocation; }, {685, 654, 339, 41}},
    {"base score plate", [](TableWindow& w) -> QWidget* { return w.imgDifen; }, {8, 568, 80, 40}},
    {"own score caption", [](TableWindow& w) -> QWidget* { return w.ImgDefen[0]; }, {8, 615, 65, 20}},
    {"play", [](TableWindow& w) -> QWidget* { return w.Operation[client::OpPlay]; }, {400, 470, 60, 40}},
    {"own speech bubble", [](TableWindow& w) -> QWidget* { return w.Speak[0]; }, {312, 88, 81, 81}},
    {"top stack", [](TableWindow& w) -> QWidget* { return w.shanImage[1]; }, {400, 92, 200, 200}},
    {"own hand card", [](TableWindow& w) -> QWidget* { return w.cardImage[0][0]; }, {0, 0, 90, 120}},
};

TEST_P(TableLayout, EachControlIsItsDesignRectangleScaledAndCentred)
{
    // The surface's offset inside the window, added to every scaled design position.
    const QPoint offset = w.Pic1->pos();
    for (const DesignedControl& d : kDesignedControls) {
        SCOPED_TRACE(d.name);
        // mapTo(&w) gives the control's origin in window coordinates, so the surface offset is
        // already included.
        const QRect r(d.control(w)->mapTo(&w, QPoint(0, 0)), d.control(w)->size());
        // Worked case: "send" on 1920 x 1080 is expected at left 240 + 573 × 1.40625 ≈ 1045.8 and
        // top 730 × 1.40625 ≈ 1026.6.
        const QRectF want(offset.x() + d.design.x() * s(), offset.y() + d.design.y() * s(), d.design.width() * s(),
                          d.design.height() * s());
        EXPECT_NEAR(r.left(), want.left(), 1.0);
        EXPECT_NEAR(r.top(), want.top(), 1.0);
        // Edges are compared as x + width, not right(), to match QRectF::right(), which has no
        // minus one. The 1-pixel tolerance absorbs rounding.
        EXPECT_NEAR(r.x() + r.width(), want.right(), 1.0);
        EXPECT_NEAR(r.y() + r.height(), want.bottom(), 1.0);
    }
}

TEST_P(TableLayout, EveryControlLiesInsideTheScreen)
{
    // Only the parked ones wait outside: the turn clock below the table until
    // a turn places it, the advertisement page until its page has loaded.
    const QList<QWidget*> parked = {w.Time_Img, w.Number, w.WebBrowser1};
    // The clock is placed at the own seat first, so Time_Img and Number are checked on the surface
    // rather than skipped.
    w.placeTurnClock(0);
    const QRect screen = w.rect();
    // Only direct children of the surface are checked; widgets nested inside them are not walked.
    for (QWidget* control : w.Pic1->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        // A parked widget is skipped only while it sits at or below the surface's bottom edge.
        if (parked.contains(control) && control->y() >= w.Pic1->height())
            continue;
        const QRect r(control->mapTo(&w, QPoint(0, 0)), control->size());
        EXPECT_TRUE(screen.contains(r)) << control->metaObject()->className() << " at " << r.x() << "," << r.y()
                                        << " " << r.width() << "x" << r.height();
    }
}

TEST_P(TableLayout, TextSizesFollowTheZoom)
{
    // With zoom 1.40625 this is 14.0625 pt. On 800 x 600, zoom is 0.78125 / 0.78125 = 1, so it is
    // 10 pt.
    EXPECT_NEAR(w.Nid[1]->font().pointSizeF(), 10 * zoom(), 0.01);
    // The small design's clock digits start from 12 pt instead of 14 pt.
    EXPECT_NEAR(w.Number->font().pointSizeF(), (GetParam().small ? 12 : 14) * zoom(), 0.01);
    EXPECT_NEAR(w.font().pointSizeF(), 10 * zoom(), 0.01);
    // The plates' digits keep the application's text size on the design and
    // grow with the table.
    EXPECT_NEAR(w.lblDifen->font().pointSizeF(), QApplication::font().pointSizeF() * zoom(), 0.01);
    EXPECT_TRUE(w.lblBeishu->font().bold());
}

TEST_P(TableLayout, FloatingWindowsTakeTheZoom)
{
    // For example, with zoom 1.40625 the dialog is 450 x 253 (qRound of 253.125).
    EXPECT_EQ(w.frmExit->size(), QSize(qRound(320 * zoom()), qRound(180 * zoom())));
    EXPECT_NEAR(w.frmExit->Label1->width(), (320 - 20) * zoom(), 1.0);
    EXPECT_NEAR(w.frmExit->Label1->font().pixelSize(), 18 * zoom(), 0.5);
    w.frmExit->show();  // its buttons are placed when it is shown
    // The confirm button's left edge is 79 design pixels in, which is 16 left of the dialog's 160
    // midpoint, minus its own 65 width.
    EXPECT_NEAR(w.frmExit->pbCloseMe->x(), (160 - 65 - 16) * zoom(), 1.0);
    EXPECT_NEAR(w.frmExit->pbCloseMe->width(), 65 * zoom(), 1.0);
    w.frmExit->close();
    EXPECT_EQ(w.Score->size(), QSize(qRound(640 * zoom()), qRound(480 * zoom())));
    // Score's Image1 sits 34 design pixels from the board's right edge, scaled by zoom.
    EXPECT_NEAR(w.Score->Image1->x(), (640 - 34) * zoom(), 1.0);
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
            // The distance from the head's right edge to the label; it must be positive and under
            // 110 design pixels.
            const int gap = r.left() - head.right();
            EXPECT_GT(gap, 0);
            EXPECT_LT(gap, 110 * s());
            // Labels may start up to 2 pixels above the head's top, but no lower than its bottom.
            EXPECT_GE(r.top(), head.top() - 2);
            EXPECT_LE(r.top(), head.bottom());
        }
    }
}

TEST_P(TableLayout, SideActionButtonsAreRightAlignedAgainstTheSurfaceAboveTheRoomPlate)
{
    const int width = w.Pic1->width();
    // The stack grows upward from the room plate: each button's bottom must equal the top of the
    // one below, starting at imgLocation's top.
    int above = w.imgLocation->y();
    for (int i = client::OpSort; i <= client::OpRestore; ++i) {
        SCOPED_TRACE(i);
        const QRect r = w.Operation[i]->geometry();
        // For example, on the 1024 x 768 design, width 1024 and zoom 1 put each right edge at
        // 1014.
        EXPECT_EQ(r.x() + r.width() + qRound(10 * zoom()), width);  // 10 pixels of the design in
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
    // Every bottom-bar button joins the list, under the shared label "AnNiu".
    for (int i = 0; i < client::kBottomBarButtons; ++i)
        widgets.emplace_back("AnNiu", w.AnNiu[i]);
    for (std::size_t a = 0; a < widgets.size(); ++a) {
        EXPECT_TRUE(surfaceRect().contains(widgets[a].second->geometry())) << widgets[a].first;
        // Each unordered pair is checked once. QRect::intersects is false for rectangles that only
        // touch edge to edge, so buttons that abut are accepted.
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
    // Own-hand slots are 90 x 120 design pixels, and the other seats' slots 80 x 108. On 1920 x
    // 1080 the own slot is 127 x 169 (126.56 and 168.75, rounded).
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
    // The regions below are quarters and halves of the surface, so they hold on every screen size.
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
        // Position 7 is not a seat and is expected in the own seat's region.
        w.placeTurnClock(side.position);
        const QRect clock = w.Time_Img->geometry();
        EXPECT_TRUE(surface.contains(clock));
        EXPECT_TRUE(side.region.contains(clock.center()));
        // The digits sit in the clock's digit window.
        EXPECT_TRUE(clock.contains(w.Number->geometry().center()));
        // The digits are offset 48, 5 design pixels from the clock's corner. On 1920 x 1080 that
        // is (68, 7), since qRound(67.5) is 68.
        EXPECT_EQ(w.Number->pos() - clock.topLeft(), QPoint(qRound(48 * s()), qRound(5 * s())));
    }
}

TEST_P(TableLayout, SystemMessageRowsShowOneLineEach)
{
    // The two rows are stacked with no gap: the second starts where the first ends.
    EXPECT_EQ(w.Sysmsg[1]->y(), w.Sysmsg[0]->y() + w.Sysmsg[0]->height());
    w.setStatusLine(QStringLiteral("连接服务器成功！"));
    const QFontMetrics fm(w.Sysmsg[0]->font());
    // The row's height must fit one line of its own font, or text would be clipped.
    EXPECT_LE(fm.height(), w.Sysmsg[0]->height());
    if (w.smallSurface()) {
        // On the small design, the first row starts 2 zoomed pixels above the scaled 696, and the
        // 26-pixel band plus 4 zoomed pixels is split between the two rows.
        EXPECT_EQ(w.Sysmsg[0]->y(), qRound(696 * w.scaleY() - 2 * zoom()));
        EXPECT_EQ(w.Sysmsg[0]->height(), qRound((26 * w.scaleY() + 4 * zoom()) / 2));
    } else {
        // On 1024 x 768 this is exactly (312, 696, 281, 13).
        EXPECT_EQ(w.Sysmsg[0]->geometry(),
                  QRect(qRound(312 * s()), qRound(696 * s()), qRound(281 * s()), qRound(13 * s())));
    }
}

TEST_P(TableLayout, SmallSurfaceUsesSmallerPlayerDetails)
{
    // On the small design, Level and Cash shrink to 8 pt before zoom; elsewhere they are 10 pt.
    const double expected = (w.smallSurface() ? 8 : 10) * zoom();
    EXPECT_NEAR(w.Level[0]->font().pointSizeF(), expected, 0.01);
    for (int p = 1; p < 4; ++p) {
        EXPECT_NEAR(w.Cash[p]->font().pointSizeF(), expected, 0.01);
        EXPECT_NEAR(w.Level[p]->font().pointSizeF(), expected, 0.01);
    }
    // Nicknames are not reduced on the small design.
    EXPECT_NEAR(w.Nid[1]->font().pointSizeF(), 10 * zoom(), 0.01);
}

// Each instance is named after its case, e.g.
// Screens/TableLayout.SurfaceIs...Edges/full_hd_1920x1080.
INSTANTIATE_TEST_SUITE_P(Screens, TableLayout, ::testing::ValuesIn(kScreens),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TableLayoutScale, ScreensSmallerThanTheTableGetTheSmallDesignScaledToFit)
{
    struct Case {
        QSize screen;
        bool small;
        double s;
        double zoom;
    };
    // These cases fix the switch. One pixel short of 1024 x 768 in either dimension selects the
    // small design, whose zoom is the smaller of width / 800 and height / 600 (1023 / 800 =
    // 1.27875), with s = 0.78125 × zoom. The small design is kept below 1 on smaller screens (640
    // x 480 gives zoom 0.8).
    const Case cases[] = {
        {{1024, 768}, false, 1.0, 1.0},        {{1023, 768}, true, 0.78125 * 1.27875, 1.27875},
        {{1024, 767}, true, 0.78125 * 1.27833, 1.27833}, {{1024, 600}, true, 0.78125, 1.0},
        {{800, 600}, true, 0.78125, 1.0},      {{640, 480}, true, 0.625, 0.8},
        {{1280, 1024}, false, 1.25, 1.25},     {{3840, 1080}, false, 1.40625, 1.40625},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.screen.width() << "x" << c.screen.height());
        // Only the scale calculation is exercised here; no window is built.
        const client::TableScale t = client::TableScale::forScreen(c.screen);
        EXPECT_EQ(t.smallDesign(), c.small);
        EXPECT_NEAR(t.s(), c.s, 1e-4);
        EXPECT_NEAR(t.zoom(), c.zoom, 1e-4);
        // In every case the computed surface must fit on the screen.
        EXPECT_TRUE(QRect(QPoint(0, 0), c.screen).contains(t.surfaceRect()));
    }
    // A screen that gives no size counts as the design's.
    EXPECT_EQ(client::TableScale::forScreen(QSize()).surface(), QSize(1024, 768));
}

TEST(TableLayoutStacks, StacksTakeTheStoredFrameSizeScaled)
{
    TableWindow w;
    fixture::layOut(w, {800, 600});
    // Position 1 fills shanImage[0]: on the small design, 108 x 200 becomes 84 x 156 (84.375 and
    // 156.25, rounded).
    w.showStack(1, 0);
    EXPECT_EQ(w.shanImage[0]->size(), QSize(qRound(108 * 0.78125), qRound(200 * 0.78125)));
    EXPECT_FALSE(w.shanImage[0]->isHidden());
    // Position 2 fills shanImage[1], with the size selected by index 3.
    w.showStack(2, 3);
    EXPECT_EQ(w.shanImage[1]->size(), QSize(qRound(220 * 0.78125), qRound(175 * 0.78125)));
    // Positions and sizes outside the tables change nothing.
    const QSize before = w.shanImage[2]->size();
    // Position 0, position 4 and size index 4 are all outside the tables, so shanImage[2] keeps
    // its size and stays hidden.
    w.showStack(0, 1);
    w.showStack(4, 1);
    w.showStack(3, 4);
    EXPECT_EQ(w.shanImage[2]->size(), before);
    EXPECT_TRUE(w.shanImage[2]->isHidden());
}

// A screen that changes size under a table in play: everything laid out,
// shown or hidden, is scaled to the new screen, in the same design.
TEST(TableScreenChange, ATableInPlayIsScaledToTheNewScreen)
{
    TableWindow w;
    fixture::layOut(w, {1024, 768});
    fixture::seatPlayers(w);
    fixture::playHand(w);
    struct Seen {
        QWidget* control;
        QRect geometry;
        bool hidden;
    };
    std::vector<Seen> before;
    // The geometry and visibility of every direct child of the surface are recorded on the 1024 x
    // 768 layout, where s = 1, so design pixels equal the recorded ones.
    for (QWidget* control : w.Pic1->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        before.push_back({control, control->geometry(), control->isHidden()});

    // The table is rescaled in place, without laying it out again; the hand, labels and turn state
    // set by the fixture must survive.
    w.scaleToScreen({1920, 1080});
    const double f = 1.40625;
    EXPECT_EQ(w.size(), QSize(1920, 1080));
    // (1920 - 1440) / 2 = 240 centres the 1440-wide surface horizontally.
    EXPECT_EQ(w.Pic1->geometry(), QRect(240, 0, 1440, 1080));
    EXPECT_FALSE(w.smallSurface());
    for (const Seen& seen : before) {
        SCOPED_TRACE(seen.control->metaObject()->className());
        EXPECT_EQ(seen.control->isHidden(), seen.hidden);
        const QRect r = seen.control->geometry();
        // The recorded geometries were at s = 1, so each edge scales by 1.40625, within 1 pixel of
        // rounding.
        EXPECT_NEAR(r.x(), seen.geometry.x() * f, 1.0);
        EXPECT_NEAR(r.y(), seen.geometry.y() * f, 1.0);
        EXPECT_NEAR(r.x() + r.width(), (seen.geometry.x() + seen.geometry.width()) * f, 1.0);
        EXPECT_NEAR(r.y() + r.height(), (seen.geometry.y() + seen.geometry.height()) * f, 1.0);
    }
    EXPECT_NEAR(w.Nid[1]->font().pointSizeF(), 10 * f, 0.01);
    EXPECT_EQ(w.frmExit->size(), QSize(qRound(320 * f), qRound(180 * f)));

    // And back: the same table on the screen it started on.
    w.scaleToScreen({1024, 768});
    // Exact equality after the round trip means rescaling must leave no rounding drift from the
    // 1920 x 1080 step.
    for (const Seen& seen : before)
        EXPECT_EQ(seen.control->geometry(), seen.geometry) << seen.control->metaObject()->className();
    EXPECT_NEAR(w.Nid[1]->font().pointSizeF(), 10, 0.01);
}

}  // namespace
