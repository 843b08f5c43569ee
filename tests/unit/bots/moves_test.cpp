#include "card_notation.h"

#include "bots/moves.h"

#include "rules/classify.h"
#include "rules/compare.h"
#include "rules/deck.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

using namespace bots;
using namespace testcards;
using rules::HandType;

namespace {

std::set<std::pair<int, int>> asSet(const MoveList& moves)
{
    std::set<std::pair<int, int>> out;
    for (Move m : moves)
        out.insert({rules::codeOf(m.type), m.rank});
    return out;
}

// Every combination some subset of the hand makes, found by trying all
// subsets of up to 8 cards.
std::set<std::pair<int, int>> bySubsets(const std::vector<CardValue>& hand)
{
    std::set<std::pair<int, int>> out;
    const int n = static_cast<int>(hand.size());
    for (unsigned mask = 1; mask < (1u << n); ++mask) {
        if (std::popcount(mask) > rules::kMaxCombination)
            continue;
        std::vector<CardValue> cards;
        for (int i = 0; i < n; ++i)
            if (mask & (1u << i))
                cards.push_back(hand[i]);
        // The classifier reads a point triple as K, 10, 5.
        std::sort(cards.begin(), cards.end(), [](CardValue a, CardValue b) { return rules::rankOf(a) > rules::rankOf(b); });
        const Move m = moveOfCards(cards);
        if (!m.isPass())
            out.insert({rules::codeOf(m.type), m.rank});
    }
    return out;
}

std::set<std::pair<int, int>> beating(const std::set<std::pair<int, int>>& moves, TableCombination table)
{
    std::set<std::pair<int, int>> out;
    for (auto [code, rank] : moves)
        if (moveBeats({rules::handTypeFromCode(code), rank}, table))
            out.insert({code, rank});
    return out;
}

}  // namespace

// The moves offered are exactly the combinations the rules allow, and the
// fixed rule's cards for each make that very combination.
TEST(Moves, LegalMovesAreEveryAllowedCombinationAndTheirCardsMakeThem)
{
    rules::ShuffleRng rng(3);
    const TableCombination tables[] = {
        {},
        {HandType::Single, 9},
        {HandType::Pair, 4},
        {HandType::FourOfAKind, 3},
        {HandType::MixedPointTriple, 13},
        {HandType::PureHearts, 13},
        {HandType::RedFour, 8},
        {HandType::BlackFour, 8},
    };
    for (int round = 0; round < 150; ++round) {
        // Small hands rich in pairs, point cards and jokers: draw 11 to 14 from a
        // deck cut down to a few ranks so that specials come up often.
        auto deck = rules::freshDeck();
        std::vector<CardValue> pool;
        for (CardValue c : deck) {
            const int r = rules::rankOf(c);
            if (r == 5 || r == 10 || r == 13 || r == 8 || r >= 16)
                pool.push_back(c);
        }
        for (std::size_t i = pool.size() - 1; i > 0; --i)
            std::swap(pool[i], pool[rng.below(i + 1)]);
        pool.resize(11 + round % 4);
        const Holding h = Holding::of(pool);
        const auto makeable = bySubsets(pool);
        for (const TableCombination& table : tables) {
            MoveList moves;
            legalMoves(h, table, moves);
            EXPECT_EQ(std::count(moves.begin(), moves.end(), Move::pass()), table.empty() ? 0 : 1);
            moves.erase(std::remove(moves.begin(), moves.end(), Move::pass()), moves.end());
            ASSERT_EQ(asSet(moves), beating(makeable, table)) << "round " << round;
            for (Move m : moves) {
                const auto cards = concreteCards(pool, m);
                ASSERT_EQ(static_cast<int>(cards.size()), m.count());
                EXPECT_EQ(rules::classifyHand(cards), m.type) << "round " << round;
                EXPECT_EQ(moveOfCards(cards), m);
                EXPECT_TRUE(Holding::of(pool).contains(Holding::of(cards)));
            }
        }
    }
}

// The fixed rule takes the cards that belong to no special combination.
TEST(Moves, TheCardsOfAMoveKeepSpecialCombinationsWhole)
{
    struct Case {
        const char* hand;
        Move move;
        const char* expected;
    };
    const Case cases[] = {
        // A red four of 9s beside two black 9s: a pair comes from the black ones.
        {"9♥ 9♥ 9♦ 9♦ 9♠ 9♣", {HandType::Pair, 9}, "9♠ 9♣"},
        // A triple must break the red four, but only once.
        {"9♥ 9♥ 9♦ 9♦ 9♠ 9♣", {HandType::Triple, 9}, "9♠ 9♣ 9♦"},
        // Four of a kind needs both colours.
        {"9♥ 9♥ 9♦ 9♦ 9♠", {HandType::FourOfAKind, 9}, "9♠ 9♦ 9♦ 9♥"},
        // A mixed point triple from the cards outside the pure spades.
        {"K♠ 10♠ 5♠ K♥ 10♦ 5♣", {HandType::MixedPointTriple, 13}, "K♥ 10♦ 5♣"},
        // A single 5 from outside the pure triple.
        {"K♠ 10♠ 5♠ 5♥", {HandType::Single, 5}, "5♥"},
        {"SJ SJ BJ BJ", {HandType::FourJokers, 16}, "SJ SJ BJ BJ"},
        {"K♣ 10♣ 5♣ K♥", {HandType::PureClubs, 13}, "K♣ 10♣ 5♣"},
    };
    for (const Case& c : cases) {
        const auto hand = cards(c.hand);
        const auto got = concreteCards(hand, c.move);
        EXPECT_EQ(Holding::of(got), Holding::of(cards(c.expected))) << c.hand;
    }
}
