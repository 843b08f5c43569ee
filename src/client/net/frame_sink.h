// Where the parts that speak to the server put their frames.
#pragma once

#include "protocol/frame.h"

#include <QString>

#include <cstdint>

namespace client {

class FrameSink {
public:
    // Queues a frame to go out on a coming pump tick.
    virtual void queueFrame(protocol::Frame frame) = 0;
    // Queues a Chat frame from the seat with this line as its text.
    virtual void queueChatLine(std::uint8_t seatMask, const QString& line) = 0;

protected:
    ~FrameSink() = default;
};

}  // namespace client
