// Cards counted by kind, the form in which the bots reason and search.
//
// Two decks hold at most two cards of one suit and rank, and only rank and
// suit matter to the rules, so a set of cards is a count per face code
// (suit index * 16 + rank; the jokers are 16 and 17) with the counts per rank
// kept beside it. Copying one is copying 84 bytes, which the playouts do
// millions of times.
#pragma once

#include "rules/cards.h"

#include <array>
#include <cstdint>
#include <span>

namespace bots {

using rules::CardValue;

inline constexpr int kFaces = 64;
inline constexpr int kRankSlots = 18;  // indexed by rank 3..17

constexpr int faceOf(int suitIndex, int rank) { return suitIndex * 16 + rank; }
constexpr int suitIndexOfFace(int face) { return face / 16; }
constexpr int rankOfFace(int face) { return face == 16 || face == 17 ? face : face % 16; }

struct Holding {
    std::array<std::uint8_t, kFaces> byFace{};
    std::array<std::uint8_t, kRankSlots> byRank{};
    int total = 0;

    static Holding of(std::span<const CardValue> cards);
    static Holding fullDeck();  // the 108 cards

    void add(int face, int n = 1);
    void remove(int face, int n = 1);  // the cards must be there
    void add(const Holding& other);
    void remove(const Holding& other);  // every card of other must be there

    int count(int suitIndex, int rank) const { return byFace[faceOf(suitIndex, rank)]; }
    // Hearts and diamonds, spades and clubs of one rank (0 for the jokers).
    int red(int rank) const;
    int black(int rank) const;
    int points() const;  // 5 per 5, 10 per 10 and per King
    bool empty() const { return total == 0; }
    bool contains(const Holding& other) const;
    bool operator==(const Holding&) const = default;
};

// The face code of a card, the index into Holding::byFace.
int faceOfCard(CardValue card);

}  // namespace bots
