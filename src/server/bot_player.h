// A bot's seat at a table: it hears exactly the frames a person's client on
// that seat would (its own NewHand, every TableEvent, the HandResult), keeps
// what they tell in its view, and decides from that view alone. The other
// seats' hands never reach it.
#pragma once

#include "bots/player_view.h"

#include "protocol/frame.h"

namespace server {

class BotPlayer {
public:
    BotPlayer(int seat, int skill);

    int seat() const { return view_.seat(); }
    int skill() const { return skill_; }
    // Every frame the table sends to the seat.
    void receive(const protocol::Frame& frame);
    const bots::PlayerView& view() const { return view_; }

private:
    bots::PlayerView view_;
    int skill_;
};

}  // namespace server
