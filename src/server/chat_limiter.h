// How much one seat may chat: at most `lines` lines within any `windowMs`
// (a sliding window). Lines beyond that are dropped, not broadcast, so one
// seat cannot flood the table or the other players' screens.
#pragma once

#include <cstdint>
#include <deque>

namespace server {

class ChatLimiter {
public:
    enum class Verdict {
        Send,
        Drop,       // one more line of a flood already reported
        FirstDrop,  // the first line dropped since the last one sent: worth a log line
    };

    ChatLimiter() = default;
    ChatLimiter(int lines, std::int64_t windowMs) : lines_(lines), windowMs_(windowMs) {}

    // A line offered at `nowMs` (a monotonic clock).
    Verdict offer(std::int64_t nowMs);

private:
    int lines_ = 5;
    std::int64_t windowMs_ = 10000;
    std::deque<std::int64_t> sent_;  // times of the lines sent within the window
    bool dropping_ = false;
};

}  // namespace server
