// A bot's move as the search sees it: a combination named by its type and
// rank alone, or a pass. Which cards of the hand make it up is decided by one
// fixed rule (cardsOfMove), the same in a playout and at the real table, so
// the search never has to tell two choices of suits apart. The rule keeps
// special combinations whole: a pair of 9s comes from the 9s that belong to
// no colour four when there are such 9s.
#pragma once

#include "bots/holding.h"

#include "rules/cards.h"

#include <array>
#include <span>
#include <vector>

namespace bots {

using rules::HandType;

struct Move {
    HandType type = HandType::Invalid;  // Invalid: a pass
    int rank = 0;  // the rank of the combination's card 0 (13 for point triples, 16 for four jokers)

    static Move pass() { return {}; }
    bool isPass() const { return type == HandType::Invalid; }
    int count() const { return rules::cardCountOf(type); }
    bool isSpecial() const { return rules::codeOf(type) >= 9; }
    bool operator==(const Move&) const = default;
};

// What lies on the table: the combination to beat, or nothing (a lead).
struct TableCombination {
    HandType type = HandType::Invalid;
    int rank = 0;
    bool empty() const { return type == HandType::Invalid; }
    bool operator==(const TableCombination&) const = default;
};

// True when `move` may be laid on `table` (any combination leads an empty table).
bool moveBeats(Move move, TableCombination table);

// At most: 15 ranks * 8 group sizes, 5 point triples, 26 fours, four jokers, a pass.
using MoveList = std::vector<Move>;

// Every combination the holding can make that may be laid on `table`, and a
// pass unless the table is empty. Ordered by kind, then rank.
void legalMoves(const Holding& hand, TableCombination table, MoveList& out);
// Whether the holding can make this combination at all.
bool canMake(const Holding& hand, Move move);

// The cards of `hand` that make `move`, by the fixed rule. The move must be
// one canMake allows; a pass takes nothing.
Holding cardsOfMove(const Holding& hand, Move move);

// The same choice among concrete cards: the cards of `hand` (a player's own
// cards) for `move`, in the order the classifier reads (K, 10, 5 for a point
// triple). Empty for a pass.
std::vector<CardValue> concreteCards(std::span<const CardValue> hand, Move move);

// The move a set of cards makes (type and card 0's rank), as seen on the table.
Move moveOfCards(std::span<const CardValue> cards);

}  // namespace bots
