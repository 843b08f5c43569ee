// Players taking seats, leaving them and getting ready.
#include "game_harness.h"

using namespace gametest;

namespace {

// Fixture that logs in but seats no one. joined builds a PlayerJoined frame whose nickname is the
// account in upper case, with the tag 标签 and 1000 coins unless given, so the captions can be
// predicted.
class Roster : public GameFlow {
protected:
    Frame joined(const QString& account, std::uint8_t recipient, std::uint8_t joiner, bool ready = false,
                 double coins = 1000)
    {
        return protocol::makePlayerJoined(player(account, account.toUpper(), QStringLiteral("标签"), coins,
                                                 QStringLiteral("m2")),
                                          recipient, joiner, ready);
    }
};

// The first join's mask becomes the local seat, and later seats are placed relative to it. With
// the local player at seat 2, seat 3 (mask 8) lands at position 1, seat 0 (mask 1) at position 2
// and seat 1 (mask 2) at position 3.
TEST_F(Roster, FirstJoinTeachesTheLocalSeatAndPositionsFollowIt)
{
    login();
    // The local player sits at seat 2 (mask 4).
    deliver(joined(QStringLiteral("alice"), 4, 4));
    EXPECT_EQ(table().localSeatMask(), 4);
    EXPECT_EQ(table().seats[0].account, QStringLiteral("alice"));
    const struct {
        const char* account;
        std::uint8_t mask;
        int position;
    } cases[] = {{"bob", 8, 1}, {"carol", 1, 2}, {"dave", 2, 3}};
    for (const auto& c : cases) {
        // Byte 6 of a later frame no longer changes the local seat.
        deliver(joined(QString::fromLatin1(c.account), 1, c.mask));
        EXPECT_EQ(table().seats[c.position].account, QString::fromLatin1(c.account)) << c.account;
        EXPECT_EQ(table().seats[c.position].seatMask, c.mask);
        // The name label shows the tag in brackets, a space and the upper-case nickname.
        EXPECT_EQ(window().Nid[c.position]->text(), QStringLiteral("[标签] ") + QString::fromLatin1(c.account).toUpper());
    }
    EXPECT_EQ(table().localSeatMask(), 4);
}

TEST_F(Roster, FourthPlayerBringsTheTableToTheFront)
{
    login();
    deliver(joined(QStringLiteral("alice"), P0, P0));
    deliver(joined(QStringLiteral("bob"), P0, P1));
    deliver(joined(QStringLiteral("carol"), P0, P2));
    window().showNormal();
    EXPECT_FALSE(table().newGamePrepared);
    // The count is taken before the fourth join, so only a minimise caused by that join can raise
    // it.
    const int minimizedBefore = services.sysCommands(platform::SC_MINIMIZE);
    deliver(joined(QStringLiteral("dave"), P0, P3));
    // Full screen, not maximised: a window manager would decorate a
    // maximised window and fit it inside its panels.
    EXPECT_TRUE(window().isFullScreen());
    EXPECT_FALSE(window().isMaximized());
    EXPECT_GT(services.sysCommands(platform::SC_MINIMIZE), minimizedBefore);
    EXPECT_TRUE(table().newGamePrepared);
    EXPECT_EQ(window().statusLines(), QStringList{QStringLiteral("游戏将在15秒内开始")});
}

// bob joins again at a second seat. A message box reports it, the seated count does not change,
// and seat 2 keeps an empty account and name label.
TEST_F(Roster, SameAccountTwiceIsRefused)
{
    login();
    deliver(joined(QStringLiteral("alice"), P0, P0));
    deliver(joined(QStringLiteral("bob"), P0, P1));
    const int seated = table().seatedPlayers;
    deliver(joined(QStringLiteral("bob"), P0, P2));
    EXPECT_EQ(services.messageBoxes, QStringList{QStringLiteral("Brisvane|出现相同的seatid")});
    EXPECT_EQ(table().seatedPlayers, seated);
    EXPECT_TRUE(table().seats[2].account.isEmpty());
    EXPECT_TRUE(window().Nid[2]->text().isEmpty());
}

TEST_F(Roster, CashCaptionFromTheCoinBytes)
{
    login();
    Frame f = joined(QStringLiteral("alice"), P0, P0);
    const std::uint8_t coins[8] = {0x40, 0x42, 0x0F, 0, 0, 0, 0, 0};
    // Eight fixed bytes are written into the frame from offset 96 before delivery. The cash
    // caption must then read 1000000金币.
    std::copy(std::begin(coins), std::end(coins), f.bytes.begin() + 96);
    deliver(f);
    EXPECT_EQ(window().Cash[0]->text(), QStringLiteral("1000000金币"));
    // The ready-marker picture at index 2 is expected here, even though the frame was built with
    // ready false.
    EXPECT_EQ(window().OK[0]->pictureNumber(), window().pictureTables.readyMarker[2]);
}

// The avatar code w0 falls outside the portrait range, so portrait[0] is shown. A win count of
// 2^32 - 1 must be kept whole in the 64-bit record.
TEST_F(Roster, AvatarAndCountsOutsideTheirRanges)
{
    login();
    protocol::PlayerInfo info = player(QStringLiteral("alice"), QStringLiteral("A"), {}, 0, QStringLiteral("w0"));
    info.winCount = 0xFFFFFFFFll;  // 2^32 - 1: no longer fits a signed 32-bit count
    deliver(protocol::makePlayerJoined(info, P0, P0, false));
    EXPECT_EQ(window().Tou[0]->pictureNumber(), window().pictureTables.portrait[0]);
    EXPECT_EQ(table().players[0].winCount, 4294967295ll);
}

// Four players are seated but no hand is dealt, so these tests run between games.
class Seated : public GameFlow {
protected:
    void SetUp() override
    {
        GameFlow::SetUp();
        seatFour();
    }
};

TEST_F(Seated, PlayerLeftEmptiesHisSeat)
{
    // The ready countdown is started first, so the test can see that a player leaving stops it.
    client->pump.startJob(PumpJob::ReadyCountdown);
    deliver(protocol::makePlayerLeft(P2, QStringLiteral("carol")));
    EXPECT_FALSE(client->pump.jobRunning(PumpJob::ReadyCountdown));
    EXPECT_TRUE(window().OK[2]->isHidden());
    EXPECT_TRUE(window().Nid[2]->text().isEmpty());
    EXPECT_TRUE(window().Cash[2]->text().isEmpty());
    EXPECT_TRUE(window().Level[2]->text().isEmpty());
    EXPECT_EQ(window().Tou[2]->pictureNumber(), -1);
    EXPECT_TRUE(table().seats[2].account.isEmpty());
    EXPECT_TRUE(table().players[2].nickname.isEmpty());
    EXPECT_FALSE(table().newGamePrepared);
    const QStringList status = window().statusLines();
    ASSERT_EQ(status.size(), 1);
    const QString prefix = QStringLiteral("卡萝退出了游戏 ");
    ASSERT_TRUE(status[0].startsWith(prefix)) << status[0].toStdString();
    // The status line ends with a time written as three numbers joined by colons. Each part must
    // read back as its own number, so a part such as 09 fails.
    const QStringList clock = status[0].mid(prefix.size()).split(QLatin1Char(':'));
    ASSERT_EQ(clock.size(), 3);
    for (const QString& part : clock)
        EXPECT_EQ(part, QString::number(part.toInt()));  // no leading zeros
    // Another player leaving must not end the program.
    EXPECT_FALSE(services.ended);
}

// zed is not seated. The countdown still stops, but all four name labels keep their text.
TEST_F(Seated, PlayerLeftForNobodyOnlyStopsTheReadyCountdown)
{
    client->pump.startJob(PumpJob::ReadyCountdown);
    deliver(protocol::makePlayerLeft(P2, QStringLiteral("zed")));
    EXPECT_FALSE(client->pump.jobRunning(PumpJob::ReadyCountdown));
    for (int p = 0; p < 4; ++p)
        EXPECT_FALSE(window().Nid[p]->text().isEmpty());
}

// A PlayerLeft naming the local account ends the program with no message box.
TEST_F(Seated, PlayerLeftNamingTheLocalPlayerEndsTheProgram)
{
    deliver(protocol::makePlayerLeft(P0, QStringLiteral("alice")));
    EXPECT_TRUE(services.ended);
    EXPECT_TRUE(services.messageBoxes.isEmpty());
}

// For a spectator, any player leaving shows a message box and ends the program.
TEST_F(Seated, SpectatorSeesAPlayerLeaveAndStops)
{
    client->params.spectator = true;
    deliver(protocol::makePlayerLeft(P1, QStringLiteral("bob")));
    EXPECT_EQ(services.messageBoxes, QStringList{QStringLiteral("Brisvane|有用户退出，旁观结束！")});
    EXPECT_TRUE(services.ended);
}

TEST_F(Seated, ThirdReadyMarkResetsTheTableOnce)
{
    // bob (1) and dave (3) joined ready; carol (2) is not.
    window().LblDefen[3]->setText(QStringLiteral("9"));
    Frame notReady = protocol::makePlayerReady(P2, QStringLiteral("carol"), false);
    // A not-ready frame hides carol's mark and leaves the 9 alone. Her later ready frame is the
    // third ready mark, with bob and dave's, which resets the label to 0 and prepares the next
    // game.
    deliver(notReady);
    EXPECT_TRUE(window().OK[2]->isHidden());
    EXPECT_EQ(window().LblDefen[3]->text(), QStringLiteral("9"));

    deliver(protocol::makePlayerReady(P2, QStringLiteral("carol")));
    EXPECT_FALSE(window().OK[2]->isHidden());
    EXPECT_EQ(window().LblDefen[3]->text(), QStringLiteral("0"));
    EXPECT_TRUE(table().newGamePrepared);
}

// A ready frame for an unknown name shows no mark at the seat it names.
TEST_F(Seated, ReadyForAnUnknownNameShowsNoMark)
{
    deliver(protocol::makePlayerReady(P2, QStringLiteral("zed")));
    EXPECT_TRUE(window().OK[2]->isHidden());
}

}  // namespace
