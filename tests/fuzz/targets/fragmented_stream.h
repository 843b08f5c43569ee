// What the fuzz entries share: the check that turns a broken invariant into
// a finding, and the reading of an input as a peer's byte stream cut into
// fragments.
#pragma once

#include "protocol/frame.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <vector>

// A broken invariant is a finding: stop at once so the fuzzer keeps the input.
#define FUZZ_CHECK(cond)                                                                                 \
    do {                                                                                                 \
        if (!(cond)) {                                                                                   \
            std::fprintf(stderr, "fuzz invariant broken: %s (%s:%d)\n", #cond, __FILE__, __LINE__);       \
            std::abort();                                                                                \
        }                                                                                                \
    } while (0)

namespace fuzz {

using Bytes = std::span<const std::uint8_t>;

// An input read as a peer's byte stream cut into fragments. Byte 0: the low
// three bits give the number n of fragment lengths that follow (a length of
// 0 stands for a whole frame, 272), the high five bits are flags for the
// entry. The rest of the input is the stream, cut into fragments of those
// lengths in turn (all at once when n is 0).
class FragmentedStream {
public:
    FragmentedStream(const std::uint8_t* data, std::size_t size)
    {
        if (size == 0)
            return;
        flags_ = data[0] & 0xF8;
        std::size_t count = data[0] & 0x07;
        std::size_t pos = 1;
        for (; count > 0 && pos < size; --count, ++pos)
            lengths_.push_back(data[pos] == 0 ? protocol::kFrameSize : data[pos]);
        rest_ = Bytes(data + pos, size - pos);
    }

    // The next fragment; empty once the stream is used up.
    Bytes next()
    {
        if (rest_.empty())
            return {};
        std::size_t n = rest_.size();
        if (!lengths_.empty())
            n = std::min(n, lengths_[turn_++ % lengths_.size()]);
        const Bytes out = rest_.first(n);
        rest_ = rest_.subspan(n);
        return out;
    }
    bool flag(std::uint8_t bit) const { return flags_ & bit; }

private:
    std::uint8_t flags_ = 0;
    std::vector<std::size_t> lengths_;
    std::size_t turn_ = 0;
    Bytes rest_;
};

}  // namespace fuzz
