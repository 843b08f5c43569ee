// Pictures of the hand row, the played rows and the opponents' stacks.
#include "game.h"

#include "game_parts.h"
#include "rules/arrange.h"

#include <algorithm>

namespace client {

namespace {

bool validSlot(int slot) { return slot >= 0 && slot < kHandSlots; }

// The picture slots of a row that are shown: its count clamped to the row.
std::vector<int> rowSlots(const PlayedRow& row)
{
    std::vector<int> shown;
    const int length = std::clamp<int>(row.count(), 0, kHandSlots);
    for (int k = 0; k < length; ++k)
        if (validSlot(row.entries[k]))
            shown.push_back(row.entries[k]);
    return shown;
}

}  // namespace

std::vector<HandPicture> Game::handPictures() const
{
    const SeatSlot& own = table_.seats[0];
    std::vector<HandPicture> hand;
    hand.reserve(own.cardCount);
    for (int j = 0; j < own.cardCount; ++j)
        hand.push_back({own.pictureSlots[j], own.cards[j].raised});
    return hand;
}

void Game::showHand() { view_.showHand(handPictures()); }

void Game::placeHand() { view_.placeHand(handPictures()); }

// After an arrangement: the pictures stay where they are and show the card
// that has landed on them. Only the positions whose card changed are
// redrawn; a raised card keeps standing out. False when a card named no
// face.
bool Game::showArrangedHand(const rules::ArrangeResult& result)
{
    const SeatSlot& own = table_.seats[0];
    bool refused = false;
    for (int i = 0; i < own.cardCount; ++i)
        if (result.changed(i))
            refused |= !drawFace(0, own.pictureSlots[i], own.cards[i].value);
    showHand();
    return !refused;
}

void Game::lowerAll()
{
    SeatSlot& own = table_.seats[0];
    for (int j = 0; j < own.cardCount; ++j)
        own.cards[j].raised = false;
    placeHand();
}

bool Game::drawFace(int position, int slot, rules::CardValue value)
{
    return view_.showCardFace(position, slot, value);
}

// A card that names no face means the table is out of step with the server:
// the table goes back to the lobby (which ends the program when there is no
// lobby).
void Game::handTableBack()
{
    view_.makeWay();
    lobby_.restoreLobby();
}

void Game::hideRow(int position, const PlayedRow& row) { view_.hideCards(position, rowSlots(row)); }

void Game::showRow(int position, const PlayedRow& row) { view_.showCards(position, rowSlots(row)); }

// The position's current row becomes its previous row, off the table.
void Game::retireRow(int position)
{
    PlayedRow& current = table_.playedRows[position];
    PlayedRow& previous = table_.previousRows[position];
    if (previous.count() > 0)
        hideRow(position, previous);
    table_.rowOnTable[position] = false;
    hideRow(position, current);
    previous.setCount(current.count());
    const int length = std::clamp<int>(current.count(), 0, kHandSlots);
    for (int k = 0; k < length; ++k)
        if (validSlot(current.entries[k]))
            previous.entries[k] = current.entries[k];
}

}  // namespace client
