// The resets between games and the deal.
#include "game.h"

#include "game_parts.h"
#include "protocol/messages.h"
#include "rules/arrange.h"

namespace client {


namespace {
// Play anchors of the four positions on the 1024 x 768 surface.
constexpr int kAnchorX[kPositions] = {500, 250, 500, 774};
constexpr int kAnchorY[kPositions] = {430, 310, 205, 310};
constexpr int kHandTop = 565;
constexpr int kLargestStack = 3;
}  // namespace

void Game::resetTable()
{
    TableState& table = table_;
    TableWindow& w = window_;
    w.Speak[0]->hide();
    w.Speak[1]->hide();
    w.Talk->hide();
    for (int p = 0; p < kPositions; ++p) {
        table.seats[p].anchorX = static_cast<std::int16_t>(kAnchorX[p] * w.scaleX());
        table.seats[p].anchorY = static_cast<std::int16_t>(kAnchorY[p] * w.scaleY());
    }
    table.handTop = static_cast<std::int16_t>(kHandTop * w.scaleY());
    for (int k = 0; k < kHandSlots; ++k) {
        w.cardImage[0][k]->hide();
        w.cardImage[0][k]->resize(int(kHandCardWidth * w.scaleX()), int(kHandCardHeight * w.scaleY()));
        for (int p = 1; p < kPositions; ++p)
            w.cardImage[p][k]->hide();
    }
    for (auto* stack : w.shanImage)
        stack->hide();
    for (auto* op : w.Operation)
        op->hide();
    w.Time_Img->hide();
    w.Number->hide();
    for (int p = 0; p < kPositions; ++p) {
        w.LblDefen[p]->setText(QStringLiteral("0"));
        w.LblDefen[p]->raise();
        w.ImgDefen[p]->hide();
        w.LblDefen[p]->hide();
    }
    for (auto* badge : w.first)
        badge->hide();
    for (int p = 0; p < kPositions; ++p) {
        table.playedRows[p].clear();
        table.previousRows[p].clear();
    }
    table.rowOnTable.fill(false);
    table.nextFreeSlot.fill(0);
    table.bubblePosition = 0;
}

void Game::clearHands()
{
    TableState& table = table_;
    for (auto& seat : table.seats) {
        seat.settlement = 0;
        seat.pictureSlots = kNoPictureSlots;
        for (auto& entry : seat.cards)
            entry.raised = false;
        seat.cardCount = 0;
        seat.tablePoints = 0;
    }
    table.netAmount.fill(0);
    table.seatedPlayers = 0;
    table.finishedCount = 0;
    table.handInProgress = false;
}

void Game::resetHands() { clearHands(); }

void Game::prepareNewGame()
{
    resetTable();
    resetHands();
    table_.newGamePrepared = true;
}

void Game::getReady()
{
    TableWindow& w = window_;
    pump_.stopJob(PumpJob::ReadyCountdown);
    w.Time_Img->hide();
    w.Number->hide();
    if (!table_.newGamePrepared)
        prepareNewGame();
    pump_.queueFrame(protocol::makeSeatStatus(table_.localSeatMask(), protocol::SeatReady));
}

void Game::onNewHand(const protocol::DealtCards& cards)
{
    NetworkPump& pump = pump_;
    TableState& table = table_;
    TableWindow& w = window_;

    lobby_.postToLobby(MsgHandStarted);
    pump.setKeepAliveEnabled(false);
    closeExitDialog();
    pump.stopJob(PumpJob::ReadyCountdown);
    pump.stopJob(PumpJob::TurnCountdown);
    table.startAllowed = false;
    table.standardArrangement = true;
    for (int p = 0; p < kPositions; ++p)
        setReady(p, false);
    dealHand(cards);
    table.handInProgress = true;
    table.previousTrickAvailable = true;
    for (int p = 0; p < kPositions; ++p) {
        w.ImgDefen[p]->show();
        w.LblDefen[p]->show();
    }
    for (int i = 3; i < 6; ++i) {
        w.Operation[i]->show();
        w.Operation[i]->setEnabled(true);
    }
}

void Game::dealHand(const protocol::DealtCards& cards)
{
    TableState& table = table_;
    TableWindow& w = window_;
    SeatSlot& own = table.seats[0];
    playEvent(GameSound::Deal);

    // The game flow empties the hand before every deal; a hand still held
    // (a deal without the resets) would be written past the 27 entries, so
    // the new deal replaces it.
    own.cardCount = 0;
    for (rules::CardValue value : cards) {
        own.cards[own.cardCount] = HandEntry{value, false};
        own.pictureSlots[own.cardCount] = -1;
        ++own.cardCount;
    }

    bool refused = false;
    for (int k = 0; k < own.cardCount; ++k) {
        own.pictureSlots[k] = static_cast<std::int16_t>(k);
        PictureBox* picture = w.cardImage[0][k];
        refused |= !drawFace(0, k, own.cards[k].value);
        // A hand picture may still have the table-card size from the last game.
        picture->resize(int(kHandCardWidth * w.scaleX()), int(kHandCardHeight * w.scaleY()));
        const double width = w.cardImage[0][0]->width();
        picture->move(int(rowLeft(0, own.cardCount, k, width)), table.handTop);
        picture->show();
        picture->raise();
    }
    if (!showArrangedHand(rules::arrangeStandard(std::span(own.cards), own.cardCount)))
        refused = true;
    if (refused)
        handTableBack();

    for (int p = 1; p < kPositions; ++p) {
        table.seats[p].cardCount = kHandSlots;
        for (int k = 0; k < kHandSlots; ++k) {
            table.seats[p].pictureSlots[k] = static_cast<std::int16_t>(k);
            table.seats[p].cards[k].raised = false;
        }
        w.showStack(p, kLargestStack);
    }
}

}  // namespace client
