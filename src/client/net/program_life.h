// Whether the program has been told to end, and the one way to end it.
// Every part that can end the program, or must stop once it has ended,
// holds this rather than the whole client.
#pragma once

#include <functional>
#include <utility>

namespace client {

class ProgramLife {
public:
    // shutDown runs once, on the first end().
    explicit ProgramLife(std::function<void()> shutDown) : shutDown_(std::move(shutDown)) {}

    // Ends the program; callers return right after.
    void end()
    {
        if (ended_)
            return;
        ended_ = true;
        if (shutDown_)
            shutDown_();
    }
    bool ended() const { return ended_; }

private:
    std::function<void()> shutDown_;
    bool ended_ = false;
};

}  // namespace client
