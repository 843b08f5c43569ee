// The plain and the standard arrangement of one seat's hand.
//
// Cards are CardValues (byte 0 suit bit 1/2/4/8 or 0 for a joker, byte 1 rank 3..17,
// byte 2 arrangement key, byte 3 card id). Both arrangements sort by the low 24 bits, larger
// first, after marking the point cards in the arrangement key (K 3, 10 2, 5 1) so that the
// Kings, 10s and 5s lead; those four key bits are cleared on the point cards at the end.
// Within a rank the suits follow spades, hearts, clubs, diamonds.
#pragma once

#include <cstdint>
#include <span>

#include "rules/cards.h"

namespace rules {

// The positions that hold a different card after the arrangement than before it. Cards are
// compared as the arrangement sorts them (whole values, point-card marks in place), so another
// rank or suit, or an identical card of the other deck, is a different card. A fact about the
// arrangement, for the caller to act on as it sees fit.
struct ArrangeResult {
    std::uint32_t changedMask = 0;  // bit i: position i changed card

    bool changed(int position) const {
        return position >= 0 && position < 32 && ((changedMask >> position) & 1u) != 0;
    }
};

// Plain arrangement of the first count entries (clamped to the span and to 27): Kings, 10s,
// 5s, then everything else from the big joker down to the 3s. Each card's raised flag moves
// with it.
ArrangeResult arrangePlain(std::span<HandCard> hand, int count);
ArrangeResult arrangePlain(std::span<CardValue> cards, int count);

// Standard arrangement: first the four jokers (when both small and both big jokers are
// held), then every four of one colour from the 2s down to the 3s (black before red within a
// rank), then the rest in the plain order.
ArrangeResult arrangeStandard(std::span<HandCard> hand, int count);
ArrangeResult arrangeStandard(std::span<CardValue> cards, int count);

}  // namespace rules
