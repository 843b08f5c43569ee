/*
 * Builds, reads and writes the fixed 272-byte frame. make and fromBytes produce a frame, the
 * offset accessors read and write little-endian integers and doubles, and toByteArray copies all
 * 272 bytes out. Each offset must leave room for the value's width inside the frame.
 */
#include "frame.h"

#include <QByteArray>

#include <algorithm>
#include <bit>
#include <cstring>

namespace protocol {

Frame Frame::make(MessageType type, std::uint8_t seatMask)
{
    Frame f;
    f.bytes[3] = static_cast<std::uint8_t>(type);
    f.bytes[6] = seatMask;
    return f;
}

Frame Frame::fromBytes(std::span<const std::uint8_t> data)
{
    Frame f;
    // Shorter input leaves the remaining bytes zero from the value-initialised array. Longer input
    // is cut: 300 bytes copy only the first 272.
    std::copy_n(data.begin(), std::min(data.size(), kFrameSize), f.bytes.begin());
    return f;
}

std::uint16_t Frame::u16(std::size_t at) const
{
    return static_cast<std::uint16_t>(bytes[at] | (bytes[at + 1] << 8));
}

std::uint32_t Frame::u32(std::size_t at) const
{
    std::uint32_t v = 0;
    // Walks from the highest byte down, shifting left each step, so bytes 01 02 03 04 at `at` give
    // 0x04030201.
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | bytes[at + i];
    return v;
}

std::uint64_t Frame::u64(std::size_t at) const
{
    std::uint64_t v = 0;
    for (int i = 7; i >= 0; --i)
        v = (v << 8) | bytes[at + i];
    return v;
}

// Reinterprets the eight little-endian bytes as a double's bit pattern.
double Frame::f64(std::size_t at) const { return std::bit_cast<double>(u64(at)); }

void Frame::setU16(std::size_t at, std::uint16_t v)
{
    bytes[at] = v & 0xFF;
    bytes[at + 1] = v >> 8;
}

void Frame::setU32(std::size_t at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

void Frame::setU64(std::size_t at, std::uint64_t v)
{
    for (int i = 0; i < 8; ++i)
        bytes[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

void Frame::setF64(std::size_t at, double v) { setU64(at, std::bit_cast<std::uint64_t>(v)); }

QByteArray Frame::toByteArray() const
{
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), kFrameSize);
}

}  // namespace protocol
