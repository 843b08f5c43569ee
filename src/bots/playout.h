// A whole table with every hand known: one deal of the unseen cards, played
// on by the search. Each seat decides from what it alone could know (its own
// cards and the cards it has not seen), so a playout never lets a bot use a
// hand it would not see at the real table.
#pragma once

#include "bots/holding.h"
#include "bots/player_view.h"
#include "bots/public_state.h"

#include "rules/deck.h"

#include <array>

namespace bots {

struct Playout {
    PublicState state;
    std::array<Holding, kSeats> hands;
    Holding played;

    // The seat's view filled in: the other seats' cards dealt at random from
    // the unseen ones, each seat getting as many as it holds.
    static Playout deal(const PlayerView& view, rules::ShuffleRng& rng);

    // The player to move makes `move` (its cards by the fixed rule).
    void apply(Move move);
    // Skill 1's move for the player to move.
    Move ruleMove() const;
    // Skill 1 plays every seat to the end of the game.
    void playOut();
    // The seat's settlement figure; the game must be over.
    double settlement(int seat) const;
};

}  // namespace bots
