/*
 * Drives the client's network pump one tick at a time through the ClientHarness fixture, against a
 * loopback test server, and checks what the client posts to the lobby, shows in its window and
 * sends as frames. startUp or login() set the client up, ticks(n) advances the pump, and deliver()
 * gives the client a frame. waitUntil covers the socket's asynchronous delivery to the server. The
 * tests cover the connect step and login, refused, silent and closed connections, the in and out
 * rings that hold frames of 272 bytes each, keep-alives, and the turn and ready countdowns.
 */
#include "client_harness.h"
#include "wait.h"

using namespace client;
using protocol::Frame;
using protocol::MessageType;


TEST_F(ClientHarness, ConnectStepPosts22ThenLogsInWith771)
{
    startUp(commandLine());
    EXPECT_EQ(client->window.statusLines(), QStringList{QStringLiteral("正在连接服务器...")});
    EXPECT_EQ(services.posted(), std::vector<std::uint32_t>{});
    ticks(3);
    EXPECT_FALSE(client->pump.loggingIn);  // the connect step runs on the fourth tick
    ticks(1);
    // The connect step posts exactly these two, in this order, after a start-up that posted
    // nothing.
    EXPECT_EQ(services.posted(), (std::vector<std::uint32_t>{client::MsgConnect, client::MsgLeaveUnlessPlaying}));
    EXPECT_TRUE(client->pump.loggingIn);
    // The Login frame travels over a real socket, so the test waits for it. It must equal the
    // frame built from the command line's user alice and key key123.
    ASSERT_TRUE(waitUntil([&] { return !server.last().frames.empty(); }));
    const auto expected = protocol::makeLoginFrame(QStringLiteral("alice"), QStringLiteral("key123"));
    EXPECT_EQ(server.last().frames.front(), *expected);
    // The connection-check job is running from the connect step onwards.
    EXPECT_TRUE(client->pump.jobRunning(PumpJob::ConnectionCheck));
}

TEST_F(ClientHarness, RefusedConnectionIsALostConnection)
{
    // The port is read before listening stops, so the client dials a port that now refuses it. The
    // command line gives user, key, host and port, separated by $.
    const quint16 port = server.port();
    server.stopListening();
    startUp(QStringLiteral("alice$k$127.0.0.1$%1$x$").arg(port));
    // A refused connect is reported by the fourth tick as a lost connection. The connecting line
    // is replaced, the bong job is off, and the program keeps running.
    ticks(4);
    EXPECT_EQ(client->window.statusLines(), QStringList{QStringLiteral("已经与服务器断开连接，请重新入座！")});
    EXPECT_FALSE(client->pump.bongEnabled());
    EXPECT_FALSE(services.ended);
}

TEST_F(ClientHarness, ASilentServerAfterTheLoginFrameIsALostConnection)
{
    // The server takes the connection and the Login frame, and says nothing.
    connectClient();
    // Counted before the wait, because start-up has already restored the lobby once.
    const int restores = services.sysCommands(platform::SC_RESTORE);
    ticks(NetworkPump::kLoginReplyLimit - 2);  // 30 s of ticks, less one
    EXPECT_TRUE(client->pump.loggingIn);
    EXPECT_EQ(client->window.statusLines(), QStringList{QStringLiteral("正在连接服务器...")});
    // Two more ticks pass the reply limit. The login times out, restores the lobby once more and
    // stops waiting, without ending the program.
    ticks(2);
    EXPECT_EQ(client->window.statusLines(), QStringList{QStringLiteral("已经与服务器断开连接，请重新入座！")});
    EXPECT_EQ(services.sysCommands(platform::SC_RESTORE), restores + 1);
    EXPECT_FALSE(client->pump.loggingIn);
    EXPECT_FALSE(client->pump.bongEnabled());
    EXPECT_FALSE(services.ended);
}

TEST_F(ClientHarness, AnAnsweredLoginIsNotTimed)
{
    login();
    // Ten ticks past the reply limit the success line still stands, because the reply has stopped
    // the login timer.
    ticks(NetworkPump::kLoginReplyLimit + 10);
    EXPECT_EQ(client->window.statusLines(), QStringList{QStringLiteral("连接服务器成功！")});
}

TEST_F(ClientHarness, AcceptedLogin)
{
    // login(15) answers with a turn time limit of 15, which lands in table.turnTimeLimit. An
    // accepted login starts keep-alives, shows a single welcome line, and leaves
    // MsgLeaveUnlessPlaying as the last posted message.
    login(15);
    EXPECT_EQ(client->table.turnTimeLimit, 15);
    EXPECT_FALSE(client->pump.loggingIn);
    EXPECT_TRUE(client->pump.keepAliveEnabled());
    EXPECT_EQ(client->window.statusLines(), QStringList{QStringLiteral("连接服务器成功！")});
    EXPECT_EQ(client->window.welcomeLines().size(), 1);
    EXPECT_TRUE(client->window.welcomeLines().front().startsWith(QStringLiteral("欢迎进入")));
    EXPECT_EQ(services.posted().back(), client::MsgLeaveUnlessPlaying);
}

TEST_F(ClientHarness, AwayModeLoginTakesTwoSecondTurns)
{
    connectClient();
    client->table.away = true;
    // In away mode the reply's limit of 15 is overridden, and turns get 2 seconds.
    deliver(protocol::makeLoginReply({15, protocol::LoginAccepted, {}}));
    EXPECT_EQ(client->table.turnTimeLimit, 2);
}

// A refused status byte and the status line it must produce. Statuses 0 and 7 share one line.
struct RefusedCase {
    std::uint8_t status;
    const char* line;
};

class RefusedLogin : public ClientHarness, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedLogin, TellsTheLobbyAndEnds)
{
    connectClient();
    // The reply carries the parameter's status. The client shows its line, posts MsgConnect last,
    // restores the lobby a second time and ends.
    deliver(protocol::makeLoginReply({10, GetParam().status, {}}));
    EXPECT_EQ(client->window.statusLines(), QStringList{QString::fromUtf8(GetParam().line)});
    EXPECT_EQ(services.posted().back(), client::MsgConnect);
    EXPECT_EQ(services.sysCommands(platform::SC_RESTORE), 2);  // start-up and now
    EXPECT_TRUE(services.ended);
}

INSTANTIATE_TEST_SUITE_P(Statuses, RefusedLogin,
                         ::testing::Values(RefusedCase{0, "验证错误，请重新在大厅就座后进入游戏！"},
                                           RefusedCase{2, "启动游戏失败，请重新在大厅就座后进入游戏！"},
                                           RefusedCase{7, "验证错误，请重新在大厅就座后进入游戏！"}));

TEST_F(ClientHarness, QueuedFramesLeaveOnePerTick)
{
    login();
    const std::size_t before = server.last().frames.size();
    // Two frames queued together leave one per tick, in queue order. A third tick, with the ring
    // empty, stops the Send job.
    client->pump.queueFrame(protocol::makeSeatStatus(2, protocol::SeatReady));
    client->pump.queueFrame(protocol::makeKeepAlive(2));
    ticks(1);
    ASSERT_TRUE(waitUntil([&] { return server.last().frames.size() == before + 1; }));
    ticks(1);
    ASSERT_TRUE(waitUntil([&] { return server.last().frames.size() == before + 2; }));
    EXPECT_TRUE(server.last().frames[before].is(MessageType::SeatStatus));
    EXPECT_TRUE(server.last().frames[before + 1].is(MessageType::KeepAlive));
    ticks(1);
    EXPECT_FALSE(client->pump.jobRunning(PumpJob::Send));
}

TEST_F(ClientHarness, FiveFramesInOneBurstAreDispatchedOnConsecutiveTicks)
{
    login();
    QByteArray burst;
    for (int i = 0; i < 5; ++i)
        burst += Frame::make(static_cast<MessageType>(99)).toByteArray();  // ignored type
    server.last().socket->write(burst);
    // All five frames sit in the in ring, 5 × 272 bytes, before any tick is run.
    ASSERT_TRUE(waitUntil([&] { return client->pump.inRing.waiting() == 5 * 272; }));
    std::vector<std::size_t> waiting;
    // The first tick still leaves 5 frames waiting. Each tick after that dispatches one frame, so
    // the ring is empty on the sixth tick.
    for (int i = 0; i < 6; ++i) {
        client->pump.tick();
        waiting.push_back(client->pump.inRing.waiting() / 272);
    }
    EXPECT_EQ(waiting, (std::vector<std::size_t>{5, 4, 3, 2, 1, 0}));
}

TEST_F(ClientHarness, KeepAliveCarriesTheSeatMaskUntilNewHand)
{
    login();
    // Seat 0's mask of 4 must appear at byte 6 of the KeepAlive frame. keepAliveTick queues the
    // frame and one tick sends it.
    client->table.seats[0].seatMask = 4;
    client->pump.keepAliveTick();
    ticks(1);
    ASSERT_TRUE(waitUntil([&] { return received(protocol::MessageType::KeepAlive).size() == 1; }));
    EXPECT_EQ(received(protocol::MessageType::KeepAlive).front()[6], 4);
    // A NewHand frame turns keep-alives off, posts MsgHandStarted and marks a hand as in progress.
    Frame hand = Frame::make(MessageType::NewHand, 4);
    deliver(hand);
    EXPECT_FALSE(client->pump.keepAliveEnabled());
    EXPECT_EQ(services.posted().back(), client::MsgHandStarted);
    EXPECT_TRUE(client->table.handInProgress);
}

TEST_F(ClientHarness, ClosedServerIsNoticedByTheConnectionCheck)
{
    login();
    server.closeLast();
    // The client must see the closed socket before ticking, so the connection check has something
    // to find.
    ASSERT_TRUE(waitUntil([&] { return client->pump.socketClosed(); }));
    int n = 0;
    // Ticks until the lost line shows, with 200 as a cap so a failure cannot loop forever. The
    // check must notice within 80 ticks, restore the lobby, and leave the window minimized.
    while (!client->window.statusLines().contains(QStringLiteral("已经与服务器断开连接，请重新入座！")) && n < 200) {
        client->pump.tick();
        ++n;
    }
    EXPECT_LE(n, 80);
    EXPECT_FALSE(client->pump.bongEnabled());
    EXPECT_GE(services.sysCommands(platform::SC_RESTORE), 2);
    EXPECT_TRUE(client->window.isMinimized());
    EXPECT_FALSE(services.ended);
}

TEST_F(ClientHarness, SilenceDuringAHandCountsAsLostAfter500ReceiveSteps)
{
    login();
    deliver(Frame::make(MessageType::NewHand, 1));
    ASSERT_TRUE(client->table.handInProgress);
    // Receive is started by hand so its steps run. 900 ticks make 450 steps, under the 500 silent
    // steps that count as lost.
    client->pump.startJob(PumpJob::Receive);
    const QString lost = QStringLiteral("已经与服务器断开连接，请重新入座！");
    for (int i = 0; i < 900; ++i)  // 450 receive steps, one every second tick
        client->pump.tick();
    EXPECT_FALSE(client->window.statusLines().contains(lost));
    // A dispatched frame restarts the count.
    deliver(Frame::make(static_cast<MessageType>(99)));
    // The dispatch reset the count to zero. 998 ticks make 499 steps, and the two single ticks
    // below complete the 500th.
    for (int i = 0; i < 998; ++i)  // 499 silent receive steps keep the table
        client->pump.tick();
    EXPECT_FALSE(client->window.statusLines().contains(lost));
    client->pump.tick();
    client->pump.tick();  // the 500th
    EXPECT_TRUE(client->window.statusLines().contains(lost));
}

TEST_F(ClientHarness, FullOutRingIsALostConnection)
{
    login();
    // The out ring takes 127 frames without loss. The 128th overflows it, and the overflow is
    // treated as a lost connection.
    for (int i = 0; i < 127; ++i)
        client->pump.queueFrame(protocol::makeKeepAlive(1));
    EXPECT_FALSE(client->window.statusLines().contains(QStringLiteral("已经与服务器断开连接，请重新入座！")));
    client->pump.queueFrame(protocol::makeKeepAlive(1));
    EXPECT_TRUE(client->window.statusLines().contains(QStringLiteral("已经与服务器断开连接，请重新入座！")));
}

TEST_F(ClientHarness, ChatFrameWithoutPendingLineIsDropped)
{
    login();
    // A Chat frame enters the ring only while a chat line is pending. It then takes one 272-byte
    // slot.
    client->pump.queueFrame(Frame::make(MessageType::Chat, 1));
    EXPECT_EQ(client->pump.outRing.waiting(), 0u);
    client->pump.setPendingChatLine(QStringLiteral("hello 你好"));
    client->pump.queueFrame(Frame::make(MessageType::Chat, 1));
    EXPECT_EQ(client->pump.outRing.waiting(), 272u);
}

// The ready countdown shows what is left in green down to 6 and in red from
// 5; both countdowns show the last 0 in red. (The turn countdown's 6 and 5
// are in TurnCountdownColoursAndRunsOut.)
TEST_F(ClientHarness, CountdownColourAtSixFiveAndZero)
{
    login();
    const PumpJob turn = PumpJob::TurnCountdown, ready = PumpJob::ReadyCountdown;
    const struct {
        PumpJob job;
        int before;
        const char* shown;
        bool red;
    } cases[] = {{ready, 7, "6", false}, {ready, 6, "5", true}, {ready, 1, "0", true}, {turn, 1, "0", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.job == turn ? "turn " : "ready ") + c.shown);
        // ownTurn is cleared and the text blanked before each case, so an earlier case cannot
        // leave the expected text behind.
        client->table.ownTurn = false;
        client->table.countdown = static_cast<std::int16_t>(c.before);
        client->window.Number->setText(QString());
        client->pump.startJob(c.job);
        ticks(20);
        EXPECT_EQ(client->window.Number->text(), QString::fromUtf8(c.shown));
        EXPECT_EQ(client->window.Number->styleSheet().contains(QStringLiteral("255, 0, 0")), c.red);
        EXPECT_EQ(client->window.Number->styleSheet().contains(QStringLiteral("0, 255, 0")), !c.red);
        EXPECT_TRUE(client->pump.jobRunning(c.job));  // the step that shows 0 does not end the countdown yet
        // Stopped by hand, because the step that showed 0 left the job running.
        client->pump.stopJob(c.job);
    }
}

TEST_F(ClientHarness, TurnCountdownColoursAndRunsOut)
{
    login();
    TableState& t = client->table;
    t.countdown = 7;
    t.ownTurn = false;
    client->pump.startJob(PumpJob::TurnCountdown);
    ticks(20);
    EXPECT_EQ(client->window.Number->text(), QStringLiteral("6"));
    EXPECT_TRUE(client->window.Number->styleSheet().contains(QStringLiteral("0, 255, 0")));
    ticks(20);
    EXPECT_EQ(client->window.Number->text(), QStringLiteral("5"));
    EXPECT_TRUE(client->window.Number->styleSheet().contains(QStringLiteral("255, 0, 0")));
    // With countdown at 0, the next step ends the turn countdown. The job stops, countdown resets
    // to turnTimeLimit, and the number and its image are hidden.
    t.countdown = 0;
    ticks(20);
    EXPECT_FALSE(client->pump.jobRunning(PumpJob::TurnCountdown));
    EXPECT_EQ(t.countdown, t.turnTimeLimit);
    EXPECT_TRUE(client->window.Number->isHidden());
    EXPECT_TRUE(client->window.Time_Img->isHidden());
}

TEST_F(ClientHarness, ReadyCountdownQueuesExactlyOneReadyFrame)
{
    login();
    client->table.seats[0].seatMask = 2;
    // Starting from countdown 1, the ready countdown runs out within 80 ticks. It queues a
    // SeatStatus frame with seat mask 2 at byte 6 and 1 at byte 15.
    client->table.countdown = 1;
    client->pump.startJob(PumpJob::ReadyCountdown);
    ticks(20 * 4);
    ASSERT_TRUE(waitUntil([&] { return received(protocol::MessageType::SeatStatus).size() == 1; }, 1000));
    // Forty more ticks and processed events give any second frame time to arrive, so a count of
    // one shows that only one frame was sent.
    ticks(40);
    QCoreApplication::processEvents();
    const auto ready = received(protocol::MessageType::SeatStatus);
    ASSERT_EQ(ready.size(), 1u);
    EXPECT_EQ(ready[0][6], 2);
    EXPECT_EQ(ready[0][15], 1);
    EXPECT_TRUE(client->table.newGamePrepared);
    // Running out also marks the new game as prepared, sets the start button's bottom-bar entry to
    // 6 and stops the job.
    EXPECT_EQ(client->window.bottomBarEntry(BtnStart), 6);
    EXPECT_FALSE(client->pump.jobRunning(PumpJob::ReadyCountdown));
}

TEST_F(ClientHarness, NoLoginFrameIsQueuedThroughTheRing)
{
    // The Login frame goes to the socket directly. The server has it while the out ring stays
    // empty.
    connectClient();
    EXPECT_EQ(received(protocol::MessageType::Login).size(), 1u);
    EXPECT_EQ(client->pump.outRing.waiting(), 0u);
}
