/*
 * Carries out one game's rules on plain state: start resets it, playIds, play and pass check a
 * request, and accept and endTrick change the hands, trick and finishing order and append events.
 * play turns cards into ids and goes through playIds, so both entry points share one hand lookup
 * and classification. nextHolder decides whose turn follows in accept, pass and endTrick, skipping
 * seats that have played out.
 */
#include "game.h"

#include "rules/classify.h"
#include "rules/compare.h"

#include <algorithm>

namespace server {
namespace {

std::uint8_t maskOf(int seat) { return protocol::maskOfSeat(seat); }

// Sets only the actor, next seat and status; callers add cards with setCards and fill the points
// themselves.
protocol::TableEvent event(int actor, int next, std::uint8_t status)
{
    protocol::TableEvent e;
    e.actorMask = maskOf(actor);
    e.nextMask = maskOf(next);
    e.status = status;
    return e;
}

void setCards(protocol::TableEvent& e, rules::HandType type, std::span<const CardValue> cards)
{
    e.type = type;
    // The count is clamped to kMaxPlayCards so copy_n never writes past the fixed card array.
    e.count = static_cast<std::uint8_t>(std::min<std::size_t>(cards.size(), protocol::kMaxPlayCards));
    std::copy_n(cards.begin(), e.count, e.cards.begin());
}

}  // namespace

const char* refusalName(Refusal r)
{
    switch (r) {
    case Refusal::None: return "none";
    case Refusal::GameOver: return "no-game";
    case Refusal::NotYourTurn: return "not-your-turn";
    case Refusal::Malformed: return "malformed";
    case Refusal::NotInHand: return "not-in-hand";
    case Refusal::Invalid: return "invalid-combination";
    case Refusal::WrongType: return "wrong-hand-type";
    case Refusal::DoesNotBeat: return "does-not-beat";
    case Refusal::MustLead: return "leader-cannot-pass";
    }
    return "unknown";
}

void Game::start(const std::array<Hand, kSeatCount>& hands, int leader, Events& out)
{
    hands_ = hands;
    tablePoints_.fill(0);
    finishOrder_.clear();
    clearTrick();
    running_ = true;
    over_ = false;
    // The & 3 keeps the seat in 0..3, so a leader of 5 becomes seat 1.
    toMove_ = leader & 3;
    out.push_back(event(toMove_, toMove_, protocol::EventTurn));
}

int Game::nextHolder(int seat) const
{
    // From seat 1 the seats tried are 0, 3, then 2; the seat itself is never checked.
    for (int step = 1; step <= 3; ++step) {
        const int s = (seat + 3 * step) % kSeatCount;
        if (!hands_[s].empty())
            return s;
    }
    return -1;
}

int Game::fewestCardsOfOthers(int seat) const
{
    // kHandSize + 1 is larger than any real hand, so it stays only when no other seat holds cards.
    int fewest = kHandSize + 1;
    for (int s = 0; s < kSeatCount; ++s)
        if (s != seat && !hands_[s].empty())
            fewest = std::min(fewest, static_cast<int>(hands_[s].size()));
    return fewest;
}

int Game::placeOf(int seat) const
{
    const auto it = std::find(finishOrder_.begin(), finishOrder_.end(), seat);
    // Places are 1-based: the third entry of finishOrder_ gives 3, and a seat not yet finished
    // gives 0.
    return it == finishOrder_.end() ? 0 : static_cast<int>(it - finishOrder_.begin()) + 1;
}

Refusal Game::playIds(int seat, std::span<const rules::CardCode> ids, rules::HandType declared, Events& out)
{
    if (!running_)
        return Refusal::GameOver;
    if (seat != toMove_)
        return Refusal::NotYourTurn;
    // The count is checked before any lookup, so an empty or oversized play is Malformed rather
    // than NotInHand.
    if (ids.empty() || ids.size() > static_cast<std::size_t>(rules::kMaxCombination))
        return Refusal::Malformed;
    // Every id must name a distinct card of this player's hand.
    std::vector<CardValue> cards;
    const Hand& hand = hands_[seat];
    for (rules::CardCode id : ids) {
        // Each id is matched to the first card in the hand with that code; a card already
        // collected refuses the play.
        const auto it = std::find_if(hand.begin(), hand.end(), [id](CardValue c) { return rules::cardCodeOf(c) == id; });
        if (it == hand.end() || std::find(cards.begin(), cards.end(), *it) != cards.end())
            return Refusal::NotInHand;
        cards.push_back(*it);
    }
    const rules::HandType type = rules::classifyHand(cards);
    if (type == rules::HandType::Invalid)
        return Refusal::Invalid;
    // The declared type must equal the classifier's result, even when the cards would form a valid
    // combination.
    if (type != declared)
        return Refusal::WrongType;
    return accept(seat, cards, type, out);
}

Refusal Game::play(int seat, std::span<const CardValue> cards, Events& out)
{
    if (!running_)
        return Refusal::GameOver;
    if (seat != toMove_)
        return Refusal::NotYourTurn;
    std::vector<rules::CardCode> ids;
    for (CardValue c : cards)
        ids.push_back(rules::cardCodeOf(c));
    // This classification only picks Malformed or Invalid for bad input; the full checks run again
    // in playIds with the type found here as the declared one.
    const rules::HandType type = rules::classifyHand(cards);
    if (type == rules::HandType::Invalid)
        return cards.empty() || cards.size() > 8 ? Refusal::Malformed : Refusal::Invalid;
    return playIds(seat, ids, type, out);
}

Refusal Game::accept(int seat, std::span<const CardValue> cards, rules::HandType type, Events& out)
{
    // A leader may play any valid combination; otherwise handBeats must accept it against the
    // cards on the table.
    if (!leading() && !rules::handBeats(cards, type, tableCards_, tableType_))
        return Refusal::DoesNotBeat;

    Hand& hand = hands_[seat];
    for (CardValue c : cards)
        hand.erase(std::find(hand.begin(), hand.end(), c));
    tableCards_.assign(cards.begin(), cards.end());
    tableType_ = type;
    lastPlayer_ = seat;
    trickPoints_ += pointsOf(cards);
    // A new play restarts the round of passes, so earlier passes no longer count toward ending the
    // trick.
    passed_.fill(false);

    if (hand.empty())
        finishOrder_.push_back(seat);

    // With three seats out the game ends here: for example, seats 2, 0 and 3 out makes
    // nextHolder(seat) the only holder left, seat 1, placed fourth.
    if (finishOrder_.size() == kSeatCount - 1) {
        // The game is over: the last holder takes fourth place, and the
        // unfinished trick goes to the player who has just played out.
        finishOrder_.push_back(nextHolder(seat));
        // The unfinished trick goes to the seat that just played out, as no one else can answer
        // it.
        tablePoints_[seat] += trickPoints_;
        auto play = event(seat, seat, protocol::EventTurn);
        setCards(play, type, cards);
        out.push_back(play);
        auto trick = event(seat, seat, protocol::EventTrickEnded);
        setCards(trick, type, cards);
        trick.points = static_cast<std::uint16_t>(trickPoints_);
        out.push_back(trick);
        clearTrick();
        running_ = false;
        over_ = true;
        // A finished game has no seat to move, and toMove() reports -1.
        toMove_ = -1;
        return Refusal::None;
    }

    toMove_ = nextHolder(seat);
    auto play = event(seat, toMove_, protocol::EventTurn);
    setCards(play, type, cards);
    out.push_back(play);
    return Refusal::None;
}

Refusal Game::pass(int seat, Events& out)
{
    if (!running_)
        return Refusal::GameOver;
    if (seat != toMove_)
        return Refusal::NotYourTurn;
    if (leading())
        return Refusal::MustLead;

    passed_[seat] = true;
    // The last player and seats that have played out are not asked to pass: if seat 2 played, seat
    // 0 is out, and seats 1 and 3 have passed, the trick ends.
    bool everyonePassed = true;
    for (int s = 0; s < kSeatCount; ++s)
        if (s != lastPlayer_ && !hands_[s].empty() && !passed_[s])
            everyonePassed = false;
    if (everyonePassed) {
        endTrick(seat, out);
        return Refusal::None;
    }
    toMove_ = nextHolder(seat);
    out.push_back(event(seat, toMove_, protocol::EventTurn));
    return Refusal::None;
}

void Game::endTrick(int passer, Events& out)
{
    const int winner = lastPlayer_;
    // A winner who has played out cannot lead, so the lead goes to the next seat still holding
    // cards.
    const int leader = hands_[winner].empty() ? nextHolder(winner) : winner;
    // Points are added before clearTrick zeroes trickPoints_.
    tablePoints_[winner] += trickPoints_;

    // Three events in order: the closing pass, the trick's end with its cards and points, and the
    // new leader's turn.
    out.push_back(event(passer, leader, protocol::EventTurn));
    auto trick = event(winner, leader, protocol::EventTrickEnded);
    setCards(trick, tableType_, tableCards_);
    trick.points = static_cast<std::uint16_t>(trickPoints_);
    out.push_back(trick);
    out.push_back(event(leader, leader, protocol::EventTurn));

    clearTrick();
    toMove_ = leader;
}

void Game::clearTrick()
{
    tableCards_.clear();
    // An Invalid type and lastPlayer_ -1 together mark an empty trick, which leading() reports.
    tableType_ = rules::HandType::Invalid;
    lastPlayer_ = -1;
    trickPoints_ = 0;
    passed_.fill(false);
}

}  // namespace server
