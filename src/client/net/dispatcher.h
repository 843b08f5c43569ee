// Decodes every inbound frame once, by its type, and hands the message to
// its one handler. Frames of other types are ignored.
#pragma once

#include "protocol/frame.h"

namespace client {

class ServerMessages;

class Dispatcher {
public:
    explicit Dispatcher(ServerMessages& handlers) : handlers_(handlers) {}

    void dispatchFrame(const protocol::Frame& frame);

private:
    ServerMessages& handlers_;
};

}  // namespace client
