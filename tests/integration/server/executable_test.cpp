// The built brisvane-server: its command line, its "listening" line, a game
// of one raw client against three bots, and a clean stop on SIGTERM.
#include "raw_client.h"
#include "wait.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace testing_server;
using protocol::MessageType;

namespace {

QString serverPath() { return QStringLiteral(BRISVANE_BIN_DIR "/brisvane-server"); }

}  // namespace

TEST(ServerExecutable, RefusesABadCommandLine)
{
    ensureApp();
    QProcess p;
    p.start(serverPath(), {QStringLiteral("--bots"), QStringLiteral("7")});
    ASSERT_TRUE(p.waitForFinished(10000));
    EXPECT_EQ(p.exitCode(), 2);
    EXPECT_TRUE(p.readAllStandardError().contains("--bots"));
}

TEST(ServerExecutable, OnePersonPlaysAGameAgainstThreeBots)
{
    ensureApp();
    QTemporaryDir dir;
    const QString log = dir.filePath(QStringLiteral("events.log"));
    QProcess p;
    p.start(serverPath(), {QStringLiteral("--listen"), QStringLiteral("127.0.0.1:0"), QStringLiteral("--bots"),
                           QStringLiteral("3"), QStringLiteral("--tables"), QStringLiteral("2"),
                           QStringLiteral("--bot-delay-ms"), QStringLiteral("0"), QStringLiteral("--turn-timeout-ms"),
                           QStringLiteral("200"), QStringLiteral("--seed"), QStringLiteral("9"), QStringLiteral("--log"),
                           log});
    ASSERT_TRUE(p.waitForStarted(10000));
    QByteArray out;
    ASSERT_TRUE(waitUntil(
        [&] {
            out += p.readAllStandardOutput();
            return out.contains('\n');
        },
        10000));
    const QByteArray line = out.left(out.indexOf('\n'));
    ASSERT_TRUE(line.startsWith("listening 127.0.0.1:")) << line.toStdString();
    const quint16 port = line.mid(line.lastIndexOf(':') + 1).toUShort();
    ASSERT_NE(port, 0);

    Player ann(port, QStringLiteral("ann"));
    ann.client.login(QStringLiteral("ann"));
    ASSERT_TRUE(ann.client.waitFor(MessageType::PlayerJoined, 4));
    ann.client.send(protocol::makeSeatStatus(ann.mask, protocol::SeatReady));
    ASSERT_TRUE(waitUntil(
        [&] {
            ann.act();
            return ann.client.count(MessageType::HandResult) > 0;
        },
        120000));
    const auto result = protocol::readHandResult(ann.client.of(MessageType::HandResult).at(0));
    int places = 0;
    for (int place : result.places)
        places |= 1 << place;
    EXPECT_EQ(places, 0b11110);

    p.terminate();
    ASSERT_TRUE(p.waitForFinished(10000));
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 0);

    QFile f(log);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray text = f.readAll();
    EXPECT_EQ(text.count("\ngame-result table=0 "), 1);
    EXPECT_FALSE(text.contains("refused-play"));
    EXPECT_TRUE(text.contains("play table=0 game=1 seat=") && text.contains("by=bot"));
}
