#include "rings.h"

#include <algorithm>

namespace protocol {

bool InRing::append(std::span<const std::uint8_t> bytes)
{
    for (std::uint8_t b : bytes)
        if (!append(b))
            return false;
    return true;
}

Frame InRing::takeFrame()
{
    Frame f;
    // The read index only ever moves by whole frames from 0, so the frame is
    // one contiguous block.
    std::copy_n(data_.begin() + read_, kFrameSize, f.bytes.begin());
    read_ = (read_ + kFrameSize) % size;
    return f;
}

bool OutRing::push(const Frame& frame)
{
    if (waiting() + kFrameSize >= size)
        return false;
    for (std::uint8_t b : frame.bytes)
        put(b);
    return true;
}

Frame OutRing::takeFrame()
{
    Frame f;
    for (auto& b : f.bytes)
        b = get();
    return f;
}

}  // namespace protocol
