// One game at one table, without sockets or timers: the hands, the turn,
// the trick and the finishing order. Every action either is refused (with a
// reason, and nothing changes) or is accepted and appends the TableEvents
// that every player at the table receives.
//
// Turns go counter-clockwise: after seat s comes seat s + 3 (mod 4), skipping
// players who have played out. A trick ends when every other player still
// holding cards has passed since the last play; its points go to the last
// player who played, and that player leads the next trick, or, when it has
// played out, the next player still holding cards. When three players have
// played out the fourth takes fourth place and the game is over; the points
// of an unfinished trick go to the last player who played.
#pragma once

#include "rules/deck.h"

#include "protocol/game_messages.h"

#include <array>
#include <span>
#include <vector>

namespace server {

// The deck and its cards, as the rules define them.
using rules::CardValue;
using rules::Hand;
using rules::kDeckSize;
using rules::kHandSize;
using rules::kSeatCount;
using rules::pointsOf;

enum class Refusal {
    None,
    GameOver,       // no game is running
    NotYourTurn,
    Malformed,      // a frame that is no play (count outside 1..8)
    NotInHand,      // an unknown card id, a card the player does not hold, or the same card twice
    Invalid,        // the cards form no combination
    WrongType,      // the HandType sent is not the cards' HandType
    DoesNotBeat,
    MustLead,       // the leader cannot pass
};
const char* refusalName(Refusal r);

using Events = std::vector<protocol::TableEvent>;

class Game {
public:
    // Starts a game: the hands (27 cards each) and the first leader.
    // Appends the opening event (status 0, no cards, the leader in byte 11).
    void start(const std::array<Hand, kSeatCount>& hands, int leader, Events& out);

    // A play by card ids, as a PlayCards frame carries it.
    Refusal playIds(int seat, std::span<const rules::CardCode> ids, rules::HandType declared, Events& out);
    // A play by the cards themselves (bots, and the server playing for a
    // person who let the clock run out while leading).
    Refusal play(int seat, std::span<const CardValue> cards, Events& out);
    Refusal pass(int seat, Events& out);

    bool running() const { return running_; }
    bool over() const { return over_; }
    int toMove() const { return toMove_; }
    bool leading() const { return lastPlayer_ < 0; }
    rules::HandType tableType() const { return tableType_; }
    std::span<const CardValue> tableCards() const { return tableCards_; }
    int trickPoints() const { return trickPoints_; }
    const Hand& hand(int seat) const { return hands_[seat]; }
    bool holdsCards(int seat) const { return !hands_[seat].empty(); }
    // Fewest cards held by a player other than `seat` who still holds some;
    // kHandSize + 1 when nobody else does.
    int fewestCardsOfOthers(int seat) const;

    // Results, meaningful once over(): seats in finishing order (four
    // entries), trick points per seat, and the fourth player.
    const std::vector<int>& finishOrder() const { return finishOrder_; }
    const std::array<int, kSeatCount>& tablePoints() const { return tablePoints_; }
    int placeOf(int seat) const;
    int fourthSeat() const { return finishOrder_.size() == kSeatCount ? finishOrder_.back() : -1; }

    // Next seat still holding cards after `seat`, counter-clockwise; -1 if none.
    int nextHolder(int seat) const;

private:
    Refusal accept(int seat, std::span<const CardValue> cards, rules::HandType type, Events& out);
    void endTrick(int passer, Events& out);
    void clearTrick();

    std::array<Hand, kSeatCount> hands_{};
    std::array<int, kSeatCount> tablePoints_{};
    std::array<bool, kSeatCount> passed_{};
    std::vector<int> finishOrder_;
    std::vector<CardValue> tableCards_;
    rules::HandType tableType_ = rules::HandType::Invalid;
    int lastPlayer_ = -1;  // who played last in this trick; -1: the trick is empty
    int trickPoints_ = 0;
    int toMove_ = -1;
    bool running_ = false;
    bool over_ = false;
};

}  // namespace server
