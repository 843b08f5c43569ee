/*
 * Builds cards from server card ids, shuffles and deals them, and counts points. An id's place in
 * its 54-card deck fixes the card: 13 ranks per suit from diamonds up to spades, then the small
 * and the big joker.
 */
#include "rules/deck.h"

namespace rules {

CardValue cardOfId(int id)
{
    const int inDeck = id % 54;
    if (inDeck == 52)
        return makeCard(Suit::None, Rank::SmallJoker, id);
    if (inDeck == 53)
        return makeCard(Suit::None, Rank::BigJoker, id);
    // Example: id 66 is place 12 of its deck, giving suit 1 << 0 (diamonds) and rank 3 + 12 = 15,
    // the 2; the id itself goes into byte 3.
    return makeCard(1 << (inDeck / 13), 3 + inDeck % 13, id);
}

std::optional<CardValue> cardOfIdChecked(int id)
{
    if (id < 0 || id >= kDeckSize)
        return std::nullopt;
    return cardOfId(id);
}

std::array<CardValue, kDeckSize> freshDeck()
{
    std::array<CardValue, kDeckSize> deck{};
    for (int id = 0; id < kDeckSize; ++id)
        deck[id] = cardOfId(id);
    return deck;
}

int cardPoints(CardValue card)
{
    switch (rankOf(card)) {
    case Rank::Five: return 5;
    case Rank::Ten:
    case Rank::King: return 10;
    default: return 0;
    }
}

int pointsOf(std::span<const CardValue> cards)
{
    int sum = 0;
    for (CardValue c : cards)
        sum += cardPoints(c);
    return sum;
}

std::uint64_t ShuffleRng::next()
{
    // Each call advances the state by a fixed step and scrambles the result with xor-shifts and
    // multiplies, so the sequence depends only on the starting state.
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

std::uint64_t ShuffleRng::below(std::uint64_t bound)
{
    // Reject the top partial range so every value is equally likely.
    const std::uint64_t limit = UINT64_MAX - UINT64_MAX % bound;
    std::uint64_t v;
    do {
        v = next();
    } while (v >= limit);
    return v % bound;
}

Deal dealCards(ShuffleRng& rng)
{
    auto deck = freshDeck();
    // Fisher–Yates from the top down: position i swaps with a uniformly chosen position in 0..i.
    for (int i = kDeckSize - 1; i > 0; --i)
        std::swap(deck[i], deck[rng.below(static_cast<std::uint64_t>(i) + 1)]);
    Deal deal;
    // Round-robin deal: card i goes to seat i % kSeatCount.
    for (int i = 0; i < kDeckSize; ++i)
        deal.hands[i % kSeatCount].push_back(deck[i]);
    deal.leader = static_cast<int>(rng.below(kSeatCount));
    return deal;
}

}  // namespace rules
