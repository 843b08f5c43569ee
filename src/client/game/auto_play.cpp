// The play made for the local player when the turn clock runs out.
#include "game.h"

#include "game_parts.h"

#include <algorithm>

namespace client {

// Following: the first answer of a fresh hint search (or, when nothing
// beats, the last answer still on record). Leading: the lowest card with the
// cards of its rank beside it. Either way the raised cards are submitted.
void Game::autoPlay()
{
    TableState& table = table_;
    SeatSlot& own = table.seats[0];
    const std::span<const rules::CardValue> tableCards(table.tableCards.data(),
                                                       std::clamp<int>(table.tableCount, 0, kHandSlots));
    rules::autoPlaySelect(own.cards, own.cardCount, rules::handTypeFromCode(table.tableHandType), tableCards,
                          hint_);
    placeHand();
    submitRaisedCards();
}

}  // namespace client
