// The choice of a bot: which cards to play, or to pass.
//
// A bot keeps its special combinations (four jokers, fours of one colour,
// pure point triples) together. It leads the lowest group of one rank that
// breaks none of them; it follows with the cheapest combination that beats
// the table, and spends a special combination only when the trick holds
// points or an opponent is about to play out. Otherwise it passes. A leader
// always plays.
#pragma once

#include "rules/deck.h"

#include <optional>
#include <span>
#include <vector>

namespace bots {

using rules::CardValue;

struct BotView {
    std::span<const CardValue> hand;
    rules::HandType tableType = rules::HandType::Invalid;  // Invalid: the bot leads
    std::span<const CardValue> tableCards;
    int trickPoints = 0;
    int fewestOpponentCards = rules::kHandSize;  // cards of the opponent closest to playing out
};

// An opponent with this many cards or fewer is about to play out.
inline constexpr int kAboutToFinish = 5;

// The cards to play (classified, beating the table when following), or
// nullopt to pass. Never nullopt when leading with cards in hand.
std::optional<std::vector<CardValue>> chooseBotPlay(const BotView& view);

}  // namespace bots
