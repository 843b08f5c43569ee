// Layouts of the connection and seating frames, shared by the client and the
// reference server so that both read and write the same bytes.
#pragma once

#include "frame.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace protocol {

// Login (type 18, client to server): the account name, one byte per
// character, in bytes 16..31 and the login key from byte 32 (room for 240).
inline constexpr std::size_t kLoginAccountOffset = 16;
inline constexpr std::size_t kLoginAccountRoom = 16;
inline constexpr std::size_t kLoginKeyOffset = 32;
inline constexpr std::size_t kLoginKeyRoom = 240;

// nullopt when the account name is longer than 16 characters, the key longer
// than 240, or either holds a character without a single-byte code.
std::optional<Frame> makeLoginFrame(const QString& account, const QString& key);
QString loginAccount(const Frame& login);
QString loginKey(const Frame& login);

// LoginReply (type 18, server to client).
enum LoginStatus : std::uint8_t { LoginRefused = 0, LoginAccepted = 1, LoginNoSeat = 2 };
struct LoginReply {
    std::uint8_t turnSeconds = 10;  // byte 11
    std::uint8_t status = LoginAccepted;  // byte 15
    QString adUrl;  // bytes 16..115, one character per byte
};
Frame makeLoginReply(const LoginReply& reply);
LoginReply readLoginReply(const Frame& frame);

// SeatStatus (type 16). From the client: ready (status 1) or leave (status
// 0) with the local seat mask. From the server: the player of the seat mask
// has left (1) or has too few coins (other than 0, 1, 2).
Frame makeSeatStatus(std::uint8_t seatMask, std::uint8_t status);
struct SeatStatusReport {
    std::uint8_t seatMask = 0;  // byte 6
    std::uint8_t status = 0;    // byte 15
};
inline SeatStatusReport readSeatStatus(const Frame& f) { return {f[6], f.status()}; }
inline bool isLeaveFrame(const Frame& f) { return f.is(MessageType::SeatStatus) && f.status() == SeatLeave; }

// KeepAlive (type 24): a zero frame with the local seat mask.
inline Frame makeKeepAlive(std::uint8_t seatMask) { return Frame::make(MessageType::KeepAlive, seatMask); }

// Chat (type 19): text from byte 16, double-byte aware, at most 100
// characters (200 bytes, ending by byte 215); every later byte zero.
inline constexpr std::size_t kChatMaxChars = 100;
void writeChatText(Frame& frame, const QString& line);

// Notice (type 22): text in bytes 16..215, double-byte aware.
Frame makeNotice(const QString& text);
QString readNoticeText(const Frame& frame);

}  // namespace protocol
