/*
 * Keeps the send times of recent lines and turns each offered line into Send, FirstDrop or Drop.
 */
#include "chat_limiter.h"

namespace server {

ChatLimiter::Verdict ChatLimiter::offer(std::int64_t nowMs)
{
    // A line exactly windowMs old has left the window.
    while (!sent_.empty() && nowMs - sent_.front() >= windowMs_)
        sent_.pop_front();
    if (static_cast<int>(sent_.size()) >= lines_) {
        const bool first = !dropping_;
        dropping_ = true;
        return first ? Verdict::FirstDrop : Verdict::Drop;
    }
    sent_.push_back(nowMs);
    dropping_ = false;
    return Verdict::Send;
}

}  // namespace server
