// What one seat knows, built from exactly the frames a player's client
// receives: its own NewHand and the TableEvents sent to every seat. No hidden
// hand ever reaches it, so a bot deciding from it plays on what a person at
// the same seat could see: its own cards, every card played, each seat's
// count of cards, the trick, the passes, the points and places.
#pragma once

#include "bots/holding.h"
#include "bots/public_state.h"

#include "protocol/frame.h"
#include "protocol/game_messages.h"

#include <vector>

namespace bots {

class PlayerView {
public:
    explicit PlayerView(int seat = 0) : seat_(seat & 3) {}

    // Any frame that reaches the seat: NewHand starts a game with the seat's
    // cards, TableEvent moves it on, HandResult ends it; others change nothing.
    void receive(const protocol::Frame& frame);
    void deal(std::span<const CardValue> cards);
    void apply(const protocol::TableEvent& event);

    int seat() const { return seat_; }
    bool inGame() const { return inGame_; }
    bool myTurn() const { return inGame_ && !state_.over && state_.toMove == seat_; }
    const std::vector<CardValue>& hand() const { return hand_; }
    const Holding& own() const { return own_; }
    const Holding& played() const { return played_; }
    // Cards nobody has shown this seat: the other seats' hands together.
    Holding unseen() const;
    const PublicState& state() const { return state_; }
    // Events that did not fit the game as seen (a stray frame): a count only.
    int inconsistencies() const { return inconsistencies_; }

private:
    int seat_;
    bool inGame_ = false;
    std::vector<CardValue> hand_;
    Holding own_;
    Holding played_;
    PublicState state_;
    int inconsistencies_ = 0;
};

}  // namespace bots
