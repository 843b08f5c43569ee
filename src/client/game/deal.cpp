// The resets between games and the deal.
#include "game.h"

#include "game_parts.h"
#include "protocol/messages.h"
#include "rules/arrange.h"

namespace client {


namespace {
// The stack size shown for each opponent right after the deal, when each of them holds a full
// hand.
constexpr int kLargestStack = 3;
}  // namespace

void Game::resetTable()
{
    TableState& table = table_;
    view_.clearTable();
    for (int p = 0; p < kPositions; ++p) {
        table.playedRows[p].clear();
        table.previousRows[p].clear();
    }
    table.rowOnTable.fill(false);
    table.nextFreeSlot.fill(0);
    table.bubblePosition = 0;
}

// Raised flags and counts are cleared, but card values stay in the entries until the next deal
// overwrites them.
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

// Setting the flag lets getReady skip a second reset when the table was already prepared.
void Game::prepareNewGame()
{
    resetTable();
    resetHands();
    table_.newGamePrepared = true;
}

void Game::getReady()
{
    pump_.stopJob(PumpJob::ReadyCountdown);
    view_.hideClock();
    if (!table_.newGamePrepared)
        prepareNewGame();
    // The ready frame is queued only after the table has been prepared for the deal.
    pump_.queueFrame(protocol::makeSeatStatus(table_.localSeatMask(), protocol::SeatReady));
}

void Game::onNewHand(const protocol::DealtCards& cards)
{
    NetworkPump& pump = pump_;
    TableState& table = table_;

    // Both clocks are stopped and all ready marks cleared before the cards are drawn.
    // handInProgress turns true only after dealHand, so Sort and Previous trick stay inert until
    // then.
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
    view_.showTrickPointBadges(true);
    view_.offerHandButtons();
}

void Game::dealHand(const protocol::DealtCards& cards)
{
    TableState& table = table_;
    SeatSlot& own = table.seats[0];
    playEvent(GameSound::Deal);

    // The game flow empties the hand before every deal; a hand still held
    // (a deal without the resets) would be written past the 27 entries, so
    // the new deal replaces it.
    own.cardCount = 0;
    // The first pass only fills the entries. Picture slots are assigned and faces drawn in the
    // second pass.
    for (rules::CardValue value : cards) {
        own.cards[own.cardCount] = HandEntry{value, false};
        own.pictureSlots[own.cardCount] = -1;
        ++own.cardCount;
    }

    bool refused = false;
    // Any face that fails to draw, or a failed arrangement, turns the whole hand to its backs.
    for (int k = 0; k < own.cardCount; ++k) {
        own.pictureSlots[k] = static_cast<std::int16_t>(k);
        refused |= !drawFace(0, k, own.cards[k].value);
    }
    if (!showArrangedHand(rules::arrangeStandard(std::span(own.cards), own.cardCount)))
        refused = true;
    if (refused)
        handTableBack();

    // Opponents' cards are unknown, so only their count (kHandSlots), slot order and lowered state
    // are set.
    for (int p = 1; p < kPositions; ++p) {
        table.seats[p].cardCount = kHandSlots;
        for (int k = 0; k < kHandSlots; ++k) {
            table.seats[p].pictureSlots[k] = static_cast<std::int16_t>(k);
            table.seats[p].cards[k].raised = false;
        }
        view_.showStack(p, kLargestStack);
    }
}

}  // namespace client
