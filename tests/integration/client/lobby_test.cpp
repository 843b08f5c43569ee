/*
 * Covers the client's life outside a hand. It tests the window messages the lobby sends (query,
 * leave, reconnect, system commands), start-up refusals caused by the command line, the
 * single-instance window link, the lobby's presence, and when the start-up tune begins. Tests call
 * windowProc directly with message ids. They then read what RecordingServices recorded as posted
 * replies, pauses and system commands, plus the frames FrameServer received on each connection.
 * leaveFrames filters those frames down to the leave notice, so a test can count how many were
 * sent and check that none follows.
 */
#include "client_harness.h"
#include "wait.h"

#include <QDir>
#include <QElapsedTimer>

#include <algorithm>

using namespace client;
using protocol::Frame;
using protocol::MessageType;

namespace {
constexpr std::uint8_t kSeatStatus = 16;

// Picks SeatStatus frames, type 16, whose byte 15 is zero. LeaveRequestBetweenHandsLeavesOnce
// shows that such a frame equals makeSeatStatus with the own mask and status 0.
std::vector<Frame> leaveFrames(FrameServer::Peer& peer)
{
    std::vector<Frame> out;
    for (const auto& f : peer.frames)
        if (f.type() == kSeatStatus && f[15] == 0)
            out.push_back(f);
    return out;
}
}  // namespace

TEST_F(ClientHarness, QueryAnswersByHandState)
{
    // With no hand running the reply is MsgLeaveNow; during a hand MsgQuery is posted back
    // instead.
    login();
    client->windowProc(MsgQuery, 0, 0);
    EXPECT_EQ(services.posted().back(), client::MsgLeaveNow);
    client->table.handInProgress = true;
    client->windowProc(MsgQuery, 0, 0);
    EXPECT_EQ(services.posted().back(), client::MsgQuery);
}

TEST_F(ClientHarness, LeaveRequestWhileLoggingInIsRefused)
{
    connectClient();
    // connectClient stops before the login reply, so the pump is still logging in.
    ASSERT_TRUE(client->pump.loggingIn);
    client->windowProc(MsgLeaveUnlessPlaying, 0, 0);
    EXPECT_EQ(services.posted().back(), client::MsgLoggingIn);
    EXPECT_TRUE(client->pump.socketConnected());
    // Events are processed once, so any leave frame the client had queued would have gone out
    // before the check.
    QCoreApplication::processEvents();
    EXPECT_TRUE(leaveFrames(server.last()).empty());
}

TEST_F(ClientHarness, LeaveRequestDuringAHandIsRefused)
{
    login();
    client->table.handInProgress = true;
    client->windowProc(MsgLeaveUnlessPlaying, 0, 0);
    // During a hand the refusal is posted as MsgQuery, matching QueryAnswersByHandState.
    EXPECT_EQ(services.posted().back(), client::MsgQuery);
    EXPECT_TRUE(client->pump.socketConnected());
}

TEST_F(ClientHarness, LeaveRequestBetweenHandsLeavesOnce)
{
    login();
    // Own mask 8, a second seated account and one byte pending in the input ring are set up, so
    // the test can see leaving clear each of them.
    client->table.seats[0].seatMask = 8;
    client->table.seats[1].account = QStringLiteral("bob");
    client->table.players[1].nickname = QStringLiteral("鲍勃");
    client->pump.inRing.append(std::uint8_t{7});
    client->windowProc(MsgLeaveUnlessPlaying, 0, 0);

    EXPECT_EQ(services.posted().back(), client::MsgLeaveNow);
    EXPECT_TRUE(client->pump.socketClosed());
    // The frame list is complete only once the client has closed its end.
    ASSERT_TRUE(waitUntil([&] { return server.last().closedByPeer; }));
    const auto leaves = leaveFrames(server.last());
    ASSERT_EQ(leaves.size(), 1u);
    // The leave frame carries the own seat mask 8 set above, with status 0.
    EXPECT_EQ(leaves[0], protocol::makeSeatStatus(8, 0));
    EXPECT_EQ(server.last().frames.back(), leaves[0]);  // nothing after the leave frame
    // One 200 ms pause, distinct from the 2000 ms used when the server ends the table.
    EXPECT_EQ(services.sleeps, std::vector<int>{200});

    EXPECT_TRUE(client->table.seats[1].account.isEmpty());
    EXPECT_TRUE(client->table.players[1].nickname.isEmpty());
    EXPECT_EQ(client->table.seats[0].seatMask, 0);
    EXPECT_EQ(client->pump.inRing.waiting(), 0u);
    EXPECT_FALSE(client->pump.bongEnabled());
    EXPECT_FALSE(client->pump.keepAliveEnabled());
    EXPECT_TRUE(client->window.isMinimized());
    EXPECT_TRUE(client->window.statusLines().isEmpty());
}

TEST_F(ClientHarness, LeaveNowLeavesEvenDuringAHand)
{
    login();
    client->table.handInProgress = true;
    const auto before = services.posted().size();
    client->windowProc(MsgLeaveNow, 0, 0);
    EXPECT_EQ(services.posted().size(), before);  // no answer to 1024
    // Unlike MsgLeaveUnlessPlaying, a running hand does not stop this leave: the flag is cleared
    // and one leave frame still goes out.
    EXPECT_FALSE(client->table.handInProgress);
    ASSERT_TRUE(waitUntil([&] { return server.last().closedByPeer; }));
    EXPECT_EQ(leaveFrames(server.last()).size(), 1u);
}

TEST_F(ClientHarness, LeaveWithoutConnectionSkipsTheLeaveFrame)
{
    login();
    // The server closes first, so the leave finds the socket already shut: no frame and no 200 ms
    // pause are expected, yet the window still minimises.
    server.closeLast();
    ASSERT_TRUE(waitUntil([&] { return client->pump.socketClosed(); }));
    client->windowProc(MsgLeaveNow, 0, 0);
    EXPECT_TRUE(leaveFrames(server.last()).empty());
    EXPECT_TRUE(services.sleeps.empty());
    EXPECT_TRUE(client->window.isMinimized());
}

TEST_F(ClientHarness, ReconnectSendsTheSameLoginFrame)
{
    login(12);
    // login(12) sets a 12-second turn limit, which the second reply later replaces with 20.
    client->windowProc(MsgLeaveNow, 0, 0);
    ASSERT_TRUE(waitUntil([&] { return server.last().closedByPeer; }));
    const Frame firstLogin = server.peer(0).frames.front();

    // MsgConnect re-enables start and sets the bottom bar's start entry to 4; the pump then dials
    // again during the following ticks.
    client->windowProc(MsgConnect, 0, 0);
    EXPECT_TRUE(client->table.startAllowed);
    EXPECT_EQ(client->window.bottomBarEntry(BtnStart), 4);
    ticks(4);
    ASSERT_EQ(server.connections(), 2u);
    ASSERT_TRUE(waitUntil([&] { return !server.peer(1).frames.empty(); }));
    // The Login frame on the new connection must compare equal to the first one.
    EXPECT_EQ(server.peer(1).frames.front(), firstLogin);

    deliver(protocol::makeLoginReply({20, protocol::LoginAccepted, {}}));
    EXPECT_EQ(client->table.turnTimeLimit, 20);
    EXPECT_TRUE(client->pump.keepAliveEnabled());
    // Only the success line is shown; no lines from the earlier session remain.
    EXPECT_EQ(client->window.statusLines(), QStringList{QStringLiteral("连接服务器成功！")});
}

TEST_F(ClientHarness, OtherMessagesGetTheDefaultHandling)
{
    login();
    client->window.showNormal();
    // A message the client does not handle itself returns 0, and a minimise still takes effect on
    // the window.
    EXPECT_EQ(client->windowProc(platform::WM_SYSCOMMAND, platform::SC_MINIMIZE, 0), 0u);
    EXPECT_TRUE(client->window.isMinimized());
    EXPECT_EQ(client->windowProc(0x000F /* paint */, 0, 0), 0u);
    EXPECT_TRUE(client->pump.socketConnected());
}

TEST_F(ClientHarness, TheLobbyRestoresOrMaximisesTheTableToFullScreen)
{
    login();
    // Starting from minimised each time, both commands must end in full screen, never in a plain
    // maximised window.
    for (std::uint32_t command : {platform::SC_RESTORE, platform::SC_MAXIMIZE}) {
        client->window.showMinimized();
        EXPECT_EQ(client->windowProc(platform::WM_SYSCOMMAND, command, 0), 0u);
        EXPECT_TRUE(client->window.isFullScreen()) << command;
        EXPECT_FALSE(client->window.isMinimized()) << command;
        EXPECT_FALSE(client->window.isMaximized()) << command;
    }
}

TEST_F(ClientHarness, LobbyGoneEndsTheProgramOnRestore)
{
    login();
    services.lobbyPresent = false;
    // restoreLobby returns false and ends the program when the lobby window is gone.
    EXPECT_FALSE(client->lobby.restoreLobby());
    EXPECT_TRUE(services.ended);
}

TEST_F(ClientHarness, StartUpWithoutLobbyEndsSilently)
{
    // With no lobby present, start-up ends before any box or connection.
    services.lobbyPresent = false;
    startUp(commandLine());
    EXPECT_TRUE(services.ended);
    EXPECT_TRUE(services.messageBoxes.isEmpty());
    EXPECT_EQ(server.connections(), 0u);
}

TEST_F(ClientHarness, EmptyCommandLineIsRefused)
{
    // Called directly because the harness's startUp splits the string, and splitting an empty
    // string yields one empty element, not an empty list.
    client->startUp({}, QSize(1024, 768));
    EXPECT_TRUE(services.ended);
    EXPECT_EQ(services.messageBoxes, QStringList{QStringLiteral("警告|本游戏需从游戏大厅中启动！")});
}

TEST_F(ClientHarness, MalformedCommandLineRestoresTheLobbyAndEnds)
{
    // Start-up gives up on this line without a box, restores the lobby, and records two SC_RESTORE
    // commands.
    startUp(QStringLiteral("alice$k$127.0.0.1$0$x$"));
    EXPECT_TRUE(services.ended);
    EXPECT_TRUE(services.messageBoxes.isEmpty());
    EXPECT_EQ(services.sysCommands(platform::SC_RESTORE), 2);
}

TEST_F(ClientHarness, SecondInstanceIsRefused)
{
    // A listener that already holds the Brisvane name in the temporary runtime directory plays the
    // part of a running instance.
    platform::WindowLinkServer first(QStringLiteral("Brisvane"));
    ASSERT_EQ(first.listen(), platform::WindowLinkServer::ListenResult::Listening);
    startUp(commandLine());
    EXPECT_EQ(services.messageBoxes, QStringList{QStringLiteral("警告|Brisvane已经运行！")});
    // The lobby is restored once, and the program ends before any connection.
    EXPECT_EQ(services.sysCommands(platform::SC_RESTORE), 1);
    EXPECT_TRUE(services.ended);
    EXPECT_EQ(server.connections(), 0u);
}

TEST_F(ClientHarness, AFailureToListenIsToldAsItIs)
{
    // A directory where the window socket belongs: no other client runs,
    // but the socket cannot be made.
    const QString blocked = runtimeDir.filePath(QStringLiteral("Brisvane"));
    // The child makes the socket path a non-empty directory, and the box must name that path.
    ASSERT_TRUE(QDir().mkpath(blocked + QStringLiteral("/inside")));
    startUp(commandLine());
    ASSERT_EQ(services.messageBoxes.size(), 1);
    EXPECT_TRUE(services.messageBoxes[0].startsWith(QStringLiteral("警告|Brisvane无法建立窗口连接：")))
        << services.messageBoxes[0].toStdString();
    EXPECT_TRUE(services.messageBoxes[0].contains(blocked));
    EXPECT_TRUE(services.ended);
    EXPECT_EQ(server.connections(), 0u);
}

TEST_F(ClientHarness, ABusyLobbyIsNotAMissingOne)
{
    // The lobby's window is there but answers no sent message in time.
    services.lobbyAnswers = false;
    startUp(commandLine());
    ticks(4);
    EXPECT_FALSE(services.ended);
    // A lobby that exists but does not answer does not stop start-up, and the client connects.
    // Only the lobby's absence, tested next, ends the program.
    EXPECT_EQ(server.connections(), 1u);
    services.lobbyPresent = false;
    client->lobby.restoreLobby();
    EXPECT_TRUE(services.ended);
}

TEST_F(ClientHarness, LocationFontShrinksForLongNames)
{
    startUp(QStringLiteral("alice$k$127.0.0.1$%1$一二三四五六七八九十$").arg(server.port()));
    // The point size for a ten-character name is the baseline for the eleven-character one.
    const double ten = client->window.Location->font().pointSizeF();
    EXPECT_EQ(client->window.Location->text(), QStringLiteral("一二三四五六七八九十"));
    // reset destroys the first client, and with it its window link, before the second is built.
    // Assigning a new pointer alone would construct the second client while the first still held
    // the link, and SecondInstanceIsRefused shows that a held link ends start-up.
    client.reset();
    client = std::make_unique<Client>(services, std::make_unique<brisvane::RecordingSoundBackend>());
    client->pump.setManualTicks(true);
    startUp(QStringLiteral("alice$k$127.0.0.1$%1$一二三四五六七八九十一$").arg(server.port()));
    // One more character shrinks the font by 2 points.
    EXPECT_DOUBLE_EQ(client->window.Location->font().pointSizeF(), ten - 2);
}

TEST_F(ClientHarness, SpectatorSeatIdComesFromTheCommandLine)
{
    startUp(QStringLiteral("alice$k$127.0.0.1$%1$观战$777").arg(server.port()));
    EXPECT_TRUE(client->params.spectator);
    // The sixth field, 777, becomes the seat id of players[0] and is compared as a double.
    EXPECT_EQ(client->table.players[0].seatId, 777.0);
    ticks(4);
    EXPECT_EQ(server.connections(), 1u);
}

namespace {

using SoundOp = brisvane::RecordingSoundBackend::Op;

// True once the backend has recorded any Open call.
bool opened(const brisvane::RecordingSoundBackend& backend)
{
    const auto& calls = backend.calls();
    return std::any_of(calls.begin(), calls.end(), [](const auto& c) { return c.op == SoundOp::Open; });
}

}  // namespace

// The table is on the screen before anything it does not show: the sound
// device is opened, and the start-up tune starts, once it has been painted.
TEST_F(ClientHarness, TheStartUpTuneWaitsForTheFirstPaint)
{
    bool openedBeforePaint = true;
    bool painted = false;
    // The slot records, at the first paint, whether the device was already open; it must not have
    // been.
    QObject::connect(&client->window, &client::TableWindow::firstPainted, &client->window, [&] {
        painted = true;
        openedBeforePaint = opened(*soundBackend);
    });
    startUp(commandLine());
    // Right after startUp no paint has happened yet, so the device is still closed.
    EXPECT_FALSE(opened(*soundBackend));
    ASSERT_TRUE(waitUntil([&] { return soundBackend->looping(); }));
    EXPECT_TRUE(painted);
    EXPECT_FALSE(openedBeforePaint);
    EXPECT_TRUE(soundBackend->playing().endsWith(QStringLiteral("music/majiang.wav")));
}

// A table that is never painted (shown on a workspace nobody looks at) still
// plays its tune, a second later.
TEST_F(ClientHarness, AnUnpaintedTableStillPlaysItsTune)
{
    bool painted = false;
    QObject::connect(&client->window, &client::TableWindow::firstPainted, &client->window, [&] { painted = true; });
    QElapsedTimer sinceStart;
    sinceStart.start();
    startUp(commandLine());
    // Hidden at once so that no paint arrives; the tune must then come from the fallback delay.
    client->window.hide();
    // The 5000 ms wait leaves room beyond the fallback delay.
    ASSERT_TRUE(waitUntil([&] { return soundBackend->looping(); }, 5000));
    // The tune must not start before the fallback delay, counted from start-up.
    EXPECT_GE(sinceStart.elapsed(), client::Client::kSoundAtTheLatestMs);
    EXPECT_FALSE(painted);
}
