#include "bots/rule_bot.h"

#include <algorithm>

namespace bots {
namespace {

namespace Rank = rules::Rank;

constexpr bool isPointRank(int rank) { return rank == Rank::Five || rank == Rank::Ten || rank == Rank::King; }

// What spending a special combination costs, in trick points it must be worth.
int specialCost(Move m)
{
    const int code = rules::codeOf(m.type);
    if (code >= 9 && code <= 13)
        return 18 + 3 * (code - 9);
    if (m.type == HandType::RedFour || m.type == HandType::BlackFour)
        return 30 + (m.rank - 3);
    return 45;  // four jokers
}

// The cards kept for special combinations, and those combinations.
struct Specials {
    Holding kept;
    Move moves[16];
    int count = 0;

    explicit Specials(const Holding& h)
    {
        auto keep = [&](Move m) {
            if (count < 16 && canMake(h, m) && !overlaps(h, m)) {
                kept.add(cardsOfMove(h, m));
                moves[count++] = m;
            }
        };
        keep({HandType::FourJokers, Rank::SmallJoker});
        for (int rank = 3; rank <= Rank::Two; ++rank) {
            keep({HandType::RedFour, rank});
            keep({HandType::BlackFour, rank});
        }
        for (int s = 3; s >= 0; --s)
            keep({static_cast<HandType>(rules::codeOf(HandType::PureDiamonds) + s), Rank::King});
    }

    bool overlaps(const Holding& h, Move m) const
    {
        Holding both = kept;
        both.add(cardsOfMove(h, m));
        return !h.contains(both);
    }
};

struct Hand {
    const Seen& seen;
    const Holding& own;
    Specials specials;

    explicit Hand(const Seen& s) : seen(s), own(s.own), specials(s.own) {}

    int free(int rank) const { return own.byRank[rank] - specials.kept.byRank[rank]; }

    // Can the unseen cards make an ordinary group of n above `rank`?
    bool beatable(int n, int rank) const
    {
        for (int r = rank + 1; r <= Rank::BigJoker; ++r)
            if (seen.unseen.byRank[r] >= n)
                return true;
        return false;
    }

    int fewestOpponentCards() const { return seen.state.fewestCardsOfOthers(seen.seat); }
};

// A move that plays the whole hand out, if one does and is allowed.
bool finishingMove(const Holding& own, TableCombination table, Move& out)
{
    if (own.total > rules::kMaxCombination)
        return false;
    MoveList moves;
    legalMoves(own, table, moves);
    for (Move m : moves)
        if (!m.isPass() && m.count() == own.total) {
            out = m;
            return true;
        }
    return false;
}

Move lead(const Hand& hand)
{
    const int threat = hand.fewestOpponentCards();
    Move best;
    double bestScore = 1e9;
    for (int rank = 3; rank <= Rank::BigJoker; ++rank) {
        const int n = std::min(hand.free(rank), rules::kMaxCombination);
        if (n <= 0)
            continue;
        Move m{static_cast<HandType>(n), rank};
        if (!canMake(hand.own, m))
            m = {HandType::Single, rank};
        const int size = m.count();
        double score = rank - 0.6 * size;
        if (isPointRank(rank))
            score += 7;  // points led are points for whoever takes the trick
        const bool safe = !hand.beatable(size, rank);
        if (safe && hand.own.total > size)
            score += 6;  // a group nobody can beat wins the lead back later
        if (threat <= size + 1 && !safe)
            score += 30 - 2 * rank;  // an opponent near the end may play out over it
        if (score < bestScore) {
            bestScore = score;
            best = m;
        }
    }
    if (!best.isPass())
        return best;
    // Only specials left: the cheapest first.
    const Specials& s = hand.specials;
    if (s.count == 0) {  // not reached: every card is free or kept for a special
        for (int rank = 3; rank <= Rank::BigJoker; ++rank)
            if (hand.own.byRank[rank] > 0)
                return {HandType::Single, rank};
    }
    return *std::min_element(s.moves, s.moves + s.count,
                             [](Move a, Move b) { return specialCost(a) < specialCost(b); });
}

Move follow(const Hand& hand)
{
    const PublicState& st = hand.seen.state;
    const TableCombination table = st.table;
    const int points = st.trickPoints;
    const int last = st.lastPlayer;
    const bool lastNearEnd = last >= 0 && st.cardsLeft[last] > 0 && st.cardsLeft[last] <= 4;
    const bool threatened = lastNearEnd || hand.fewestOpponentCards() <= 1;
    const bool endgame = hand.own.total <= 6;

    if (rules::isOrdinary(table.type)) {
        const int n = rules::codeOf(table.type);
        // A whole group first, then one split from a bigger group.
        for (int rank = table.rank + 1; rank <= Rank::BigJoker; ++rank) {
            const Move m{table.type, rank};
            if (hand.free(rank) != n || !canMake(hand.own, m))
                continue;
            const bool high = rank >= Rank::Ace;
            if (!high || points >= 10 || threatened || endgame)
                return m;
            break;
        }
        if (points >= 15 || threatened) {
            for (int rank = table.rank + 1; rank <= Rank::BigJoker; ++rank) {
                const Move m{table.type, rank};
                if (hand.free(rank) > n && canMake(hand.own, m))
                    return m;
            }
        }
    }

    // A special combination, the cheapest that beats, when the trick is worth it.
    int worth = points + (threatened ? 25 : 0) + (endgame ? 10 : 0);
    const Move* cheapest = nullptr;
    for (int i = 0; i < hand.specials.count; ++i) {
        const Move& m = hand.specials.moves[i];
        if (moveBeats(m, table) && (!cheapest || specialCost(m) < specialCost(*cheapest)))
            cheapest = &m;
    }
    Move mixed{HandType::MixedPointTriple, Rank::King};
    Holding rest = hand.own;
    rest.remove(hand.specials.kept);
    if (canMake(rest, mixed) && moveBeats(mixed, table) && (!cheapest || specialCost(mixed) < specialCost(*cheapest)))
        cheapest = &mixed;
    if (cheapest && worth >= specialCost(*cheapest))
        return *cheapest;
    return Move::pass();
}

}  // namespace

Move ruleMove(const Seen& seen)
{
    Move finish;
    if (finishingMove(seen.own, seen.state.table, finish))
        return finish;
    const Hand hand(seen);
    return seen.state.leading() ? lead(hand) : follow(hand);
}

}  // namespace bots
