/*
 * Checks the rule-based move chooser against hand-built situations. Each case gives seat 0's hand,
 * the combination on the table (or none, for a lead), the points in the trick and how many cards
 * seat 1 still holds. decideFor turns that into the state the chooser reads. The chooser is given
 * seat 0's own cards as its holding, and the full deck minus those cards as unseen.
 */
#include "card_notation.h"

#include "bots/rule_bot.h"

#include <gtest/gtest.h>

using namespace bots;
using namespace testcards;
using rules::HandType;

namespace {

struct Situation {
    const char* name;
    const char* hand;
    // An empty table means seat 0 leads; decideFor then leaves table, lastPlayer and trickPoints
    // unset, so trickPoints here is ignored.
    TableCombination table;  // empty: seat 0 leads
    int trickPoints = 0;
    // Set to 1 in the splitting case to show an opponent one card from playing out.
    int lastPlayerCards = 20;  // cards of the seat that played the table (seat 1)
    Move expected;
};

Move decideFor(const Situation& s)
{
    const auto hand = cards(s.hand);
    PublicState st;
    st.toMove = 0;
    // Seats 2 and 3 always hold 20 cards; seat 0's count is its hand size, so a hand that is one
    // combination can be seen to play out.
    st.cardsLeft = {static_cast<int>(hand.size()), s.lastPlayerCards, 20, 20};
    if (!s.table.empty()) {
        st.table = s.table;
        // Seat 1 is always the one who played the table, which is why lastPlayerCards is its
        // count.
        st.lastPlayer = 1;
        st.trickPoints = s.trickPoints;
    }
    const Holding own = Holding::of(hand);
    Holding unseen = Holding::fullDeck();
    unseen.remove(own);
    // The 0 matches st.toMove, the seat deciding.
    return ruleMove({st, 0, own, unseen});
}

}  // namespace

// What made the first bot a poor opponent, and what skill 1 does instead.
TEST(RuleBot, PlaysLikeAPlayer)
{
    const Situation cases[] = {
        {"keeps a triple of 4s rather than split it for a pointless single 3",
         "4♠ 4♥ 4♣ 9♠ 9♥ J♠ J♥ Q♦ Q♣", {HandType::Single, 3}, 0, 20, Move::pass()},
        {"passes a pointless single A rather than spend a 2",
         "2♠ 6♠ 6♥ 8♦ 8♣ J♠ J♥ 4♦ 4♣", {HandType::Single, 14}, 0, 20, Move::pass()},
        {"spends the 2 when the trick holds points",
         "2♠ 6♠ 6♥ 8♦ 8♣ J♠ J♥ 4♦ 4♣", {HandType::Single, 14}, 20, 20, {HandType::Single, 15}},
        {"does not throw four jokers at a 5-point trick",
         "SJ SJ BJ BJ 6♠ 6♥ 8♦ 8♣", {HandType::Single, 15}, 5, 20, Move::pass()},
        {"follows a cheap single with its lowest whole single",
         "4♠ 4♥ 7♦ 9♣ Q♠", {HandType::Single, 6}, 0, 20, {HandType::Single, 7}},
        {"leads its lowest group without points",
         "5♠ 5♥ 7♦ 7♣ 9♣ 10♠ K♥ A♠", {}, 0, 20, {HandType::Pair, 7}},
        {"leads low: a pair of 3s before the higher groups",
         "3♠ 3♥ 8♦ 10♣ K♠ J♦ Q♠", {}, 0, 20, {HandType::Pair, 3}},
        {"plays out when one combination takes the whole hand",
         "9♠ 9♥", {HandType::Pair, 7}, 0, 20, {HandType::Pair, 9}},
        {"leads the whole hand when it is one combination",
         "Q♠ Q♥ Q♦", {}, 0, 20, {HandType::Triple, 12}},
        {"splits a pair to stop an opponent about to play out",
         "Q♠ Q♥ 6♦ 6♣", {HandType::Single, 9}, 0, 1, {HandType::Single, 12}},
        {"spends a colour four on a trick of 35 points",
         "7♥ 7♥ 7♦ 7♦ 4♠ 4♣ J♠ J♦", {HandType::Pair, 13}, 35, 20, {HandType::RedFour, 7}},
        {"keeps the colour four for a trick without points",
         "7♥ 7♥ 7♦ 7♦ 4♠ 4♣ J♠ J♦", {HandType::Pair, 13}, 0, 20, Move::pass()},
    };
    // Each failure is tagged with the case's name, so a wrong choice says which behaviour broke.
    for (const Situation& s : cases)
        EXPECT_EQ(decideFor(s), s.expected) << s.name;
}
