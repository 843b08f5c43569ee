// A game server that misbehaves on loopback, against a client built
// in-process: the stream stays in step and every fault has a defined end.
#include "client.h"
#include "frame_server.h"
#include "protocol/messages.h"
#include "proxy_peers.h"
#include "recording_services.h"
#include "wait.h"

#include <QTemporaryDir>

#include <algorithm>

#include <gtest/gtest.h>

using namespace client;
using protocol::Frame;
using protocol::MessageType;

namespace {
// Expected window status lines; each check compares the whole status list against one of these, so
// any extra line also fails.
const QString kConnecting = QStringLiteral("正在连接服务器...");
const QString kLost = QStringLiteral("已经与服务器断开连接，请重新入座！");
const QString kLoggedIn = QStringLiteral("连接服务器成功！");
}  // namespace

// Each test gets its own temporary runtime folder, loopback FrameServer, recording services and
// Client. The client's pump advances only when ticks() drives it.
class ServerFaults : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(runtimeDir.isValid());
        // Set before the Client is constructed so that the client sees this test's own folder.
        qputenv("XDG_RUNTIME_DIR", runtimeDir.path().toUtf8());
        client = std::make_unique<Client>(services);
        // With manual ticks, the pump runs only inside ticks(), so each test decides exactly when
        // inbound bytes are cut into frames and dispatched.
        client->pump.setManualTicks(true);
    }

    // Runs up to n pump ticks, each followed by a Qt event pass so that socket reads and posted
    // events land between ticks. It stops early once services.ended is set, so an ended program is
    // not ticked further.
    void ticks(int n)
    {
        for (int i = 0; i < n && !services.ended; ++i) {
            client->pump.tick();
            QCoreApplication::processEvents();
        }
    }

    // Start-up and the connect step: the Login frame is at the server.
    void connectClient()
    {
        // The port fills the %1 slot. The text holds no space, so split yields a single argument.
        client->startUp(QStringLiteral("alice$key123$127.0.0.1$%1$第一桌$").arg(server.port()).split(QLatin1Char(' ')),
                        QSize(1024, 768));
        // Four ticks take the client through start-up and its connect. The wait then needs both
        // one accepted connection and at least one frame, the Login, received by the server.
        ticks(4);
        ASSERT_TRUE(waitUntil([&] { return server.connections() == 1 && !server.last().frames.empty(); }, 10000));
    }

    void login()
    {
        connectClient();
        // The reply's first field becomes client->table.turnTimeLimit, as the byte-by-byte test
        // checks with 13.
        server.sendToLast(protocol::makeLoginReply({10, protocol::LoginAccepted, {}}));
        // The reply must be whole in the inbound ring before the two ticks, so those ticks surely
        // dispatch it.
        ASSERT_TRUE(waitUntil([&] { return client->pump.inRing.hasFrame(); }, 10000));
        ticks(2);
        ASSERT_EQ(client->window.statusLines(), QStringList{kLoggedIn});
    }

    QTemporaryDir runtimeDir;
    FrameServer server;
    RecordingServices services;
    std::unique_ptr<Client> client;
};

TEST_F(ServerFaults, ServerClosingMidFrameIsALostConnectionAndTheHalfFrameIsNeverRead)
{
    login();
    const QByteArray notice = protocol::makeNotice(QStringLiteral("维护")).toByteArray();
    server.last().socket->write(notice.left(100));
    server.last().socket->flush();
    // Only 100 bytes of the notice are sent, and the wait proves they sit unread in the ring: a
    // frame is dispatched only once it is whole.
    ASSERT_TRUE(waitUntil([&] { return client->pump.inRing.waiting() == 100; }, 10000));
    server.closeLast();
    ASSERT_TRUE(waitUntil([&] { return client->pump.socketClosed(); }, 10000));
    // One check period of ticks lets the pump's periodic connection check see the closed socket.
    ticks(NetworkPump::kCheckPeriod);
    EXPECT_EQ(client->window.statusLines(), QStringList{kLost});
    EXPECT_TRUE(services.messageBoxes.isEmpty());  // the notice was never shown
    // The partial frame is discarded on loss rather than left in the ring.
    EXPECT_EQ(client->pump.inRing.waiting(), 0u);
    EXPECT_GE(services.sysCommands(platform::SC_RESTORE), 2);
    // With the lobby present, the lost connection shows kLost and the program keeps running,
    // unlike LobbyGoneWhenTheConnectionIsLostEndsTheProgram.
    EXPECT_FALSE(services.ended);
}

TEST_F(ServerFaults, FrameArrivingOneByteEvery50msIsDispatchedOnceWhenWhole)
{
    connectClient();
    const QByteArray reply = protocol::makeLoginReply({13, protocol::LoginAccepted, {}}).toByteArray();
    QTcpSocket* peer = server.last().socket;
    for (qsizetype i = 0; i < reply.size(); ++i) {
        peer->write(reply.mid(i, 1));
        peer->flush();
        // The wait proves byte i is in the ring before the status check, so that check always sees
        // an incomplete frame.
        ASSERT_TRUE(waitUntil([&] { return client->pump.inRing.waiting() == std::size_t(i + 1); }, 10000));
        if (i + 1 < reply.size()) {
            EXPECT_EQ(client->window.statusLines(), QStringList{kConnecting}) << "dispatched at byte " << i;
        }
        // Events plus one tick after every byte make the pump run on each partial state, not only
        // on the whole frame.
        letEventsRun(50);
        ticks(1);
    }
    ticks(2);
    EXPECT_EQ(client->window.statusLines(), QStringList{kLoggedIn});
    EXPECT_EQ(client->table.turnTimeLimit, 13);
    const auto posted = services.posted();
    EXPECT_EQ(std::count(posted.begin(), posted.end(), client::MsgLeaveUnlessPlaying), 2);  // connected, logged in

    // The stream is still in step: the next frame, sent whole, is cut whole.
    server.sendToLast(Frame::make(static_cast<MessageType>(99)));
    // The wait holds until the whole frame is in the ring. The readIndex check also relies on the
    // login reply being 272 bytes, since a reader even one byte out of step would leave a
    // remainder.
    ASSERT_TRUE(waitUntil([&] { return client->pump.inRing.waiting() == 272; }, 10000));
    ticks(2);
    EXPECT_EQ(client->pump.inRing.waiting(), 0u);
    EXPECT_EQ(client->pump.inRing.readIndex() % 272, 0u);
}

TEST_F(ServerFaults, ServerThatAcceptsAndNeverAnswersLeavesTheLobbyInCharge)
{
    connectClient();
    // Two full check periods with no reply must leave the client still logging in, not lost.
    ticks(2 * NetworkPump::kCheckPeriod);  // the connection checks pass: the socket is up
    EXPECT_EQ(client->window.statusLines(), QStringList{kConnecting});
    EXPECT_TRUE(client->pump.loggingIn);
    // The lobby is told the login is pending, and can still end the table.
    client->windowProc(MsgLeaveUnlessPlaying, 0, 0);
    EXPECT_EQ(services.posted().back(), client::MsgLoggingIn);
    // MsgLeaveNow closes the socket and clears loggingIn at once. The server sees a Leave frame as
    // the last one before the close.
    client->windowProc(MsgLeaveNow, 0, 0);
    EXPECT_TRUE(client->pump.socketClosed());
    EXPECT_FALSE(client->pump.loggingIn);
    ASSERT_TRUE(waitUntil([&] { return server.last().closedByPeer; }, 10000));
    ASSERT_FALSE(server.last().frames.empty());
    EXPECT_TRUE(protocol::isLeaveFrame(server.last().frames.back()));
    EXPECT_FALSE(services.ended);
}

TEST_F(ServerFaults, LobbyGoneWhenTheConnectionIsLostEndsTheProgram)
{
    login();
    // With the lobby marked absent before the close, the lost connection ends the program and no
    // message box is shown.
    services.lobbyPresent = false;
    server.closeLast();
    ASSERT_TRUE(waitUntil([&] { return client->pump.socketClosed(); }, 10000));
    ticks(NetworkPump::kCheckPeriod);
    EXPECT_TRUE(services.ended);
    EXPECT_TRUE(services.messageBoxes.isEmpty());
}
