// The searching skills. Both deal the unseen cards anew for every sample,
// consistently with what the seat has seen (each seat gets as many cards as
// it holds, none of those already played or in the seat's own hand), and
// play the game out with skill 1 in every seat.
//
//   sampling (2): determinized Monte Carlo. Each sample deals once and plays
//     every candidate move out from that same deal, so candidates are
//     compared on equal luck; the move with the best mean settlement wins.
//   tree (3): information-set Monte Carlo tree search (one tree over the
//     seat's information set; each iteration deals anew and walks only the
//     moves possible in that deal, choosing by UCB with availability counts,
//     every seat maximising its own settlement); playouts by skill 1.
//
// Moves are abstracted as (type, rank), the cards chosen by the fixed rule,
// and pruned to a few candidates per position (candidateMoves).
#pragma once

#include "bots/moves.h"
#include "bots/player_view.h"

#include "rules/deck.h"

#include <atomic>
#include <chrono>
#include <cstdint>

namespace bots {

// When a search must stop: after a number of playouts, at a time, or when
// the caller cancels.
class SearchLimit {
public:
    SearchLimit(int iterations, int thinkMs, const std::atomic<bool>* cancelled);
    bool reached(int playoutsDone) const;
    bool cancelled() const { return cancelled_ && cancelled_->load(std::memory_order_relaxed); }

private:
    int iterations_;
    std::chrono::steady_clock::time_point deadline_;
    bool timed_;
    const std::atomic<bool>* cancelled_;
};

struct SearchResult {
    Move move;
    int playouts = 0;
    bool complete = false;  // false: stopped before one full round of samples
};

// The moves worth searching in a position, skill 1's own choice first.
void candidateMoves(const Holding& hand, TableCombination table, Move ruleChoice, MoveList& out);

SearchResult sampleSearch(const PlayerView& view, Move ruleChoice, const SearchLimit& limit, rules::ShuffleRng& rng);
SearchResult treeSearch(const PlayerView& view, Move ruleChoice, const SearchLimit& limit, rules::ShuffleRng& rng);

}  // namespace bots
