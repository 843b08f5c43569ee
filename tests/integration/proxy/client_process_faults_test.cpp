// The real client program against real peers on loopback: what its command
// line shows to other users, a lobby that goes away, a socket file left by a
// crashed client, and two clients started at the same moment.
#include "client_processes.h"
#include "frame_server.h"
#include "platform/windowlink.h"
#include "protocol/messages.h"
#include "proxy_peers.h"
#include "wait.h"

#include <QFile>
#include <QProcess>
#include <QThread>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

class ClientProcessFaults : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(runtimeDir.isValid());
        // Owner-only access for the directory that will hold the window-link sockets.
        QFile::setPermissions(runtimeDir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // Set before lobby.listen(), so the lobby's socket and any client's socket are created
        // inside this directory.
        qputenv("XDG_RUNTIME_DIR", runtimeDir.path().toUtf8());
        lobby.setProcedure([this](std::uint32_t m, std::uint32_t, std::uint32_t) {
            lobbyMessages.push_back(m);
            return 0u;
        });
        ASSERT_EQ(lobby.listen(), platform::WindowLinkServer::ListenResult::Listening);
    }

    QProcess* startClient(const QString& commandLine) { return clients.start(commandLine); }

    // The path where the clients record their message boxes, one "title|text" line each.
    QString messageLog() const { return runtimeDir.filePath(QStringLiteral("messages.log")); }
    QStringList messageBoxes() const
    {
        QFile log(messageLog());
        if (!log.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(log.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    // The process's command line as other users see it, one entry per
    // argument, empty arguments left out.
    static QStringList visibleArguments(const QProcess* p)
    {
        QFile f(QStringLiteral("/proc/%1/cmdline").arg(p->processId()));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        QStringList out;
        for (const QByteArray& a : f.readAll().split('\0'))
            if (!a.isEmpty())
                out << QString::fromUtf8(a);
        return out;
    }
    // The raw bytes, NULs included, so a secret is caught wherever it still lies.
    static QByteArray rawCommandLine(const QProcess* p)
    {
        QFile f(QStringLiteral("/proc/%1/cmdline").arg(p->processId()));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // True once the given connection exists and has received at least one frame, waiting up to 10
    // seconds.
    bool loginArrived(std::size_t connection = 0)
    {
        return waitUntil(
            [&] { return server.connections() > connection && !server.peer(connection).frames.empty(); }, 10000);
    }

    QTemporaryDir runtimeDir;
    FrameServer server;
    platform::WindowLinkServer lobby{QStringLiteral("Harrowmead")};
    std::vector<std::uint32_t> lobbyMessages;
    // runtimeDir is declared first, so messageLog() can use it when clients is constructed.
    ClientProcesses clients{runtimeDir.path(), messageLog()};  // last: ends the clients first
};

}  // namespace

// The first frame must carry the real key, so the client read the key before blanking the second
// field of its own arguments.
TEST_F(ClientProcessFaults, LoginKeyIsGoneFromTheVisibleCommandLine)
{
    QProcess* p = startClient(QStringLiteral("carol$K3yZ9q$127.0.0.1$%1$第二桌$").arg(server.port()));
    ASSERT_TRUE(loginArrived());
    EXPECT_EQ(server.peer(0).frames.front(), *protocol::makeLoginFrame(QStringLiteral("carol"), QStringLiteral("K3yZ9q")));
    const QStringList args = visibleArguments(p);
    // Two arguments remain: the program path and the line with its key field emptied.
    ASSERT_EQ(args.size(), 2);
    EXPECT_TRUE(args[0].endsWith(QStringLiteral("/brisvane")));
    EXPECT_EQ(args[1], QStringLiteral("carol$$127.0.0.1$%1$第二桌$").arg(server.port()));
    EXPECT_FALSE(rawCommandLine(p).contains("K3yZ9q"));
}

TEST_F(ClientProcessFaults, ProxyPasswordIsGoneFromTheVisibleCommandLine)
{
    // The password holds spaces, so it spans three of the lobby's arguments.
    Microsocks socks(QStringLiteral("ann"), QStringLiteral("Pw0 rd7x q9"));
    ASSERT_TRUE(socks.started());
    // The line arrives as program, "…$ann$Pw0", "rd7x" and "q9$". After scrubbing, "Pw0" is cut
    // from the first of these, "rd7x" becomes empty and is dropped, and "q9$" becomes "$", leaving
    // three visible arguments.
    const QString line = QStringLiteral("carol$K3yZ9q$127.0.0.1$%1$第二桌$5$127.0.0.1$%2$ann$Pw0 rd7x q9$")
                             .arg(server.port())
                             .arg(socks.port());
    QProcess* p = startClient(line);
    ASSERT_TRUE(loginArrived());  // through the tunnel: the password was read
    const QByteArray raw = rawCommandLine(p);
    for (const char* secret : {"K3yZ9q", "Pw0", "rd7x", "q9"})
        EXPECT_FALSE(raw.contains(secret)) << secret;
    const QStringList args = visibleArguments(p);
    ASSERT_EQ(args.size(), 3);
    EXPECT_EQ(args[1], QStringLiteral("carol$$127.0.0.1$%1$第二桌$5$127.0.0.1$%2$ann$").arg(server.port()).arg(socks.port()));
    EXPECT_EQ(args[2], QStringLiteral("$"));
    EXPECT_TRUE(messageBoxes().isEmpty());
}

TEST_F(ClientProcessFaults, LobbyThatDisappearsEndsTheProgramAtTheNextLobbyCall)
{
    QProcess* p = startClient(QStringLiteral("carol$k$127.0.0.1$%1$第二桌$").arg(server.port()));
    ASSERT_TRUE(loginArrived());
    server.sendToLast(protocol::makeLoginReply({10, protocol::LoginAccepted, {}}));
    // Message counts only grow, so at least four means the client is fully logged in before the
    // lobby is taken away.
    ASSERT_TRUE(waitUntil([&] { return lobbyMessages.size() >= 4; }));  // restore, 22, 771, 771
    lobby.close();
    server.closeLast();
    // The connection check finds the socket closed and the lobby gone.
    ASSERT_TRUE(waitUntil([&] { return p->state() == QProcess::NotRunning; }, 15000));
    EXPECT_EQ(p->exitStatus(), QProcess::NormalExit);
    EXPECT_TRUE(messageBoxes().isEmpty());
}

TEST_F(ClientProcessFaults, ALobbyThatAnswersLateLeavesTheClientRunning)
{
    // The lobby answers the client's first restore request after 3 seconds,
    // one past the client's wait for an answer.
    bool first = true;
    // Only the first WM_SYSCOMMAND is delayed; every later message is answered at once.
    lobby.setProcedure([&](std::uint32_t m, std::uint32_t, std::uint32_t) {
        lobbyMessages.push_back(m);
        if (m == platform::WM_SYSCOMMAND && first) {
            first = false;
            QThread::msleep(3000);
        }
        return 0u;
    });
    QProcess* p = startClient(QStringLiteral("carol$k$127.0.0.1$%1$第二桌$").arg(server.port()));
    ASSERT_TRUE(loginArrived());
    // The late answer must neither stop the client nor raise a message box.
    EXPECT_EQ(p->state(), QProcess::Running);
    EXPECT_TRUE(messageBoxes().isEmpty());
}

TEST_F(ClientProcessFaults, StaleSocketFileOfACrashedClientIsTakenOver)
{
    // A socket file nobody listens on, as a killed client leaves it.
    const QByteArray path = runtimeDir.filePath(QStringLiteral("Brisvane")).toUtf8();
    // Binding without ever listening leaves a socket file that no one answers, as a killed client
    // would.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    // The zeroed address supplies the terminating NUL, so the path must be shorter than sun_path.
    std::memcpy(addr.sun_path, path.constData(), std::size_t(path.size()));
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    ::close(fd);
    ASSERT_TRUE(QFile::exists(QString::fromUtf8(path)));
    // The stale file alone must not count as a running client.
    ASSERT_FALSE(platform::WindowLink::findWindow(QStringLiteral("Brisvane")));

    QProcess* p = startClient(QStringLiteral("carol$k$127.0.0.1$%1$第二桌$").arg(server.port()));
    ASSERT_TRUE(loginArrived());
    EXPECT_TRUE(platform::WindowLink::findWindow(QStringLiteral("Brisvane")));
    EXPECT_EQ(p->state(), QProcess::Running);
    EXPECT_TRUE(messageBoxes().isEmpty());
}

TEST_F(ClientProcessFaults, TwoClientsStartedTogetherLeaveExactlyOneRunning)
{
    const QString line = QStringLiteral("carol$k$127.0.0.1$%1$第二桌$").arg(server.port());
    QProcess* a = startClient(line);
    QProcess* b = startClient(line);
    // One of the two must give up within 15 seconds.
    ASSERT_TRUE(waitUntil(
        [&] { return a->state() == QProcess::NotRunning || b->state() == QProcess::NotRunning; }, 15000));
    ASSERT_TRUE(loginArrived());
    // Half a second for a second login to show up, were there one.
    letEventsRun(500);  // time for a second login, were there one
    EXPECT_EQ(server.connections(), 1u);
    // Comparing the two "running" flags for inequality means exactly one client is still running.
    EXPECT_NE(a->state() == QProcess::Running, b->state() == QProcess::Running);
    // The client that gives up shows exactly one warning box.
    EXPECT_EQ(messageBoxes(), QStringList{QStringLiteral("警告|Brisvane已经运行！")});
}
