// A bot's decision at one of the four skills.
//
//   0  the first bot: lowest whole group, specials for points or a near finish
//   1  rules: groups kept whole, low cards without points led, high cards and
//      specials spent by what the trick is worth and who is near playing out
//   2  sampling: each candidate move played out with skill 1 on deals of the
//      unseen cards that fit what the seat has seen, the best by settlement
//   3  information-set tree search over the same deals, skill 1 playing out
//
// Decisions are pure functions of the view, the budget and the seed, so they
// can run on any thread; with an iteration budget they are reproducible.
#pragma once

#include "bots/player_view.h"

#include <atomic>
#include <cstdint>
#include <vector>

namespace bots {

inline constexpr int kLowestSkill = 0;
inline constexpr int kHighestSkill = 3;

struct Budget {
    int thinkMs = 0;     // wall-clock limit of one decision (0: none); the search uses 90 % of it
    int iterations = 0;  // > 0: a fixed number of playouts instead of the clock
    // Set by the caller when it no longer wants the answer: the search stops
    // at its next playout and answers with skill 1's choice, out of time.
    const std::atomic<bool>* cancelled = nullptr;
};

struct Decision {
    std::vector<CardValue> cards;  // empty: pass
    int iterations = 0;            // playouts the search ran
    bool outOfTime = false;        // the search had no result in time: skill 1 chose
};

// The seat must be to move. The cards are the seat's own and make a
// combination that the rules accept on the table (any when leading).
Decision decide(int skill, const PlayerView& view, const Budget& budget, std::uint64_t seed);

// Skill 1's choice: quick enough for any thread, the fallback of a search.
std::vector<CardValue> quickChoice(const PlayerView& view);

}  // namespace bots
