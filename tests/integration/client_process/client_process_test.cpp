// The real client program, started the way the lobby starts it, against a
// loopback frame server and a window-link lobby run by the test.
#include "client_processes.h"
#include "frame_server.h"
#include "platform/windowlink.h"
#include "protocol/messages.h"
#include "wait.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using protocol::Frame;
using protocol::MessageType;

namespace {

// One message the client posted to the lobby, with its wParam. The lParam is dropped.
struct LobbyEvent {
    std::uint32_t message, wParam;
};

// Runs the real client as a separate process, with its own runtime directory. A frame server
// accepts the client's connections, and a window-link server named as the lobby records everything
// the client posts to it.
class ClientProcess : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(runtimeDir.isValid());
        // The directory is made owner-only and set as XDG_RUNTIME_DIR before the lobby listens and
        // before any client starts.
        QFile::setPermissions(runtimeDir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", runtimeDir.path().toUtf8());
        // Each lobby message is kept twice: as an event for lobbyGot, and in the timeline for
        // checks on order. The lobby answers 0.
        lobby.setProcedure([this](std::uint32_t m, std::uint32_t w, std::uint32_t) {
            lobbyEvents.push_back({m, w});
            timeline << QStringLiteral("lobby:%1").arg(m);
            return 0u;
        });
        ASSERT_EQ(lobby.listen(), platform::WindowLinkServer::ListenResult::Listening);
    }

    QProcess* startClient(const QString& commandLine) { return clients.start(commandLine); }

    QString commandLine() const { return QStringLiteral("carol$s3cret$127.0.0.1$%1$第二桌$").arg(server.port()); }
    QString messageLog() const { return runtimeDir.filePath(QStringLiteral("messages.log")); }

    // Waits for an event with this message and wParam at index from or later. Passing an event
    // count taken earlier limits the match to messages that arrived after that point.
    bool lobbyGot(std::uint32_t message, std::uint32_t wParam = 0, int timeoutMs = 5000, std::size_t from = 0)
    {
        return waitUntil(
            [&] {
                for (std::size_t i = from; i < lobbyEvents.size(); ++i)
                    if (lobbyEvents[i].message == message && lobbyEvents[i].wParam == wParam)
                        return true;
                return false;
            },
            timeoutMs);
    }

    // The frames of one type that the server received on the given connection, in arrival order.
    std::vector<Frame> framesOfType(MessageType type, std::size_t connection)
    {
        std::vector<Frame> out;
        for (const auto& f : server.peer(connection).frames)
            if (f.is(type))
                out.push_back(f);
        return out;
    }

    // Start-up, connection and accepted login; returns the client process.
    QProcess* loggedIn()
    {
        QProcess* p = startClient(commandLine());
        EXPECT_TRUE(waitUntil([&] { return server.connections() == 1 && !server.last().frames.empty(); }));
        // The connect step's own 771 travels apart from the Login frame and
        // may arrive after it: take it first, so that the 771 waited for
        // below is the answer to the accepted login.
        EXPECT_TRUE(lobbyGot(771));
        server.sendToLast(protocol::makeLoginReply({10, protocol::LoginAccepted, {}}));
        const std::size_t before = lobbyEvents.size();
        EXPECT_TRUE(lobbyGot(771, 0, 5000, before));
        return p;
    }

    // Posts to the client's window-link name, the way the lobby would.
    void post(std::uint32_t message) { ASSERT_TRUE(platform::WindowLink::post(QStringLiteral("Brisvane"), message)); }

    QTemporaryDir runtimeDir;
    FrameServer server;
    platform::WindowLinkServer lobby{QStringLiteral("Harrowmead")};
    std::vector<LobbyEvent> lobbyEvents;
    QStringList timeline;
    ClientProcesses clients{runtimeDir.path(), messageLog()};  // last: ends the clients first
};

}  // namespace

TEST_F(ClientProcess, StartsConnectsAndLogsIn)
{
    startClient(commandLine());
    ASSERT_TRUE(waitUntil([&] { return server.connections() == 1 && !server.last().frames.empty(); }));
    ASSERT_TRUE(lobbyGot(771));

    // Start-up restores the lobby first; the connect step posts 22, then 771
    // once the socket is connected and the Login frame is sent.
    ASSERT_FALSE(lobbyEvents.empty());
    EXPECT_EQ(lobbyEvents[0].message, platform::WM_SYSCOMMAND);
    EXPECT_EQ(lobbyEvents[0].wParam, platform::SC_RESTORE);
    // The timeline keeps arrival order, so the 771 must come after the 22.
    const auto i22 = timeline.indexOf(QStringLiteral("lobby:22"));
    const auto i771 = timeline.indexOf(QStringLiteral("lobby:771"));
    ASSERT_GE(i22, 0);
    EXPECT_GT(i771, i22);
    EXPECT_EQ(server.last().frames.front(), *protocol::makeLoginFrame(QStringLiteral("carol"), QStringLiteral("s3cret")));

    server.sendToLast(protocol::makeLoginReply({10, protocol::LoginAccepted, {}}));
    const std::size_t before = lobbyEvents.size();
    ASSERT_TRUE(lobbyGot(771, 0, 5000, before));

    // Keep-alive frames every 5 s until the first hand.
    ASSERT_TRUE(waitUntil([&] { return framesOfType(MessageType::KeepAlive, 0).size() >= 2; }, 12000));
    server.sendToLast(Frame::make(MessageType::NewHand, 1));
    ASSERT_TRUE(lobbyGot(1127));
    const std::size_t keepAlives = framesOfType(MessageType::KeepAlive, 0).size();
    // Six seconds, longer than one keep-alive period, pass without a new KeepAlive once the hand
    // has started.
    letEventsRun(6000);
    EXPECT_EQ(framesOfType(MessageType::KeepAlive, 0).size(), keepAlives);

    // A hand is in progress: the lobby's query is answered 1125.
    const std::size_t mark = lobbyEvents.size();
    post(1125);
    EXPECT_TRUE(lobbyGot(1125, 0, 5000, mark));
}

TEST_F(ClientProcess, LeavesOnceAndReconnectsWithTheSameLogin)
{
    QProcess* p = loggedIn();
    std::size_t mark = lobbyEvents.size();
    // With no hand in progress, the query 1125 is answered with 1024.
    post(1125);
    EXPECT_TRUE(lobbyGot(1024, 0, 5000, mark));

    mark = lobbyEvents.size();
    // Posting 771 makes the client answer 1024, send exactly one SeatStatus with 0 at byte 15, and
    // close its connection.
    post(771);
    ASSERT_TRUE(lobbyGot(1024, 0, 5000, mark));
    ASSERT_TRUE(waitUntil([&] { return server.peer(0).closedByPeer; }));
    const auto leaves = framesOfType(MessageType::SeatStatus, 0);
    ASSERT_EQ(leaves.size(), 1u);
    EXPECT_EQ(leaves[0][15], 0);

    // After 22 the client connects again. Its first frame repeats the first connection's Login
    // frame byte for byte, and the process keeps running throughout.
    post(22);
    ASSERT_TRUE(waitUntil([&] { return server.connections() == 2 && !server.peer(1).frames.empty(); }));
    EXPECT_EQ(server.peer(1).frames.front(), server.peer(0).frames.front());
    mark = lobbyEvents.size();
    server.send(protocol::makeLoginReply({10, protocol::LoginAccepted, {}}), 1);
    EXPECT_TRUE(lobbyGot(771, 0, 5000, mark));
    EXPECT_EQ(p->state(), QProcess::Running);
}

TEST_F(ClientProcess, RefusedLoginEndsTheProgram)
{
    QProcess* p = startClient(commandLine());
    ASSERT_TRUE(waitUntil([&] { return server.connections() == 1 && !server.last().frames.empty(); }));
    const std::size_t mark = lobbyEvents.size();
    server.sendToLast(protocol::makeLoginReply({10, protocol::LoginRefused, {}}));
    // A refused login ends the process. It has already posted 22 and restored the lobby by then,
    // so short waits suffice.
    ASSERT_TRUE(waitUntil([&] { return p->state() == QProcess::NotRunning; }, 10000));
    EXPECT_TRUE(lobbyGot(22, 0, 100, mark));
    EXPECT_TRUE(lobbyGot(platform::WM_SYSCOMMAND, platform::SC_RESTORE, 100, mark));
}

TEST_F(ClientProcess, SecondInstanceIsTurnedAway)
{
    loggedIn();
    QProcess* second = startClient(commandLine());
    // The second start exits on its own. It writes only the already-running warning to the message
    // log and opens no connection.
    ASSERT_TRUE(waitUntil([&] { return second->state() == QProcess::NotRunning; }, 10000));
    QFile log(messageLog());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(log.readAll()).trimmed(), QStringLiteral("警告|Brisvane已经运行！"));
    EXPECT_EQ(server.connections(), 1u);
}

TEST_F(ClientProcess, WithoutLobbyTheProgramEnds)
{
    // With the lobby closed before start, the client ends without connecting and without writing a
    // message log.
    lobby.close();
    QProcess* p = startClient(commandLine());
    ASSERT_TRUE(waitUntil([&] { return p->state() == QProcess::NotRunning; }, 10000));
    EXPECT_EQ(server.connections(), 0u);
    EXPECT_FALSE(QFile::exists(messageLog()));
}
