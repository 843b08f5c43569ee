// The command line the lobby starts the client with: up to ten fields, each
// closed by "$". Without a final "$" the client runs in spectator mode and the
// text after field 5 is the seat identifier.
#pragma once

#include <QString>

#include <cstdint>
#include <optional>

namespace client {

// How to reach the game server; kept for the whole process and reused by
// every reconnection.
struct ConnectParams {
    QString serverHost;
    std::uint16_t serverPort = 0;
    int proxyType = 0;  // 0 direct, 5 SOCKS5 proxy; anything else connects nowhere
    QString proxyHost;
    std::uint16_t proxyPort = 0;
    QString proxyUser;
    QString proxyPassword;
    bool spectator = false;

    static constexpr int kDirect = 0;
    static constexpr int kSocks5 = 5;
};

struct CommandLine {
    QString account;
    QString loginKey;
    std::optional<QString> location;  // absent: the label keeps its own caption
    double seatId = 0;                // spectator mode only
    ConnectParams params;
};

enum class CommandLineError {
    Empty,      // not started by the lobby
    Malformed,  // a field that is not what it must be
};

struct CommandLineResult {
    std::optional<CommandLine> line;
    CommandLineError error = CommandLineError::Malformed;
};

// Parses the lobby's command line (the program's arguments joined by single
// spaces). Any field that cannot be used makes the whole line malformed: a
// port outside 1..65535, a number field that is not a number, an account name
// of more than 16 characters or a key of more than 240 (they share the Login
// frame), characters without a single-byte code in either, or fewer than the
// four fields that name the server. The proxy user name and password are
// taken as they are; the proxy negotiation judges their length.
CommandLineResult parseCommandLine(const QString& text);

}  // namespace client
