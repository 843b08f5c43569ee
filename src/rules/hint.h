// Hint search and the card choice of the automatic play.
//
// Cards are CardValues (byte 0 suit bit 1/2/4/8 or 0 for a joker, byte 1 rank 3..17,
// byte 2 arrangement key, byte 3 card id). A hand is given in display order, as the
// arrangements leave it: special groups and point cards first, then the rest from high to
// low. The search walks it from the last card (the lowest ordinary card) toward the first.
#pragma once

#include <span>

#include "rules/cards.h"

namespace rules {

// The state one player's hint search carries from press to press within a turn: where the
// next search starts, whether the last search wrote an answer, and that answer. Call
// reset() when the player's turn begins; the answer itself outlives the reset, so a press
// that finds nothing still shows the last answer.
class HintSearch {
public:
    // New turn: start at position 0 with no answer pending. The answer record is kept.
    void reset();

    // Searches the hand for a combination that beats the table's and leaves it in record().
    // Not meant for a lead (tableType Invalid): nothing is found then. Returns true when this
    // call wrote a new answer; false leaves the previous answer in place.
    bool findHint(HandType tableType, std::span<const CardValue> tableCards,
                  std::span<const HandCard> hand, int count);
    // The same over plain CardValues (the first 27 of them), e.g. a bot's hand.
    bool findHint(HandType tableType, std::span<const CardValue> tableCards,
                  std::span<const CardValue> hand);

    // Tries to build one answer to `target` starting from ascending[start], scanning only
    // the cards after it. On success writes record(), sets the answer-found flag and returns
    // true. A start outside the hand, or a target outside 1..15, finds nothing.
    bool tryHintAt(HandType target, std::span<const CardValue> ascending, int start, CardValue tableCard);

    const PlayRecord& record() const { return record_; }
    int startPosition() const { return start_; }
    bool answerFound() const { return answerFound_; }

private:
    bool findInAscending(HandType tableType, CardValue tableCard, std::span<const CardValue> ascending);
    void writeAnswer(HandType type, std::span<const CardValue> cards);

    PlayRecord record_;
    int start_ = 0;
    bool answerFound_ = false;
};

// Lowers every raised card among the first count entries of the hand, then raises, for each
// card of the answer in `record`, the first hand card not yet taken whose CardValue equals it
// in all 32 bits. Answer cards no longer in the hand are skipped. Returns the number raised.
int raiseHintAnswer(std::span<HandCard> hand, int count, const PlayRecord& record);

// The cards the automatic play raises before it submits them (only raised flags change).
// Following (tableType not Invalid): resets `hint`, runs the search and raises its answer as
// raiseHintAnswer does; when nothing beats, that is the previous answer still in the record.
// Leading: raises the last hand card and the cards of the same rank directly to its left;
// cards already raised stay raised.
// Returns true when a fresh choice was made (an answer found, or a card raised for a lead),
// so a bot can pass instead of replaying a stale answer.
bool autoPlaySelect(std::span<HandCard> hand, int count, HandType tableType,
                    std::span<const CardValue> tableCards, HintSearch& hint);

}  // namespace rules
