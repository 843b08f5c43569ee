/*
 * Drives the client's frame dispatch end to end: each test logs in against the loopback server,
 * sets table state by hand where it needs it, delivers one or more server frames, and then checks
 * the recording services, the pump, the table state and the window. The Dispatch fixture adds a
 * two-player table on top of ClientHarness. SeatStatusMask reruns one player-left case over a
 * range of byte-6 masks. Frames go through deliver, which waits until the pump has consumed them,
 * so every check runs after dispatch has finished.
 */
#include "client_harness.h"
#include "http_responder.h"
#include "ui/advertisement.h"
#include "wait.h"

#include <QSignalSpy>

using namespace client;
using protocol::Frame;
using protocol::MessageType;

namespace {

// Seats are filled by writing TableState directly rather than through server frames, so each test
// starts from a known table and only the frame under test is delivered.
class Dispatch : public ClientHarness {
protected:
    // The local player at seat 0 (mask 1); "小明" at seat 1, position 1 (left).
    void seatPlayers()
    {
        login();
        TableState& t = client->table;
        t.seats[0].seatMask = 1;
        t.seats[1].seatMask = 2;
        t.seats[1].account = QStringLiteral("xm");
        t.players[1].nickname = QStringLiteral("小明");
        t.players[0].nickname = QStringLiteral("我");
        t.seatedPlayers = 2;
        // The label is filled so that tests can check a player's departure clears it.
        client->window.Nid[1]->setText(QStringLiteral("[新手] 小明"));
    }
};

}  // namespace

TEST_F(Dispatch, PlayerLeftEndsTheTableNamingHim)
{
    seatPlayers();
    // Set here so the test can see that ending the table clears it.
    client->table.handInProgress = true;
    deliver(protocol::makeSeatStatus(2, 1));

    EXPECT_EQ(services.messageBoxes, QStringList{QStringLiteral("Brisvane|玩家小明退出了游戏！游戏结束！")});
    EXPECT_EQ(services.sleeps.front(), 2000);
    EXPECT_TRUE(client->table.players[1].nickname.isEmpty());
    EXPECT_TRUE(client->table.seats[1].account.isEmpty());
    EXPECT_TRUE(client->window.Nid[1]->text().isEmpty());
    EXPECT_FALSE(client->table.handInProgress);
    // Only the table is torn down, not the program: the socket closes and the window minimises,
    // but services.ended stays false, unlike the local-player case below.
    EXPECT_TRUE(client->pump.socketClosed());
    EXPECT_TRUE(client->window.isMinimized());
    EXPECT_GE(services.sysCommands(platform::SC_RESTORE), 2);
    EXPECT_FALSE(services.ended);
}

TEST_F(Dispatch, PlayerLeftStatusLineCarriesThePlainClock)
{
    seatPlayers();
    QStringList shown;
    // The hook reads the status lines at the moment the box is raised, so the check sees the line
    // shown alongside the message rather than whatever the later teardown leaves.
    services.onMessageBox = [&] { shown = client->window.statusLines(); };
    deliver(protocol::makeSeatStatus(2, 1));
    ASSERT_EQ(shown.size(), 1);
    const QString prefix = QStringLiteral("小明退出了游戏！ ");
    ASSERT_TRUE(shown[0].startsWith(prefix)) << shown[0].toStdString();
    // After the prefix comes a clock split on colons. For example, 9:5:7 passes and 09:05:07
    // fails, because toInt followed by number drops leading zeros.
    const QStringList parts = shown[0].mid(prefix.size()).split(QLatin1Char(':'));
    ASSERT_EQ(parts.size(), 3);
    for (const QString& part : parts)
        EXPECT_EQ(part, QString::number(part.toInt()));  // plain numbers, no leading zeros
}

TEST_F(Dispatch, LocalPlayerRemovedEndsWithoutMessage)
{
    seatPlayers();
    // Mask 1 is the local player's own seat, so this removal ends the whole program and shows no
    // box.
    deliver(protocol::makeSeatStatus(1, 1));
    EXPECT_TRUE(services.ended);
    EXPECT_TRUE(services.messageBoxes.isEmpty());
}

TEST_F(Dispatch, IgnoredSeatStatuses)
{
    seatPlayers();
    // Status values 0 and 2 for another seat are not departures and must leave the table
    // untouched.
    for (const auto& f : {protocol::makeSeatStatus(2, 0), protocol::makeSeatStatus(2, 2)})
        deliver(f);
    Frame highMask = protocol::makeSeatStatus(2, 1);
    // Byte 6 holds the seat mask; 15 lies outside what the dispatcher maps to a player, so this
    // left frame is ignored too.
    highMask[6] = 15;
    deliver(highMask);
    EXPECT_TRUE(services.messageBoxes.isEmpty());
    EXPECT_EQ(client->table.players[1].nickname, QStringLiteral("小明"));
    EXPECT_TRUE(client->pump.socketConnected());
}

TEST_F(Dispatch, LocalPlayerOutOfCoins)
{
    seatPlayers();
    // Status 3 on the own seat gives the coins message, the 2000 ms pause and a closed socket,
    // while the program keeps running.
    deliver(protocol::makeSeatStatus(1, 3));
    EXPECT_EQ(services.messageBoxes, QStringList{QStringLiteral("Brisvane|您的金币不够，请重新注册或充值后继续游戏！")});
    EXPECT_EQ(services.sleeps.front(), 2000);
    EXPECT_TRUE(client->pump.socketClosed());
    EXPECT_FALSE(services.ended);
}

TEST_F(Dispatch, OtherPlayerOutOfCoins)
{
    seatPlayers();
    // Status 4 on another seat names that player and clears his nickname, as a departure does.
    deliver(protocol::makeSeatStatus(2, 4));
    EXPECT_EQ(services.messageBoxes, QStringList{QStringLiteral("Brisvane|玩家小明金币不够，退出游戏！游戏结束！")});
    EXPECT_TRUE(client->table.players[1].nickname.isEmpty());
    EXPECT_TRUE(client->pump.socketClosed());
}

TEST_F(Dispatch, SpectatorEndsWhenAPlayerLeaves)
{
    // The fifth field 观战 makes this client a spectator, and the sixth field gives the seat id.
    startUp(QStringLiteral("alice$k$127.0.0.1$%1$观战$3").arg(server.port()));
    ticks(4);
    ASSERT_TRUE(waitUntil([&] { return server.connections() == 1 && !server.last().frames.empty(); }));
    deliver(protocol::makeLoginReply({10, protocol::LoginAccepted, {}}));
    // Only the nickname is set. A spectator stops as soon as any player leaves, with a box that
    // names no one, and the program ends.
    client->table.players[1].nickname = QStringLiteral("小明");
    deliver(protocol::makeSeatStatus(2, 1));
    EXPECT_EQ(services.messageBoxes.back(), QStringLiteral("Brisvane|有用户退出，旁观结束！"));
    EXPECT_TRUE(services.ended);
}

// The game hall often writes the address as a person types it.
TEST_F(Dispatch, AdvertisementAddressWithoutASchemeIsFetchedOverHttp)
{
    // Serves /ad.htm on a loopback port as a UTF-8 page, so the view has real HTML to fetch and
    // render.
    HttpResponder http;
    http.add(QStringLiteral("/ad.htm"), {200, "text/html; charset=utf-8", "<html><body>大促销</body></html>"});
    connectClient();
    // Host, port and path only: the view must add the http scheme itself, which the request count
    // below confirms.
    const QString address = QStringLiteral("127.0.0.1:%1/ad.htm").arg(http.url({}).port());
    AdvertisementView* ad = client->window.WebBrowser1;
    QSignalSpy complete(ad, &AdvertisementView::documentComplete);
    QSignalSpy error(ad, &AdvertisementView::navigationError);
    // The advertisement address travels as the third field of the login reply.
    deliver(protocol::makeLoginReply({10, protocol::LoginAccepted, address}));
    // Either signal ends the wait, so a navigation error fails the count check instead of running
    // into the timeout.
    ASSERT_TRUE(waitUntil([&] { return complete.count() + error.count() > 0; }));
    EXPECT_EQ(error.count(), 0);
    EXPECT_FALSE(ad->failed());
    EXPECT_EQ(http.requests(), 1);
    EXPECT_FALSE(ad->isHidden());
    EXPECT_EQ(ad->shownText(), QStringLiteral("大促销"));
}

TEST_F(Dispatch, NoticeShowsItsTextAndEndsTheTable)
{
    seatPlayers();
    deliver(protocol::makeNotice(QStringLiteral("服务器将在5分钟后维护")));
    EXPECT_EQ(services.messageBoxes, QStringList{QStringLiteral("Brisvane|服务器将在5分钟后维护")});
    EXPECT_EQ(services.sleeps.front(), 2000);
    EXPECT_TRUE(client->pump.socketClosed());
    EXPECT_TRUE(client->window.isMinimized());
    EXPECT_FALSE(services.ended);
}

TEST_F(Dispatch, UnknownTypesAreIgnored)
{
    seatPlayers();
    // Each listed type is sent in turn and must be dropped without a box or a disconnect.
    for (int type : {0, 2, 5, 8, 17, 25, 255})
        deliver(Frame::make(static_cast<MessageType>(type), 1));
    EXPECT_TRUE(services.messageBoxes.isEmpty());
    EXPECT_TRUE(client->pump.socketConnected());
}

TEST_F(Dispatch, NewHandStepsAroundTheDeal)
{
    seatPlayers();
    // A running ready countdown and a ready flag on seat 1 are set first, so the test can see the
    // new hand clear both.
    client->pump.startJob(PumpJob::ReadyCountdown);
    client->game.setReady(1, true);
    Frame hand = Frame::make(MessageType::NewHand, 1);
    deliver(hand);
    EXPECT_EQ(services.posted().back(), client::MsgHandStarted);
    EXPECT_FALSE(client->pump.jobRunning(PumpJob::ReadyCountdown));
    EXPECT_FALSE(client->pump.keepAliveEnabled());
    EXPECT_TRUE(client->table.handInProgress);
    EXPECT_TRUE(client->table.previousTrickAvailable);
    EXPECT_TRUE(client->table.standardArrangement);
    EXPECT_FALSE(client->table.startAllowed);
    EXPECT_FALSE(client->table.ready[1]);
    EXPECT_TRUE(client->window.OK[1]->isHidden());
    EXPECT_FALSE(client->window.LblDefen[2]->isHidden());
    for (int i = 3; i < 6; ++i)
        EXPECT_TRUE(client->window.Operation[i]->isEnabled());
}

TEST_F(Dispatch, HandResultHandsTheClockToTheReadyCountdown)
{
    seatPlayers();
    // The countdown starts at 3 so that the reset to 15 is visible. The turn countdown must give
    // way to the ready countdown.
    client->table.countdown = 3;
    client->pump.startJob(PumpJob::TurnCountdown);
    deliver(Frame::make(MessageType::HandResult, 1));
    EXPECT_FALSE(client->pump.jobRunning(PumpJob::TurnCountdown));
    EXPECT_TRUE(client->pump.jobRunning(PumpJob::ReadyCountdown));
    EXPECT_EQ(client->table.countdown, 15);
}

namespace {

// Byte 6 of a SeatStatus "player has left" frame, and the nickname of the
// player it names (none: the frame is ignored).
struct LeftMask {
    int byte6;
    const char* nickname;
};

class SeatStatusMask : public Dispatch, public ::testing::WithParamInterface<LeftMask> {};

}  // namespace

// Seats 2 and 3 get masks 4 and 8. Together with mask 1 for the local player and mask 2 for 小明,
// each of the four low bits maps to one seated player.
TEST_P(SeatStatusMask, BelowFifteenTheLowBitsNameAPlayerFromFifteenNothing)
{
    seatPlayers();
    TableState& t = client->table;
    t.seats[2].seatMask = 4;
    t.players[2].nickname = QStringLiteral("小红");
    t.seats[3].seatMask = 8;
    t.players[3].nickname = QStringLiteral("小刚");
    // The frame is built with mask 0, and byte 6 is then overwritten with the case's value, so
    // cases differ only in the mask.
    Frame f = protocol::makeSeatStatus(0, protocol::SeatReady);
    f[6] = static_cast<std::uint8_t>(GetParam().byte6);
    deliver(f);
    // Whatever the mask, the program keeps running; only the box and the connection state differ.
    EXPECT_FALSE(services.ended);
    if (!GetParam().nickname) {
        EXPECT_TRUE(services.messageBoxes.isEmpty());
        EXPECT_TRUE(client->pump.socketConnected());
        return;
    }
    EXPECT_EQ(services.messageBoxes,
              QStringList{QStringLiteral("Brisvane|玩家") + QString::fromUtf8(GetParam().nickname) +
                          QStringLiteral("退出了游戏！游戏结束！")});
}

// The expected names follow the highest set bit below 16. 3 is 2|1 and names 小明 at mask 2; 6 is
// 4|2 and names 小红; 12 and 14 both carry 8 and name 小刚; 15 and above name no one. Test names are
// built from the mask, as in Byte6Is3.
INSTANTIATE_TEST_SUITE_P(Masks, SeatStatusMask,
                         ::testing::Values(LeftMask{3, "小明"}, LeftMask{6, "小红"}, LeftMask{12, "小刚"},
                                           LeftMask{14, "小刚"}, LeftMask{15, nullptr}, LeftMask{16, nullptr},
                                           LeftMask{17, nullptr}, LeftMask{255, nullptr}),
                         [](const auto& info) { return "Byte6Is" + std::to_string(info.param.byte6); });
