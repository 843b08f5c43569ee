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
    TableWindow& w = window_;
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
            offerTurnButtons();
            hint_.reset();
        }
    }

    // A turn that moves on takes the local player's right to play with it, so
    // that a play can never be sent out of turn.
    table.ownTurn = false;
    table.turnFlag = false;
    table.rightClickFlag = false;
    const int pos = table.positionOfMask(event.nextMask);
    w.placeTurnClock(pos);
    if (pos == 0) {
        table.ownTurn = true;
        table.rightClickFlag = true;
        table.turnFlag = true;
    }

    if (event.count != 0)
        applyPlay(event);

    pump_.startJob(PumpJob::TurnCountdown);
    table.countdown = table.turnTimeLimit;
    w.Number->setText(QString::number(table.countdown));
    w.Number->setStyleSheet(QStringLiteral("color: rgb(255, 0, 0);"));
    w.Number->show();
    w.Time_Img->show();
    w.Time_Img->raise();
    w.Number->raise();

    if (ended)
        table.tableHandType = 0;
}

// The play and hint buttons are offered; the third turn button is not.
void Game::offerTurnButtons()
{
    TableWindow& w = window_;
    for (int i = 0; i < 3; ++i) {
        w.Operation[i]->setEnabled(true);
        w.Operation[i]->raise();
        w.Operation[i]->show();
    }
    w.Operation[2]->setEnabled(false);
    w.Operation[2]->raise();
    w.Operation[2]->hide();
}

void Game::applyPlay(const TableEvent& event)
{
    TableState& table = table_;
    TableWindow& w = window_;
    const int actor = table.positionOfMask(event.actorMask);

    if (trickEnded(event.status)) {
        table.tableHandType = 0;
        const int taker =
            event.status == protocol::EventTrickToNext ? table.positionOfMask(event.nextMask) : actor;
        table.seats[taker].tablePoints += event.points;
        w.LblDefen[taker]->setText(QString::number(table.seats[taker].tablePoints));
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
        w.Speak[table.bubblePosition]->hide();
    table.bubblePosition = static_cast<std::int16_t>(actor);

    SeatSlot& seat = table.seats[actor];
    PlayedRow& row = table.playedRows[actor];
    const int base = table.nextFreeSlot[actor];
    const double x = w.scaleX(), y = w.scaleY();
    bool refused = false;
    for (int j = 0; j < n; ++j) {
        const int i = base + j;
        if (i >= kHandSlots) {
            // No picture left for this card: the cards shown so far stay, the
            // counts stay as they were.
            if (refused)
                handTableBack();
            return;
        }
        const rules::CardValue card = rules::tableCardOf(event.cards[j]) & 0xFF0F;
        table.tableCards[j] = card;
        const std::int16_t slot = seat.pictureSlots[i];
        if (slot >= 0 && slot < kHandSlots) {
            refused |= !drawFace(actor, slot, card);
            PictureBox* picture = w.cardImage[actor][slot];
            const double width = w.cardImage[actor][0]->width();
            picture->setGeometry(int(rowLeft(actor, n, j, width)), seat.anchorY, int(kTableCardWidth * x),
                                 int(kTableCardHeight * y));
            picture->show();
            picture->raise();
        }
        row.entries[j] = slot;
    }
    if (refused)
        handTableBack();

    row.setCount(static_cast<std::int16_t>(n));
    table.rowOnTable[actor] = true;
    seat.cardCount = static_cast<std::int16_t>(std::max(0, seat.cardCount - n));
    table.nextFreeSlot[actor] = static_cast<std::int16_t>(base + n);

    if (seat.cardCount == 0) {
        // Played out: the next free finishing place.
        if (table.finishedCount < 3) {
            w.first[actor]->setPictureNumber(w.pictureTables.placeBadge[table.finishedCount]);
            w.first[actor]->show();
            w.first[actor]->raise();
            ++table.finishedCount;
        }
        w.shanImage[actor - 1]->hide();
        return;
    }
    w.showStack(actor, stackSize(seat.cardCount));
}

}  // namespace client
