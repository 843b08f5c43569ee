// The built brisvane-server with thinking bots: the event loop answers while
// the bots search, a search that overruns its time is given up, and with a
// seed and an iteration budget the bots play the same games on every run.
#include "raw_client.h"
#include "server_process.h"
#include "wait.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <set>

using namespace testing_server;
using protocol::MessageType;

namespace {

QStringList args(std::initializer_list<const char*> list)
{
    QStringList out;
    for (const char* a : list)
        out << QString::fromLatin1(a);
    return out;
}

// The tables with at least one bot move ("play" or "pass" by=bot) in the log.
std::set<QByteArray> tablesWithBotMoves(const QString& log)
{
    std::set<QByteArray> tables;
    for (const QByteArray& l : logLines(log, "play ") + logLines(log, "pass "))
        if (logField(l, "by") == "bot")
            tables.insert(logField(l, "table"));
    return tables;
}

// Stops the server with SIGTERM; true when it ended cleanly.
bool stopCleanly(QProcess& p)
{
    p.terminate();
    return p.waitForFinished(10000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

}  // namespace

// Sixteen skill-3 bots with three seconds for each decision keep both
// workers busy from the first deal. A login is still answered at once: the
// event loop never runs a search, so it never waits for one (a loop that
// did would be held three seconds at a time).
TEST(BotServer, LoginsAreAnsweredAtOnceWhileSixteenBotsSearch)
{
    ensureApp();
    QTemporaryDir dir;
    const QString log = dir.filePath(QStringLiteral("events.log"));
    QProcess p;
    const quint16 port = startServer(p, args({"--bots", "4", "--tables", "4", "--bot-skill", "3", "--bot-delay-ms", "0",
                                              "--bot-think-ms", "3000", "--seed", "12", "--log"}) << log);
    ASSERT_NE(port, 0);
    ASSERT_TRUE(waitUntil([&] { return logLines(log, "deal ").size() == 4; }, 10000));

    for (const char* name : {"ann", "bob", "cat"}) {
        QElapsedTimer clock;
        clock.start();
        RawClient client(port);
        ASSERT_TRUE(client.connected);
        client.login(QString::fromLatin1(name));
        ASSERT_TRUE(client.waitFor(MessageType::Login, 1, 10000)) << name;
        EXPECT_LT(clock.elapsed(), 1500) << name;
        // Every seat holds a bot: no seat, but an answer.
        EXPECT_EQ(client.of(MessageType::Login)[0].status(), protocol::LoginNoSeat) << name;
    }

    // Meanwhile the games go on at every table.
    EXPECT_TRUE(waitUntil([&] { return tablesWithBotMoves(log).size() == 4; }, 30000));
    const QList<QByteArray> joins = logLines(log, "join ");
    ASSERT_EQ(joins.size(), 16);
    for (const QByteArray& j : joins)
        EXPECT_TRUE(j.endsWith(" kind=bot skill=3")) << j.toStdString();

    // Stopped while searches run: a clean exit, and the count of moves.
    ASSERT_TRUE(stopCleanly(p));
    const QList<QByteArray> stop = logLines(log, "server-stop ");
    ASSERT_EQ(stop.size(), 1);
    EXPECT_GE(logField(stop[0], "bot-moves").toInt(), 4);
}

// Ten million play-outs cannot be done in 5 ms: every search is given up at
// its deadline and the bot plays skill 1's choice, logged and counted; the
// game still reaches its result.
TEST(BotServer, SearchesOverrunningTheirTimeAreGivenUpAndCounted)
{
    ensureApp();
    QTemporaryDir dir;
    const QString log = dir.filePath(QStringLiteral("events.log"));
    QProcess p;
    const quint16 port =
        startServer(p, args({"--bots", "4", "--tables", "1", "--bot-skill", "3", "--bot-skill-seat", "1=1",
                             "--bot-skill-seat", "3=0", "--bot-delay-ms", "0", "--bot-iterations", "10000000",
                             "--bot-think-ms", "5", "--seed", "4", "--log"})
                           << log);
    ASSERT_NE(port, 0);
    ASSERT_TRUE(waitUntil([&] { return !logLines(log, "game-result ").isEmpty(); }, 90000));
    ASSERT_TRUE(stopCleanly(p));

    const QList<QByteArray> late = logLines(log, "bot-late ");
    ASSERT_FALSE(late.isEmpty());
    for (const QByteArray& l : late) {
        const QByteArray seat = logField(l, "seat");
        EXPECT_TRUE(seat == "0" || seat == "2") << "only the searching seats are late: " << l.toStdString();
        EXPECT_GE(logField(l, "waited").toInt(), 5 + 50) << "the think time and its margin: " << l.toStdString();
    }
    const QList<QByteArray> stop = logLines(log, "server-stop ");
    ASSERT_EQ(stop.size(), 1);
    EXPECT_EQ(logField(stop[0], "bot-late").toInt(), late.size()) << stop[0].toStdString();
    EXPECT_TRUE(logLines(log, "refused-play ").isEmpty());
    const QList<QByteArray> start = logLines(log, "server-start ");
    ASSERT_EQ(start.size(), 1);
    EXPECT_EQ(logField(start[0], "bot-skills"), "3,1,3,0");
    EXPECT_EQ(logField(start[0], "bot-think-ms"), "5");
    EXPECT_EQ(logField(start[0], "bot-iterations"), "10000000");
}

// Two servers with the same seed and iteration budget, one with a table and
// one with two (so the workers interleave the decisions differently): table
// 0 plays the same first game, card for card, in both.
TEST(BotServer, ASeedAndAnIterationBudgetRepeatTheBotsGames)
{
    ensureApp();
    QTemporaryDir dir;
    const QStringList common = args({"--bots", "4", "--bot-skill", "3", "--bot-skill-seat", "1=2", "--bot-skill-seat",
                                     "2=1", "--bot-delay-ms", "0", "--bot-iterations", "100", "--bot-think-ms",
                                     "60000", "--seed", "11"});
    const QString logs[2] = {dir.filePath(QStringLiteral("one.log")), dir.filePath(QStringLiteral("two.log"))};
    QProcess servers[2];
    ASSERT_NE(startServer(servers[0], common + args({"--tables", "1", "--log"}) << logs[0]), 0);
    ASSERT_NE(startServer(servers[1], common + args({"--tables", "2", "--log"}) << logs[1]), 0);

    auto firstGameDone = [&](const QString& log) { return !logLines(log, "game-result table=0 ").isEmpty(); };
    ASSERT_TRUE(waitUntil([&] { return firstGameDone(logs[0]) && firstGameDone(logs[1]); }, 90000));
    for (QProcess& p : servers)
        EXPECT_TRUE(stopCleanly(p));

    QList<QByteArray> game[2];
    for (int run = 0; run < 2; ++run)
        for (const char* event : {"deal ", "play ", "pass ", "trick ", "game-result "})
            game[run] += logLines(logs[run], QByteArray(event) + "table=0 game=1 ");
    EXPECT_GT(game[0].size(), 40);
    EXPECT_EQ(game[0].size(), game[1].size());
    for (qsizetype i = 0; i < std::min(game[0].size(), game[1].size()); ++i)
        ASSERT_EQ(game[0][i].toStdString(), game[1][i].toStdString()) << "line " << i;
    for (const QString& log : logs)
        EXPECT_TRUE(logLines(log, "bot-late ").isEmpty());
}
