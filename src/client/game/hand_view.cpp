// Pictures of the hand row, the played rows and the opponents' stacks.
#include "game.h"

#include "game_parts.h"
#include "rules/arrange.h"

#include <algorithm>

namespace client {

namespace {

bool validSlot(int slot) { return slot >= 0 && slot < kHandSlots; }

// The entries of a row that are shown: its count clamped to the row.
int rowLength(const PlayedRow& row) { return std::clamp<int>(row.count(), 0, kHandSlots); }

}  // namespace

// Rows are centred on the position's anchor: each card overlaps the one
// before, leaving 22 % of a card width visible.
double Game::rowLeft(int position, int count, int index, double width) const
{
    const double x = window_.scaleX();
    return table_.seats[position].anchorX - (count * 0.11 + 0.39) * 90 * x + index * 0.22 * width;
}

// A raised card stands a fifth of its height above the hand top.
void Game::placeHandPicture(int index)
{
    const SeatSlot& own = table_.seats[0];
    const std::int16_t slot = own.pictureSlots[index];
    if (!validSlot(slot))
        return;
    const HandEntry& card = own.cards[index];
    PictureBox* picture = window_.cardImage[0][slot];
    const int top = table_.handTop - (card.raised ? picture->height() / 5 : 0);
    picture->move(picture->x(), top);
}

// After a play: the remaining cards close the gap, centred again.
void Game::layOutHand()
{
    const SeatSlot& own = table_.seats[0];
    for (int j = 0; j < own.cardCount; ++j) {
        if (!validSlot(own.pictureSlots[j]))
            continue;
        PictureBox* picture = window_.cardImage[0][own.pictureSlots[j]];
        picture->hide();
        picture->move(int(rowLeft(0, own.cardCount, j, picture->width())), picture->y());
        picture->show();
    }
}

// After an arrangement: the pictures stay where they are and show the card
// that has landed on them. Only the positions whose card changed are
// redrawn; a raised card keeps standing out. False when a card named no
// face.
bool Game::showArrangedHand(const rules::ArrangeResult& result)
{
    TableWindow& w = window_;
    const SeatSlot& own = table_.seats[0];
    bool refused = false;
    for (int i = 0; i < own.cardCount; ++i) {
        const std::int16_t slot = own.pictureSlots[i];
        if (!validSlot(slot))
            continue;
        if (result.changed(i))
            refused |= !drawFace(0, slot, own.cards[i].value);
        placeHandPicture(i);
        w.cardImage[0][slot]->raise();
        w.cardImage[0][slot]->show();
    }
    // A wide hand row would cover the room plate.
    if (own.cardCount >= 15) {
        w.imgLocation->raise();
        w.Location->raise();
    }
    return !refused;
}

void Game::lowerAll()
{
    SeatSlot& own = table_.seats[0];
    for (int j = 0; j < own.cardCount; ++j) {
        if (own.cards[j].raised) {
            own.cards[j].raised = false;
            placeHandPicture(j);
        }
    }
}

bool Game::drawFace(int position, int slot, rules::CardValue value)
{
    if (!validSlot(slot))
        return true;
    return window_.drawCard(position, slot, rules::faceCodeOf(value));
}

// A card that names no face means the table is out of step with the server:
// the table goes back to the lobby (which ends the program when there is no
// lobby).
void Game::handTableBack()
{
    window_.showMinimized();
    lobby_.restoreLobby();
}

void Game::hideRow(int position, const PlayedRow& row)
{
    for (int k = 0; k < rowLength(row); ++k)
        if (validSlot(row.entries[k]))
            window_.cardImage[position][row.entries[k]]->hide();
}

void Game::showRow(int position, const PlayedRow& row)
{
    for (int k = 0; k < rowLength(row); ++k) {
        if (validSlot(row.entries[k])) {
            window_.cardImage[position][row.entries[k]]->show();
            window_.cardImage[position][row.entries[k]]->raise();
        }
    }
}

// The position's current row becomes its previous row, off the table.
void Game::retireRow(int position)
{
    PlayedRow& current = table_.playedRows[position];
    PlayedRow& previous = table_.previousRows[position];
    if (previous.count() > 0)
        hideRow(position, previous);
    table_.rowOnTable[position] = false;
    previous.setCount(current.count());
    for (int k = 0; k < rowLength(current); ++k) {
        const std::int16_t slot = current.entries[k];
        if (!validSlot(slot))
            continue;
        window_.cardImage[position][slot]->hide();
        previous.entries[k] = slot;
    }
}

}  // namespace client
