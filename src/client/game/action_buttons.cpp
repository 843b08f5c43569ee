// The six action buttons `Operation`: play, hint, pass, sort, previous
// trick, restore.
#include "game.h"

#include "game_parts.h"
#include "rules/arrange.h"

namespace client {

namespace {
enum ActionButton { Play = 0, Hint, Pass, Sort, PreviousTrick, Restore };
}  // namespace

void Game::operationClicked(int item)
{
    TableState& table = table_;
    view_.hideIllegalPlayNotice();
    if (item >= Play && item <= Pass && !table.turnFlag)
        return;
    switch (item) {
    case Play:
        submitRaisedCards();
        break;
    case Hint:
        hint();
        break;
    case Pass:
        break;  // the client offers no way to pass: the server passes for it
    case Sort:
        if (table.handInProgress)
            toggleArrangement();
        break;
    case PreviousTrick:
        if (table.handInProgress && table.previousTrickAvailable)
            showPreviousTrick();
        break;
    case Restore:
        lowerAll();
        break;
    default:
        break;
    }
}

// Raises the next answer of the hint search; when nothing beats, the last
// answer is raised again (as far as its cards are still in the hand).
void Game::hint()
{
    TableState& table = table_;
    playEvent(GameSound::Hint);
    if (table.tableHandType == 0)
        return;  // no hint for a lead
    SeatSlot& own = table.seats[0];
    const std::span<const rules::CardValue> tableCards(table.tableCards.data(),
                                                       std::clamp<int>(table.tableCount, 0, kHandSlots));
    hint_.findHint(rules::handTypeFromCode(table.tableHandType), tableCards, own.cards, own.cardCount);
    rules::raiseHintAnswer(own.cards, own.cardCount, hint_.record());
    placeHand();
}

void Game::toggleArrangement()
{
    TableState& table = table_;
    SeatSlot& own = table.seats[0];
    table.standardArrangement = !table.standardArrangement;
    const rules::ArrangeResult result = table.standardArrangement
                                            ? rules::arrangeStandard(own.cards, own.cardCount)
                                            : rules::arrangePlain(own.cards, own.cardCount);
    if (!showArrangedHand(result))
        handTableBack();
}

// The previous trick replaces the current one for a while; the table
// controls bring the current one back when the preview ends.
void Game::showPreviousTrick()
{
    TableState& table = table_;
    table.previousTrickAvailable = false;
    for (int p = 0; p < kPositions; ++p) {
        hideRow(p, table.playedRows[p]);
        showRow(p, table.previousRows[p]);
    }
    view_.startTrickPreview();
}

}  // namespace client
