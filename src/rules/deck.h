// The 108 cards of two decks with their jokers, the seeded shuffle and the deal.
#pragma once

#include "rules/cards.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace rules {

using Hand = std::vector<CardValue>;

inline constexpr int kDeckSize = 108;
inline constexpr int kSeatCount = 4;
inline constexpr int kHandSize = kDeckSize / kSeatCount;  // 27

// Card ids: per deck d (0, 1) 54 ids from d * 54: suit index s (diamonds,
// clubs, hearts, spades) and rank r 3..15 give s * 13 + r - 3; then the
// small joker (52) and the big joker (53).
CardValue cardOfId(int id);  // id must be 0..107
std::optional<CardValue> cardOfIdChecked(int id);
std::array<CardValue, kDeckSize> freshDeck();

// Points a card carries into the trick: a 5 gives 5, a 10 or a King 10.
int cardPoints(CardValue card);
int pointsOf(std::span<const CardValue> cards);

// A small deterministic generator (splitmix64): the same seed gives the
// same deals on every platform, unlike the standard distributions.
class ShuffleRng {
public:
    explicit ShuffleRng(std::uint64_t seed) : state_(seed) {}
    std::uint64_t next();
    // Uniform in [0, bound), bound > 0, without modulo bias.
    std::uint64_t below(std::uint64_t bound);

private:
    std::uint64_t state_;
};

struct Deal {
    std::array<Hand, kSeatCount> hands;  // 27 cards each
    int leader = 0;                       // drawn by the same shuffle
};

// Shuffles a fresh deck and deals it round the table, one card at a time.
Deal dealCards(ShuffleRng& rng);

}  // namespace rules
