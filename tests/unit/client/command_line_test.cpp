/*
 * Checks parseCommandLine, which splits a '$'-separated launch line into account, login key,
 * server host and port, a location, then either a spectator seat or a proxy type with proxy host,
 * port, user and password. The tests pin which lines are accepted and what each field becomes.
 * They also check that every refusal yields no line and an error of Empty or Malformed. Length
 * limits, numeric ranges and the proxy-port rule are covered case by case, including the values
 * just inside and outside each range.
 */
#include "net/command_line.h"

#include <gtest/gtest.h>

using namespace client;

TEST(CommandLine, TenFieldsConnectDirectly)
{
    // The surrounding spaces are trimmed before splitting, and the trailing '$' closes the tenth
    // field rather than starting an eleventh.
    auto r = parseCommandLine(QStringLiteral("  alice$secret$127.0.0.1$6000$第三桌$0$proxy.lan$1080$pu$pp$  "));
    ASSERT_TRUE(r.line);
    const CommandLine& cl = *r.line;
    EXPECT_EQ(cl.account, QStringLiteral("alice"));
    EXPECT_EQ(cl.loginKey, QStringLiteral("secret"));
    EXPECT_EQ(cl.params.serverHost, QStringLiteral("127.0.0.1"));
    EXPECT_EQ(cl.params.serverPort, 6000);
    EXPECT_EQ(cl.location, QStringLiteral("第三桌"));
    EXPECT_EQ(cl.params.proxyType, 0);
    EXPECT_EQ(cl.params.proxyHost, QStringLiteral("proxy.lan"));
    EXPECT_EQ(cl.params.proxyPort, 1080);
    EXPECT_EQ(cl.params.proxyUser, QStringLiteral("pu"));
    EXPECT_EQ(cl.params.proxyPassword, QStringLiteral("pp"));
    EXPECT_FALSE(cl.params.spectator);
}

TEST(CommandLine, SpectatorTakesTheSeatIdentifier)
{
    // Here the sixth field ends the line with no '$' after it and is read as the spectator seat
    // identifier, stored as a double, while proxyType stays 0.
    auto r = parseCommandLine(QStringLiteral("bob$k$10.0.0.5$6000$观战室$12345"));
    ASSERT_TRUE(r.line);
    EXPECT_TRUE(r.line->params.spectator);
    EXPECT_EQ(r.line->seatId, 12345.0);
    EXPECT_EQ(r.line->location, QStringLiteral("观战室"));
    EXPECT_EQ(r.line->params.proxyType, 0);
}

TEST(CommandLine, FourFieldsKeepTheLocationCaption)
{
    // No location field is given, so location has no value at all rather than being an empty
    // string.
    auto r = parseCommandLine(QStringLiteral("bob$k$localhost$6000$"));
    ASSERT_TRUE(r.line);
    EXPECT_FALSE(r.line->location.has_value());
    EXPECT_EQ(r.line->params.proxyType, 0);
    EXPECT_FALSE(r.line->params.spectator);
}

TEST(CommandLine, DirectConnectionWithProxyPortZero)
{
    // The lobby fills an unused proxy port with 0.
    auto r = parseCommandLine(QStringLiteral("e2e$any$127.0.0.1$6000$测试桌$0$$0$$$"));
    // Proxy type 0 with proxy port 0 is accepted, whereas type 5 with port 0 is refused in Errors.
    ASSERT_TRUE(r.line);
    EXPECT_EQ(r.line->params.proxyType, 0);
    EXPECT_EQ(r.line->params.proxyPort, 0);
}

TEST(CommandLine, EmptyFieldsAndExtraText)
{
    // An empty login key is allowed, an empty proxy port reads as 0, and fields after the tenth
    // are ignored.
    auto r = parseCommandLine(QStringLiteral("bob$$h$6000$loc$0$$$$$ignored$"));
    ASSERT_TRUE(r.line);
    EXPECT_TRUE(r.line->loginKey.isEmpty());
    EXPECT_EQ(r.line->params.proxyPort, 0);
}

TEST(CommandLine, ProxyFields)
{
    auto r = parseCommandLine(QStringLiteral("bob$k$192.168.7.7$40000$loc$5$127.0.0.1$1080$user$pass$"));
    ASSERT_TRUE(r.line);
    EXPECT_EQ(r.line->params.proxyType, 5);
    EXPECT_EQ(r.line->params.serverPort, 40000);  // above the 16-bit signed range, still a port
    EXPECT_EQ(r.line->params.proxyPort, 1080);
}

// Empty covers a line that is blank after trimming. Malformed covers a missing, non-numeric or
// out-of-range server port, an account over 16 characters or written as 张三, a non-numeric proxy
// type, a proxy type 5 whose port is empty or 0, and a non-numeric proxy port.
TEST(CommandLine, Errors)
{
    const struct {
        const char* line;
        CommandLineError error;
    } cases[] = {
        {"", CommandLineError::Empty},
        {"    ", CommandLineError::Empty},
        {"bob$k$h$notaport$", CommandLineError::Malformed},
        {"bob$k$h$0$", CommandLineError::Malformed},
        {"bob$k$h$65536$", CommandLineError::Malformed},
        {"bob$k$h$-1$", CommandLineError::Malformed},
        {"bob$k$h$$", CommandLineError::Malformed},
        {"bob$k$h$", CommandLineError::Malformed},  // no port
        {"abcdefghijklmnopq$k$h$6000$", CommandLineError::Malformed},  // 17 characters
        {"张三$k$h$6000$", CommandLineError::Malformed},
        {"bob$k$h$6000$loc$x$", CommandLineError::Malformed},
        {"bob$k$h$6000$loc$5$ph$$", CommandLineError::Malformed},  // a proxy needs its port
        {"bob$k$h$6000$loc$5$ph$0$", CommandLineError::Malformed},
        {"bob$k$h$6000$loc$0$$x$", CommandLineError::Malformed},
        {"bob$k$h$6000$loc$seat", CommandLineError::Malformed},    // spectator seat not a number
    };
    for (const auto& c : cases) {
        auto r = parseCommandLine(QString::fromUtf8(c.line));
        EXPECT_FALSE(r.line) << c.line;
        EXPECT_EQ(r.error, c.error) << c.line;
    }
}

TEST(CommandLine, LongProxyTextsAreTakenAsTheyAreAndLongKeysRefused)
{
    // The proxy negotiation judges a user name or password by its encoded
    // bytes and says what is wrong; a malformed line would end the client
    // without a word.
    const QString longText(256, QChar(0x5F20));
    // A 256-character proxy user name is kept whole, and so is the password below.
    const auto user = parseCommandLine(QStringLiteral("bob$k$h$6000$l$5$ph$1080$") + longText + "$p$");
    ASSERT_TRUE(user.line);
    EXPECT_EQ(user.line->params.proxyUser, longText);
    const auto password = parseCommandLine(QStringLiteral("bob$k$h$6000$l$5$ph$1080$u$") + longText + "$");
    ASSERT_TRUE(password.line);
    EXPECT_EQ(password.line->params.proxyPassword, longText);
    // The login key may have 240 characters but not 241; the account may have 16, while 17 is
    // refused in Errors.
    EXPECT_FALSE(parseCommandLine(QStringLiteral("bob$") + QString(241, 'k') + "$h$6000$").line);
    EXPECT_TRUE(parseCommandLine(QStringLiteral("bob$") + QString(240, 'k') + "$h$6000$").line);
    EXPECT_TRUE(parseCommandLine(QStringLiteral("abcdefghijklmnop$k$h$6000$")).line);  // 16 characters
}

TEST(CommandLine, PortsAndProxyTypeAtTheEdgesOfTheirRanges)
{
    // Server port runs 1 to 65535, proxy type -32768 to 32767, and proxy port up to 65535 with -1
    // refused, whatever the proxy type.
    const struct {
        const char* line;
        bool accepted;
        int serverPort, proxyType, proxyPort;
    } cases[] = {
        {"bob$k$h$1$", true, 1, 0, 0},
        {"bob$k$h$32767$", true, 32767, 0, 0},
        {"bob$k$h$32768$", true, 32768, 0, 0},
        {"bob$k$h$65535$", true, 65535, 0, 0},
        {"bob$k$h$6000$loc$32767$", true, 6000, 32767, 0},
        {"bob$k$h$6000$loc$32768$", false, 0, 0, 0},
        {"bob$k$h$6000$loc$-32768$", true, 6000, -32768, 0},
        {"bob$k$h$6000$loc$-32769$", false, 0, 0, 0},
        {"bob$k$h$6000$loc$5$p$1$", true, 6000, 5, 1},
        {"bob$k$h$6000$loc$5$p$32768$", true, 6000, 5, 32768},
        {"bob$k$h$6000$loc$5$p$65535$", true, 6000, 5, 65535},
        {"bob$k$h$6000$loc$5$p$65536$", false, 0, 0, 0},
        {"bob$k$h$6000$loc$0$p$65535$", true, 6000, 0, 65535},
        {"bob$k$h$6000$loc$0$p$65536$", false, 0, 0, 0},
        {"bob$k$h$6000$loc$0$p$-1$", false, 0, 0, 0},
    };
    for (const auto& c : cases) {
        auto r = parseCommandLine(QString::fromUtf8(c.line));
        // ASSERT stops the case before r.line is dereferenced when acceptance is wrong.
        ASSERT_EQ(r.line.has_value(), c.accepted) << c.line;
        if (!c.accepted) {
            // A refused edge value is always Malformed, never Empty.
            EXPECT_EQ(r.error, CommandLineError::Malformed) << c.line;
            continue;
        }
        EXPECT_EQ(r.line->params.serverPort, c.serverPort) << c.line;
        EXPECT_EQ(r.line->params.proxyType, c.proxyType) << c.line;
        EXPECT_EQ(r.line->params.proxyPort, c.proxyPort) << c.line;
    }
}
