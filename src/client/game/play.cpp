// The local player's selection and play: raising cards out of the hand row
// and submitting them.
#include "game.h"

#include "game_parts.h"
#include "game/play_choice.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace client {

// A linear search of the local hand for a card shown by that picture slot.
bool Game::isHandPicture(int slot) const
{
    const SeatSlot& own = table_.seats[0];
    for (int j = 0; j < own.cardCount; ++j)
        if (own.pictureSlots[j] == slot)
            return true;
    return false;
}

// Only the first card on that slot flips; a slot outside the hand changes nothing and plays no
// sound.
void Game::toggleRaised(int slot)
{
    SeatSlot& own = table_.seats[0];
    for (int j = 0; j < own.cardCount; ++j) {
        if (own.pictureSlots[j] != slot)
            continue;
        own.cards[j].raised = !own.cards[j].raised;
        placeHand();
        playEvent(own.cards[j].raised ? GameSound::CardRaised : GameSound::CardLowered);
        return;
    }
}

void Game::handPicturePressed(int slot, Qt::MouseButton button)
{
    if (button == Qt::LeftButton) {
        if (isHandPicture(slot))
            toggleRaised(slot);
    } else if (button == Qt::RightButton) {
        // A right click on a hand picture acts like one on the table, so it may submit the
        // selection; other buttons are ignored.
        tablePressed(button);
    }
}

void Game::tablePressed(Qt::MouseButton button)
{
    const TableState& table = table_;
    // Submitting needs a right click while both the right-click flag and the turn flag are set.
    if (button == Qt::RightButton && table.rightClickFlag && table.turnFlag)
        submitRaisedCards();
}

void Game::submitRaisedCards()
{
    TableState& table = table_;
    SeatSlot& own = table.seats[0];

    // The selection, in hand order.
    std::vector<SelectedCard> selection;
    for (int j = 0; j < own.cardCount; ++j)
        if (own.cards[j].raised)
            selection.push_back({own.cards[j].value, own.pictureSlots[j]});
    // An empty selection returns without a notice, and the turn goes on.
    if (selection.empty())
        return;

    // The table count is clamped to 0..kHandSlots, so the span never reaches past tableCards.
    const std::span<const rules::CardValue> tableCards(table.tableCards.data(),
                                                       std::clamp<int>(table.tableCount, 0, kHandSlots));
    const std::optional<AcceptedPlay> play =
        choosePlay(selection, rules::handTypeFromCode(table.tableHandType), tableCards, table.localSeatMask());
    // A refused selection stays raised, and the countdown, clock and turn buttons are left as they
    // were.
    if (!play) {
        view_.showIllegalPlayNotice();
        return;
    }

    // Accepted: the turn is over.
    table.countdown = table.turnTimeLimit;
    table.rightClickFlag = false;
    pump_.stopJob(PumpJob::TurnCountdown);
    view_.hideClock();
    view_.withdrawTurnButtons();

    // The frame goes out only while the turn flag is still set.
    if (!table.turnFlag)
        return;
    table.turnFlag = false;
    pump_.queueFrame(play->frame);

    // The local play becomes the combination the next player must beat; for example, playing three
    // cards sets tableCount to 3.
    table.tableHandType = rules::codeOf(play->type);
    table.tableCount = static_cast<std::int16_t>(play->played.size());

    // The played cards move into the local row on the table.
    const int count = int(play->played.size());
    PlayedRow& row = table.playedRows[0];
    std::vector<CardPicture> pictures;
    for (int i = 0; i < count; ++i) {
        const rules::CardValue value = play->played[i].value;
        pictures.push_back({play->played[i].pictureSlot, value});
        row.entries[i] = play->played[i].pictureSlot;
        table.tableCards[i] = rules::tableCardOf(value);
    }
    // A refusal is noted here but handled only at the end, after the row, the hand and the badge
    // have been updated.
    const bool refused = !view_.showPlayedRow(0, pictures);
    row.setCount(static_cast<std::int16_t>(count));
    table.rowOnTable[0] = true;

    // The hand closes the gap.
    own.removeRaised();
    placeHand();

    // Only the first three hands to empty get a badge: finishedCount 0, 1 or 2 is shown and then
    // incremented, so the fourth gets none.
    if (own.cardCount == 0 && table.finishedCount < 3) {
        view_.showPlaceBadge(0, table.finishedCount);
        ++table.finishedCount;
    }
    view_.hideIllegalPlayNotice();
    if (refused)
        handTableBack();
}

}  // namespace client
