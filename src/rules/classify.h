// Hand classification: which HandType a set of cards forms.
//
// Cards are CardValues (byte 0 suit bit 1/2/4/8 or 0 for a joker, byte 1 rank 3..17,
// byte 2 arrangement key, byte 3 card id); only rank and suit are read here.
#pragma once

#include <span>

#include "rules/cards.h"

namespace rules {

// Classifies the given cards (a combination is 1..8 cards; anything else is Invalid).
// Entry 0 of `record` always receives the result; when the result is not Invalid, entries
// 5 onward receive the cards in the order given, except that a point triple is stored as
// K, 10, 5 whatever order it was given in. A rejected selection leaves entries 5 onward as
// they were.
HandType classifyHand(std::span<const CardValue> cards, PlayRecord& record);

// The same classification without a record.
HandType classifyHand(std::span<const CardValue> cards);

}  // namespace rules
