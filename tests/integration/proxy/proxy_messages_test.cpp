// The negotiation's messages and the length of the CONNECT reply, byte for byte.
#include "client.h"
#include "proxy_peers.h"

#include <gtest/gtest.h>

using client::Proxy;

TEST(ProxyMessages, GreetingOffersNoAuthenticationAndUserPassword)
{
    EXPECT_EQ(Proxy::greeting(), bytes({5, 2, 0, 2}));
}

struct CredentialsCase {
    const char* name;
    QString user, password;
    QByteArray expected;
};

class ProxyCredentials : public ::testing::TestWithParam<CredentialsCase> {};

TEST_P(ProxyCredentials, AreLengthPrefixedSingleBytes)
{
    const auto message = Proxy::credentials(GetParam().user, GetParam().password);
    ASSERT_TRUE(message);
    EXPECT_EQ(*message, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ProxyCredentials,
    ::testing::Values(
        CredentialsCase{"Plain", "user", "pass", bytes({1, 4, 'u', 's', 'e', 'r', 4, 'p', 'a', 's', 's'})},
        CredentialsCase{"EmptyPasswordKeepsItsLengthByte", "user", "", bytes({1, 4, 'u', 's', 'e', 'r', 0})},
        CredentialsCase{"EmptyBoth", "", "", bytes({1, 0, 0})},
        // A character without a single-byte code is sent as 0 (and counted).
        CredentialsCase{"DoubleByteCharacterBecomesZero", QStringLiteral("a张"), "b", bytes({1, 2, 'a', 0, 1, 'b'})}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ProxyMessages, CredentialsLongerThanTheirLengthByteAreNotSent)
{
    const QString max(255, QLatin1Char('x'));
    const QString tooLong(256, QLatin1Char('x'));
    ASSERT_TRUE(Proxy::credentials(max, max));
    EXPECT_EQ(Proxy::credentials(max, max)->size(), 3 + 255 + 255);
    EXPECT_FALSE(Proxy::credentials(tooLong, QStringLiteral("p")));
    EXPECT_FALSE(Proxy::credentials(QStringLiteral("u"), tooLong));
}

TEST(ProxyMessages, ConnectRequestNamesTheServerByItsFourNumbersAndPortHighByteFirst)
{
    EXPECT_EQ(Proxy::connectRequest(QStringLiteral("192.168.1.20"), 6000),
              bytes({5, 1, 0, 1, 192, 168, 1, 20, 23, 112}));
    EXPECT_EQ(Proxy::connectRequest(QStringLiteral("0.0.0.255"), 65535), bytes({5, 1, 0, 1, 0, 0, 0, 255, 255, 255}));
    EXPECT_EQ(Proxy::connectRequest(QStringLiteral(" 10.0.0.1 "), 1), bytes({5, 1, 0, 1, 10, 0, 0, 1, 0, 1}));
}

class ProxyBadServerHost : public ::testing::TestWithParam<const char*> {};

// A CONNECT to 0.0.0.0 (what unreadable numbers would give) reaches the
// proxy's own host: such a server is not asked for at all.
TEST_P(ProxyBadServerHost, IsNotSentToTheProxy)
{
    EXPECT_FALSE(Proxy::connectRequest(QString::fromUtf8(GetParam()), 6000));
}

INSTANTIATE_TEST_SUITE_P(Hosts, ProxyBadServerHost,
                         ::testing::Values("game.example.org", "192.168.1", "192.168.1.20.5", "192.168.1.256",
                                           "192.168..20", "192.168.1.-1", "192.168.1.0x1", "", "１.2.3.4",
                                           "1.2.3.0004"));

struct ReplyLengthCase {
    QByteArray reply;
    int length;
};

class ConnectReplyLength : public ::testing::TestWithParam<ReplyLengthCase> {};

TEST_P(ConnectReplyLength, FollowsTheAddressType)
{
    protocol::ProxyReplyRing ring;
    for (char c : GetParam().reply)
        ring.append(static_cast<std::uint8_t>(c));
    EXPECT_EQ(Proxy::connectReplyLength(ring), GetParam().length);
}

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
