// Skill 1: a bot of rules, fast enough to play out whole games inside a search.
//
// It keeps its special combinations (four jokers, colour fours, pure point
// triples) and its groups whole; leads its lowest group without points,
// keeping its high groups to win the lead back; follows with a whole group
// below the A that beats the table, and spends A, 2 and jokers, split groups
// and specials only on what the trick is worth (10 points for a high group,
// more for a special the stronger it is), on an opponent close to playing
// out, or near its own end;
// plays out whenever one combination can; and otherwise passes.
#pragma once

#include "bots/holding.h"
#include "bots/moves.h"
#include "bots/public_state.h"

namespace bots {

// What one seat knows, as counts: the game as everyone sees it, its own cards
// and the cards it has not seen (the other hands together).
struct Seen {
    const PublicState& state;
    int seat;
    const Holding& own;
    const Holding& unseen;
};

// The seat must be to move and hold cards. A lead is never a pass.
Move ruleMove(const Seen& seen);

}  // namespace bots
