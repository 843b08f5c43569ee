// Command line of brisvane-server.
#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <optional>

namespace server {

struct ServerOptions {
    QString listenAddress = QStringLiteral("127.0.0.1");
    quint16 listenPort = 6000;
    int bots = 0;             // bots seated at each table at start, 0..4
    int turnSeconds = 10;     // sent in the LoginReply, 1..255
    int graceSeconds = 3;     // added to the turn before a person passes
    int botDelayMs = 600;     // how long a bot "thinks" before it acts
    std::uint32_t stake = 10;
    std::optional<std::uint64_t> seed;  // reproducible deals
    int tables = 64;
    QString keysFile;         // empty: any key is accepted
    QString adUrl;
    QString logFile;          // empty: events go to standard error
    int autoReadySeconds = 0; // > 0: people keeping a full table waiting are made ready
    QString accountsFile;     // empty: accounts live in memory for this run only
    // Limits on what the outside can hold open or send.
    int maxConnections = 512;        // in all; below the usual 1024 open files
    int maxPerAddress = 16;          // from one address: a household with spectators
    int frameTimeoutSeconds = 15;    // how long a frame may stay incomplete
    int chatLines = 5;               // chat lines a seat may send ...
    int chatWindowSeconds = 10;      // ... within this many seconds; more are dropped
    // The bots: how well they play and how long they may think.
    int botSkill = 0;                              // every bot seat, 0..3
    std::array<std::optional<int>, 4> botSkillOfSeat;  // seat by seat, over botSkill
    int botThinkMs = 400;       // wall-clock budget of one decision, and the give-up limit
    int botIterations = 0;      // > 0: a fixed search budget instead of the clock
    // Not in the usage text; for tests.
    int loginTimeoutMs = 10000;
    std::optional<int> turnTimeoutMs;  // overrides turn + grace seconds

    // How long the server waits for a person's play before passing for it.
    int personTimeoutMs() const { return turnTimeoutMs.value_or((turnSeconds + graceSeconds) * 1000); }
    // The skill of a bot on `seat` (0..3) of any table.
    int botSkillAt(int seat) const { return botSkillOfSeat[seat & 3].value_or(botSkill); }
};

struct ParsedOptions {
    std::optional<ServerOptions> options;  // nullopt: do not run
    QString error;                         // why (empty for --help)
    bool help = false;
};

// Parses the arguments after the program name. Accepts "--name value" and
// "--name=value".
ParsedOptions parseServerOptions(const QStringList& args);

QString usageText();

}  // namespace server
