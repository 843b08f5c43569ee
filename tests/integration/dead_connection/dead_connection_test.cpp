// A connection that dies silently (no FIN, no reset: every packet is dropped)
// while the player waits at the table ends in `connection lost` within
// 45 seconds: the client tells the lobby by restoring it.
//
// The test makes its own network namespace, runs the reference server and
// the real client inside it, seats the player, then drops every packet in the
// namespace with an nftables rule. The lobby is the test's own window-link
// server: Unix-domain sockets are files and reach across namespaces.
#include "client_processes.h"
#include "frame_server.h"
#include "net/lobby_link.h"
#include "platform/windowlink.h"
#include "wait.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <iostream>

#include <unistd.h>

namespace {

constexpr int kDeadlineMs = 45000;

// Runs a command to its end; false (with what it printed) unless it exits 0.
bool run(const QString& program, const QStringList& args, QString* output = nullptr, const QByteArray& input = {})
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    if (!p.waitForStarted(5000)) {
        if (output)
            *output = program + QStringLiteral(": cannot be started");
        return false;
    }
    if (!input.isEmpty())
        p.write(input);
    p.closeWriteChannel();
    const bool finished = p.waitForFinished(15000);
    if (output)
        *output = QString::fromUtf8(p.readAll()).trimmed();
    if (!finished) {
        p.kill();
        p.waitForFinished(2000);
        return false;
    }
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// A network namespace of the test's own, deleted when it goes.
class NetworkNamespace {
public:
    NetworkNamespace()
        : name_(QStringLiteral("brisvane-dead-%1-%2")
                    .arg(::getpid())
                    .arg(QRandomGenerator::global()->bounded(1u << 30)))
    {
    }
    ~NetworkNamespace()
    {
        if (created_)
            run(ip_, {QStringLiteral("netns"), QStringLiteral("delete"), name_});
    }

    // Empty when the namespace is up with its loopback; else why not.
    QString create()
    {
        if (::geteuid() != 0)
            return QStringLiteral("making a network namespace needs root");
        ip_ = QStandardPaths::findExecutable(QStringLiteral("ip"), {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")});
        nft_ = QStandardPaths::findExecutable(QStringLiteral("nft"), {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")});
        if (ip_.isEmpty())
            return QStringLiteral("`ip` (Debian iproute2) is not installed; scripts/setup installs it");
        if (nft_.isEmpty())
            return QStringLiteral("`nft` (Debian nftables) is not installed; scripts/setup installs it");
        QString out;
        if (!run(ip_, {QStringLiteral("netns"), QStringLiteral("add"), name_}, &out))
            return QStringLiteral("no network namespace: ") + out;
        created_ = true;
        if (!run(ip_, {QStringLiteral("-n"), name_, QStringLiteral("link"), QStringLiteral("set"), QStringLiteral("lo"),
                       QStringLiteral("up")},
                 &out))
            return QStringLiteral("no loopback in the namespace: ") + out;
        return {};
    }

    // The prefix that runs a program inside the namespace.
    QStringList launcher() const { return {ip_, QStringLiteral("netns"), QStringLiteral("exec"), name_}; }

    // From now on every packet that arrives in the namespace is dropped: the
    // peers of every connection inside fall silent, with no reset and no FIN.
    bool dropEverything(QString* output)
    {
        const QByteArray rules = "table inet brisvane_dead {\n"
                                 "  chain input { type filter hook input priority 0; policy drop; }\n"
                                 "}\n";
        return run(ip_, {QStringLiteral("netns"), QStringLiteral("exec"), name_, nft_, QStringLiteral("-f"), QStringLiteral("-")},
                   output, rules);
    }

private:
    QString name_;
    QString ip_, nft_;
    bool created_ = false;
};

QStringList readLines(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

class DeadConnection : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (const QString why = netns.create(); !why.isEmpty())
            GTEST_SKIP() << why.toStdString();
        ASSERT_TRUE(runtimeDir.isValid());
        QFile::setPermissions(runtimeDir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", runtimeDir.path().toUtf8());
        lobby.setProcedure([this](std::uint32_t m, std::uint32_t w, std::uint32_t) {
            messages.push_back({m, w});
            return 0u;
        });
        ASSERT_EQ(lobby.listen(), platform::WindowLinkServer::ListenResult::Listening);
    }

    void TearDown() override
    {
        if (server.state() != QProcess::NotRunning) {
            server.kill();
            server.waitForFinished(5000);
        }
    }

    int count(std::uint32_t message, std::uint32_t wParam) const
    {
        int n = 0;
        for (const auto& [m, w] : messages)
            n += m == message && w == wParam;
        return n;
    }

    QString serverLog() const { return runtimeDir.filePath(QStringLiteral("server.log")); }
    QString messageLog() const { return runtimeDir.filePath(QStringLiteral("messages.log")); }

    NetworkNamespace netns;  // first: deleted after every process in it has ended
    QTemporaryDir runtimeDir;
    QProcess server;
    platform::WindowLinkServer lobby{QStringLiteral("Harrowmead")};
    std::vector<std::pair<std::uint32_t, std::uint32_t>> messages;
    ClientProcesses clients{runtimeDir.path(), messageLog()};  // last: ends the client first
};

}  // namespace

TEST_F(DeadConnection, SilentlyDeadConnectionWhileWaitingAtTheTableIsLostWithin45Seconds)
{
    // The reference server with three bots: the player is seated at once and
    // the table waits for the player to start, with no hand in progress.
    const QStringList launcher = netns.launcher();
    server.setProcessChannelMode(QProcess::SeparateChannels);
    server.start(launcher.front(),
                 launcher.mid(1) + QStringList{QStringLiteral(BRISVANE_BIN_DIR "/brisvane-server"), QStringLiteral("--listen"),
                                               QStringLiteral("127.0.0.1:0"), QStringLiteral("--bots"), QStringLiteral("3"),
                                               QStringLiteral("--log"), serverLog()});
    ASSERT_TRUE(server.waitForStarted(5000));
    ASSERT_TRUE(waitUntil([&] { return server.canReadLine(); }, 10000)) << "the server never said where it listens";
    const QString banner = QString::fromUtf8(server.readLine()).trimmed();
    const QString port = QRegularExpression(QStringLiteral(":(\\d+)$")).match(banner).captured(1);
    ASSERT_FALSE(port.isEmpty()) << banner.toStdString();

    QProcess* client = clients.start(QStringLiteral("carol$k$127.0.0.1$%1$测试桌$").arg(port), launcher);
    // Seated: the client has told the lobby of the connection and of the login,
    // and the server has the player at the table.
    ASSERT_TRUE(waitUntil(
        [&] {
            return count(client::MsgLeaveUnlessPlaying, 0) >= 2 &&
                   !readLines(serverLog()).filter(QStringLiteral("kind=person")).isEmpty();
        },
        30000))
        << readLines(serverLog()).join(QLatin1Char('\n')).toStdString();
    letEventsRun(1000);  // the roster settles
    ASSERT_EQ(client->state(), QProcess::Running);
    const int restoresBefore = count(platform::WM_SYSCOMMAND, platform::SC_RESTORE);

    QString out;
    ASSERT_TRUE(netns.dropEverything(&out)) << out.toStdString();
    QElapsedTimer sinceDrop;
    sinceDrop.start();

    // Connection lost: the client restores the lobby (it stays running, the
    // lobby being there).
    const bool lost = waitUntil(
        [&] { return count(platform::WM_SYSCOMMAND, platform::SC_RESTORE) > restoresBefore; }, kDeadlineMs + 5000);
    const qint64 elapsed = sinceDrop.elapsed();
    ASSERT_TRUE(lost) << "no connection lost within " << elapsed << " ms";
    std::cout << "[ info ] connection lost " << elapsed << " ms after every packet was dropped\n";
    EXPECT_LT(elapsed, kDeadlineMs);
    EXPECT_EQ(client->state(), QProcess::Running);
    EXPECT_TRUE(readLines(messageLog()).isEmpty()) << readLines(messageLog()).join(QLatin1Char('\n')).toStdString();
}
