// The negotiation's messages and the length of the CONNECT reply, byte for byte.
#include "client.h"
#include "proxy_peers.h"

#include <QStringList>

#include <gtest/gtest.h>

using client::Proxy;

TEST(ProxyMessages, GreetingOffersNoAuthenticationAndUserPassword)
{
    // Version 5, then two methods offered: 0 (no authentication) and 2 (user name and password).
    EXPECT_EQ(Proxy::greeting(), bytes({5, 2, 0, 2}));
}

struct CredentialsCase {
    const char* name;
    QString user, password;
    QByteArray expected;
};

class ProxyCredentials : public ::testing::TestWithParam<CredentialsCase> {};

// The message is version 1, the user's byte length, the user, the password's byte length, then the
// password.
TEST_P(ProxyCredentials, AreLengthPrefixedUtf8Bytes)
{
    const auto message = Proxy::credentials(GetParam().user, GetParam().password);
    ASSERT_TRUE(message);
    EXPECT_EQ(*message, GetParam().expected);
}

// "张三" takes 6 bytes in UTF-8, so its length byte is 6, not 2. "é€😀" takes 2 + 3 + 4 = 9 bytes.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProxyCredentials,
    ::testing::Values(
        CredentialsCase{"Plain", "user", "pass", bytes({1, 4, 'u', 's', 'e', 'r', 4, 'p', 'a', 's', 's'})},
        CredentialsCase{"EmptyPasswordKeepsItsLengthByte", "user", "", bytes({1, 4, 'u', 's', 'e', 'r', 0})},
        // Lengths count bytes, not characters.
        CredentialsCase{"ChineseUserName", QStringLiteral("张三"), "p",
                        bytes({1, 6, 0xE5, 0xBC, 0xA0, 0xE4, 0xB8, 0x89, 1, 'p'})},
        CredentialsCase{"AccentsAndAnEmojiInThePassword", "u", QStringLiteral("é€😀"),
                        bytes({1, 1, 'u', 9, 0xC3, 0xA9, 0xE2, 0x82, 0xAC, 0xF0, 0x9F, 0x98, 0x80})}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ProxyMessages, CredentialsAreLimitedTo255BytesEach)
{
    const QString maxAscii(255, QLatin1Char('x'));
    const QString maxChinese(85, QChar(0x5F20));  // 85 × 3 = 255 bytes
    ASSERT_TRUE(Proxy::credentials(maxAscii, maxChinese));
    // 513 bytes: the version byte, two length bytes, and 255 bytes each for the user and the
    // password.
    EXPECT_EQ(Proxy::credentials(maxAscii, maxChinese)->size(), 3 + 255 + 255);
    // The byte after the version is the user's length, here the maximum 255.
    EXPECT_EQ(Proxy::credentials(maxChinese, QString())->at(1), char(255));

    const QString tooLongAscii(256, QLatin1Char('x'));
    const QString tooLongChinese(86, QChar(0x5F20));  // 86 characters, 258 bytes
    EXPECT_FALSE(Proxy::credentials(tooLongAscii, QStringLiteral("p")));
    EXPECT_FALSE(Proxy::credentials(QStringLiteral("u"), tooLongAscii));
    EXPECT_FALSE(Proxy::credentials(tooLongChinese, QStringLiteral("p")));
    EXPECT_FALSE(Proxy::credentials(QStringLiteral("u"), tooLongChinese));
    // credentialBytes applies the same 255-byte limit on its own.
    EXPECT_FALSE(Proxy::credentialBytes(tooLongChinese));
    EXPECT_EQ(Proxy::credentialBytes(maxChinese)->size(), 255);
}

TEST(ProxyMessages, CredentialsThatCannotBeSentFaithfullyAreNotBuilt)
{
    // RFC 1929 wants a user name of 1 to 255 bytes.
    EXPECT_FALSE(Proxy::credentials(QString(), QStringLiteral("p")));
    // An empty user is refused even when the password is also empty.
    EXPECT_FALSE(Proxy::credentials(QString(), QString()));
    // A lone surrogate has no UTF-8 form; it is not replaced by something else.
    const QString lone = QStringLiteral("a") + QChar(0xD800);
    EXPECT_FALSE(Proxy::credentialBytes(lone));
    EXPECT_FALSE(Proxy::credentials(lone, QStringLiteral("p")));
    EXPECT_FALSE(Proxy::credentials(QStringLiteral("u"), lone));
}

TEST(ProxyMessages, ConnectRequestNamesTheServerByItsFourNumbersAndPortHighByteFirst)
{
    // Version 5, command 1, reserved 0, address type 1, four address bytes, then the port high
    // byte first: 6000 = 23 × 256 + 112.
    EXPECT_EQ(Proxy::connectRequest(QStringLiteral("192.168.1.20"), 6000),
              bytes({5, 1, 0, 1, 192, 168, 1, 20, 23, 112}));
    EXPECT_EQ(Proxy::connectRequest(QStringLiteral("0.0.0.255"), 65535), bytes({5, 1, 0, 1, 0, 0, 0, 255, 255, 255}));
    // Surrounding spaces are trimmed before the address is read.
    EXPECT_EQ(Proxy::connectRequest(QStringLiteral(" 10.0.0.1 "), 1), bytes({5, 1, 0, 1, 10, 0, 0, 1, 0, 1}));
}

struct HostNameCase {
    const char* host;
    const char* sent;  // the name bytes of address type 3
};

// Lets the test framework print the host text instead of raw bytes when a case fails.
void PrintTo(const HostNameCase& c, std::ostream* os) { *os << c.host; }

class ProxyServerName : public ::testing::TestWithParam<HostNameCase> {};

TEST_P(ProxyServerName, IsSentForTheProxyToResolve)
{
    const QByteArray name(GetParam().sent);
    // Address type 3 is followed by a length byte, the name and the two port bytes.
    QByteArray expected = bytes({5, 1, 0, 3, int(name.size())});
    expected += name;
    expected += bytes({23, 112});
    EXPECT_EQ(Proxy::connectRequest(QString::fromUtf8(GetParam().host), 6000), expected);
    EXPECT_TRUE(Proxy::serverAddressRefusal(QString::fromUtf8(GetParam().host)).isEmpty());
}

// The names are trimmed, keep a trailing dot, and may hold a numeric label as long as the last one
// is not a number. An international name is sent in its ASCII form.
INSTANTIATE_TEST_SUITE_P(Names, ProxyServerName,
                         ::testing::Values(HostNameCase{"localhost", "localhost"},
                                           HostNameCase{"game.example.org", "game.example.org"},
                                           HostNameCase{" Game-1.example.org ", "Game-1.example.org"},
                                           HostNameCase{"game.example.org.", "game.example.org."},
                                           HostNameCase{"10.0.0.1.example", "10.0.0.1.example"},
                                           // An international name goes in its ASCII form.
                                           HostNameCase{"例子.测试", "xn--fsqu00a.xn--0zwm56d"}));

TEST(ProxyMessages, ServerNameOfUpTo255BytesIsSentAndALongerOneRefused)
{
    // Labels of 63 letters: 4 × 63 + 3 dots = 255 bytes.
    const QString label(63, QLatin1Char('a'));
    const QString max = QStringList{label, label, label, label}.join(QLatin1Char('.'));
    ASSERT_EQ(max.size(), 255);
    const auto request = Proxy::connectRequest(max, 6000);
    ASSERT_TRUE(request);
    // 262 bytes: the four header bytes, the length byte, the 255-byte name and two port bytes.
    EXPECT_EQ(request->size(), 5 + 255 + 2);
    EXPECT_EQ(std::uint8_t(request->at(4)), 255);
    EXPECT_EQ(request->mid(5, 255), max.toLatin1());

    const QString tooLong = max + QStringLiteral("b");
    EXPECT_FALSE(Proxy::connectRequest(tooLong, 6000));
    // An overlong name gets its own refusal text, kServerNameTooLong, separate from
    // kServerAddressInvalid.
    EXPECT_EQ(Proxy::serverAddressRefusal(tooLong), Proxy::kServerNameTooLong);
    EXPECT_TRUE(Proxy::serverAddressRefusal(max).isEmpty());
}

class ProxyBadServerHost : public ::testing::TestWithParam<const char*> {};

// Neither a dotted IPv4 address nor a host name: a resolver would read the
// numeric ones as some other address ("192.168.1" is 192.168.0.1), the rest
// are no names at all. Such a server is not asked for.
TEST_P(ProxyBadServerHost, IsNotSentToTheProxy)
{
    const QString host = QString::fromUtf8(GetParam());
    EXPECT_FALSE(Proxy::connectRequest(host, 6000));
    EXPECT_EQ(Proxy::serverAddressRefusal(host), Proxy::kServerAddressInvalid);
}

// The bad cases are too few or too many parts, an octet above 255, an empty part, a sign or hex, a
// full-width digit, a four-digit octet and a single hex number. They also include empty or leading
// empty labels, a space, a port suffix, a bracketed IPv6 address, a slash and a lone dot.
INSTANTIATE_TEST_SUITE_P(Hosts, ProxyBadServerHost,
                         ::testing::Values("192.168.1", "192.168.1.20.5", "192.168.1.256", "192.168..20",
                                           "192.168.1.-1", "192.168.1.0x1", "", "   ", "１.2.3.4", "1.2.3.0004",
                                           "0x7f000001", "game..example.org", ".example.org", "game example.org",
                                           "game.example.org:6000", "[::1]", "game/example", "."));

struct ReplyLengthCase {
    QByteArray reply;
    int length;
};

class ConnectReplyLength : public ::testing::TestWithParam<ReplyLengthCase> {};

// connectReplyLength returns 0 when too few bytes have arrived to know the length, and -1 for an
// address type it does not accept.
TEST_P(ConnectReplyLength, FollowsTheAddressType)
{
    protocol::ProxyReplyRing ring;
    for (char c : GetParam().reply)
        ring.append(static_cast<std::uint8_t>(c));
    EXPECT_EQ(Proxy::connectReplyLength(ring), GetParam().length);
}

// Type 1 gives 4 + 4 + 2 = 10 and type 4 gives 4 + 16 + 2 = 22. Type 3 with length 9 gives 4 + 1 +
// 9 + 2 = 16, so a length of 0 gives 7 and a length of 255 gives 262. Type 3 still needs its
// length byte, and types 0 and 2 are refused.
INSTANTIATE_TEST_SUITE_P(Types, ConnectReplyLength,
                         ::testing::Values(ReplyLengthCase{bytes({5, 0, 0}), 0},
                                           ReplyLengthCase{bytes({5, 0, 0, 1}), 10},
                                           ReplyLengthCase{bytes({5, 0, 0, 4}), 22},
                                           ReplyLengthCase{bytes({5, 0, 0, 3}), 0},
                                           ReplyLengthCase{bytes({5, 0, 0, 3, 9}), 16},
                                           ReplyLengthCase{bytes({5, 0, 0, 3, 0}), 7},
                                           ReplyLengthCase{bytes({5, 0, 0, 3, 255}), 262},
                                           ReplyLengthCase{bytes({5, 0, 0, 2}), -1},
                                           ReplyLengthCase{bytes({5, 0, 0, 0}), -1}));
