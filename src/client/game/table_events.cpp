// Turns and plays: the TableEvent frames that drive every trick.
#include "game.h"

#include "game_parts.h"

#include <algorithm>

namespace client {

using protocol::TableEvent;

namespace {

bool trickEnded(std::uint8_t status)
{
    return status == protocol::EventTrickToNext || status == protocol::EventTrickToActor ||
           status == protocol::EventTrickEnded;
}

// Size of the opponent's stack picture for the cards it still holds.
int stackSize(int cardsLeft)
{
    if (cardsLeft >= 21)
        return 3;
    if (cardsLeft >= 15)
        return 2;
    if (cardsLeft >= 9)
        return 1;
    return 0;
}

}  // namespace

void Game::onTableEvent(const TableEvent& event)
{
    TableState& table = table_;
    const bool ended = trickEnded(event.status);

    if (ended) {
        for (int p = 0; p < kPositions; ++p)
            if (table.playedRows[p].count() > 0)
                hideRow(p, table.playedRows[p]);
        table.rowOnTable.fill(false);
    }

    const bool localTurn = event.nextMask == table.localSeatMask();
    if (localTurn) {
        retireRow(0);
        if (ended)
            table.tableHandType = 0;
        if (event.status < protocol::EventTrickEnded) {
            view_.offerTurnButtons();
            hint_.reset();
        }
    }

    // A turn that moves on takes the local player's right to play with it, so
    // that a play can never be sent out of turn.
    table.ownTurn = false;
    table.turnFlag = false;
    table.rightClickFlag = false;
    const int pos = table.positionOfMask(event.nextMask);
    if (pos == 0) {
        table.ownTurn = true;
        table.rightClickFlag = true;
        table.turnFlag = true;
    }

    if (event.count != 0)
        applyPlay(event);

    pump_.startJob(PumpJob::TurnCountdown);
    table.countdown = table.turnTimeLimit;
    view_.showTurnClock(pos, table.countdown);

    if (ended)
        table.tableHandType = 0;
}

void Game::applyPlay(const TableEvent& event)
{
    TableState& table = table_;
    const int actor = table.positionOfMask(event.actorMask);

    if (trickEnded(event.status)) {
        table.tableHandType = 0;
        const int taker =
            event.status == protocol::EventTrickToNext ? table.positionOfMask(event.nextMask) : actor;
        table.seats[taker].tablePoints += event.points;
        view_.showTrickPoints(taker, table.seats[taker].tablePoints);
        if (event.status == protocol::EventTrickEnded)
            return;
    }

    playEvent(GameSound::Turn);
    // The local player's own play is already on the table.
    if (actor == 0)
        return;

    retireRow(actor);
    const int n = event.count;
    table.tableHandType = rules::codeOf(event.type);
    table.tableCount = static_cast<std::int16_t>(n);

    if (table.bubblePosition > 0 && table.bubblePosition != actor)
        view_.hideBubble(table.bubblePosition);
    table.bubblePosition = static_cast<std::int16_t>(actor);

    SeatSlot& seat = table.seats[actor];
    PlayedRow& row = table.playedRows[actor];
    const int base = table.nextFreeSlot[actor];
    std::vector<CardPicture> shown;
    bool complete = true;
    for (int j = 0; j < n; ++j) {
        const int i = base + j;
        if (i >= kHandSlots) {
            // No picture left for this card: the cards so far are shown, the
            // counts stay as they were.
            complete = false;
            break;
        }
        const rules::CardValue card = rules::tableCardOf(event.cards[j]) & 0xFF0F;
        table.tableCards[j] = card;
        const std::int16_t slot = seat.pictureSlots[i];
        shown.push_back({slot, card});
        row.entries[j] = slot;
    }
    if (!view_.showPlayedRow(actor, shown))
        handTableBack();
    if (!complete)
        return;

    row.setCount(static_cast<std::int16_t>(n));
    table.rowOnTable[actor] = true;
    seat.cardCount = static_cast<std::int16_t>(std::max(0, seat.cardCount - n));
    table.nextFreeSlot[actor] = static_cast<std::int16_t>(base + n);

    if (seat.cardCount == 0) {
        // Played out: the next free finishing place.
        if (table.finishedCount < 3) {
            view_.showPlaceBadge(actor, table.finishedCount);
            ++table.finishedCount;
        }
        view_.hideStack(actor);
        return;
    }
    view_.showStack(actor, stackSize(seat.cardCount));
}

}  // namespace client
