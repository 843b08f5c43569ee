// A whole session as a player has it: the reference server with three bots
// and one-second turns, the stand-in lobby seating the player and starting
// the real client, and the client's automatic play finishing two games.
#include "wait.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Appends the name after a slash to the build's binary directory, so bin("brisvane") is the client
// next to the server and the lobby.
QString bin(const char* name) { return QStringLiteral(BRISVANE_BIN_DIR "/") + QLatin1String(name); }

// Returns an empty list when the file cannot be opened, as before the server has written its log,
// so polling simply counts zero games. SkipEmptyParts drops the empty piece after the last
// newline.
QStringList readLines(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// The word must be followed by a space, so "play" matches "play ..." lines but not a longer word
// that only begins with it.
QStringList linesStarting(const QStringList& lines, const QString& word)
{
    QStringList out;
    for (const QString& l : lines)
        if (l.startsWith(word + QLatin1Char(' ')))
            out << l;
    return out;
}

// Each test gets its own temporary directory holding the runtime dir and all logs; both child
// processes are stopped in TearDown even when an assertion ended the test early.
class TwoGames : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        runtime = dir.filePath(QStringLiteral("run"));
        QDir().mkpath(runtime);
        // Qt expects the runtime directory to be readable only by its owner (0700).
        QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // Every process started with env inherits these settings, so server, lobby and the client
        // it launches share one runtime dir and need no display.
        env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("BRISVANE_MESSAGE_LOG"), dir.filePath(QStringLiteral("messages.log")));
    }

    void TearDown() override
    {
        // Lobby first, then server: each gets a polite terminate and 5 s to exit, then a kill,
        // then up to 2 s more to be reaped.
        for (QProcess* p : {&lobby, &server}) {
            if (p->state() != QProcess::NotRunning) {
                p->terminate();
                if (!p->waitForFinished(5000))
                    p->kill();
                p->waitForFinished(2000);
            }
        }
    }

    QTemporaryDir dir;
    QString runtime;
    QProcessEnvironment env;
    QProcess server, lobby;
};

}  // namespace

TEST_F(TwoGames, AutomaticPlayFinishesTwoGames)
{
    const QString serverLog = dir.filePath(QStringLiteral("server.log"));
    const QString lobbyLog = dir.filePath(QStringLiteral("lobby.log"));

    server.setProcessEnvironment(env);
    server.start(bin("brisvane-server"),
                 {QStringLiteral("--listen"), QStringLiteral("127.0.0.1:0"), QStringLiteral("--bots"), QStringLiteral("3"),
                  QStringLiteral("--turn-seconds"), QStringLiteral("1"), QStringLiteral("--grace-seconds"),
                  QStringLiteral("2"), QStringLiteral("--bot-delay-ms"), QStringLiteral("50"),
                  QStringLiteral("--auto-ready-seconds"), QStringLiteral("20"), QStringLiteral("--seed"),
                  QStringLiteral("7"), QStringLiteral("--log"), serverLog});
    ASSERT_TRUE(server.waitForReadyRead(10000));
    const QString banner = QString::fromUtf8(server.readLine()).trimmed();
    const auto port = QRegularExpression(QStringLiteral(":(\\d+)$")).match(banner).captured(1);
    ASSERT_FALSE(port.isEmpty()) << banner.toStdString();

    lobby.setProcessEnvironment(env);
    // The lobby's stderr goes straight to the test's own stderr, so its errors appear in the test
    // output.
    lobby.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    lobby.start(bin("harrowmead"),
                {QStringLiteral("--auto"), QStringLiteral("--client"), bin("brisvane"), QStringLiteral("--account"),
                 QStringLiteral("e2e"), QStringLiteral("--key"), QStringLiteral("any"), QStringLiteral("--host"),
                 QStringLiteral("127.0.0.1"), QStringLiteral("--port"), port, QStringLiteral("--location"),
                 QStringLiteral("测试桌"), QStringLiteral("--log"), lobbyLog});
    ASSERT_TRUE(lobby.waitForStarted(5000));

    // The first game starts when the server makes the waiting player ready;
    // the second when the client's own ready countdown has run out.
    const auto gamesOver = [&] { return linesStarting(readLines(serverLog), QStringLiteral("game-result")).size(); };
    // Polls for up to 480000 ms (eight minutes), stopping early if the lobby exits. The wait's own
    // result is not checked; the checks below decide.
    waitUntil([&] { return gamesOver() >= 2 || lobby.state() != QProcess::Running; }, 480000);
    // Only a lobby that exited is reported here; a timeout with the lobby still running falls
    // through to the count check below.
    if (gamesOver() < 2) {
        ASSERT_EQ(lobby.state(), QProcess::Running) << "the lobby ended";
    }
    const QStringList log = readLines(serverLog);
    const QStringList results = linesStarting(log, QStringLiteral("game-result"));
    // On failure prints the last 3000 characters of the server log.
    ASSERT_EQ(results.size(), 2) << log.join(QLatin1Char('\n')).right(3000).toStdString();

    // The player was a person playing by its own clock, never refused.
    EXPECT_TRUE(linesStarting(log, QStringLiteral("refused-play")).isEmpty())
        << linesStarting(log, QStringLiteral("refused-play")).join(QLatin1Char('\n')).toStdString();
    // At least one play line must carry by=person.
    EXPECT_FALSE(linesStarting(log, QStringLiteral("play")).filter(QStringLiteral("by=person")).isEmpty());
    // The second game was started by the client's ready frame, not by the server.
    EXPECT_EQ(linesStarting(log, QStringLiteral("auto-ready")).size(), 1);

    // The first space-separated word of each lobby log line is the message number it logged.
    QStringList seen;
    for (const QString& l : readLines(lobbyLog))
        seen << l.section(QLatin1Char(' '), 0, 0);
    for (const char* message : {"22", "771", "1127"})
        EXPECT_TRUE(seen.contains(QLatin1String(message))) << message << " not seen by the lobby";
    // Message 1127 must appear at least twice, not just once.
    EXPECT_GE(seen.count(QStringLiteral("1127")), 2);
}
