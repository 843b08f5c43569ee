/*
 * Turns the command-line arguments into a ServerOptions value or into a reason not to run.
 * parseServerOptions looks each name up in a table of setters, takes the value after '=' or from
 * the next argument, and lets the setter check and store it; the first failure stops parsing with
 * a message. Small helpers parse a bounded integer, the listen address and per-seat skills, and
 * check the advertisement text.
 */
#include "options.h"

#include <QHostAddress>

#include <functional>
#include <map>

namespace server {
namespace {

// Only text that converts whole to an integer within min..max, both ends included, succeeds;
// "12ms", an empty string, or "70000" with max 65535 all give nullopt.
std::optional<qint64> toInteger(const QString& s, qint64 min, qint64 max)
{
    bool ok = false;
    const qint64 v = s.toLongLong(&ok);
    if (!ok || v < min || v > max)
        return std::nullopt;
    return v;
}

bool parseListen(const QString& value, ServerOptions& o)
{
    // The last colon splits host from port, so IPv6 hosts keep their own colons: "[::1]:6000"
    // gives host "::1" and port 6000, while a colon at index 0 means no host and is refused.
    const int colon = value.lastIndexOf(':');
    if (colon <= 0)
        return false;
    QString host = value.left(colon);
    // Brackets are stripped only when both are present.
    if (host.startsWith('[') && host.endsWith(']'))  // [::1]:6000
        host = host.mid(1, host.size() - 2);
    // Port 0 is accepted, and a host that QHostAddress cannot parse, such as a name, is refused.
    const auto port = toInteger(value.mid(colon + 1), 0, 65535);
    if (!port || QHostAddress(host).isNull())
        return false;
    // Fields are written only after both parts pass, so a refused value leaves the defaults.
    o.listenAddress = host;
    o.listenPort = static_cast<quint16>(*port);
    return true;
}

// "S=N": the bots on seat S (0..3) play at skill N (0..3).
bool parseSeatSkill(const QString& value, ServerOptions& o)
{
    // eq <= 0 refuses a missing '=' and an empty seat such as "=3"; "2=3=1" fails because "3=1" is
    // no integer.
    const qsizetype eq = value.indexOf('=');
    if (eq <= 0)
        return false;
    const auto seat = toInteger(value.left(eq), 0, 3);
    const auto skill = toInteger(value.mid(eq + 1), 0, 3);
    if (!seat || !skill)
        return false;
    // Sets one seat's override only; giving the option again for the same seat keeps the later
    // skill.
    o.botSkillOfSeat[static_cast<std::size_t>(*seat)] = static_cast<int>(*skill);
    return true;
}

bool isSingleByteText(const QString& s)
{
    // Only printable ASCII, 0x20..0x7E, passes; a tab, a newline or any non-ASCII character fails
    // the text.
    for (QChar c : s)
        if (c.unicode() < 0x20 || c.unicode() > 0x7E)
            return false;
    return true;
}

}  // namespace

QString usageText()
{
    // The defaults and ranges shown here are plain text; those actually in force come from
    // ServerOptions and the setters below.
    return QStringLiteral(
        "usage: brisvane-server [options]\n"
        "  --listen ADDR:PORT     address to listen on (default 127.0.0.1:6000; port 0 picks a free one)\n"
        "  --bots N               bots seated at each table, 0..4 (default 0)\n"
        "  --turn-seconds S       seconds per turn, sent to the clients (default 10)\n"
        "  --grace-seconds G      extra seconds before a person passes (default 3)\n"
        "  --bot-delay-ms D       the least time a bot takes to act, in milliseconds\n"
        "                         (default 600)\n"
        "  --bot-skill N          how well every bot plays, 0..3 (default 0): 0 the first\n"
        "                         bot, 1 rules, 2 sampled play-outs, 3 tree search\n"
        "  --bot-skill-seat S=N   the bots on seat S (0..3) of every table play at skill\n"
        "                         N, whatever --bot-skill says; may be repeated\n"
        "  --bot-think-ms T       a bot's time for one decision, 1..60000 ms (default\n"
        "                         400); a decision not ready 50 ms after that is given\n"
        "                         up and the bot plays a quick rule-based move\n"
        "  --bot-iterations N     a fixed number of play-outs per decision instead of the\n"
        "                         clock, 1..10000000: with --seed, the same games every\n"
        "                         run (the think time still bounds the wait)\n"
        "  --auto-ready-seconds A make a person ready who keeps a full table waiting\n"
        "                         A seconds between games (default 0: never)\n"
        "  --stake N              room stake in coins (default 10)\n"
        "  --seed N               seed of the shuffles and the bots' searches, for\n"
        "                         reproducible deals (default: a random one)\n"
        "  --tables N             number of tables (default 64)\n"
        "  --keys FILE            lines 'account key'; without it any key is accepted\n"
        "  --ad-url URL           advertisement address sent in the login reply\n"
        "  --log FILE             one line per event (default: standard error)\n"
        "  --accounts FILE        keep the accounts in FILE across runs, written after\n"
        "                         every settled game (default: in memory only)\n"
        "  --max-connections N    connections open at once, in all (default 512)\n"
        "  --max-per-address M    connections open at once from one address (default 16)\n"
        "  --frame-timeout-seconds S  close a connection whose frame stays incomplete\n"
        "                         S seconds (default 15)\n"
        "  --chat-lines N         chat lines one seat may send per window (default 5)\n"
        "  --chat-window-seconds W  length of that window (default 10); lines beyond\n"
        "                         the limit are dropped\n");
}

ParsedOptions parseServerOptions(const QStringList& args)
{
    ServerOptions o;
    using Setter = std::function<bool(const QString&)>;
    // Each setter it makes holds a reference to one field of o, which lives until this function
    // returns, after the parsed result has been copied out.
    auto integer = [](auto& field, qint64 min, qint64 max) {
        return Setter([&field, min, max](const QString& v) {
            auto n = toInteger(v, min, max);
            if (n)
                field = static_cast<std::remove_reference_t<decltype(field)>>(*n);
            return n.has_value();
        });
    };
    // Lookup in this map also decides which names exist; --login-timeout-ms and --turn-timeout-ms
    // are accepted though usageText does not list them.
    const std::map<QString, Setter> setters = {
        {QStringLiteral("--listen"), [&o](const QString& v) { return parseListen(v, o); }},
        {QStringLiteral("--bots"), integer(o.bots, 0, 4)},
        {QStringLiteral("--turn-seconds"), integer(o.turnSeconds, 1, 255)},
        {QStringLiteral("--grace-seconds"), integer(o.graceSeconds, 0, 3600)},
        {QStringLiteral("--bot-delay-ms"), integer(o.botDelayMs, 0, 600000)},
        {QStringLiteral("--bot-skill"), integer(o.botSkill, 0, 3)},
        {QStringLiteral("--bot-skill-seat"), [&o](const QString& v) { return parseSeatSkill(v, o); }},
        {QStringLiteral("--bot-think-ms"), integer(o.botThinkMs, 1, 60000)},
        {QStringLiteral("--bot-iterations"), integer(o.botIterations, 1, 10000000)},
        {QStringLiteral("--auto-ready-seconds"), integer(o.autoReadySeconds, 0, 3600)},
        {QStringLiteral("--stake"), integer(o.stake, 1, 1000000)},
        {QStringLiteral("--tables"), integer(o.tables, 1, 10000)},
        {QStringLiteral("--seed"),
         [&o](const QString& v) {
             bool ok = false;
             // Any unsigned 64-bit value is accepted, with no range beyond what toULongLong
             // allows.
             const qulonglong n = v.toULongLong(&ok);
             if (ok)
                 o.seed = n;
             return ok;
         }},
        {QStringLiteral("--keys"), [&o](const QString& v) { o.keysFile = v; return !v.isEmpty(); }},
        {QStringLiteral("--ad-url"),
         [&o](const QString& v) {
             // adUrl is stored before the check, but a refusal ends parsing and discards o, so a
             // bad text never reaches the result.
             o.adUrl = v;
             return v.size() <= 100 && isSingleByteText(v);
         }},
        {QStringLiteral("--log"), [&o](const QString& v) { o.logFile = v; return !v.isEmpty(); }},
        {QStringLiteral("--accounts"), [&o](const QString& v) { o.accountsFile = v; return !v.isEmpty(); }},
        {QStringLiteral("--max-connections"), integer(o.maxConnections, 1, 1000000)},
        {QStringLiteral("--max-per-address"), integer(o.maxPerAddress, 1, 1000000)},
        {QStringLiteral("--frame-timeout-seconds"), integer(o.frameTimeoutSeconds, 1, 3600)},
        {QStringLiteral("--chat-lines"), integer(o.chatLines, 1, 1000)},
        {QStringLiteral("--chat-window-seconds"), integer(o.chatWindowSeconds, 1, 3600)},
        {QStringLiteral("--login-timeout-ms"), integer(o.loginTimeoutMs, 1, 3600000)},
        {QStringLiteral("--turn-timeout-ms"),
         [&o](const QString& v) {
             // Filling the optional makes personTimeoutMs use it instead of the turn plus grace
             // seconds.
             auto n = toInteger(v, 1, 3600000);
             if (n)
                 o.turnTimeoutMs = static_cast<int>(*n);
             return n.has_value();
         }},
    };

    // What a value should look like, where "bad value" alone says too little.
    const std::map<QString, QString> expected = {
        {QStringLiteral("--bot-skill"), QStringLiteral("a skill 0..3")},
        {QStringLiteral("--bot-skill-seat"), QStringLiteral("SEAT=SKILL, seat 0..3 and skill 0..3")},
        {QStringLiteral("--bot-think-ms"), QStringLiteral("milliseconds 1..60000")},
        {QStringLiteral("--bot-iterations"), QStringLiteral("a count 1..10000000")},
    };

    ParsedOptions result;
    for (qsizetype i = 0; i < args.size(); ++i) {
        QString name = args[i];
        // --help wins only over the arguments after it; an error in an earlier argument has
        // already returned.
        if (name == QLatin1String("--help") || name == QLatin1String("-h")) {
            result.help = true;
            return result;
        }
        QString value;
        bool hasValue = false;
        // Only "--" names are split at the first '=': "--bot-skill-seat=2=3" gives name
        // "--bot-skill-seat" and value "2=3", while "-h=x" stays whole and is reported unknown.
        if (const int eq = name.indexOf('='); name.startsWith(QLatin1String("--")) && eq > 0) {
            value = name.mid(eq + 1);
            name = name.left(eq);
            hasValue = true;
        }
        // The name is checked before any value is taken, so "--nope 5" reports the unknown option
        // instead of consuming "5".
        const auto it = setters.find(name);
        if (it == setters.end()) {
            result.error = QStringLiteral("unknown option %1").arg(name);
            return result;
        }
        if (!hasValue) {
            // A name at the very end has no value; otherwise the next argument is taken as the
            // value even when it starts with "--".
            if (i + 1 >= args.size()) {
                result.error = QStringLiteral("%1 needs a value").arg(name);
                return result;
            }
            value = args[++i];
        }
        if (!it->second(value)) {
            // For example "--bot-skill 5" gives "bad value for --bot-skill: 5 (expected a skill
            // 0..3)".
            result.error = QStringLiteral("bad value for %1: %2").arg(name, value);
            if (const auto hint = expected.find(name); hint != expected.end())
                result.error += QStringLiteral(" (expected %1)").arg(hint->second);
            return result;
        }
    }
    // Every argument has passed; a name given twice keeps the value of its later occurrence.
    result.options = o;
    return result;
}

}  // namespace server
