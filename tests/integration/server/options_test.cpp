/*
 * Checks parseServerOptions, whose result carries either options or a non-empty error, plus a help
 * flag. The tests cover the defaults, every option accepted in both the "--name value" and
 * "--name=value" forms, a table of bad command lines, and the per-table and per-seat bot skills
 * with their bounds.
 */
#include "server/options.h"

#include <gtest/gtest.h>

using namespace server;

TEST(Options, Defaults)
{
    // An empty argument list must parse to the full set of defaults.
    const auto p = parseServerOptions({});
    ASSERT_TRUE(p.options);
    const ServerOptions& o = *p.options;
    EXPECT_EQ(o.listenAddress, QStringLiteral("127.0.0.1"));
    EXPECT_EQ(o.listenPort, 6000);
    EXPECT_EQ(o.bots, 0);
    EXPECT_EQ(o.turnSeconds, 10);
    EXPECT_EQ(o.graceSeconds, 3);
    EXPECT_EQ(o.botDelayMs, 600);
    EXPECT_EQ(o.stake, 10u);
    // No seed is set unless one is given.
    EXPECT_FALSE(o.seed);
    EXPECT_EQ(o.tables, 64);
    EXPECT_EQ(o.loginTimeoutMs, 10000);
    // 13000 equals (turnSeconds 10 + graceSeconds 3) × 1000. In the next test an explicit
    // --turn-timeout-ms of 150 is returned instead of turn plus grace.
    EXPECT_EQ(o.personTimeoutMs(), 13000);
    EXPECT_TRUE(o.accountsFile.isEmpty());
    EXPECT_EQ(o.maxConnections, 512);
    EXPECT_EQ(o.maxPerAddress, 16);
    EXPECT_EQ(o.frameTimeoutSeconds, 15);
    EXPECT_EQ(o.chatLines, 5);
    EXPECT_EQ(o.chatWindowSeconds, 10);
}

TEST(Options, EveryOptionInBothForms)
{
    // The values are mixed: port 0, grace 0, bot delay 0 and the largest 64-bit seed must all be
    // accepted.
    const auto p = parseServerOptions({"--listen", "0.0.0.0:0", "--bots=3", "--turn-seconds", "2", "--grace-seconds=0",
                                       "--bot-delay-ms", "0", "--stake", "500", "--seed", "18446744073709551615",
                                       "--tables", "1", "--keys", "k.txt", "--ad-url", "http://x/ad", "--log", "l.txt",
                                       "--login-timeout-ms", "200", "--turn-timeout-ms=150", "--accounts", "a.txt",
                                       "--max-connections=40", "--max-per-address", "4", "--frame-timeout-seconds",
                                       "2", "--chat-lines", "3", "--chat-window-seconds=30"});
    ASSERT_TRUE(p.options) << p.error.toStdString();
    const ServerOptions& o = *p.options;
    EXPECT_EQ(o.listenAddress, QStringLiteral("0.0.0.0"));
    // Port 0 passes the parser unchanged.
    EXPECT_EQ(o.listenPort, 0);
    EXPECT_EQ(o.bots, 3);
    EXPECT_EQ(o.turnSeconds, 2);
    EXPECT_EQ(o.graceSeconds, 0);
    EXPECT_EQ(o.stake, 500u);
    // 18446744073709551615 is UINT64_MAX, so the whole unsigned 64-bit range must parse without
    // overflow.
    EXPECT_EQ(o.seed, UINT64_MAX);
    EXPECT_EQ(o.tables, 1);
    EXPECT_EQ(o.keysFile, QStringLiteral("k.txt"));
    EXPECT_EQ(o.adUrl, QStringLiteral("http://x/ad"));
    EXPECT_EQ(o.logFile, QStringLiteral("l.txt"));
    EXPECT_EQ(o.loginTimeoutMs, 200);
    // Here turnSeconds 2 plus graceSeconds 0 would give 2000, but the explicit --turn-timeout-ms
    // value of 150 is what personTimeoutMs returns.
    EXPECT_EQ(o.personTimeoutMs(), 150);
    EXPECT_EQ(o.accountsFile, QStringLiteral("a.txt"));
    EXPECT_EQ(o.maxConnections, 40);
    EXPECT_EQ(o.maxPerAddress, 4);
    EXPECT_EQ(o.frameTimeoutSeconds, 2);
    EXPECT_EQ(o.chatLines, 3);
    EXPECT_EQ(o.chatWindowSeconds, 30);
}

TEST(Options, BadCommandLinesAreRefusedWithAReason)
{
    // Each line breaks one rule. Bots may not be 5 or negative, and turn seconds must not be 0 or
    // 256. Listen needs a port, a numeric host and a port of at most 65535. The stake must be
    // positive and tables numeric. The ad URL may not be 101 characters long or have a non-ASCII
    // host. The seed must not be negative. Unknown options, options with no value and an empty
    // accounts path are refused, as are non-positive limits.
    const QStringList cases[] = {
        {"--bots", "5"},
        {"--bots", "-1"},
        {"--turn-seconds", "0"},
        {"--turn-seconds", "256"},
        {"--listen", "127.0.0.1"},
        {"--listen", "nowhere:6000"},
        {"--listen", "127.0.0.1:70000"},
        {"--stake", "0"},
        {"--tables", "many"},
        {"--ad-url", QString(101, 'a')},
        {"--ad-url", QStringLiteral("http://广告")},
        {"--seed", "-3"},
        {"--frobnicate"},
        {"--bots"},
        {"--accounts", ""},
        {"--max-connections", "0"},
        {"--max-per-address", "-2"},
        {"--frame-timeout-seconds", "0"},
        {"--chat-lines", "0"},
        {"--chat-window-seconds", "x"},
    };
    // The command line is joined into the failure message so a failing case can be told apart.
    for (const auto& args : cases) {
        const auto p = parseServerOptions(args);
        EXPECT_FALSE(p.options) << args.join(' ').toStdString();
        EXPECT_FALSE(p.error.isEmpty()) << args.join(' ').toStdString();
    }
    EXPECT_TRUE(parseServerOptions({"--help"}).help);
    // A bracketed IPv6 address is accepted, and the brackets are dropped from listenAddress.
    const auto v6 = parseServerOptions({"--listen", "[::1]:7000"});
    ASSERT_TRUE(v6.options);
    EXPECT_EQ(v6.options->listenAddress, QStringLiteral("::1"));
    EXPECT_EQ(v6.options->listenPort, 7000);
}

// The bots' options: each command line and the skill it gives every seat,
// or the part of the message that says what was wrong.
struct BotOptionsCase {
    QStringList args;
    // Read only when error is null. Index i is the skill expected from botSkillAt(i).
    std::array<int, 4> skills;  // by seat, when accepted
    // 400 and 0 are the values expected when the command line does not set think time or
    // iterations.
    int thinkMs = 400;
    int iterations = 0;
    // Matched as a substring, so the real message may carry more text around it.
    const char* error = nullptr;  // when refused: a part of the message
};

TEST(Options, BotSkillsByTableAndSeat)
{
    // The accepted rows show that a seat's own skill overrides --bot-skill whatever their order,
    // and that a repeated seat keeps its last value. The refused rows bound the skill to 0..3, the
    // seat to 0..3, think time to 1..60000 ms and iterations to 1..10000000 as an integer. They
    // also require SEAT=SKILL with exactly one '='.
    const BotOptionsCase cases[] = {
        {{}, {0, 0, 0, 0}},
        {{"--bot-skill", "3"}, {3, 3, 3, 3}},
        {{"--bot-skill-seat", "2=1"}, {0, 0, 1, 0}},
        {{"--bot-skill=2", "--bot-skill-seat=0=3", "--bot-skill-seat", "3=0"}, {3, 2, 2, 0}},
        {{"--bot-skill-seat", "1=3", "--bot-skill", "1"}, {1, 3, 1, 1}},  // a seat's skill wins, in any order
        {{"--bot-skill-seat", "1=3", "--bot-skill-seat", "1=2"}, {0, 2, 0, 0}},  // the last one counts
        {{"--bot-think-ms", "1", "--bot-iterations", "10000000"}, {0, 0, 0, 0}, 1, 10000000},
        {{"--bot-think-ms=60000", "--bot-iterations=1"}, {0, 0, 0, 0}, 60000, 1},
        {{"--bot-skill", "4"}, {}, 0, 0, "--bot-skill: 4 (expected a skill 0..3)"},
        {{"--bot-skill", "-1"}, {}, 0, 0, "--bot-skill: -1"},
        {{"--bot-skill"}, {}, 0, 0, "--bot-skill needs a value"},
        {{"--bot-skill-seat", "5=1"}, {}, 0, 0, "--bot-skill-seat: 5=1 (expected SEAT=SKILL"},
        {{"--bot-skill-seat", "1=9"}, {}, 0, 0, "--bot-skill-seat: 1=9"},
        {{"--bot-skill-seat", "x"}, {}, 0, 0, "--bot-skill-seat: x"},
        {{"--bot-skill-seat", "1="}, {}, 0, 0, "--bot-skill-seat: 1="},
        {{"--bot-skill-seat", "=1"}, {}, 0, 0, "--bot-skill-seat: =1"},
        {{"--bot-skill-seat", "1=2=3"}, {}, 0, 0, "--bot-skill-seat: 1=2=3"},
        {{"--bot-skill-seat", "1"}, {}, 0, 0, "--bot-skill-seat: 1"},
        {{"--bot-skill-seat=-1=2"}, {}, 0, 0, "--bot-skill-seat: -1=2"},
        {{"--bot-think-ms", "0"}, {}, 0, 0, "--bot-think-ms: 0 (expected milliseconds 1..60000)"},
        {{"--bot-think-ms", "60001"}, {}, 0, 0, "--bot-think-ms: 60001"},
        {{"--bot-iterations", "0"}, {}, 0, 0, "--bot-iterations: 0 (expected a count 1..10000000)"},
        {{"--bot-iterations", "10000001"}, {}, 0, 0, "--bot-iterations: 10000001"},
        {{"--bot-iterations", "1e6"}, {}, 0, 0, "--bot-iterations: 1e6"},
    };
    for (const BotOptionsCase& c : cases) {
        const std::string what = c.args.join(' ').toStdString();
        const auto p = parseServerOptions(c.args);
        // A refused row checks only that no options came back and that the message holds the
        // expected part, then skips the skill checks.
        if (c.error) {
            EXPECT_FALSE(p.options) << what;
            EXPECT_TRUE(p.error.contains(QLatin1String(c.error))) << what << ": " << p.error.toStdString();
            continue;
        }
        ASSERT_TRUE(p.options) << what << ": " << p.error.toStdString();
        for (int seat = 0; seat < 4; ++seat)
            EXPECT_EQ(p.options->botSkillAt(seat), c.skills[seat]) << what << " seat " << seat;
        EXPECT_EQ(p.options->botThinkMs, c.thinkMs) << what;
        EXPECT_EQ(p.options->botIterations, c.iterations) << what;
    }
}
