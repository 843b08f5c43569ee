/*
 * Decides which HandType one to eight cards form and records it in a PlayRecord. classifyHand
 * dispatches on the card count: groups of one rank for 1, 2 and 5..8 cards, classifyThree for
 * triples and point triples, and classifyFour for fours and the four jokers. Only rank and suit
 * are read. A point triple is reordered to K, 10, 5 before it is stored.
 */
#include "rules/classify.h"

#include <algorithm>

namespace rules {
namespace {

bool allSuits(std::span<const CardValue> cards, int suitBit) {
    return std::all_of(cards.begin(), cards.end(), [suitBit](CardValue c) { return suitOf(c) == suitBit; });
}

// Finds a K, a 10 and a 5 among three cards in any order and returns them as K, 10, 5.
// Any rank repeated or missing means the three cards are no point triple.
bool pointTripleInOrder(std::span<const CardValue> cards, std::array<CardValue, 3>& ordered) {
    bool seen[3] = {false, false, false};
    for (CardValue c : cards) {
        // Each of K, 10 and 5 owns one slot, so three cards with no repeated and no other rank
        // fill all three; for example 5, K, 10 gives ordered = K, 10, 5.
        int slot = -1;
        switch (rankOf(c)) {
        case Rank::King: slot = 0; break;
        case Rank::Ten: slot = 1; break;
        case Rank::Five: slot = 2; break;
        default: return false;
        }
        if (seen[slot]) return false;
        seen[slot] = true;
        ordered[slot] = c;
    }
    return true;
}

HandType classifyThree(std::span<const CardValue> cards, std::array<CardValue, 3>& ordered) {
    // Three of one rank are a Triple before any point-triple test, so three Kings never reach it.
    if (allSameRank(cards)) return HandType::Triple;
    if (!pointTripleInOrder(cards, ordered)) return HandType::Invalid;
    // A point triple all in one suit is one of the four pure types; any mix of suits is
    // MixedPointTriple.
    if (allSuits(ordered, Suit::Diamonds)) return HandType::PureDiamonds;
    if (allSuits(ordered, Suit::Clubs)) return HandType::PureClubs;
    if (allSuits(ordered, Suit::Hearts)) return HandType::PureHearts;
    if (allSuits(ordered, Suit::Spades)) return HandType::PureSpades;
    return HandType::MixedPointTriple;
}

HandType classifyFour(std::span<const CardValue> cards) {
    if (allSameRank(cards)) {
        auto all = [&](bool (*colour)(int)) {
            return std::all_of(cards.begin(), cards.end(), [colour](CardValue c) { return colour(suitOf(c)); });
        };
        // Colour, not suit, decides: two hearts and two diamonds of one rank are a RedFour.
        // Same-rank jokers have suit 0, neither red nor black, and fall to FourOfAKind.
        if (all(isRedSuit)) return HandType::RedFour;
        if (all(isBlackSuit)) return HandType::BlackFour;
        return HandType::FourOfAKind;
    }
    // Four jokers means exactly both small and both big jokers of the two decks.
    int small = 0;
    int big = 0;
    for (CardValue c : cards) {
        if (rankOf(c) == Rank::SmallJoker) ++small;
        else if (rankOf(c) == Rank::BigJoker) ++big;
        else return HandType::Invalid;
    }
    return small == 2 && big == 2 ? HandType::FourJokers : HandType::Invalid;
}

}  // namespace

HandType classifyHand(std::span<const CardValue> cards, PlayRecord& record) {
    const std::size_t n = cards.size();
    HandType result = HandType::Invalid;
    std::array<CardValue, 3> pointTriple{};
    switch (n) {
    case 1: case 2: case 5: case 6: case 7: case 8:
        // HandType codes 1..8 equal the card counts, so n itself is the type.
        if (allSameRank(cards)) result = static_cast<HandType>(n);
        break;
    case 3:
        result = classifyThree(cards, pointTriple);
        break;
    case 4:
        result = classifyFour(cards);
        break;
    default:
        break;
    }

    record.entries[0] = codeOf(result);
    if (result != HandType::Invalid) {
        // The point triple travels as K, 10, 5, the order the server expects.
        const std::span<const CardValue> stored = isPointTriple(result) ? std::span<const CardValue>(pointTriple) : cards;
        std::copy(stored.begin(), stored.end(), record.entries.begin() + PlayRecord::kFirstCard);
    }
    return result;
}

HandType classifyHand(std::span<const CardValue> cards) {
    PlayRecord scratch;
    return classifyHand(cards, scratch);
}

}  // namespace rules
