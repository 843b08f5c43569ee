#include "game.h"

#include "client.h"

namespace client {

using protocol::Frame;

namespace {
// Play anchors of the four positions on the 1024 x 768 surface.
constexpr int kAnchorX[kPositions] = {500, 250, 500, 774};
constexpr int kAnchorY[kPositions] = {430, 310, 205, 310};
}  // namespace

void Game::resetTable()
{
    TableState& table = client_.table;
    TableWindow& w = client_.window;
    for (int p = 0; p < kPositions; ++p) {
        table.seats[p].anchorX = static_cast<std::int16_t>(kAnchorX[p] * w.scaleX());
        table.seats[p].anchorY = static_cast<std::int16_t>(kAnchorY[p] * w.scaleY());
    }
    table.handTop = static_cast<std::int16_t>(565 * w.scaleY());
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
    for (int p = 0; p < kPositions; ++p) {
        table.playedRows[p].clear();
        table.previousRows[p].clear();
    }
    table.nextFreeSlot.fill(0);
    table.bubblePosition = 0;
}

void Game::clearHands()
{
    TableState& table = client_.table;
    for (auto& seat : table.seats) {
        seat.settlement = 0;
        for (auto& entry : seat.cards)
            entry.pictureSlot = -1;
        seat.cardCount = 0;
        seat.tablePoints = 0;
    }
    table.netAmount.fill(0);
    table.seatedPlayers = 0;
    table.finishedCount = 0;
    table.handInProgress = false;
}

void Game::resetHands()
{
    clearHands();
    client_.pump.inRing.reset();
    client_.pump.outRing.reset();
}

void Game::resetHandsKeepRings() { clearHands(); }

void Game::prepareNewGame()
{
    resetTable();
    resetHands();
    client_.table.newGamePrepared = true;
}

void Game::applyNewHand(const Frame& frame)
{
    TableState& table = client_.table;
    SeatSlot& own = table.seats[0];
    // A hand still held would be written past the 27 entries: start afresh.
    own.cardCount = 0;
    for (int k = 0; k < kHandSlots; ++k) {
        own.cards[k].value = frame.i32(16 + 4 * k);
        own.cards[k].pictureSlot = static_cast<std::int16_t>(k);
    }
    own.cardCount = kHandSlots;
    for (int p = 1; p < kPositions; ++p) {
        table.seats[p].cardCount = kHandSlots;
        for (int k = 0; k < kHandSlots; ++k)
            table.seats[p].cards[k].pictureSlot = static_cast<std::int16_t>(k);
    }
}

void Game::applyTableEvent(const Frame&) {}

void Game::applyHandResult(const Frame&)
{
    TableState& table = client_.table;
    table.handInProgress = false;
    table.newGamePrepared = false;
    table.startPressed = false;
    ++table.completedGames;
}

void Game::applyChat(const Frame&) {}

void Game::applyPlayerJoined(const Frame& frame)
{
    TableState& table = client_.table;
    if (table.localSeatMask() == 0)
        table.seats[0].seatMask = frame.seatMask();
}

void Game::applyPlayerLeft(const Frame&) { client_.pump.readyCountdown.stop(); }

void Game::applyPlayerReady(const Frame&) {}

void Game::autoPlay() {}

void Game::countdownReminder() {}

void Game::allowStart()
{
    client_.window.buttonState[BtnStart] = 0;
}

void Game::clearBoards()
{
    TableWindow& w = client_.window;
    for (int p = 0; p < kPositions; ++p) {
        w.Hero->Tou[p]->clearPicture();
        w.Hero->ID[p]->clear();
        w.Hero->Grade[p]->clear();
        w.Score->Tou[p]->clearPicture();
        w.Score->ID[p]->clear();
        w.Score->State[p]->clear();
        w.Score->State[p + 4]->clear();
    }
    w.Hero->Num->clear();
    w.Hero->hide();
    w.Score->hide();
    w.Talk->Text1->clear();
}

void Game::showHeroBoard()
{
    if (client_.table.bossKey)
        return;
    client_.window.Hero->centreOver(&client_.window);
    client_.window.Hero->show();
}

void Game::showScoreBoard()
{
    client_.window.Score->centreOver(&client_.window);
    client_.window.Score->show();
}

void Game::closeExitDialog()
{
    if (client_.window.frmExit->isVisible())
        client_.window.frmExit->hide();
}

void Game::showAdvertisement(const QUrl&) {}

}  // namespace client
