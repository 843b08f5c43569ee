// A game connection that dies without a word must fail within about half a
// minute in any phase: the connected socket carries keep-alive probes and a
// bound on unacknowledged data. (That a dead connection really ends in
// `connection lost` is shown by the network-namespace test.)
#include "client_harness.h"
#include "net/socket_liveness.h"
#include "socket_options.h"
#include "wait.h"

#include <QTcpServer>

using client::SocketLiveness;

TEST(SocketLivenessValues, NoticeADeadConnectionWithinHalfAMinute)
{
    // Silent peer: the last unanswered probe; data in flight: the user time-out.
    EXPECT_LE(SocketLiveness::kIdleSeconds + SocketLiveness::kProbeCount * SocketLiveness::kIntervalSeconds, 30);
    EXPECT_LE(SocketLiveness::kUserTimeoutMs, 30000);
    // Never shorter than a slow but living network needs to answer.
    EXPECT_GE(SocketLiveness::kUserTimeoutMs, 20000);
}

TEST(SocketLivenessValues, AnUnconnectedSocketIsLeftAlone)
{
    QTcpSocket socket;
    EXPECT_FALSE(client::keepSocketAlive(socket));
    EXPECT_EQ(socket.state(), QAbstractSocket::UnconnectedState);
}

TEST_F(ClientHarness, DirectConnectionCarriesKeepAliveOnceConnected)
{
    startUp(commandLine());
    // A fresh socket has no keep-alive of its own.
    ASSERT_TRUE(waitUntil([&] { return client->pump.socketConnected(); }));
    const auto before = livenessOptions(client->pump.socket().socketDescriptor());
    ASSERT_TRUE(before);
    EXPECT_EQ(before->keepAlive, 0);

    ticks(4);  // the connect step
    ASSERT_TRUE(waitUntil([&] { return !server.last().frames.empty(); }));
    expectLivenessOptions(client->pump.socket().socketDescriptor());
}

TEST_F(ClientHarness, ReconnectionCarriesKeepAliveAgain)
{
    login();
    server.closeLast();
    ASSERT_TRUE(waitUntil([&] { return client->pump.socketClosed(); }));
    ticks(80);  // connection lost
    ASSERT_GE(services.sysCommands(platform::SC_RESTORE), 2);

    // The lobby asks for the table again: a new socket, a new connect step.
    client->windowProc(client::MsgConnect, 0, 0);
    ASSERT_TRUE(waitUntil([&] { return server.connections() == 2 && client->pump.socketConnected(); }));
    ticks(4);
    ASSERT_TRUE(waitUntil([&] { return !server.last().frames.empty(); }));
    expectLivenessOptions(client->pump.socket().socketDescriptor());
}
