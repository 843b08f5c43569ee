// The built brisvane-server: its command line, its "listening" line, a game
// of one raw client against three bots, a clean stop on SIGTERM, and its
// accounts file across a SIGKILL.
#include "raw_client.h"
#include "server_process.h"
#include "wait.h"

#include "server/accounts.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>

using namespace testing_server;
using protocol::MessageType;

namespace {

// The coins each account was credited by the game-result lines of a log.
std::map<QString, qint64> creditedInLog(const QString& path, int& games)
{
    // Sums, per account name, the credited amounts of every game-result line, and counts those
    // lines into games. An unreadable log gives an empty map and zero games.
    QFile f(path);
    std::map<QString, qint64> out;
    games = 0;
    if (!f.open(QIODevice::ReadOnly))
        return out;
    // Returns the comma-separated values after " key=" up to the next space; for example, "
    // accounts=a,b " gives {"a","b"}. When the key ends the line, indexOf returns -1, the length
    // turns negative and mid takes the rest.
    auto field = [](const QByteArray& line, const char* key) {
        const QByteArray k = QByteArray(" ") + key + '=';
        const qsizetype from = line.indexOf(k) + k.size();
        return line.mid(from, line.indexOf(' ', from) - from).split(',');
    };
    for (const QByteArray& line : f.readAll().split('\n')) {
        if (!line.startsWith("game-result "))
            continue;
        ++games;
        const QList<QByteArray> credited = field(line, "credited");
        const QList<QByteArray> accounts = field(line, "accounts");
        // Accounts and credits are paired by position, stopping at the shorter list.
        for (qsizetype i = 0; i < accounts.size() && i < credited.size(); ++i)
            out[QString::fromUtf8(accounts[i])] += credited[i].toLongLong();
    }
    return out;
}

}  // namespace

// Each bad option must make the server exit with code 2 and print both its specific message and
// the usage line on standard error.
TEST(ServerExecutable, RefusesABadCommandLine)
{
    ensureApp();
    const std::pair<QStringList, QByteArray> cases[] = {
        {{"--bots", "7"}, "bad value for --bots: 7"},
        {{"--bot-skill-seat", "5=1"}, "bad value for --bot-skill-seat: 5=1 (expected SEAT=SKILL"},
        {{"--bot-skill", "4"}, "bad value for --bot-skill: 4"},
        {{"--bot-think-ms", "0"}, "bad value for --bot-think-ms: 0"},
    };
    for (const auto& [args, message] : cases) {
        QProcess p;
        p.start(serverPath(), args);
        ASSERT_TRUE(p.waitForFinished(10000));
        EXPECT_EQ(p.exitCode(), 2) << args.join(' ').toStdString();
        const QByteArray error = p.readAllStandardError();
        EXPECT_TRUE(error.contains(message)) << error.toStdString();
        EXPECT_TRUE(error.contains("usage: brisvane-server")) << error.toStdString();
    }
}

TEST(ServerExecutable, OnePersonPlaysAGameAgainstThreeBots)
{
    ensureApp();
    QTemporaryDir dir;
    const QString log = dir.filePath(QStringLiteral("events.log"));
    QProcess p;
    // Three bots plus ann fill table 0. The zero bot delay and fixed seed 9 keep the run quick and
    // its deal repeatable.
    const quint16 port = startServer(p, {QStringLiteral("--bots"), QStringLiteral("3"), QStringLiteral("--tables"),
                                         QStringLiteral("2"), QStringLiteral("--bot-delay-ms"), QStringLiteral("0"),
                                         QStringLiteral("--turn-timeout-ms"), QStringLiteral("200"),
                                         QStringLiteral("--seed"), QStringLiteral("9"), QStringLiteral("--log"), log});
    ASSERT_NE(port, 0);

    Player ann(port, QStringLiteral("ann"));
    ASSERT_TRUE(ann.playOneGame(120000));
    const auto result = protocol::readHandResult(ann.client.of(MessageType::HandResult).at(0));
    int places = 0;
    // Sets bit `place` for each seat's place. With four seats, 0b11110 means places 1 to 4 each
    // occur once and none is 0.
    for (int place : result.places)
        places |= 1 << place;
    EXPECT_EQ(places, 0b11110);

    p.terminate();
    ASSERT_TRUE(p.waitForFinished(10000));
    // SIGTERM must end the server normally with exit code 0.
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 0);

    QFile f(log);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray text = f.readAll();
    // The leading newline matches only at the start of a line, so exactly one game-result line for
    // table 0 is required.
    EXPECT_EQ(text.count("\ngame-result table=0 "), 1);
    EXPECT_FALSE(text.contains("refused-play"));
    EXPECT_TRUE(text.contains("play table=0 game=1 seat=") && text.contains("by=bot"));
}

// SIGKILL at two moments: right after the HandResult reached a player, and
// in the middle of the next hand. Either way the accounts file holds every
// settled game (the log's settlements, added up) and nothing of the hand
// that was cut off.
struct KillMoment {
    const char* what;
    bool duringNextHand;
};

class ServerKilled : public ::testing::TestWithParam<KillMoment> {};

// Both runs share the same arguments and accounts file, so the second server loads whatever the
// first one saved. A stake of 1000 makes the game move coins.
TEST_P(ServerKilled, KeepsEverySettledGameInTheAccountsFile)
{
    ensureApp();
    QTemporaryDir dir;
    const QString accounts = dir.filePath(QStringLiteral("accounts.txt"));
    const QString log = dir.filePath(QStringLiteral("events.log"));
    const QStringList common = {QStringLiteral("--bots"),      QStringLiteral("3"),  QStringLiteral("--tables"),
                                QStringLiteral("1"),           QStringLiteral("--bot-delay-ms"), QStringLiteral("0"),
                                QStringLiteral("--turn-timeout-ms"), QStringLiteral("100"), QStringLiteral("--stake"),
                                QStringLiteral("1000"),        QStringLiteral("--seed"), QStringLiteral("5"),
                                QStringLiteral("--accounts"),  accounts};
    QProcess first;
    const quint16 port = startServer(first, common + QStringList{QStringLiteral("--log"), log});
    ASSERT_NE(port, 0);
    {
        Player ann(port, QStringLiteral("ann"));
        ASSERT_TRUE(ann.playOneGame(120000));
        if (GetParam().duringNextHand) {
            // Ann readies for another hand. Waiting for the second NewHand and four more
            // TableEvents puts the kill in the middle of that hand.
            ann.client.send(protocol::makeSeatStatus(ann.mask, protocol::SeatReady));
            ASSERT_TRUE(ann.client.waitFor(MessageType::NewHand, 2));
            const std::size_t seen = ann.client.count(MessageType::TableEvent);
            ASSERT_TRUE(ann.client.waitFor(MessageType::TableEvent, seen + 4));
        }
        // SIGKILL cannot be handled, so only what the server wrote before this moment can reach
        // the second run.
        first.kill();
        ASSERT_TRUE(first.waitForFinished(10000));
    }
    int games = 0;
    const std::map<QString, qint64> credited = creditedInLog(log, games);
    // Only the first game settled, so the log's credits give the expected change for each of the
    // four accounts.
    ASSERT_EQ(games, 1);
    ASSERT_EQ(credited.size(), 4u);

    QProcess second;
    const quint16 port2 = startServer(second, common + QStringList{QStringLiteral("--log"),
                                                                   dir.filePath(QStringLiteral("second.log"))});
    ASSERT_NE(port2, 0);
    RawClient ann(port2);
    ann.login(QStringLiteral("ann"));
    // Ann's login brings one PlayerJoined per seat, ann included, each carrying that account's
    // coins as loaded by the second server.
    ASSERT_TRUE(ann.waitFor(MessageType::PlayerJoined, 4));
    int nonZero = 0;
    for (const Frame& f : ann.of(MessageType::PlayerJoined)) {
        const protocol::PlayerInfo info = protocol::readPlayerJoined(f).info;
        ASSERT_TRUE(credited.count(info.accountName)) << info.accountName.toStdString();
        const qint64 amount = credited.at(info.accountName);
        // PlayerInfo carries coins as a double, so the expected sum is converted before comparing.
        EXPECT_EQ(info.coins, double(server::kStartingCoins + amount)) << info.accountName.toStdString();
        nonZero += amount != 0;
    }
    // Without this check, a game that moved no coins would pass with a file that saved nothing.
    EXPECT_GT(nonZero, 0) << "the game moved coins";
    second.terminate();
    EXPECT_TRUE(second.waitForFinished(10000));
}

INSTANTIATE_TEST_SUITE_P(Moments, ServerKilled,
                         ::testing::Values(KillMoment{"right_after_the_result", false},
                                           KillMoment{"during_the_next_hand", true}),
                         [](const auto& info) { return std::string(info.param.what); });

// A damaged accounts file stops the start with the file and the line, and
// is left as it was; so is the last run's log.
struct BadAccountsFile {
    // text is the file content, and line is the "line N:" prefix the error must contain.
    const char* what;
    QByteArray text;
    const char* line;
};

class ServerRefusesAccountsFile : public ::testing::TestWithParam<BadAccountsFile> {};

TEST_P(ServerRefusesAccountsFile, NamingTheFileAndLine)
{
    ensureApp();
    QTemporaryDir dir;
    const QString accounts = dir.filePath(QStringLiteral("accounts.txt"));
    const QString log = dir.filePath(QStringLiteral("events.log"));
    // A previous run's log is written as well, so the final loop can prove the failed start
    // rewrote neither file and did not truncate the old log.
    for (const auto& [path, text] : {std::pair{accounts, GetParam().text}, std::pair{log, QByteArray("last run\n")}}) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    QProcess p;
    // startServer gives 0 when no listening port is reported. The process may already have exited,
    // hence the state check before waiting.
    EXPECT_EQ(startServer(p, {QStringLiteral("--accounts"), accounts, QStringLiteral("--log"), log}), 0);
    ASSERT_TRUE(p.state() == QProcess::NotRunning || p.waitForFinished(10000));
    // Exit code 1 for a refused accounts file, unlike code 2 for a bad command line.
    EXPECT_EQ(p.exitCode(), 1);
    const QString error = QString::fromLocal8Bit(p.readAllStandardError());
    EXPECT_TRUE(error.contains(accounts)) << error.toStdString();
    EXPECT_TRUE(error.contains(QLatin1String(GetParam().line))) << error.toStdString();
    for (const auto& [path, text] : {std::pair{accounts, GetParam().text}, std::pair{log, QByteArray("last run\n")}}) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), text) << path.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, ServerRefusesAccountsFile,
    ::testing::Values(BadAccountsFile{"cut_short", "brisvane-accounts 1\nann 100 5 1 0 1 0\nbob 99 3", "line 3:"},
                      BadAccountsFile{"corrupt", "brisvane-accounts 1\nann 100 5 1 0 1 0\nbob 9\x01 3 0 0 1 0\nend 2\n",
                                      "line 3:"},
                      BadAccountsFile{"not_an_accounts_file", "{\"ann\": 100}\n", "line 1:"}),
    [](const auto& info) { return std::string(info.param.what); });
