// The local player's selection and play: raising cards out of the hand row
// and submitting them.
#include "game.h"

#include "game_parts.h"
#include "rules/classify.h"
#include "rules/compare.h"

#include <algorithm>
#include <vector>

namespace client {

bool Game::isHandPicture(int slot) const
{
    const SeatSlot& own = table_.seats[0];
    for (int j = 0; j < own.cardCount; ++j)
        if (own.cards[j].pictureSlot == slot)
            return true;
    return false;
}

void Game::toggleRaised(int slot)
{
    SeatSlot& own = table_.seats[0];
    for (int j = 0; j < own.cardCount; ++j) {
        if (own.cards[j].pictureSlot != slot)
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
    std::vector<rules::CardValue> values;
    std::vector<std::int16_t> selectedSlots;
    for (int j = 0; j < own.cardCount; ++j) {
        if (own.cards[j].raised) {
            values.push_back(own.cards[j].value);
            selectedSlots.push_back(own.cards[j].pictureSlot);
        }
    }
    if (values.empty())
        return;

    rules::PlayRecord record;
    const rules::HandType type = rules::classifyHand(values, record);
    if (type == rules::HandType::Invalid) {
        showIllegalNotice();
        return;
    }
    const auto tableType = rules::handTypeFromCode(table.tableHandType);
    const std::span<const rules::CardValue> tableCards(table.tableCards.data(),
                                                       std::clamp<int>(table.tableCount, 0, kHandSlots));
    if (table.tableHandType != 0 && !rules::handBeats(values, type, tableCards, tableType)) {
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

    // The cards in the order of the classified play; of two identical cards
    // (one from each deck) each is taken once.
    const int n = int(values.size());
    std::vector<bool> taken(values.size(), false);
    std::vector<rules::CardCode> ids;
    std::vector<std::int16_t> playedSlots;
    std::vector<rules::CardValue> played;
    for (rules::CardValue card : record.cards()) {
        for (int k = 0; k < n; ++k) {
            if (!taken[k] && rules::rankOf(values[k]) == rules::rankOf(card) &&
                rules::suitOf(values[k]) == rules::suitOf(card)) {
                taken[k] = true;
                ids.push_back(rules::cardCodeOf(values[k]));
                playedSlots.push_back(selectedSlots[k]);
                played.push_back(values[k]);
                break;
            }
        }
    }
    const protocol::Frame frame = protocol::makePlayCards(table.localSeatMask(), type, ids);

    if (!table.turnFlag)
        return;
    table.turnFlag = false;
    pump_.queueFrame(frame);

    table.tableHandType = rules::codeOf(type);
    table.tableCount = static_cast<std::int16_t>(played.size());

    // The played cards move into the local row on the table.
    const double x = w.scaleX(), y = w.scaleY();
    const int tableWidth = int(kTableCardWidth * x), tableHeight = int(kTableCardHeight * y);
    const int count = int(played.size());
    PlayedRow& row = table.playedRows[0];
    bool refused = false;
    for (int i = 0; i < count; ++i) {
        const std::int16_t slot = playedSlots[i];
        if (slot >= 0 && slot < kHandSlots) {
            PictureBox* picture = w.cardImage[0][slot];
            picture->hide();
            picture->setGeometry(int(rowLeft(0, count, i, tableWidth)), own.anchorY, tableWidth, tableHeight);
            picture->show();
            refused |= !drawFace(0, slot, played[i]);
            picture->raise();
        }
        row.entries[i] = slot;
        table.tableCards[i] = rules::tableCardOf(played[i]);
    }
    row.setCount(static_cast<std::int16_t>(count));
    table.rowOnTable[0] = true;

    // The hand closes the gap.
    int kept = 0;
    for (int j = 0; j < own.cardCount; ++j)
        if (!own.cards[j].raised)
            own.cards[kept++] = own.cards[j];
    for (int j = kept; j < own.cardCount; ++j)
        own.cards[j] = HandEntry{};
    own.cardCount = static_cast<std::int16_t>(kept);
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
