// Short card notation for the server's tests.
#pragma once

#include "rules/cards.h"

#include <vector>

namespace testcards {

using rules::CardValue;
namespace S = rules::Suit;

// A card with an explicit id (ids must differ within one game).
inline CardValue card(int rank, int suit, int id) { return rules::makeCard(suit, rank, id); }

// n cards of one rank, alternating suits, ids from `firstId`.
inline std::vector<CardValue> group(int rank, int n, int firstId)
{
    static const int suits[] = {S::Spades, S::Hearts, S::Clubs, S::Diamonds};
    std::vector<CardValue> out;
    for (int i = 0; i < n; ++i)
        out.push_back(rules::makeCard(rank >= 16 ? 0 : suits[i % 4], rank, firstId + i));
    return out;
}

inline std::vector<CardValue> operator+(std::vector<CardValue> a, const std::vector<CardValue>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

}  // namespace testcards
