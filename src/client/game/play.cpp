// The local player's selection and play: raising cards out of the hand row
// and submitting them.
#include "game.h"

#include "game_parts.h"
#include "game/play_choice.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace client {

bool Game::isHandPicture(int slot) const
{
    const SeatSlot& own = table_.seats[0];
    for (int j = 0; j < own.cardCount; ++j)
        if (own.pictureSlots[j] == slot)
            return true;
    return false;
}

void Game::toggleRaised(int slot)
{
    SeatSlot& own = table_.seats[0];
    for (int j = 0; j < own.cardCount; ++j) {
        if (own.pictureSlots[j] != slot)
            continue;
        own.cards[j].raised = !own.cards[j].raised;
        placeHandPicture(j);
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
        tablePressed(button);
    }
}

void Game::tablePressed(Qt::MouseButton button)
{
    const TableState& table = table_;
    if (button == Qt::RightButton && table.rightClickFlag && table.turnFlag)
        submitRaisedCards();
}

void Game::showIllegalNotice()
{
    ChuPaiNotice* notice = window_.ChuPai;
    notice->centreOver(&window_);
    notice->show();
    notice->raise();
}

void Game::submitRaisedCards()
{
    TableState& table = table_;
    TableWindow& w = window_;
    SeatSlot& own = table.seats[0];

    // The selection, in hand order.
    std::vector<SelectedCard> selection;
    for (int j = 0; j < own.cardCount; ++j)
        if (own.cards[j].raised)
            selection.push_back({own.cards[j].value, own.pictureSlots[j]});
    if (selection.empty())
        return;

    const std::span<const rules::CardValue> tableCards(table.tableCards.data(),
                                                       std::clamp<int>(table.tableCount, 0, kHandSlots));
    const std::optional<AcceptedPlay> play =
        choosePlay(selection, rules::handTypeFromCode(table.tableHandType), tableCards, table.localSeatMask());
    if (!play) {
        showIllegalNotice();
        return;
    }

    // Accepted: the turn is over.
    table.countdown = table.turnTimeLimit;
    table.rightClickFlag = false;
    pump_.stopJob(PumpJob::TurnCountdown);
    w.Number->hide();
    w.Time_Img->hide();
    for (int i = 0; i < 3; ++i) {
        w.Operation[i]->hide();
        w.Operation[i]->setEnabled(false);
    }

    // The frame goes out only while the turn flag is still set.
    if (!table.turnFlag)
        return;
    table.turnFlag = false;
    pump_.queueFrame(play->frame);

    table.tableHandType = rules::codeOf(play->type);
    table.tableCount = static_cast<std::int16_t>(play->played.size());

    // The played cards move into the local row on the table.
    const double x = w.scaleX(), y = w.scaleY();
    const int tableWidth = int(kTableCardWidth * x), tableHeight = int(kTableCardHeight * y);
    const int count = int(play->played.size());
    PlayedRow& row = table.playedRows[0];
    bool refused = false;
    for (int i = 0; i < count; ++i) {
        const rules::CardValue value = play->played[i].value;
        const std::int16_t slot = play->played[i].pictureSlot;
        if (slot >= 0 && slot < kHandSlots) {
            PictureBox* picture = w.cardImage[0][slot];
            picture->hide();
            picture->setGeometry(int(rowLeft(0, count, i, tableWidth)), own.anchorY, tableWidth, tableHeight);
            picture->show();
            refused |= !drawFace(0, slot, value);
            picture->raise();
        }
        row.entries[i] = slot;
        table.tableCards[i] = rules::tableCardOf(value);
    }
    row.setCount(static_cast<std::int16_t>(count));
    table.rowOnTable[0] = true;

    // The hand closes the gap.
    own.removeRaised();
    layOutHand();

    if (own.cardCount == 0 && table.finishedCount < 3) {
        w.first[0]->setPictureNumber(w.pictureTables.placeBadge[table.finishedCount]);
        w.first[0]->raise();
        w.first[0]->show();
        ++table.finishedCount;
    }
    w.ChuPai->hide();
    if (refused)
        handTableBack();
}

}  // namespace client
