/*
 * Keeps one seat's picture of a game up to date from the frames it receives. NewHand resets it
 * through deal, each TableEvent is replayed through apply onto the PublicState, and HandResult
 * stops further updates. apply checks every event against the turn order that PublicState
 * predicts; a mismatch is counted rather than rejected, and the state follows what the table
 * reports. The seat's own cards are kept twice, as values in hand_ and as counts in own_, and both
 * shrink together when the seat plays.
 */
#include "bots/player_view.h"

#include "rules/deck.h"

#include <algorithm>

namespace bots {

void PlayerView::receive(const protocol::Frame& frame)
{
    using protocol::MessageType;
    if (frame.is(MessageType::NewHand)) {
        const auto dealt = protocol::readNewHand(frame);
        deal(dealt);
    } else if (frame.is(MessageType::TableEvent)) {
        apply(protocol::readTableEvent(frame));
    } else if (frame.is(MessageType::HandResult)) {
        inGame_ = false;
    }
}

void PlayerView::deal(std::span<const CardValue> cards)
{
    hand_.clear();
    for (CardValue c : cards)
        if (c != 0)
            hand_.push_back(c);
    own_ = Holding::of(hand_);
    played_ = Holding{};
    state_ = PublicState{};
    inGame_ = true;
}

void PlayerView::apply(const protocol::TableEvent& event)
{
    // Events before a deal or after the game is over change nothing.
    if (!inGame_ || state_.over)
        return;
    const int actor = protocol::seatOfMask(event.actorMask) & 3;
    const int next = protocol::seatOfMask(event.nextMask) & 3;
    if (event.status != protocol::EventTurn)
        return;  // a trick's end: the passes before it have already settled it
    // A turn with no cards, whose actor is also the next seat, on an empty trick only announces
    // who leads; it is not a pass.
    if (event.count == 0 && actor == next && state_.leading()) {
        // The turn of a leader: the first of the game, or after a trick.
        if (state_.toMove >= 0 && state_.toMove != next)
            ++inconsistencies_;
        state_.toMove = next;
        return;
    }
    // The table's actor is trusted, so a drifted view resynchronises instead of applying the move
    // to the wrong seat.
    if (state_.toMove != actor) {
        ++inconsistencies_;
        state_.toMove = actor;
    }
    if (event.count == 0) {
        state_.pass();
    } else {
        const auto cards = event.played();
        const Move move = moveOfCards(cards);
        // Cards that make no combination, or more or fewer cards than their type needs, are
        // counted and dropped without touching the state.
        if (move.isPass() || move.count() != static_cast<int>(cards.size())) {
            ++inconsistencies_;
            return;
        }
        played_.add(Holding::of(cards));
        if (actor == seat_) {
            for (CardValue c : cards) {
                // One copy is removed per played card, so two equal values in the play take two
                // copies from the hand.
                const auto it = std::find(hand_.begin(), hand_.end(), c);
                if (it == hand_.end()) {
                    ++inconsistencies_;
                    continue;
                }
                own_.remove(faceOfCard(c));
                hand_.erase(it);
            }
        }
        state_.play(move, rules::pointsOf(cards));
    }
    // The seat PublicState now expects to move is checked against the event's next seat.
    if (!state_.over && state_.toMove != next)
        ++inconsistencies_;
}

Holding PlayerView::unseen() const
{
    Holding h = Holding::fullDeck();
    h.remove(own_);
    h.remove(played_);
    return h;
}

}  // namespace bots
