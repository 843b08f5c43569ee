// The bottom-bar buttons, the hover pictures and their reset, the
// previous-trick preview end and the resize handler, on a client whose
// desktop is a recording seam.
#include "client_harness.h"
#include "mouse_events.h"
#include "table_fixture.h"
#include "wait.h"

#include <QApplication>
#include <QMouseEvent>

#include <gtest/gtest.h>

using client::TableWindow;

namespace {

// A mouse move delivered to a widget, as the window system would.
void moveOver(QWidget* widget, QPoint at = QPoint(3, 3))
{
    QMouseEvent move(QEvent::MouseMove, QPointF(at), QPointF(widget->mapToGlobal(at)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
}

void clickOn(QWidget* widget) { mouse::click(widget); }

class TableControls : public ShownTableHarness {
protected:
    // A spot of bare table in the middle of the surface.
    void moveOverTable() { moveOver(w().Pic1, QPoint(w().Pic1->width() / 2, w().Pic1->height() / 3)); }

    int readyFrames()
    {
        int n = 0;
        for (const auto& f : received(protocol::MessageType::SeatStatus))
            n += f.status() == protocol::SeatReady;
        return n;
    }
};

struct StartRuleCase {
    const char* name;
    int completedGames;
    bool pressedBefore;
    int hoverEntry;
    int normalEntry;
};

std::ostream& operator<<(std::ostream& os, const StartRuleCase& c) { return os << c.name; }

class StartOrContinue : public TableControls, public ::testing::WithParamInterface<StartRuleCase> {};

TEST_P(StartOrContinue, HoverAndResetFollowTheRule)
{
    const StartRuleCase& c = GetParam();
    client->table.completedGames = static_cast<std::int16_t>(c.completedGames);
    if (c.pressedBefore)
        client->controls.clickBottomBar(client::BtnStart);  // refused by the state word, but counts as pressed

    moveOver(w().AnNiu[client::BtnStart]);
    EXPECT_EQ(w().bottomBarEntry(client::BtnStart), c.hoverEntry);
    moveOverTable();
    EXPECT_EQ(w().bottomBarEntry(client::BtnStart), c.normalEntry);

    // The bottom bar resets the same way.
    moveOver(w().AnNiu[client::BtnStart]);
    moveOver(w().imgDilan, QPoint(150, 20));
    EXPECT_EQ(w().bottomBarEntry(client::BtnStart), c.normalEntry);
    EXPECT_FALSE(w().bottomBarHover[client::BtnStart]);
}

INSTANTIATE_TEST_SUITE_P(Rule, StartOrContinue,
                         ::testing::Values(StartRuleCase{"fresh", 0, false, 5, 4},
                                           StartRuleCase{"pressed", 0, true, 7, 6},
                                           StartRuleCase{"game_completed", 1, false, 7, 6}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TableControls, HoverLoadsTheHighlightOncePerEntry)
{
    moveOver(w().AnNiu[client::BtnHero]);
    EXPECT_EQ(w().bottomBarEntry(client::BtnHero), 15);
    // Something else (the chat blink) changes the picture; further moves
    // over the same button leave it alone until the mouse has left.
    w().setBottomBarPicture(client::BtnHero, 14);
    moveOver(w().AnNiu[client::BtnHero]);
    EXPECT_EQ(w().bottomBarEntry(client::BtnHero), 14);
    moveOverTable();
    moveOver(w().AnNiu[client::BtnHero]);
    EXPECT_EQ(w().bottomBarEntry(client::BtnHero), 15);
}

TEST_F(TableControls, ActionButtonsHighlightExceptPass)
{
    for (auto* op : w().Operation) {
        op->show();
        op->setEnabled(true);
    }
    moveOver(w().Operation[client::OpPass]);
    EXPECT_EQ(w().actionEntry(client::OpPass), 6);
    EXPECT_FALSE(w().actionHover[client::OpPass]);
    moveOver(w().Operation[client::OpPlay]);
    moveOver(w().Operation[client::OpPrevious]);
    EXPECT_EQ(w().actionEntry(client::OpPlay), 1);
    EXPECT_EQ(w().actionEntry(client::OpPrevious), 12);
    moveOverTable();
    EXPECT_EQ(w().actionEntry(client::OpPlay), 0);
    EXPECT_EQ(w().actionEntry(client::OpPrevious), 11);
}

TEST_F(TableControls, MovesOverAButtonDoNotCountAsMovesOverTheTable)
{
    moveOver(w().AnNiu[client::BtnScore]);
    // The move travels on from the button to the surface: still highlighted.
    moveOver(w().Pic1, w().AnNiu[client::BtnScore]->geometry().center());
    EXPECT_EQ(w().bottomBarEntry(client::BtnScore), 13);
}

TEST_F(TableControls, TopBarOnlyClosesTheInformationCard)
{
    client->table.players[1].nickname = QStringLiteral("北风");
    moveOver(w().AnNiu[client::BtnChatHistory]);
    moveOver(w().Tou[1]);
    ASSERT_TRUE(w().Information->isVisible());
    moveOver(w().imgDinglan, QPoint(200, 40));
    EXPECT_FALSE(w().Information->isVisible());
    EXPECT_TRUE(w().bottomBarHover[client::BtnChatHistory]);
    EXPECT_EQ(w().bottomBarEntry(client::BtnChatHistory), 3);
}

TEST_F(TableControls, SecondPressOfStartSendsNothing)
{
    login();
    client->game.allowStart();
    ASSERT_TRUE(client->table.startAllowed);

    clickOn(w().AnNiu[client::BtnStart]);
    EXPECT_FALSE(client->table.startAllowed);
    EXPECT_EQ(w().bottomBarEntry(client::BtnStart), 6);
    EXPECT_FALSE(w().OK[0]->isHidden());
    EXPECT_TRUE(client->table.startPressed);
    EXPECT_TRUE(client->table.newGamePrepared);
    clickOn(w().AnNiu[client::BtnStart]);
    ticks(6);
    ASSERT_TRUE(waitUntil([&] { return readyFrames() >= 1; }));
    ticks(6);
    QCoreApplication::processEvents();
    EXPECT_EQ(readyFrames(), 1);
    EXPECT_EQ(received(protocol::MessageType::SeatStatus).back()[6], client->table.localSeatMask());
}

TEST_F(TableControls, StartIsIgnoredUntilTheGameFlowAllowsIt)
{
    ASSERT_FALSE(client->table.startAllowed);
    client->controls.clickBottomBar(client::BtnStart);
    EXPECT_TRUE(client->table.startEverPressed);
    EXPECT_EQ(client->pump.outRing.waiting(), 0u);
    EXPECT_EQ(w().bottomBarEntry(client::BtnStart), 4);
    EXPECT_TRUE(w().OK[0]->isHidden());
}

TEST_F(TableControls, SendButtonSendsTheChatLineAsTyped)
{
    login();
    w().Chat->setText(QStringLiteral("tovinhalje"));
    clickOn(w().AnNiu[client::BtnSend]);
    EXPECT_TRUE(w().Chat->text().isEmpty());
    ticks(4);
    ASSERT_TRUE(waitUntil([&] { return !received(protocol::MessageType::Chat).empty(); }));
    const protocol::Frame chat = received(protocol::MessageType::Chat).back();
    EXPECT_EQ(chat[16], 't');  // the hidden word is not replaced by the send button
}

TEST_F(TableControls, RulesButtonOpensTheRulesPageOfTheServerHost)
{
    client->params.serverHost = QStringLiteral("10.1.2.3");
    clickOn(w().AnNiu[client::BtnRules]);
    ASSERT_EQ(services.openedUrls.size(), 1u);
    EXPECT_EQ(services.openedUrls[0].toString(), QStringLiteral("http://10.1.2.3/gameinfo/brisvane/index.php"));

    // A host that is no host name opens nothing.
    for (const char* host : {"", "bad host", "evil.com/x?y=", "a@b"}) {
        client->params.serverHost = QString::fromLatin1(host);
        client->controls.clickBottomBar(client::BtnRules);
    }
    EXPECT_EQ(services.openedUrls.size(), 1u);
}

TEST_F(TableControls, ChatHistoryOpensOnTheTableAndClosesAgain)
{
    clickOn(w().AnNiu[client::BtnChatHistory]);
    ASSERT_TRUE(w().Talk->isVisible());
    const QRect main = w().mainRect();
    EXPECT_EQ(w().Talk->pos(), main.topLeft() + QPoint(int(0.3 * main.width()), int(0.66 * main.height())));
    clickOn(w().Lbchat);
    EXPECT_FALSE(w().Talk->isVisible());
    clickOn(w().Lbchat);
    EXPECT_TRUE(w().Talk->isVisible());
}

TEST_F(TableControls, BottomBarButtonsActOnceOnReleaseOverThem)
{
    // A press on the exit button dragged off it does nothing ...
    mouse::pressAndDragOff(w().AnNiu[client::BtnExit]);
    EXPECT_FALSE(w().frmExit->isVisible());
    // ... a double click opens the dialog once (it does not close it again) ...
    mouse::doubleClick(w().AnNiu[client::BtnExit]);
    EXPECT_TRUE(w().frmExit->isVisible());
    // ... and a press dragged off the dialog's confirm button leaves nobody.
    const int restores = services.sysCommands(platform::SC_RESTORE);
    mouse::pressAndDragOff(w().frmExit->pbCloseMe);
    EXPECT_EQ(services.sysCommands(platform::SC_RESTORE), restores);
    EXPECT_FALSE(w().isMinimized());
    // The chat-history label is a button too.
    mouse::doubleClick(w().Lbchat);
    EXPECT_TRUE(w().Talk->isVisible());
}

TEST_F(TableControls, BoardsToggleAndHideHidesThemAll)
{
    clickOn(w().AnNiu[client::BtnScore]);
    clickOn(w().AnNiu[client::BtnHero]);
    clickOn(w().AnNiu[client::BtnSettings]);
    EXPECT_TRUE(w().Score->isVisible());
    EXPECT_TRUE(w().Hero->isVisible());
    EXPECT_TRUE(w().VosSet->isVisible());
    clickOn(w().AnNiu[client::BtnHero]);
    EXPECT_FALSE(w().Hero->isVisible());
    clickOn(w().AnNiu[client::BtnHero]);
    clickOn(w().AnNiu[client::BtnHide]);
    EXPECT_TRUE(w().isMinimized());
    for (QWidget* board : {static_cast<QWidget*>(w().Score), static_cast<QWidget*>(w().Hero),
                           static_cast<QWidget*>(w().VosSet), static_cast<QWidget*>(w().Talk)})
        EXPECT_FALSE(board->isVisible());
}

TEST_F(TableControls, PreviewEndRestoresTheCurrentTrick)
{
    client::TableState& t = client->table;
    // Position 1 played slots 4, 5 last; before that 0, 1, 2. Position 3
    // has a previous row only; a slot number past the array is ignored.
    t.previousRows[1].entries[0] = 0;
    t.previousRows[1].entries[1] = 1;
    t.previousRows[1].entries[2] = 2;
    t.previousRows[1].setCount(3);
    t.playedRows[1].entries[0] = 4;
    t.playedRows[1].entries[1] = 5;
    t.playedRows[1].setCount(2);
    t.previousRows[3].entries[0] = 7;
    t.previousRows[3].entries[1] = 99;
    t.previousRows[3].setCount(2);
    t.playedRows[2].setCount(500);  // a count past the row is clamped
    t.rowOnTable[1] = true;
    t.rowOnTable[2] = true;
    t.playedRows[3].entries[0] = 8;  // a row of a trick that ended during the preview
    t.playedRows[3].setCount(1);
    for (int k : {0, 1, 2})
        w().cardImage[1][k]->show();
    w().cardImage[3][7]->show();
    t.previousTrickAvailable = false;

    EXPECT_EQ(w().Timerformer->interval(), 3000);
    EXPECT_TRUE(w().Timerformer->isSingleShot());
    w().Timerformer->start(0);
    ASSERT_TRUE(waitUntil([&] { return t.previousTrickAvailable; }));
    EXPECT_FALSE(w().Timerformer->isActive());
    for (int k : {0, 1, 2})
        EXPECT_TRUE(w().cardImage[1][k]->isHidden()) << k;
    EXPECT_FALSE(w().cardImage[1][4]->isHidden());
    EXPECT_FALSE(w().cardImage[1][5]->isHidden());
    EXPECT_TRUE(w().cardImage[3][7]->isHidden());
    EXPECT_TRUE(w().cardImage[3][8]->isHidden());
}

TEST_F(TableControls, RestoringTheWindowEndsAwayModeAndMinimisesTheLobby)
{
    client->table.bossKey = true;
    client->table.away = true;
    client->table.turnTimeLimit = 0;
    w().showMinimized();
    QCoreApplication::processEvents();
    const int before = services.sysCommands(platform::SC_MINIMIZE);
    w().showNormal();
    QCoreApplication::processEvents();
    EXPECT_GT(services.sysCommands(platform::SC_MINIMIZE), before);
    EXPECT_FALSE(client->table.bossKey);
    EXPECT_FALSE(client->table.away);
    EXPECT_EQ(client->table.turnTimeLimit, 10);
}

TEST_F(TableControls, ResizingWithoutALobbyEndsTheProgram)
{
    services.lobbyPresent = false;
    w().resize(900, 700);
    QCoreApplication::processEvents();
    EXPECT_TRUE(services.ended);
}

}  // namespace
