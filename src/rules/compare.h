// Hand comparison: may a classified combination be laid on the one on the table.
//
// Cards are CardValues (byte 1 is the rank 3..17); only the rank of each combination's first
// card and the two HandTypes decide.
#pragma once

#include <span>

#include "rules/cards.h"

namespace rules {

// True when the new combination beats the table's. Only the rank of card 0 of each side is
// read. An empty table has type Invalid (0): then only the special types 9..16 answer true
// (a lead is accepted by the caller regardless). Codes outside 0..16 never beat and are
// never beaten.
bool handBeats(CardValue newCard0, HandType newType, CardValue tableCard0, HandType tableType);

// Array form: card 0 of each span, or rank 0 for an empty span.
bool handBeats(std::span<const CardValue> newCards, HandType newType,
               std::span<const CardValue> tableCards, HandType tableType);

}  // namespace rules
