// The byte rings between the socket and the game logic.
//
// InRing and OutRing hold exactly 128 frames (34,816 bytes). The InRing's read
// index moves only in whole frames and starts at 0, so a frame never straddles
// the end of the ring and is cut out as one contiguous block. A ring is empty
// when its indices are equal, so at most size - 1 bytes can wait in it.
#pragma once

#include "frame.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace protocol {

inline constexpr std::size_t kFrameRingSize = 128 * kFrameSize;  // 34,816
inline constexpr std::size_t kProxyRingSize = 1024;

template <std::size_t N>
class ByteRing {
public:
    static constexpr std::size_t size = N;

    std::size_t waiting() const { return (write_ + N - read_) % N; }
    std::size_t readIndex() const { return read_; }
    std::size_t writeIndex() const { return write_; }
    // Bytes not yet read are discarded; the contents stay as they were.
    void reset() { read_ = write_ = 0; }

protected:
    // Stores one byte; false when the ring is now full (write caught up with read).
    bool put(std::uint8_t b)
    {
        data_[write_] = b;
        write_ = (write_ + 1) % N;
        return write_ != read_;
    }
    std::uint8_t get()
    {
        std::uint8_t b = data_[read_];
        read_ = (read_ + 1) % N;
        return b;
    }

    std::array<std::uint8_t, N> data_{};
    std::size_t read_ = 0;
    std::size_t write_ = 0;
};

// Received game bytes, cut into frames by the pump's receive step.
class InRing : public ByteRing<kFrameRingSize> {
public:
    // Appends one received byte. Returns false when the ring became full
    // (34,816 unread bytes): the stream can no longer be kept in step.
    bool append(std::uint8_t b) { return put(b); }
    // Appends every byte; false as soon as the ring becomes full.
    bool append(std::span<const std::uint8_t> bytes);

    bool hasFrame() const { return waiting() >= kFrameSize; }
    // Cuts the frame at the read index; call only when hasFrame().
    Frame takeFrame();
};

// Frames waiting to be sent, one per pump tick.
class OutRing : public ByteRing<kFrameRingSize> {
public:
    // Appends a whole frame. A frame that does not fit without passing the
    // read index is not written and false is returned: unsent frames are never
    // overwritten.
    bool push(const Frame& frame);

    bool hasFrame() const { return waiting() >= kFrameSize; }
    Frame takeFrame();  // call only when hasFrame()
};

// Replies of the SOCKS5 proxy while a tunnel is negotiated.
class ProxyReplyRing : public ByteRing<kProxyRingSize> {
public:
    bool append(std::uint8_t b) { return put(b); }
    // Byte i of the unread reply (i < waiting()).
    std::uint8_t peek(std::size_t i) const { return data_[(read_ + i) % size]; }
    // Drops the first n unread bytes (n <= waiting()).
    void consume(std::size_t n) { read_ = (read_ + n) % size; }
};

}  // namespace protocol
