// The negotiation against a real SOCKS5 proxy (`microsocks`) on loopback,
// with a loopback game server behind it.
#include "proxy_harness.h"
#include "wait.h"

#include <netdb.h>

using namespace client;

namespace {

// The address a proxy connects to for a host name: the first that the
// system's resolver gives (microsocks tries that one alone).
QHostAddress firstAddressOf(const char* name)
{
    // AF_UNSPEC lets the resolver return an IPv4 or an IPv6 address, whichever it lists first, so
    // the test server can listen on the same family the proxy will pick.
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    // On a resolver error or an empty result a null QHostAddress comes back, which then fails the
    // loopback check in the test that uses it.
    if (::getaddrinfo(name, nullptr, &hints, &found) != 0 || !found)
        return {};
    // Only the head of the list is read, and the address is taken out of it before the list is
    // freed on the next line.
    QHostAddress address(found->ai_addr);
    ::freeaddrinfo(found);
    return address;
}

}  // namespace

class MicrosocksTest : public ProxyHarness {
protected:
    // Points the client at the given microsocks port and at this fixture's game server; the server
    // host is left as the line's default.
    ProxyLine lineFor(const Microsocks& proxy, const QString& user, const QString& password)
    {
        ProxyLine l;
        l.proxyPort = proxy.port();
        l.user = user;
        l.password = password;
        l.serverPort = server.port();
        return l;
    }

    // The login frame at the server, the LoginReply back, both through the tunnel.
    void expectWholeLogin() { expectWholeLogin(server); }
    // Walks one login through the tunnel both ways: exactly one connection at the target holding
    // at least one frame, then a LoginReply whose turn limit of 15 must reach the table, then a
    // KeepAlive queued on the client that must arrive as the target's second frame.
    void expectWholeLogin(FrameServer& target)
    {
        ASSERT_TRUE(waitUntil([&] { return target.connections() == 1 && !target.last().frames.empty(); }, 10000));
        EXPECT_EQ(target.last().frames.front(),
                  *protocol::makeLoginFrame(QStringLiteral("alice"), QStringLiteral("key123")));
        EXPECT_EQ(client->window.statusLines(), QStringList{Proxy::kTunnelOpen});
        EXPECT_EQ(services.posted(), std::vector<std::uint32_t>{client::MsgLeaveUnlessPlaying});
        EXPECT_TRUE(client->pump.bongEnabled());

        target.sendToLast(protocol::makeLoginReply({15, protocol::LoginAccepted, {}}));
        ASSERT_TRUE(waitUntil([&] { return client->pump.inRing.hasFrame(); }, 10000));
        // Two ticks let the pump cut the reply out of the in ring and act on it.
        ticks(2);
        EXPECT_EQ(client->window.statusLines(), QStringList{QStringLiteral("连接服务器成功！")});
        EXPECT_EQ(client->table.turnTimeLimit, 15);
        EXPECT_FALSE(client->pump.loggingIn);

        // And a queued frame goes the other way.
        client->pump.queueFrame(protocol::makeKeepAlive(0));
        // One tick sends the queued frame out through the tunnel.
        ticks(1);
        ASSERT_TRUE(waitUntil([&] { return target.last().frames.size() == 2; }, 10000));
        EXPECT_TRUE(target.last().frames[1].is(protocol::MessageType::KeepAlive));
        EXPECT_TRUE(services.messageBoxes.isEmpty());
    }

    // The game server behind the proxy; a test with its own server passes that one to
    // expectWholeLogin instead.
    FrameServer server;
};

TEST_F(MicrosocksTest, RightPasswordCarriesAWholeLoginThroughTheTunnel)
{
    Microsocks socks(QStringLiteral("user"), QStringLiteral("pass"));
    ASSERT_TRUE(socks.started());
    startUp(lineFor(socks, QStringLiteral("user"), QStringLiteral("pass")));
    expectWholeLogin();
}

TEST_F(MicrosocksTest, WrongPasswordIsRejected)
{
    Microsocks socks(QStringLiteral("user"), QStringLiteral("pass"));
    ASSERT_TRUE(socks.started());
    startUp(lineFor(socks, QStringLiteral("user"), QStringLiteral("wrong")));
    ASSERT_TRUE(waitUntil([&] { return !services.messageBoxes.isEmpty(); }, 10000));
    EXPECT_EQ(services.messageBoxes, QStringList{box(QStringLiteral("代理服务器用户验证失败！"))});
    EXPECT_TRUE(client->pump.socketClosed());
    // The negotiation stops at the credentials step, so the game server is never reached.
    EXPECT_EQ(proxy().state(), Proxy::CredentialsSent);
    EXPECT_EQ(server.connections(), 0u);
}

TEST_F(MicrosocksTest, ProxyWithoutAuthenticationIsUsedWithoutTheUserNameMessage)
{
    // With no user name the proxy accepts clients without authentication.
    Microsocks socks;
    ASSERT_TRUE(socks.started());
    // Credentials on the command line are not sent when the proxy does not ask.
    startUp(lineFor(socks, QStringLiteral("user"), QStringLiteral("pass")));
    expectWholeLogin();
}

TEST_F(MicrosocksTest, ConnectToAClosedPortFails)
{
    Microsocks socks(QStringLiteral("user"), QStringLiteral("pass"));
    ASSERT_TRUE(socks.started());
    ProxyLine line = lineFor(socks, QStringLiteral("user"), QStringLiteral("pass"));
    // A port that was free a moment ago, so the proxy's CONNECT to it is refused and the failure
    // comes at the connect step.
    line.serverPort = closedPort();
    startUp(line);
    ASSERT_TRUE(waitUntil([&] { return !services.messageBoxes.isEmpty(); }, 10000));
    EXPECT_EQ(services.messageBoxes, QStringList{box(QStringLiteral("通过代理连接主站失败！"))});
    EXPECT_TRUE(client->pump.socketClosed());
    EXPECT_EQ(proxy().state(), Proxy::ConnectSent);
}

TEST_F(MicrosocksTest, ServerGivenByHostNameIsResolvedByTheProxy)
{
    // The server listens on the first address resolved for localhost, the one microsocks connects
    // to, so a resolver that lists ::1 first still works.
    const QHostAddress resolved = firstAddressOf("localhost");
    ASSERT_TRUE(resolved.isLoopback()) << resolved.toString().toStdString();
    FrameServer named(resolved);
    ASSERT_TRUE(named.listening());
    Microsocks socks(QStringLiteral("user"), QStringLiteral("pass"));
    ASSERT_TRUE(socks.started());
    ProxyLine line = lineFor(socks, QStringLiteral("user"), QStringLiteral("pass"));
    // Giving the host by name makes the proxy do the lookup.
    line.serverHost = QStringLiteral("localhost");
    line.serverPort = named.port();
    startUp(line);
    expectWholeLogin(named);
}

TEST_F(MicrosocksTest, NonAsciiUserNameAndPasswordLogIn)
{
    // Non-ASCII text on both sides checks that client and proxy agree on the bytes of the
    // credentials.
    const QString user = QStringLiteral("张三");
    const QString password = QStringLiteral("密码pässwörd");
    Microsocks socks(user, password);
    ASSERT_TRUE(socks.started());
    startUp(lineFor(socks, user, password));
    expectWholeLogin();
}
