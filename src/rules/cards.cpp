/*
 * Small helpers over the CardValue fields declared in the header.
 */
#include "rules/cards.h"

namespace rules {

int suitIndexOf(int suitBit) {
    int index = 0;
    while (suitBit > 1) {
        suitBit /= 2;
        ++index;
    }
    return index;
}

// Example: the King of spades gives 3 * 16 + 13 = 61.
FaceCode faceCodeOf(CardValue v) { return suitIndexOf(suitOf(v)) * 16 + rankOf(v); }

bool allSameRank(std::span<const CardValue> cards) {
    if (cards.size() < 2) return true;
    const int rank = rankOf(cards[0]);
    for (std::size_t i = 1; i < cards.size(); ++i) {
        if (rankOf(cards[i]) != rank) return false;
    }
    return true;
}

}  // namespace rules
