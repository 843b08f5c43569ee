// Lines said at the table: filtered, into the chat history wrapped at 44
// columns, into the two message rows cut at 45 characters.
#include "game_harness.h"

using namespace gametest;

namespace {

class Chat : public GameFlow {
protected:
    void SetUp() override
    {
        GameFlow::SetUp();
        seatFour();
        window().clearSystemLists();
    }
    QStringList rows() { return {lines(window().Sysmsg[0]).value(0), lines(window().Sysmsg[1]).value(0)}; }
    QStringList history() { return lines(window().Talk->Text1); }
};

TEST_F(Chat, AnotherPlayersLineIsFilteredShownAndBlinks)
{
    deliver(protocol::makeChat(P1, QStringLiteral("他妈的好牌")));
    const QString line = QStringLiteral("[高手]波波说道： 好牌");
    EXPECT_EQ(history(), QStringList{line});
    EXPECT_EQ(rows(), (QStringList{line, QString()}));
    EXPECT_TRUE(client->pump.jobRunning(PumpJob::Blink));
    EXPECT_EQ(client->game.blinksLeft(), 8);
}

TEST_F(Chat, TheNameIsFilteredToo)
{
    table().players[3].nickname = QStringLiteral("甄有德");
    deliver(protocol::makeChat(P3, QStringLiteral("你好")));
    EXPECT_EQ(history(), QStringList{QStringLiteral("[大师]说道： 你好")});
}

TEST_F(Chat, TheLocalPlayersEchoDoesNotBlink)
{
    deliver(protocol::makeChat(P0, QStringLiteral("fuck you")));
    EXPECT_EQ(history(), QStringList{QStringLiteral("你说道：  you")});
    EXPECT_EQ(rows()[0], QStringLiteral("你说道：  you"));
    EXPECT_FALSE(client->pump.jobRunning(PumpJob::Blink));
}

TEST_F(Chat, ALineWithoutASpeakerIsShownAsItCame)
{
    const QString notice = QStringLiteral("系统：请勿说他妈的之类的话，违者封号处理，本句话比四十五个字还要长一些一些一些一些");
    deliver(protocol::makeChat(0, notice));
    EXPECT_EQ(rows()[0], notice);
    EXPECT_TRUE(history().isEmpty());
    EXPECT_FALSE(client->pump.jobRunning(PumpJob::Blink));
}

TEST_F(Chat, ALongLineIsWrappedInTheHistoryAndCutOnTheTable)
{
    const QString text(80, QLatin1Char('x'));
    deliver(protocol::makeChat(P2, text));
    const QString line = QStringLiteral("[菜鸟]卡萝说道： ") + text;  // 10 + 80 characters, 97 columns
    // On the table: the first 45 characters only.
    EXPECT_EQ(rows()[0], line.left(45));
    // In the history: all of it. The name takes 17 columns, so the first line
    // ends with the character reaching 44 columns (the 37th); the next lines
    // begin with a space and hold 43 characters at most.
    const QStringList h = history();
    ASSERT_EQ(h.size(), 3);
    EXPECT_EQ(h[0], line.left(38));
    EXPECT_EQ(h[1], QStringLiteral(" ") + line.mid(38, 43));
    EXPECT_EQ(h[2], QStringLiteral(" ") + line.mid(81));
}

TEST_F(Chat, ThreeLinesLeaveTheLastTwoInTheRows)
{
    for (const char* text : {"一", "二", "三"})
        deliver(protocol::makeChat(P1, QString::fromUtf8(text)));
    EXPECT_EQ(rows(), (QStringList{QStringLiteral("[高手]波波说道： 二"), QStringLiteral("[高手]波波说道： 三")}));
    EXPECT_EQ(history().size(), 3);
}

TEST_F(Chat, AStatusLineMovesUpWhenChatArrives)
{
    window().setStatusLine(QStringLiteral("状态"));
    window().Sysmsg[1]->addItem(QStringLiteral("欢迎"));
    deliver(protocol::makeChat(P1, QStringLiteral("好")));
    EXPECT_EQ(rows(), (QStringList{QStringLiteral("欢迎"), QStringLiteral("[高手]波波说道： 好")}));
}

}  // namespace
