// The harrowmead program started for real, with the fake client beside it.

#include "link_test_support.h"
#include "wait.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <memory>

using namespace platform;

namespace {

// Fixture for tests that run the real lobby executable as a separate process. Each test gets its
// own runtime directory and a temporary directory. The fake client and the lobby write their
// output files into that temporary directory.
class HarrowmeadTest : public ::testing::Test {
protected:
    // Turns a bare file name into a path inside this test's temporary directory, so no two tests
    // share an output file.
    QString file(const char* name) const { return files.filePath(QString::fromLatin1(name)); }

    // Starts the lobby and returns ownership of the process to the caller. Only the start itself
    // is checked, not that the lobby is ready to take messages. FAKE_CLIENT_OUT tells the fake
    // client where to record what it saw. FAKE_CLIENT_ACTIONS tells it what to do.
    std::unique_ptr<QProcess> startLobby(const QStringList& arguments, const QString& clientActions = {}) {
        auto lobby = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The offscreen Qt platform lets the lobby create its window with no display attached.
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("FAKE_CLIENT_OUT", file("client.out"));
        // An empty action list is still set, so no value inherited from the test's own environment
        // leaks into the fake client.
        env.insert("FAKE_CLIENT_ACTIONS", clientActions);
        lobby->setProcessEnvironment(env);
        lobby->start(HARROWMEAD_PATH, arguments);
        EXPECT_TRUE(lobby->waitForStarted(10000));
        return lobby;
    }

    // Ends a lobby the way Ctrl-C or a service manager would.
    static int stopLobby(QProcess& lobby) {
        // terminate() asks the process to quit; a lobby that handles this cleanly reports a normal
        // exit.
        lobby.terminate();
        EXPECT_TRUE(lobby.waitForFinished(15000));
        // A crash or kill yields -1, so it can never pass for a clean exit code of 0.
        return lobby.exitStatus() == QProcess::NormalExit ? lobby.exitCode() : -1;
    }

    // A missing file gives an empty list, so callers can poll before the file exists. Blank lines
    // are dropped.
    static QStringList lines(const QString& path) {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
    }

    // Polls for up to 20 seconds until one whole line equals the given text. A line that merely
    // contains the text does not count.
    static bool waitForLine(const QString& path, const QString& line) {
        return waitUntil([&] { return lines(path).contains(line); }, 20000);
    }

    linktest::PrivateRuntimeDir runtime;
    QTemporaryDir files;
};

// The non-ASCII location checks that UTF-8 text passes through every hop unchanged.
const QStringList seat = {"--account", "bob", "--key", "kk", "--host", "127.0.0.1", "--port", "6001",
                          "--location", "广州"};

}  // namespace

// The fake client records a count, each argument, then "done". An expected file of {"1", line,
// "done"} therefore proves the whole seat arrived as exactly one argument.
TEST_F(HarrowmeadTest, AutoStartsTheClientWithTheWholeCommandLineAsItsArguments) {
    struct Case {
        QStringList extra;
        QString line;
    };
    // With no extra options, the proxy fields come out as type 0, empty host, port 0, empty user
    // and empty password, each closed by $. A spectator seat instead ends the line with the seat
    // number and no closing $.
    const Case cases[] = {
        {{}, "bob$kk$127.0.0.1$6001$广州$0$$0$$$"},
        {{"--spectator-seat", "12"}, "bob$kk$127.0.0.1$6001$广州$12"},
        {{"--proxy-type", "5", "--proxy-host", "127.0.0.2", "--proxy-port", "1080", "--proxy-user", "u",
          "--proxy-password", "pw"},
         "bob$kk$127.0.0.1$6001$广州$5$127.0.0.2$1080$u$pw$"},
    };
    for (const Case& c : cases) {
        // The old output is removed so that each case's wait only sees lines from its own client.
        QFile::remove(file("client.out"));
        auto lobby = startLobby(QStringList{"--auto", "--client", FAKE_CLIENT_PATH} + seat + c.extra);
        // The expected line is printed on failure, to show which case timed out.
        ASSERT_TRUE(waitForLine(file("client.out"), "done")) << c.line.toStdString();
        EXPECT_EQ(lines(file("client.out")), (QStringList{"1", c.line, "done"}));
        EXPECT_EQ(stopLobby(*lobby), 0);
    }
}

// The cases cover a blank in the account or key, a $ in the location, and ports 0, "http" and
// 70000. They also cover proxy type 3, a non-numeric spectator seat and an unknown option.
TEST_F(HarrowmeadTest, AutoRefusesWhatTheCommandLineCannotCarry) {
    const QStringList cases[] = {
        {"--account", "b ob"}, {"--key", "se cret"},  {"--location", "广$州"},  {"--port", "0"},
        {"--port", "http"},    {"--port", "70000"},   {"--proxy-type", "3"}, {"--spectator-seat", "x"},
        {"--bogus"},
    };
    for (const QStringList& bad : cases) {
        auto lobby = startLobby(QStringList{"--auto", "--client", FAKE_CLIENT_PATH} + seat + bad);
        // A refused command line must end the process on its own, without stopLobby.
        ASSERT_TRUE(lobby->waitForFinished(15000));
        const QString errors = QString::fromUtf8(lobby->readAllStandardError());
        EXPECT_EQ(lobby->exitCode(), 2) << bad.join(' ').toStdString();
        EXPECT_TRUE(errors.contains("harrowmead:")) << errors.toStdString();
        // The bad key contains a space and must not appear anywhere in the error output.
        EXPECT_FALSE(errors.contains("se cret")) << "the key is never echoed";
    }
    // Checked once after all cases, since no case may have created the client's output file.
    EXPECT_FALSE(QFileInfo::exists(file("client.out"))) << "no client was started";
}

TEST_F(HarrowmeadTest, EveryMessageTheClientPostsOrSendsIsAppendedToTheLogFile) {
    {
        // The log is pre-filled so the test can tell that the lobby appends to it rather than
        // truncating it.
        QFile log(file("lobby.log"));
        ASSERT_TRUE(log.open(QIODevice::WriteOnly));
        log.write("earlier line\n");
    }
    // The fake client posts six messages, then sends two system commands and one message 16000
    // with parameters 1 and 2.
    auto lobby = startLobby(QStringList{"--auto", "--client", FAKE_CLIENT_PATH, "--log", file("lobby.log")} + seat,
                            "post:22,post:771,post:1126,post:1125,post:1024,post:1127,"
                            "send:274:61472,send:274:61728,send:16000:1:2");
    ASSERT_TRUE(waitForLine(file("client.out"), "done"));
    EXPECT_EQ(stopLobby(*lobby), 0);

    // Each message is logged as "message wParam lParam", in the order the client issued it. Posts
    // carry 0 0.
    EXPECT_EQ(lines(file("lobby.log")),
              (QStringList{"earlier line", "22 0 0", "771 0 0", "1126 0 0", "1125 0 0", "1024 0 0", "1127 0 0",
                           "274 61472 0", "274 61728 0", "16000 1 2"}));
    const QStringList client = lines(file("client.out"));
    for (const char* answered : {"send 274 -> 0", "send 16000 -> 0"})
        EXPECT_TRUE(client.contains(answered)) << answered;
    // The two counts must add up to 2, so the posts of 22 and 1127 were answered with 1.
    EXPECT_EQ(client.count("post 22 -> 1") + client.count("post 1127 -> 1"), 2);
}

TEST_F(HarrowmeadTest, ASecondLobbyRefusesToStartAndRestoresTheFirst) {
    // The first lobby runs without --auto, so it starts no client and just listens.
    auto first = startLobby({"--log", file("first.log")});
    // Waiting for its window link makes sure the second lobby meets a running first one.
    ASSERT_TRUE(waitUntil([] { return WindowLink::findWindow("Harrowmead"); }, 20000));

    auto second = startLobby(QStringList{"--auto", "--client", FAKE_CLIENT_PATH} + seat);
    ASSERT_TRUE(second->waitForFinished(15000));
    // Exit code 1 for "already running" is distinct from 2 (refused command line) and 3 (client
    // could not start).
    EXPECT_EQ(second->exitCode(), 1);
    EXPECT_TRUE(QString::fromUtf8(second->readAllStandardError()).contains("Harrowmead 已经在运行"));
    EXPECT_FALSE(QFileInfo::exists(file("client.out"))) << "the refused lobby started no client";

    // The refused lobby sends the first lobby a restore system command: 274 is WM_SYSCOMMAND and
    // 61728 is SC_RESTORE.
    EXPECT_TRUE(waitForLine(file("first.log"), "274 61728 0"));
    EXPECT_TRUE(WindowLink::findWindow("Harrowmead")) << "the first lobby still takes messages";
    EXPECT_EQ(stopLobby(*first), 0);
}

TEST_F(HarrowmeadTest, EndingTheLobbyClosesItsClientAndItsWindowLink) {
    // The "stay" action keeps the fake client running until it is told to close.
    auto lobby = startLobby(QStringList{"--auto", "--client", FAKE_CLIENT_PATH} + seat, "stay");
    ASSERT_TRUE(waitForLine(file("client.out"), "listening"));
    EXPECT_EQ(stopLobby(*lobby), 0);
    EXPECT_TRUE(waitForLine(file("client.out"), "done"));
    // Message 16, a close request, must reach the client before the lobby exits.
    EXPECT_TRUE(lines(file("client.out")).contains("got 16 0 0")) << "the client was asked to close";
    EXPECT_FALSE(WindowLink::findWindow("Harrowmead"));
    // The lobby's socket file must be removed as well, not just stop answering.
    EXPECT_FALSE(QFileInfo::exists(linkSocketPath("Harrowmead")));
}

TEST_F(HarrowmeadTest, AutoEndsWhenTheClientCannotBeStarted) {
    // A client path that does not exist makes --auto exit with code 3 and name the path on stderr.
    auto lobby = startLobby(QStringList{"--auto", "--client", file("no-such-client")} + seat);
    ASSERT_TRUE(lobby->waitForFinished(15000));
    EXPECT_EQ(lobby->exitCode(), 3);
    EXPECT_TRUE(QString::fromUtf8(lobby->readAllStandardError()).contains("no-such-client"));
}
