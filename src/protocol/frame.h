// The 272-byte frame exchanged with the game server, and the message types.
//
// A frame has no length prefix and no checksum: frame boundaries are known only
// by counting bytes from the start of the connection. Byte 3 carries the
// message type, byte 6 a seat mask (one-hot 1, 2, 4 or 8 in the low 4 bits),
// byte 15 a per-type status; bytes 16..271 are the payload. Numbers are
// little-endian.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

class QByteArray;

namespace protocol {

inline constexpr std::size_t kFrameSize = 272;
inline constexpr std::size_t kPayloadOffset = 16;

enum class MessageType : std::uint8_t {
    NewHand = 1,
    TableEvent = 6,
    PlayCards = 7,
    HandResult = 9,
    SeatStatus = 16,
    Login = 18,  // the client's account and key, and the server's answer to them
    Chat = 19,
    PlayerJoined = 20,
    PlayerLeft = 21,
    Notice = 22,
    PlayerReady = 23,
    KeepAlive = 24,
};

// Byte 15 of a SeatStatus frame.
enum SeatStatusCode : std::uint8_t {
    SeatLeave = 0,   // client: the local player leaves
    SeatReady = 1,   // client: ready for the next game; server: the player has left
    SeatIgnored = 2,
    // any other value from the server: the player has too few coins
};

struct Frame {
    std::array<std::uint8_t, kFrameSize> bytes{};

    // A zero frame of the given type carrying the given seat mask.
    static Frame make(MessageType type, std::uint8_t seatMask = 0);
    static Frame fromBytes(std::span<const std::uint8_t> data);  // the first 272 bytes, zero-padded

    std::uint8_t type() const { return bytes[3]; }
    bool is(MessageType t) const { return bytes[3] == static_cast<std::uint8_t>(t); }
    std::uint8_t seatMask() const { return bytes[6] & 0x0F; }
    std::uint8_t status() const { return bytes[15]; }

    std::uint8_t& operator[](std::size_t i) { return bytes[i]; }
    std::uint8_t operator[](std::size_t i) const { return bytes[i]; }

    std::uint16_t u16(std::size_t at) const;
    std::uint32_t u32(std::size_t at) const;
    std::int32_t i32(std::size_t at) const { return static_cast<std::int32_t>(u32(at)); }
    std::uint64_t u64(std::size_t at) const;
    double f64(std::size_t at) const;
    void setU16(std::size_t at, std::uint16_t v);
    void setU32(std::size_t at, std::uint32_t v);
    void setU64(std::size_t at, std::uint64_t v);
    void setF64(std::size_t at, double v);

    std::span<const std::uint8_t> range(std::size_t from, std::size_t to) const  // [from, to]
    {
        return std::span<const std::uint8_t>(bytes).subspan(from, to - from + 1);
    }
    std::span<std::uint8_t> range(std::size_t from, std::size_t to)
    {
        return std::span<std::uint8_t>(bytes).subspan(from, to - from + 1);
    }

    QByteArray toByteArray() const;

    bool operator==(const Frame&) const = default;
};

// The number of times the mask can be halved before it is 1 or less:
// 1 -> 0, 2 -> 1, 4 -> 2, 8 -> 3, and 0 -> 0.
constexpr int seatOfMask(std::uint8_t mask)
{
    int seat = 0;
    while (mask > 1) {
        mask /= 2;
        ++seat;
    }
    return seat;
}

constexpr std::uint8_t maskOfSeat(int seat) { return static_cast<std::uint8_t>(1u << (seat & 3)); }

}  // namespace protocol
