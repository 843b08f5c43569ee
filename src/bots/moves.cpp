/*
 * Works with abstract moves, a hand type and one rank, over Holding counts. legalMoves lists what
 * a holding can make that beats the table, using canMake and moveBeats. cardsOfMove picks the
 * faces for a move, preferring cards least worth keeping, and concreteCards maps them onto a
 * hand's actual cards. moveOfCards goes back, keying point triples at King and four jokers at
 * SmallJoker, the ranks legalMoves uses.
 */
#include "bots/moves.h"

#include "rules/classify.h"
#include "rules/compare.h"

#include <algorithm>
#include <array>

namespace bots {
namespace {

namespace Rank = rules::Rank;

constexpr int kDiamonds = 0, kClubs = 1, kHearts = 2, kSpades = 3;
constexpr bool isRedIndex(int suitIndex) { return suitIndex == kDiamonds || suitIndex == kHearts; }

constexpr HandType pureTypeOf(int suitIndex)
{
    // Relies on the four pure triple types having consecutive codes in suit index order from
    // PureDiamonds.
    return static_cast<HandType>(rules::codeOf(HandType::PureDiamonds) + suitIndex);
}

bool hasPureTriple(const Holding& h, int suitIndex)
{
    return h.count(suitIndex, Rank::King) > 0 && h.count(suitIndex, Rank::Ten) > 0 && h.count(suitIndex, Rank::Five) > 0;
}

// What a card of this suit and rank is worth keeping for a special
// combination it belongs to: a colour four above all, a pure point triple next.
int keepValue(const Holding& h, int suitIndex, int rank)
{
    // A card whose colour holds exactly four at this rank scores 100, plus 10 when its suit holds
    // K, 10 and 5. With both diamond and both heart 7s, each red 7 scores 100 and each black 7 0.
    int v = 0;
    if (rank >= 3 && rank <= Rank::Two && (isRedIndex(suitIndex) ? h.red(rank) : h.black(rank)) == 4)
        v += 100;
    if ((rank == Rank::Five || rank == Rank::Ten || rank == Rank::King) && hasPureTriple(h, suitIndex))
        v += 10;
    return v;
}

bool canMakeMixedTriple(const Holding& h)
{
    for (int k = 0; k < 4; ++k)
        for (int t = 0; t < 4; ++t)
            for (int f = 0; f < 4; ++f)
                if (h.count(k, Rank::King) && h.count(t, Rank::Ten) && h.count(f, Rank::Five) && !(k == t && t == f))
                    return true;
    return false;
}

Holding ordinaryCards(const Holding& h, int rank, int n)
{
    Holding out;
    // Joker face codes equal their ranks, so n jokers are added directly.
    if (rank >= Rank::SmallJoker) {
        out.add(rank, n);
        return out;
    }
    // Every card of the rank, least worth keeping first.
    std::array<int, 8> suits{};
    int size = 0;
    for (int s = 0; s < 4; ++s)
        for (int k = 0; k < h.count(s, rank); ++k)
            suits[size++] = s;
    // Stable, so equal keep values keep the order diamonds, clubs, hearts, spades.
    std::stable_sort(suits.begin(), suits.begin() + size,
                     [&](int a, int b) { return keepValue(h, a, rank) < keepValue(h, b, rank); });
    for (int i = 0; i < n && i < size; ++i)
        out.add(faceOf(suits[i], rank));
    // Take all eight Kings plus a club Ten and Five: reds and spades score 100 and clubs 110. The
    // first four are then diamond, diamond, heart, heart, so the last heart gives way to a spade.
    // With no card of the other colour left over, the four stay one colour.
    if (n == 4 && (out.red(rank) == 4 || out.black(rank) == 4)) {
        // Four of one colour would be a colour four: swap the last card taken
        // for the first card of the other colour left over.
        const int last = suits[3];
        for (int i = 4; i < size; ++i) {
            if (isRedIndex(suits[i]) != isRedIndex(last)) {
                out.remove(faceOf(last, rank));
                out.add(faceOf(suits[i], rank));
                break;
            }
        }
    }
    return out;
}

Holding mixedTripleCards(const Holding& h)
{
    // Tries all 64 suit choices and keeps the lowest total keep value, the first found on ties.
    int best = -1, bestK = 0, bestT = 0, bestF = 0;
    for (int k = 0; k < 4; ++k)
        for (int t = 0; t < 4; ++t)
            for (int f = 0; f < 4; ++f) {
                if (!h.count(k, Rank::King) || !h.count(t, Rank::Ten) || !h.count(f, Rank::Five) || (k == t && t == f))
                    continue;
                const int cost = keepValue(h, k, Rank::King) + keepValue(h, t, Rank::Ten) + keepValue(h, f, Rank::Five);
                if (best < 0 || cost < best) {
                    best = cost;
                    bestK = k, bestT = t, bestF = f;
                }
            }
    Holding out;
    out.add(faceOf(bestK, Rank::King));
    out.add(faceOf(bestT, Rank::Ten));
    out.add(faceOf(bestF, Rank::Five));
    return out;
}

}  // namespace

bool moveBeats(Move move, TableCombination table)
{
    if (move.isPass())
        return false;
    if (table.empty())
        return true;
    // Both cards come from makeCard(0, rank), so only ranks and types take part in the comparison.
    return rules::handBeats(rules::makeCard(0, move.rank), move.type, rules::makeCard(0, table.rank), table.type);
}

bool canMake(const Holding& h, Move m)
{
    const int code = rules::codeOf(m.type);
    if (code >= 1 && code <= 8) {
        if (m.rank < 3 || m.rank > Rank::BigJoker || h.byRank[m.rank] < code)
            return false;
        // Four of one colour is a colour four move, so a plain group of four needs both colours.
        return code != 4 || (h.red(m.rank) > 0 && h.black(m.rank) > 0);
    }
    if (m.type == HandType::MixedPointTriple)
        return canMakeMixedTriple(h);
    if (code >= 10 && code <= 13)
        return hasPureTriple(h, code - 10);
    if (m.type == HandType::RedFour)
        return m.rank >= 3 && m.rank <= Rank::Two && h.red(m.rank) == 4;
    if (m.type == HandType::BlackFour)
        return m.rank >= 3 && m.rank <= Rank::Two && h.black(m.rank) == 4;
    if (m.type == HandType::FourJokers)
        return h.byRank[Rank::SmallJoker] == 2 && h.byRank[Rank::BigJoker] == 2;
    return false;
}

void legalMoves(const Holding& h, TableCombination table, MoveList& out)
{
    out.clear();
    if (!table.empty())
        out.push_back(Move::pass());
    auto offer = [&](Move m) {
        if (canMake(h, m) && moveBeats(m, table))
            out.push_back(m);
    };
    const int tableCode = rules::codeOf(table.type);
    // Leading tries every size from 1 to kMaxCombination at every rank. Following tries only the
    // table's size above its rank, so a triple of 9s offers triples from 10 upward.
    if (table.empty() || (tableCode >= 1 && tableCode <= 8)) {
        const int lowCount = table.empty() ? 1 : tableCode;
        const int highCount = table.empty() ? rules::kMaxCombination : tableCode;
        for (int n = lowCount; n <= highCount; ++n)
            for (int rank = table.empty() ? 3 : table.rank + 1; rank <= Rank::BigJoker; ++rank)
                if (h.byRank[rank] >= n)
                    offer({static_cast<HandType>(n), rank});
    }
    // Specials are offered whatever the table holds; offer filters them.
    offer({HandType::MixedPointTriple, Rank::King});
    for (int s = 0; s < 4; ++s)
        offer({pureTypeOf(s), Rank::King});
    for (HandType four : {HandType::RedFour, HandType::BlackFour})
        for (int rank = 3; rank <= Rank::Two; ++rank)
            if (h.byRank[rank] >= 4)
                offer({four, rank});
    offer({HandType::FourJokers, Rank::SmallJoker});
}

Holding cardsOfMove(const Holding& h, Move m)
{
    const int code = rules::codeOf(m.type);
    Holding out;
    if (code >= 1 && code <= 8)
        return ordinaryCards(h, m.rank, code);
    if (m.type == HandType::MixedPointTriple)
        return mixedTripleCards(h);
    if (code >= 10 && code <= 13) {
        for (int rank : {Rank::King, Rank::Ten, Rank::Five})
            out.add(faceOf(code - 10, rank));
        return out;
    }
    if (m.type == HandType::RedFour || m.type == HandType::BlackFour) {
        const bool red = m.type == HandType::RedFour;
        for (int s = 0; s < 4; ++s)
            if (isRedIndex(s) == red)
                out.add(faceOf(s, m.rank), h.count(s, m.rank));
        return out;
    }
    if (m.type == HandType::FourJokers) {
        out.add(Rank::SmallJoker, 2);
        out.add(Rank::BigJoker, 2);
    }
    return out;
}

std::vector<CardValue> concreteCards(std::span<const CardValue> hand, Move m)
{
    std::vector<CardValue> out;
    if (m.isPass())
        return out;
    Holding wanted = cardsOfMove(Holding::of(hand), m);
    // K, 10, 5 for a point triple, the classifier's order; any order else.
    for (int rank : {Rank::King, Rank::Ten, Rank::Five, 0}) {
        for (CardValue c : hand) {
            const int face = faceOfCard(c);
            if (wanted.byFace[face] > 0 && (rank == 0 || rules::rankOf(c) == rank)) {
                wanted.remove(face);
                out.push_back(c);
            }
        }
    }
    return out;
}

Move moveOfCards(std::span<const CardValue> cards)
{
    const HandType type = rules::classifyHand(cards);
    if (type == HandType::Invalid || cards.empty())
        return Move::pass();
    if (rules::isPointTriple(type))
        return {type, Rank::King};
    if (type == HandType::FourJokers)
        return {type, Rank::SmallJoker};
    return {type, rules::rankOf(cards.front())};
}

}  // namespace bots
