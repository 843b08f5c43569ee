/*
 * Checks the hint search, which proposes a combination from the held cards that beats the table,
 * along with raiseHintAnswer and autoPlaySelect. HintTurn keeps one table, one hand in display
 * order and one HintSearch across presses. Repeated findHint calls therefore show how the search
 * walks the hand in ascending order from its start position, wraps to the lowest card, and keeps
 * its last answer in the record when nothing new is found. The tryHintAt tests build from a single
 * start card for a given target type. The raise and auto-play tests check which held cards end up
 * raised.
 */
#include <gtest/gtest.h>

#include <string>

#include "card_notation.h"
#include "rules/classify.h"
#include "rules/hint.h"

namespace rules {
namespace {

using testcards::cards;
using testcards::hand;
using testcards::names;

// One press of the hint button: the search over `handText` (display order) against the table
// combination, reported as "type: cards" of the record afterwards.
struct HintTurn {
    std::vector<CardValue> table;
    HandType tableType;
    std::vector<HandCard> held;
    HintSearch search;

    // tableType is classified once here, so a test that replaces table must also set tableType, as
    // the later tests do.
    HintTurn(const char* tableText, const char* handText)
        : table(cards(tableText, 100)), tableType(classifyHand(table)), held(hand(handText)) {}

    // The whole hand is searched, and search keeps its start position and record from one press to
    // the next.
    std::string press() {
        search.findHint(tableType, table, held, static_cast<int>(held.size()));
        return answer();
    }
    // Formats the record as its type code and card names; an empty record reads "0: ".
    std::string answer() const {
        return std::to_string(codeOf(search.record().type())) + ": " + names(search.record().cards());
    }
};

TEST(FindHint, SingleNineWalksTenKingThenWrapsToTen) {
    HintTurn turn("9♠", "K♠ 10♥ 7♦ 4♣");  // ascending 4, 7, 10, K
    // The first answer is the 10♥ at ascending position 2, the lowest card above the 9♠.
    EXPECT_EQ(turn.press(), "1: 10♥");
    EXPECT_EQ(turn.search.startPosition(), 2);
    EXPECT_EQ(turn.press(), "1: K♠");
    EXPECT_EQ(turn.search.startPosition(), 3);
    // After the K at position 3 nothing higher remains, so the walk wraps and finds the 10♥ again.
    EXPECT_EQ(turn.press(), "1: 10♥");
    EXPECT_EQ(turn.search.startPosition(), 2);
}

TEST(FindHint, ALoneAnswerIsFoundAgainOnEveryPress) {
    HintTurn turn("9♠", "K♠ 4♣");  // ascending 4♣ K♠
    for (int press = 0; press < 3; ++press) {
        // With only one card able to answer, every press finds the K again at position 1 and
        // reports success.
        EXPECT_TRUE(turn.search.findHint(turn.tableType, turn.table, turn.held, 2)) << "press " << press;
        EXPECT_EQ(turn.answer(), "1: K♠");
        EXPECT_EQ(turn.search.startPosition(), 1);
        EXPECT_TRUE(turn.search.answerFound());
    }
}

TEST(FindHint, PairOfSixesAnsweredByPairsOfEightsNeverASingle) {
    HintTurn turn("6♠ 6♥", "K♥ 8♠ 8♥ 8♦ 4♣");  // ascending 4♣ 8♦ 8♥ 8♠ K♥
    // Pairs come from neighbouring 8s in ascending order, 8♦ 8♥ and then 8♥ 8♠; the lone K and 4
    // never answer a pair.
    EXPECT_EQ(turn.press(), "2: 8♦ 8♥");
    EXPECT_EQ(turn.press(), "2: 8♥ 8♠");
    EXPECT_EQ(turn.press(), "2: 8♦ 8♥") << "wraps past the lone 8 and the K";
}

TEST(FindHint, OrdinaryTableAnsweredByMixedPointTriple) {
    HintTurn turn("Q♠ Q♥", "K♥ 10♠ 5♥ J♦ 4♣");
    // Without a pair above the queens, a mixed K, 10, 5 still beats an ordinary pair; the hint
    // records it low to high as 5, 10, K.
    EXPECT_EQ(turn.press(), "9: 5♥ 10♠ K♥");
}

TEST(FindHint, MixedTripleAnsweredByPureTripleOfTheFivesSuit) {
    HintTurn turn("K♥ 10♠ 5♦", "K♠ 10♠ 10♥ 5♠");  // ascending 5♠ 10♥ 10♠ K♠
    // Against a mixed triple only a pure one counts, so the 10 and K are taken in the 5♠'s suit
    // and the lower 10♥ is skipped.
    EXPECT_EQ(turn.press(), "13: 5♠ 10♠ K♠");
}

TEST(FindHint, PureHeartsNotAnsweredByLowerPureSuits) {
    HintTurn lower("K♥ 10♥ 5♥", "K♣ K♦ 10♣ 10♦ 5♣ 5♦ 3♠");
    // Pure clubs (11) and pure diamonds (10) rank below pure hearts (12), so nothing is found and
    // the record stays empty.
    EXPECT_EQ(lower.press(), "0: ");
    EXPECT_FALSE(lower.search.answerFound());

    HintTurn spades("K♥ 10♥ 5♥", "K♠ K♣ K♦ 10♠ 10♣ 10♦ 5♠ 5♣ 5♦");
    EXPECT_EQ(spades.press(), "13: 5♠ 10♠ K♠");
}

TEST(FindHint, RedFourOfNinesNeedsAHigherFour) {
    // A black four of the same 9s does not beat the red four, but a four of 10s in either colour
    // does; the fours are recorded in ascending order.
    EXPECT_EQ(HintTurn("9♥ 9♦ 9♥ 9♦", "9♠ 9♣ 9♠ 9♣ 3♦").press(), "0: ");
    EXPECT_EQ(HintTurn("9♥ 9♦ 9♥ 9♦", "10♠ 10♣ 10♠ 10♣ 3♦").press(), "15: 10♣ 10♠ 10♣ 10♠");
    EXPECT_EQ(HintTurn("9♥ 9♦ 9♥ 9♦", "10♥ 10♦ 10♥ 10♦ 3♦").press(), "14: 10♦ 10♥ 10♦ 10♥");
}

TEST(FindHint, FourJokersAreNeverBeatenAndTheOldAnswerStays) {
    HintTurn turn("9♠", "SJ SJ BJ BJ 2♠ 2♣ 2♠ 2♣ K♠ 10♠ 5♠ 3♦");
    // Whatever the first press finds becomes the answer that later presses against the four jokers
    // must leave untouched.
    turn.press();
    const std::string before = turn.answer();
    ASSERT_NE(before, "0: ");

    turn.table = cards("SJ BJ SJ BJ", 100);
    turn.tableType = classifyHand(turn.table);
    ASSERT_EQ(turn.tableType, HandType::FourJokers);
    turn.search.reset();
    for (int press = 0; press < 3; ++press) {
        EXPECT_FALSE(turn.search.findHint(turn.tableType, turn.table, turn.held, static_cast<int>(turn.held.size())));
        EXPECT_EQ(turn.answer(), before);
    }
}

TEST(FindHint, PureSpadesAnsweredByFourJokersFromTheFirstJoker) {
    HintTurn turn("K♠ 10♠ 5♠", "SJ BJ SJ BJ A♠ 3♦");  // ascending 3♦ A♠ BJ SJ BJ SJ
    EXPECT_EQ(turn.press(), "16: BJ SJ BJ SJ");
    // The record starts with held[3], the BJ that sits lowest among the jokers in ascending order
    // at position 2.
    EXPECT_EQ(turn.search.record().entries[5], turn.held[3].value) << "the joker nearest the low end";
    EXPECT_EQ(turn.search.startPosition(), 2);
}

TEST(FindHint, AfterAnOrdinaryAnswerTheSameCardIsTriedForASpecialOne) {
    HintTurn turn("9♠", "A♠ 3♥ 3♦ 3♥ 3♦");  // ascending 3♦ 3♥ 3♦ 3♥ A♠
    // The red four of 3s is a special answer built from the lowest card, and it is offered first.
    EXPECT_EQ(turn.press(), "14: 3♦ 3♥ 3♦ 3♥");
    EXPECT_EQ(turn.press(), "1: A♠") << "the red four of 3s is no stronger special";
    EXPECT_EQ(turn.press(), "14: 3♦ 3♥ 3♦ 3♥") << "wrapped to the lowest card";

    HintTurn tens("9♠", "10♥ 10♦ 10♥ 10♦ 3♠");  // ascending 3♠ 10♦ 10♥ 10♦ 10♥
    // For the 10s the single 10♦ comes first; the next press tries the same card for a special
    // answer and builds the red four.
    EXPECT_EQ(tens.press(), "1: 10♦");
    EXPECT_EQ(tens.press(), "14: 10♦ 10♥ 10♦ 10♥");
    // A four that outranks the table card is built again from the same card.
    EXPECT_EQ(tens.press(), "14: 10♦ 10♥ 10♦ 10♥");
}

// The answer-found flag belongs to one turn. Should a caller change the table without a
// reset, a combination that does not beat the new table is still never proposed.
TEST(FindHint, NeverProposesAnAnswerThatDoesNotBeatTheTable) {
    HintTurn turn("Q♠ Q♥", "K♥ 10♥ 5♦ 5♥ 5♦ 5♥");  // ascending 5♥ 5♦ 5♥ 5♦ 10♥ K♥
    EXPECT_EQ(turn.press(), "12: 5♥ 10♥ K♥");
    // The table becomes a red four of 9s without a reset; the red four of 5s the hand holds does
    // not beat it, so the earlier answer stays and answerFound turns false.
    turn.table = cards("9♥ 9♦ 9♥ 9♦", 100);
    turn.tableType = HandType::RedFour;
    EXPECT_EQ(turn.press(), "12: 5♥ 10♥ K♥") << "the red four of 5s is not proposed";
    EXPECT_FALSE(turn.search.answerFound());
}

TEST(FindHint, CardValueHandGivesTheSameAnswers) {
    HintTurn turn("9♠", "K♠ 10♥ 7♦ 4♣");
    HintSearch byValue;
    const std::vector<CardValue> values = testcards::valuesOf(turn.held);
    for (int press = 0; press < 4; ++press) {
        turn.press();
        // The overload that takes the hand as plain values and no count must give the same record
        // and start position on every press.
        byValue.findHint(turn.tableType, turn.table, values);
        EXPECT_EQ(byValue.record().entries, turn.search.record().entries) << "press " << press;
        EXPECT_EQ(byValue.startPosition(), turn.search.startPosition());
    }
}

TEST(FindHint, EmptyOrShrunkHandFindsNothingSafely) {
    HintSearch search;
    const std::vector<CardValue> table = cards("3♠");
    std::vector<HandCard> held = hand("K♠ Q♠ J♠ 10♠ 9♠ 8♠ 7♠");
    EXPECT_TRUE(search.findHint(HandType::Single, table, held, 7));
    // A count of 0 finds nothing and leaves the start at 0.
    EXPECT_FALSE(search.findHint(HandType::Single, table, held, 0));
    EXPECT_EQ(search.startPosition(), 0);
    // A stale start beyond a smaller hand wraps to the lowest card.
    for (int press = 0; press < 4; ++press) ASSERT_TRUE(search.findHint(HandType::Single, table, held, 7));
    ASSERT_EQ(search.startPosition(), 3);
    // The start of 3 lies past a two-card hand, so the walk wraps; of the first two display cards,
    // K♠ and Q♠, the Q♠ is the lowest.
    EXPECT_TRUE(search.findHint(HandType::Single, table, held, 2));
    EXPECT_EQ(names(search.record().cards()), "Q♠");
}

TEST(FindHint, ResetStartsTheWalkAgain) {
    HintTurn turn("9♠", "K♠ 10♥ 7♦ 4♣");
    turn.press();
    turn.press();
    turn.search.reset();
    EXPECT_FALSE(turn.search.answerFound());
    EXPECT_EQ(turn.search.startPosition(), 0);
    // reset clears the flag and the start position but not the record, so the K from the second
    // press is still reported.
    EXPECT_EQ(turn.answer(), "1: K♠") << "the answer outlives the reset";
    EXPECT_EQ(turn.press(), "1: 10♥");
}

TEST(TryHintAt, BuildsFromTheStartCardOnly) {
    // tryHintAt receives the hand already in ascending order and only a single table card.
    const std::vector<CardValue> ascending = cards("4♣ 7♦ 7♠ 7♥ K♠");
    const CardValue table = cards("5♠")[0];
    const struct { HandType target; int start; const char* expected; } rows[] = {
        {HandType::Pair, 1, "2: 7♦ 7♠"},
        {HandType::Triple, 1, "3: 7♦ 7♠ 7♥"},
        {HandType::Triple, 2, ""},          // only two 7s from position 2 on
        {HandType::Pair, 0, ""},            // 4 does not beat 5
        {HandType::Single, 4, "1: K♠"},
        {HandType::FourJokers, 4, ""},      // nothing beats four jokers
        {HandType::Invalid, 4, ""},
        {static_cast<HandType>(40), 4, ""},
        {HandType::Single, -1, ""},
        {HandType::Single, 5, ""},
    };
    for (const auto& r : rows) {
        HintSearch search;
        const bool found = search.tryHintAt(r.target, ascending, r.start, table);
        EXPECT_EQ(found, r.expected[0] != '\0') << codeOf(r.target) << " at " << r.start;
        EXPECT_EQ(search.answerFound(), found);
        if (found) {
            EXPECT_EQ(std::to_string(codeOf(search.record().type())) + ": " + names(search.record().cards()), r.expected);
        } else {
            // A failed attempt must leave the record equal to a default-constructed one.
            EXPECT_EQ(search.record().entries, PlayRecord{}.entries);
        }
    }
}

TEST(TryHintAt, PointTripleStages) {
    const CardValue table = cards("Q♠")[0];
    // Point triples are built from a 5, then a later 10, then a later K; which triple, four or
    // joker set is accepted depends on the target, which it must outrank.
    const struct { HandType target; const char* ascending; const char* expected; } rows[] = {
        {HandType::Pair, "5♥ 10♥ K♥", "12: 5♥ 10♥ K♥"},           // any triple, same suit stays pure
        {HandType::Pair, "5♥ K♥ 10♥", ""},                          // the K must come after the 10
        {HandType::Single, "5♦ 10♣ 10♦ K♦", "9: 5♦ 10♣ K♦"},        // the first 10 whatever its suit
        {HandType::MixedPointTriple, "5♦ 10♣ 10♦ K♣ K♦", "10: 5♦ 10♦ K♦"},
        {HandType::PureDiamonds, "5♦ 10♦ K♦", ""},                  // equal code does not beat
        {HandType::PureDiamonds, "5♣ 10♣ K♣", "11: 5♣ 10♣ K♣"},
        {HandType::PureClubs, "5♥ 10♥ K♥", "12: 5♥ 10♥ K♥"},
        {HandType::PureHearts, "5♣ 10♣ K♣", ""},
        {HandType::PureSpades, "5♠ 10♠ K♠", ""},
        {HandType::PureSpades, "5♠ 5♠ 5♥ 5♥", ""},                  // 5♠ 5♠ are no colour four
        {HandType::PureSpades, "5♠ 5♣ 5♠ 5♣", "15: 5♠ 5♣ 5♠ 5♣"},
        {HandType::PureSpades, "SJ BJ BJ SJ", "16: SJ BJ BJ SJ"},
        {HandType::PureSpades, "SJ SJ SJ BJ", ""},                  // not two of each joker
        {HandType::PureSpades, "SJ BJ BJ", ""},
    };
    for (const auto& r : rows) {
        HintSearch search;
        search.tryHintAt(r.target, cards(r.ascending), 0, table);
        const std::string got = search.answerFound()
                                    ? std::to_string(codeOf(search.record().type())) + ": " + names(search.record().cards())
                                    : "";
        EXPECT_EQ(got, r.expected) << codeOf(r.target) << " from " << r.ascending;
    }
}

TEST(RaiseHintAnswer, RaisesTheAnswerCardsStillHeldAndLowersTheRest) {
    HintTurn turn("9♠", "K♠ 10♥ 7♦ 4♣");
    turn.press();  // 10♥
    turn.held[0].raised = true;
    // Raises the held cards that match the record, lowers every other card and returns how many it
    // raised: here only the 10♥.
    EXPECT_EQ(raiseHintAnswer(turn.held, 4, turn.search.record()), 1);
    EXPECT_FALSE(turn.held[0].raised);
    EXPECT_TRUE(turn.held[1].raised);

    // Next turn nothing beats the table: the previous answer is raised again while held.
    turn.table = cards("A♠", 100);
    turn.search.reset();
    // A 10♥ cannot beat the A♠, so findHint fails and the record keeps the 10♥ from the previous
    // turn.
    EXPECT_FALSE(turn.search.findHint(HandType::Single, turn.table, turn.held, 4));
    EXPECT_EQ(turn.answer(), "1: 10♥");
    turn.held[1].raised = false;
    EXPECT_EQ(raiseHintAnswer(turn.held, 4, turn.search.record()), 1);
    EXPECT_TRUE(turn.held[1].raised);

    turn.held.erase(turn.held.begin() + 1);  // the 10♥ has been played
    // Once the 10♥ has left the hand, no held card matches the record, so nothing is raised.
    EXPECT_EQ(raiseHintAnswer(turn.held, 3, turn.search.record()), 0);
}

TEST(RaiseHintAnswer, MatchesAllThirtyTwoBitsAndTakesEachCardOnce) {
    // Two 8♦ of the two decks differ only in their ids.
    std::vector<HandCard> held = hand("8♦ 8♦ 8♦");
    PlayRecord record;
    record.entries[0] = codeOf(HandType::Pair);
    // The record holds held[2] and then held[1]; each is matched to its own card by full value, so
    // held[0], equal in suit and rank, stays down.
    record.entries[5] = held[2].value;
    record.entries[6] = held[1].value;
    EXPECT_EQ(raiseHintAnswer(held, 3, record), 2);
    EXPECT_FALSE(held[0].raised);
    EXPECT_TRUE(held[1].raised);
    EXPECT_TRUE(held[2].raised);
}

TEST(RaiseHintAnswer, NoAnswerYetRaisesNothing) {
    std::vector<HandCard> held = hand("K♠ 10♥");
    held[0].raised = true;
    // A default record has no cards, so nothing is raised and the card raised earlier is lowered.
    EXPECT_EQ(raiseHintAnswer(held, 2, HintSearch{}.record()), 0);
    EXPECT_FALSE(held[0].raised);
}

TEST(AutoPlaySelect, FollowingStartsAFreshSearchAndRaisesItsAnswer) {
    HintTurn turn("6♠ 6♥", "K♥ 8♠ 8♥ 8♦ 4♣");
    turn.press();
    turn.press();  // a later answer of this turn
    turn.held[0].raised = true;
    turn.held[4].raised = true;
    // When following a table, the search restarts and its first answer, 8♦ and 8♥ at display
    // positions 3 and 2, is raised, while the K and 4 raised earlier are lowered.
    EXPECT_TRUE(autoPlaySelect(turn.held, 5, turn.tableType, turn.table, turn.search));
    EXPECT_EQ(turn.answer(), "2: 8♦ 8♥");
    const bool expected[] = {false, false, true, true, false};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(turn.held[i].raised, expected[i]) << "position " << i;
}

TEST(AutoPlaySelect, FollowingWithNothingBetterRaisesThePreviousAnswer) {
    HintTurn turn("9♠", "K♠ 10♥ 7♦ 4♣");
    turn.press();  // 10♥
    turn.table = cards("SJ SJ BJ BJ", 100);
    // Four jokers cannot be beaten, so it returns false but still raises the 10♥ from the last
    // answer.
    EXPECT_FALSE(autoPlaySelect(turn.held, 4, HandType::FourJokers, turn.table, turn.search));
    EXPECT_TRUE(turn.held[1].raised);
}

TEST(AutoPlaySelect, LeadingRaisesTheLowestGroup) {
    // Leading, with table type Invalid, raises the equal-rank run at the low end of the display
    // order; if the 4s are apart, only the last one is raised.
    const struct { const char* hand; int raisedBefore; const char* raisedAfter; } rows[] = {
        {"K♠ 9♥ 4♠ 4♦", -1, "0011"},
        {"K♠ 9♥ 4♠ 4♦", 0, "1011"},  // a card raised before stays raised
        {"4♠ 4♦ 4♥", -1, "111"},
        {"K♠ 4♠ 9♥ 4♦", -1, "0001"},
        {"BJ", -1, "1"},
    };
    for (const auto& r : rows) {
        std::vector<HandCard> held = hand(r.hand);
        if (r.raisedBefore >= 0) held[r.raisedBefore].raised = true;
        HintSearch search;
        EXPECT_TRUE(autoPlaySelect(held, static_cast<int>(held.size()), HandType::Invalid, {}, search));
        std::string got;
        for (const HandCard& h : held) got += h.raised ? '1' : '0';
        EXPECT_EQ(got, r.raisedAfter) << r.hand;
    }
    std::vector<HandCard> none;
    HintSearch search;
    // With no cards there is nothing to lead, so it returns false.
    EXPECT_FALSE(autoPlaySelect(none, 0, HandType::Invalid, {}, search));
}

}  // namespace
}  // namespace rules
