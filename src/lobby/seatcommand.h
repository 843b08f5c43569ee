#pragma once
// What the lobby hands the client when the player sits down: the fields of
// the seat, the "$"-separated command line built from them, and the readable
// names of the window messages the two programs exchange.

#include <QString>

#include <cstdint>
#include <optional>

namespace lobby {

struct SeatFields {
    QString account;
    QString key;  // secret: never logged or shown
    QString serverHost = QStringLiteral("127.0.0.1");
    int serverPort = 6000;
    QString location;
    int proxyType = 0;  // 0 = direct, 5 = SOCKS5
    QString proxyHost;
    int proxyPort = 0;
    QString proxyUser;
    QString proxyPassword;  // secret: never logged or shown
    std::optional<qint64> spectatorSeat;  // set: watch the table with this seat id
};

struct SeatCommand {
    QString line;   // the whole command line, empty when refused
    QString error;  // why the fields were refused
    bool ok() const { return error.isEmpty(); }
};

// Ten fields each closed by "$"; a spectator gets the first five fields and
// the seat id without a closing "$". The client joins its arguments with
// single spaces and splits at "$", so no field may hold a blank or a "$".
SeatCommand buildSeatCommand(const SeatFields& fields);

// The command line with the login key and the proxy password hidden, for the
// lobby's own log.
QString maskedSeatCommand(const SeatFields& fields);

constexpr uint32_t ReconnectRequest = 22, LeaveUnlessPlayingRequest = 771, LeaveNowRequest = 1024,
                   QueryRequest = 1125;

// A readable name of a message the client posts or sends to the lobby.
QString receivedMessageName(uint32_t message, uint32_t wParam);
// A readable name of a request the lobby sends to the client.
QString requestName(uint32_t message);

}  // namespace lobby
