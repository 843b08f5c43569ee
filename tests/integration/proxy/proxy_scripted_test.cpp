// The negotiation against a scripted proxy on loopback: every byte the proxy
// sends is the test's, and every byte the client sends is checked.
#include "proxy_harness.h"
#include "socket_options.h"
#include "wait.h"

using namespace client;
using protocol::Frame;

namespace {

// The SOCKS5 greeting the client must send: version 5, two methods, offering no authentication (0)
// and user name and password (2).
const QByteArray kGreeting = bytes({5, 2, 0, 2});

QByteArray connectTo(quint16 port) { return bytes({5, 1, 0, 1, 127, 0, 0, 1, port / 256, port % 256}); }

// The bytes of the game login frame that must follow the open tunnel; the tests wait for 272 of
// them.
QByteArray loginFrame()
{
    return protocol::makeLoginFrame(QStringLiteral("alice"), QStringLiteral("key123"))->toByteArray();
}

// Used when a line sets no server port, so connectTo(kServerPort) is the request to expect.
constexpr quint16 kServerPort = 6000;

}  // namespace

// Each test drives one client against the ScriptedProxy peer; mark and last track how far the
// client's output has been checked.
class ScriptedProxyTest : public ProxyHarness {
protected:
    // Start-up against the scripted proxy, up to the greeting on its side.
    void startAndGreet(ProxyLine line = {})
    {
        // The proxy port always comes from the peer, whatever the caller passed, and a server port
        // of 0 means kServerPort.
        line.proxyPort = peer.port();
        if (line.serverPort == 0)
            line.serverPort = kServerPort;
        startUp(line);
        // The greeting is the first four bytes the client sends, and the client must sit in
        // GreetingSent while it waits for the method choice.
        ASSERT_TRUE(peer.waitForNext(mark, 4, &last));
        ASSERT_EQ(last, kGreeting);
        EXPECT_TRUE(client->pump.loggingIn);
        EXPECT_EQ(proxy().state(), Proxy::GreetingSent);
    }

    // Waits for the client to close the connection to the proxy.
    void expectClosed()
    {
        // Checks the teardown without judging the message; services.ended staying false means the
        // failure did not end the program.
        EXPECT_TRUE(waitUntil([&] { return peer.peerClosed(); }, 10000));
        EXPECT_TRUE(client->pump.socketClosed());
        EXPECT_FALSE(proxy().negotiating());
        EXPECT_FALSE(tunnelOpen());
        EXPECT_FALSE(services.ended);
    }

    void expectFailure(const QString& text)
    {
        expectClosed();
        EXPECT_EQ(services.messageBoxes, QStringList{box(text)});
        // Nothing more happens: the status list keeps its line, the pump stays off.
        EXPECT_EQ(client->window.statusLines(), QStringList{QStringLiteral("正在连接服务器...")});
        EXPECT_FALSE(client->pump.bongEnabled());
    }

    void expectTunnelOpen()
    {
        // Waits for the tunnel, then for the 272-byte login frame right behind it; ConnectionCheck
        // running and loggingIn still set mean the login itself is not yet answered.
        ASSERT_TRUE(waitUntil([&] { return tunnelOpen(); }, 10000));
        EXPECT_EQ(client->window.statusLines(), QStringList{Proxy::kTunnelOpen});
        EXPECT_EQ(services.posted(), std::vector<std::uint32_t>{client::MsgLeaveUnlessPlaying});
        EXPECT_TRUE(services.messageBoxes.isEmpty());
        EXPECT_TRUE(client->pump.jobRunning(PumpJob::ConnectionCheck));
        EXPECT_TRUE(client->pump.loggingIn);
        ASSERT_TRUE(peer.waitForNext(mark, 272, &last));
        EXPECT_EQ(last, loginFrame());
    }

    // The one proxy the client talks to; it takes a second connection if the client reconnects.
    ScriptedProxy peer;
    qsizetype mark = 0;  // how much of what the client sent has been checked
    QByteArray last;
};

TEST_F(ScriptedProxyTest, NoAuthenticationGoesStraightToConnect)
{
    startAndGreet();
    // Method 0: no credentials step, so the CONNECT request follows directly.
    peer.reply(bytes({5, 0}));
    ASSERT_TRUE(peer.waitForNext(mark, 10, &last));
    EXPECT_EQ(last, connectTo(kServerPort));
    EXPECT_EQ(proxy().state(), Proxy::ConnectSent);
    // A success reply with an IPv4 bound address; any bound address is accepted.
    peer.reply(bytes({5, 0, 0, 1, 10, 0, 0, 9, 0x1F, 0x90}));
    expectTunnelOpen();
}

TEST_F(ScriptedProxyTest, UserPasswordWithAnEmptyPasswordSendsItsZeroLength)
{
    ProxyLine line;
    // An empty password still goes out as a length byte of 0: version 1, then 4 and the default
    // user, then 0, seven bytes in all.
    line.password = QString();
    startAndGreet(line);
    peer.reply(bytes({5, 2}));
    ASSERT_TRUE(peer.waitForNext(mark, 7, &last));
    EXPECT_EQ(last, bytes({1, 4, 'u', 's', 'e', 'r', 0}));
    EXPECT_EQ(proxy().state(), Proxy::CredentialsSent);
    peer.reply(bytes({1, 0}));
    ASSERT_TRUE(peer.waitForNext(mark, 10, &last));
    EXPECT_EQ(last, connectTo(kServerPort));
    peer.reply(bytes({5, 0, 0, 1, 0, 0, 0, 0, 0, 0}));
    expectTunnelOpen();
}

TEST_F(ScriptedProxyTest, ConnectRequestForAServerAt192_168_1_20Port6000)
{
    ProxyLine line;
    line.serverHost = QStringLiteral("192.168.1.20");
    line.serverPort = 6000;
    startAndGreet(line);
    peer.reply(bytes({5, 0}));
    ASSERT_TRUE(peer.waitForNext(mark, 10, &last));
    // 6000 is sent as 23 and 112 after the four address bytes.
    EXPECT_EQ(last, bytes({5, 1, 0, 1, 192, 168, 1, 20, 23, 112}));
}

TEST_F(ScriptedProxyTest, BoundAddressInTheSameArrivalDoesNotReachTheInRing)
{
    startAndGreet();
    peer.reply(bytes({5, 0}));
    ASSERT_TRUE(peer.waitForNext(mark, 10, &last));
    // The whole ten-byte reply arrives at once; none of its address bytes may stay in the in ring
    // as game data, and no Receive job is started for them.
    peer.reply(bytes({5, 0, 0, 1, 1, 2, 3, 4, 5, 6}));
    expectTunnelOpen();
    EXPECT_EQ(client->pump.inRing.waiting(), 0u);
    EXPECT_FALSE(client->pump.jobRunning(PumpJob::Receive));
}

// One form of a successful CONNECT reply, named for the test output.
struct ReplyTypeCase {
    const char* name;
    QByteArray connectReply;
};
// Lets gtest print the case by its name rather than by its bytes.
void PrintTo(const ReplyTypeCase& c, std::ostream* os) { *os << c.name; }

class GameBytesBehindTheReply : public ScriptedProxyTest, public ::testing::WithParamInterface<ReplyTypeCase> {};

// Whatever the bound address's form, the game stream starts right after it:
// the first frame is cut whole, not shifted by the address bytes.
TEST_P(GameBytesBehindTheReply, StartTheGameStreamInStep)
{
    startAndGreet();
    peer.reply(bytes({5, 0}));
    ASSERT_TRUE(peer.waitForNext(mark, 10, &last));
    // A LoginReply with turn limit 12, which must reach the table once the frame is read.
    const Frame reply = protocol::makeLoginReply({12, protocol::LoginAccepted, {}});
    const QByteArray frameBytes = reply.toByteArray();
    // The reply, the whole first frame and the start of a second, in one arrival.
    peer.reply(GetParam().connectReply + frameBytes + frameBytes.left(100));
    expectTunnelOpen();
    // 372 bytes are the 272 of the whole frame plus the 100 of the partial second one; after two
    // ticks the first is consumed and exactly those 100 remain.
    ASSERT_TRUE(waitUntil([&] { return client->pump.inRing.waiting() == 372; }, 10000));
    ticks(2);
    EXPECT_EQ(client->window.statusLines(), QStringList{QStringLiteral("连接服务器成功！")});
    EXPECT_EQ(client->table.turnTimeLimit, 12);
    EXPECT_FALSE(client->pump.loggingIn);
    EXPECT_EQ(client->pump.inRing.waiting(), 100u);
}

// Address types 1, 3 and 4 carry 4 address bytes, a length byte plus that many name bytes, and 16
// bytes respectively, each followed by the two port bytes.
INSTANTIATE_TEST_SUITE_P(AddressTypes, GameBytesBehindTheReply,
                         ::testing::Values(ReplyTypeCase{"IPv4", bytes({5, 0, 0, 1, 9, 9, 9, 9, 1, 1})},
                                           ReplyTypeCase{"DomainName", bytes({5, 0, 0, 3, 4, 'h', 'o', 's', 't', 1, 1})},
                                           ReplyTypeCase{"IPv6", bytes({5, 0, 0, 4, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11,
                                                                        12, 13, 14, 15, 16, 1, 1})}),
                         [](const auto& info) { return std::string(info.param.name); });

// Three stages, each fed one reply that must fail there.
struct FailureCase {
    const char* name;
    QByteArray methodChoice;   // answer to the greeting
    QByteArray authVerdict;    // answer to the credentials (when asked for)
    QByteArray connectReply;   // answer to the CONNECT (when it comes)
    const char* text;
    std::uint8_t state;        // where the state byte stays
};
void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class NegotiationFailure : public ScriptedProxyTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(NegotiationFailure, ShowsTheStepsTextAndClosesTheSocket)
{
    // An empty authVerdict or connectReply means the negotiation must fail before that step is
    // reached.
    const FailureCase& c = GetParam();
    startAndGreet();
    peer.reply(c.methodChoice);
    if (!c.authVerdict.isEmpty()) {
        // 11 bytes is the credentials message for the default user and password: 1, 4, user, 4,
        // pass.
        ASSERT_TRUE(peer.waitForNext(mark, 11, &last));
        peer.reply(c.authVerdict);
    }
    if (!c.connectReply.isEmpty()) {
        ASSERT_TRUE(peer.waitForNext(mark, 10, &last));
        peer.reply(c.connectReply);
    }
    expectFailure(QString::fromUtf8(c.text));
    EXPECT_EQ(proxy().state(), c.state);
    // mark equal to the total received proves the client sent nothing after the reply it rejected.
    EXPECT_EQ(peer.received().size(), mark);  // nothing sent after the failed reply
    // The client is no longer logging in: a leave request is answered by leaving.
    EXPECT_FALSE(client->pump.loggingIn);
}

// Method 255 means no acceptable method, method 1 was never offered in the greeting, version 4 is
// not SOCKS5; verdict 1 rejects, a verdict with version 5 has the wrong sub-negotiation version;
// reply codes 1 and 4 are failures, and address type 9 is none that SOCKS5 defines.
INSTANTIATE_TEST_SUITE_P(
    Replies, NegotiationFailure,
    ::testing::Values(
        FailureCase{"NoAcceptableMethod", bytes({5, 255}), {}, {}, "请求代理失败！", Proxy::GreetingSent},
        FailureCase{"MethodNotOffered", bytes({5, 1}), {}, {}, "请求代理失败！", Proxy::GreetingSent},
        FailureCase{"WrongVersion", bytes({4, 0}), {}, {}, "请求代理失败！", Proxy::GreetingSent},
        FailureCase{"CredentialsRejected", bytes({5, 2}), bytes({1, 1}), {}, "代理服务器用户验证失败！",
                    Proxy::CredentialsSent},
        FailureCase{"VerdictOfTheWrongVersion", bytes({5, 2}), bytes({5, 0}), {}, "代理服务器用户验证失败！",
                    Proxy::CredentialsSent},
        FailureCase{"ConnectRefused", bytes({5, 0}), {}, bytes({5, 1}), "通过代理连接主站失败！", Proxy::ConnectSent},
        FailureCase{"ConnectHostUnreachable", bytes({5, 2}), bytes({1, 0}),
                    bytes({5, 4, 0, 1, 0, 0, 0, 0, 0, 0}), "通过代理连接主站失败！", Proxy::ConnectSent},
        FailureCase{"UnknownAddressType", bytes({5, 0}), {}, bytes({5, 0, 0, 9, 1, 2, 3, 4, 5, 6}),
                    "通过代理连接主站失败！", Proxy::ConnectSent}),
    [](const auto& info) { return std::string(info.param.name); });

// A reply split after its first byte is judged on both of its bytes, not on
// whatever the ring held from before.
TEST_F(ScriptedProxyTest, SplitReplyIsJudgedOnlyWhenWhole)
{
    startAndGreet();
    // Only the version byte of the method choice; the client must wait for the second byte.
    peer.reply(bytes({5}));
    EXPECT_FALSE(peer.waitForReceived(mark + 1, 300));  // nothing sent on half a reply
    EXPECT_TRUE(services.messageBoxes.isEmpty());
    peer.reply(bytes({2}));
    ASSERT_TRUE(peer.waitForNext(mark, 11, &last));
    EXPECT_EQ(last, bytes({1, 4, 'u', 's', 'e', 'r', 4, 'p', 'a', 's', 's'}));
    // The credentials verdict is split the same way.
    peer.reply(bytes({1}));
    EXPECT_FALSE(peer.waitForReceived(mark + 1, 300));
    peer.reply(bytes({0}));
    ASSERT_TRUE(peer.waitForNext(mark, 10, &last));
    // Address type 3 announces a two-byte name, but only its first byte has come.
    peer.reply(bytes({5, 0, 0, 3, 2, 'a'}));
    EXPECT_FALSE(peer.waitForReceived(mark + 1, 300));  // the name and port are still to come
    EXPECT_FALSE(tunnelOpen());
    // The rest of the name and the two port bytes complete the reply.
    peer.reply(bytes({'b', 0, 1}));
    expectTunnelOpen();
}

TEST_F(ScriptedProxyTest, ProxyAnsweringOneByteEvery50msStillOpensTheTunnel)
{
    startAndGreet();
    // Each reply trickles in one byte per 50 ms, so each read can see a single byte.
    peer.replySlowly(bytes({5, 2}), 50);
    ASSERT_TRUE(peer.waitForNext(mark, 11, &last));
    peer.replySlowly(bytes({1, 0}), 50);
    ASSERT_TRUE(peer.waitForNext(mark, 10, &last));
    EXPECT_EQ(last, connectTo(kServerPort));
    // 0x17 0x70 is port 6000.
    peer.replySlowly(bytes({5, 0, 0, 1, 127, 0, 0, 1, 0x17, 0x70}), 50);
    expectTunnelOpen();
    EXPECT_EQ(client->pump.inRing.waiting(), 0u);
}

// Bytes the proxy sends beyond its answer were sent before it could have
// seen the next request: they answer nothing and are dropped.
TEST_F(ScriptedProxyTest, SurplusBytesAfterAReplyAnswerNothing)
{
    startAndGreet();
    // The method choice 5, 0 followed by 5, 1, which would read as a refused CONNECT if it were
    // kept and taken as the next reply.
    peer.reply(bytes({5, 0, 5, 1}));
    ASSERT_TRUE(peer.waitForNext(mark, 10, &last));
    EXPECT_EQ(last, connectTo(kServerPort));
    EXPECT_TRUE(services.messageBoxes.isEmpty());
    peer.reply(bytes({5, 0, 0, 1, 0, 0, 0, 0, 0, 0}));
    expectTunnelOpen();
}

TEST_F(ScriptedProxyTest, FloodOfGarbageIsAFailedRequestNotAnEndedProgram)
{
    startAndGreet();
    // 5000 bytes of 0xff: the version byte is wrong, and the bulk, however large, only leads to
    // the request failure.
    peer.reply(QByteArray(5000, '\xff'));
    expectFailure(Proxy::kRequestFailed);
}

// The tunnel runs on the connection to the proxy: a proxy that dies silently
// must make it fail like a dead game server.
TEST_F(ScriptedProxyTest, ConnectionToTheProxyCarriesKeepAlive)
{
    startAndGreet();
    // The options are read from the client's socket, which at this point is connected to the
    // proxy.
    expectLivenessOptions(client->pump.socket().socketDescriptor());
}

TEST_F(ScriptedProxyTest, ServerGivenByNameIsAskedForByName)
{
    ProxyLine line;
    line.serverHost = QStringLiteral("game.example.org");
    startAndGreet(line);
    peer.reply(bytes({5, 0}));
    // Address type 3, then the name's length (16), its bytes and the port 6000 as 23, 112.
    QByteArray expected = bytes({5, 1, 0, 3, 16});
    expected += "game.example.org";
    expected += bytes({23, 112});
    ASSERT_TRUE(peer.waitForNext(mark, expected.size(), &last));
    EXPECT_EQ(last, expected);
    peer.reply(bytes({5, 0, 0, 1, 127, 0, 0, 1, 0x1F, 0x90}));
    expectTunnelOpen();
}

TEST_F(ScriptedProxyTest, NonAsciiUserNameAndPasswordGoOutAsTheirUtf8Bytes)
{
    ProxyLine line;
    line.user = QStringLiteral("张三");
    line.password = QStringLiteral("pässwörd");
    startAndGreet(line);
    peer.reply(bytes({5, 2}));
    // 张三 is six UTF-8 bytes and pässwörd is ten, each preceded by its length byte after version 1.
    const QByteArray expected =
        bytes({1, 6, 0xE5, 0xBC, 0xA0, 0xE4, 0xB8, 0x89, 10, 'p', 0xC3, 0xA4, 's', 's', 'w', 0xC3, 0xB6, 'r', 'd'});
    ASSERT_TRUE(peer.waitForNext(mark, expected.size(), &last));
    EXPECT_EQ(last, expected);
    EXPECT_EQ(proxy().state(), Proxy::CredentialsSent);
    peer.reply(bytes({1, 0}));
    ASSERT_TRUE(peer.waitForNext(mark, 10, &last));
    EXPECT_EQ(last, connectTo(kServerPort));
}

TEST_F(ScriptedProxyTest, ProxyAskingForAUserNameThatIsNotSetIsToldAndSentNothing)
{
    ProxyLine line;
    line.user = QString();
    startAndGreet(line);
    peer.reply(bytes({5, 2}));
    // The client fails the step itself instead of sending an empty name, so the greeting is all
    // the proxy ever got.
    expectFailure(Proxy::kNoUserName);
    EXPECT_EQ(peer.received(), kGreeting);
}

TEST_F(ScriptedProxyTest, NoUserNameIsFineWhenTheProxyDoesNotAsk)
{
    ProxyLine line;
    line.user = QString();
    line.password = QString();
    startAndGreet(line);
    // Without a user name the greeting still goes out, and method 0 leads straight to CONNECT.
    peer.reply(bytes({5, 0}));
    ASSERT_TRUE(peer.waitForNext(mark, 10, &last));
    EXPECT_EQ(last, connectTo(kServerPort));
}

// A line the client must refuse to send, with the message it shows instead.
struct RefusalCase {
    const char* name;
    QString user, password, serverHost;
    QString text;
};
void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

class RefusedBeforeConnecting : public ScriptedProxyTest, public ::testing::WithParamInterface<RefusalCase> {};

// What could not be sent as it is, is said at once; the proxy never hears of it.
TEST_P(RefusedBeforeConnecting, WithItsMessageAndNoConnection)
{
    // Built by hand rather than with startAndGreet, since no greeting may ever be sent.
    ProxyLine line;
    line.proxyPort = peer.port();
    line.serverPort = kServerPort;
    line.user = GetParam().user;
    line.password = GetParam().password;
    line.serverHost = GetParam().serverHost;
    startUp(line);
    // The message is already there when startUp returns, before any event loop runs.
    EXPECT_EQ(services.messageBoxes, QStringList{box(GetParam().text)});
    EXPECT_FALSE(proxy().negotiating());
    EXPECT_TRUE(client->pump.socketClosed());
    EXPECT_FALSE(client->pump.loggingIn);
    EXPECT_FALSE(client->pump.bongEnabled());
    EXPECT_FALSE(services.ended);
    EXPECT_EQ(client->window.statusLines(), QStringList{QStringLiteral("正在连接服务器...")});
    letEventsRun(300);  // a connection, were one started, would arrive
    EXPECT_EQ(peer.connections(), 0);
}

// Each SOCKS5 length field is one byte, so 255 is the most: 86 copies of U+5F20 are 258 UTF-8
// bytes, the password and the server name are 256; 192.168.1 has only three numbers.
INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedBeforeConnecting,
    ::testing::Values(
        RefusalCase{"UserNameOf258Bytes", QString(86, QChar(0x5F20)), "pass", "127.0.0.1", Proxy::kCredentialsTooLong},
        RefusalCase{"PasswordOf256Bytes", "user", QString(256, QLatin1Char('x')), "127.0.0.1",
                    Proxy::kCredentialsTooLong},
        RefusalCase{"ServerNameOf256Bytes", "user", "pass", QString(256, QLatin1Char('a')), Proxy::kServerNameTooLong},
        RefusalCase{"ServerAddressWithThreeNumbers", "user", "pass", "192.168.1", Proxy::kServerAddressInvalid}),
    [](const auto& info) { return std::string(info.param.name); });

// A step at which the proxy stops answering, and the text its time-out must show.
struct SilenceCase {
    const char* name;
    QByteArray methodChoice;  // empty: the greeting is never answered
    qsizetype requestLength;  // what the client sends next
    const char* text;
};
void PrintTo(const SilenceCase& c, std::ostream* os) { *os << c.name; }

class ProxyNeverAnswers : public ScriptedProxyTest, public ::testing::WithParamInterface<SilenceCase> {};

TEST_P(ProxyNeverAnswers, StepGivesUpWithItsText)
{
    // A 300 ms step time-out keeps the test short; it is set before start-up so the greeting step
    // uses it too.
    proxy().setStepTimeout(300);
    startAndGreet();
    // For later steps the proxy answers up to there and waits for the client's next request, which
    // then goes unanswered.
    if (!GetParam().methodChoice.isEmpty()) {
        peer.reply(GetParam().methodChoice);
        ASSERT_TRUE(peer.waitForNext(mark, GetParam().requestLength, &last));
    }
    expectFailure(QString::fromUtf8(GetParam().text));
}

INSTANTIATE_TEST_SUITE_P(Steps, ProxyNeverAnswers,
                         ::testing::Values(SilenceCase{"Greeting", {}, 0, "请求代理失败！"},
                                           SilenceCase{"Credentials", bytes({5, 2}), 11, "代理服务器用户验证失败！"},
                                           SilenceCase{"Connect", bytes({5, 0}), 10, "通过代理连接主站失败！"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScriptedProxyTest, ProxyHostThatNeverCompletesTheConnectionGivesUp)
{
    // A listener with a full accept queue, so the TCP connection to the proxy never completes and
    // only the step time-out can end it.
    SilentHost silent;
    ASSERT_TRUE(silent.ready());
    proxy().setStepTimeout(300);
    ProxyLine line;
    line.proxyPort = silent.port();
    line.serverPort = kServerPort;
    startUp(line);
    // Right after startUp the socket is still connecting.
    EXPECT_FALSE(client->pump.socketConnected());
    ASSERT_TRUE(waitUntil([&] { return !services.messageBoxes.isEmpty(); }, 10000));
    EXPECT_EQ(services.messageBoxes, QStringList{box(Proxy::kRequestFailed)});
    EXPECT_TRUE(client->pump.socketClosed());
    EXPECT_FALSE(client->pump.loggingIn);
    EXPECT_FALSE(services.ended);
}

TEST_F(ScriptedProxyTest, RefusingProxyIsAFailedRequest)
{
    ProxyLine line;
    // Nothing listens on the proxy port, so the connection is refused outright and the failure
    // shows without waiting for a time-out.
    line.proxyPort = closedPort();
    line.serverPort = kServerPort;
    startUp(line);
    ASSERT_TRUE(waitUntil([&] { return !services.messageBoxes.isEmpty(); }, 10000));
    EXPECT_EQ(services.messageBoxes, QStringList{box(Proxy::kRequestFailed)});
    EXPECT_TRUE(client->pump.socketClosed());
    EXPECT_FALSE(client->pump.loggingIn);
    EXPECT_FALSE(services.ended);
}

// A point at which the proxy closes, with what it sent before closing.
struct CloseCase {
    const char* name;
    QByteArray before;  // what the proxy answers before the client's next request
    qsizetype requestLength;
    QByteArray partial;  // what it sends of its next answer before it closes
    const char* text;
};
void PrintTo(const CloseCase& c, std::ostream* os) { *os << c.name; }

class ProxyCloses : public ScriptedProxyTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(ProxyCloses, MidNegotiationWithTheStepsText)
{
    startAndGreet();
    if (!GetParam().before.isEmpty()) {
        peer.reply(GetParam().before);
        ASSERT_TRUE(peer.waitForNext(mark, GetParam().requestLength, &last));
    }
    // A partial answer followed by a close must fail the same way as a close alone.
    if (!GetParam().partial.isEmpty())
        peer.reply(GetParam().partial);
    peer.closePeer();
    ASSERT_TRUE(waitUntil([&] { return !services.messageBoxes.isEmpty(); }, 10000));
    EXPECT_EQ(services.messageBoxes, QStringList{box(QString::fromUtf8(GetParam().text))});
    EXPECT_TRUE(client->pump.socketClosed());
    EXPECT_FALSE(client->pump.bongEnabled());
    // Nothing of a half reply is left behind as game data.
    EXPECT_EQ(client->pump.inRing.waiting(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Steps, ProxyCloses,
    ::testing::Values(CloseCase{"AfterTheGreeting", {}, 0, {}, "请求代理失败！"},
                      CloseCase{"HalfWayThroughTheMethodChoice", {}, 0, bytes({5}), "请求代理失败！"},
                      CloseCase{"AfterAskingForCredentials", bytes({5, 2}), 11, {}, "代理服务器用户验证失败！"},
                      CloseCase{"AfterTheConnectRequest", bytes({5, 0}), 10, {}, "通过代理连接主站失败！"},
                      CloseCase{"HalfWayThroughTheConnectReply", bytes({5, 0}), 10, bytes({5, 0, 0, 1, 1, 2}),
                                "通过代理连接主站失败！"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScriptedProxyTest, LeavingDuringTheNegotiationShowsNothing)
{
    proxy().setStepTimeout(300);
    startAndGreet();
    // Leaving closes the socket at once, while the step time-out would still be pending.
    client->windowProc(MsgLeaveNow, 0, 0);
    EXPECT_TRUE(client->pump.socketClosed());
    EXPECT_TRUE(waitUntil([&] { return peer.peerClosed(); }, 10000));
    // Past the step's time-out: still nothing to tell.
    EXPECT_FALSE(waitUntil([&] { return !services.messageBoxes.isEmpty(); }, 800));
    EXPECT_FALSE(proxy().negotiating());
    EXPECT_FALSE(client->pump.bongEnabled());
}

TEST_F(ScriptedProxyTest, LeaveRequestWhileNegotiatingIsAnsweredAsLoggingIn)
{
    startAndGreet();
    // While negotiating the client counts as logging in, so the request is answered with
    // MsgLoggingIn and the connection stays up.
    client->windowProc(MsgLeaveUnlessPlaying, 0, 0);
    EXPECT_EQ(services.posted().back(), client::MsgLoggingIn);
    EXPECT_TRUE(client->pump.socketConnected());
}

TEST_F(ScriptedProxyTest, LeaveRequestAfterAFailureLeaves)
{
    startAndGreet();
    peer.reply(bytes({5, 255}));
    ASSERT_TRUE(waitUntil([&] { return !services.messageBoxes.isEmpty(); }, 10000));
    // After a failure loggingIn is off, so the same request is answered with MsgLeaveNow.
    client->windowProc(MsgLeaveUnlessPlaying, 0, 0);
    EXPECT_EQ(services.posted().back(), client::MsgLeaveNow);
}

TEST_F(ScriptedProxyTest, LobbyReconnectAfterAFailureNegotiatesAgainFromTheStart)
{
    startAndGreet();
    peer.reply(bytes({5, 255}));
    ASSERT_TRUE(waitUntil([&] { return !services.messageBoxes.isEmpty(); }, 10000));
    // MsgConnect opens a second connection to the same proxy.
    client->windowProc(MsgConnect, 0, 0);
    ASSERT_TRUE(waitUntil([&] { return peer.connections() == 2; }, 10000));
    // The peer clears what it received on each new connection, so the checked count starts from 0
    // again.
    mark = 0;
    ASSERT_TRUE(peer.waitForNext(mark, 4, &last));
    EXPECT_EQ(last, kGreeting);
    peer.reply(bytes({5, 0}));
    ASSERT_TRUE(peer.waitForNext(mark, 10, &last));
    peer.reply(bytes({5, 0, 0, 1, 0, 0, 0, 0, 0, 0}));
    ASSERT_TRUE(waitUntil([&] { return tunnelOpen(); }, 10000));
    ASSERT_TRUE(peer.waitForNext(mark, 272, &last));
    EXPECT_EQ(last, loginFrame());
}

TEST_F(ScriptedProxyTest, LobbyReconnectInTheMiddleDropsTheOldNegotiationQuietly)
{
    startAndGreet();
    // The reconnect comes while the first negotiation still waits for the method choice.
    client->windowProc(MsgConnect, 0, 0);
    ASSERT_TRUE(waitUntil([&] { return peer.connections() == 2; }, 10000));
    mark = 0;
    ASSERT_TRUE(peer.waitForNext(mark, 4, &last));
    EXPECT_EQ(last, kGreeting);
    // Dropping the first negotiation shows no message, and the new one is running.
    EXPECT_TRUE(services.messageBoxes.isEmpty());
    EXPECT_TRUE(proxy().negotiating());
}
