/*
 * Checks the hand classifier against a table of selections covering every hand type, and checks
 * the play record it fills. Entry 0 of the record takes the type's code, and the selected cards
 * are copied from entry 5 onward. The parameterised test presets every entry to -7 so that
 * untouched entries stand out, and it compares the overload that fills a record with the plain
 * one. Separate tests cover K, 10, 5 triples in any order, which the record stores as K, 10, 5.
 * They also cover a rejected selection that keeps the earlier cards, and a selection taken from a
 * hand after the standard arrangement has reordered it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "card_notation.h"
#include "rules/arrange.h"
#include "rules/classify.h"

namespace rules {
namespace {

using testcards::cards;
using testcards::names;

// One row of the table: the selection in card notation and the type the classifier must return for
// it.
struct ClassifyCase {
    const char* text;
    HandType expected;
};

class ClassifyHandTable : public ::testing::TestWithParam<ClassifyCase> {};

TEST_P(ClassifyHandTable, ResultAndRecord) {
    const auto& c = GetParam();
    const std::vector<CardValue> given = cards(c.text);
    PlayRecord record;
    record.entries.fill(-7);  // shows which entries were written
    EXPECT_EQ(classifyHand(given, record), c.expected);
    EXPECT_EQ(record.entries[0], codeOf(c.expected));
    // The overload without a record must give the same type as the one that fills a record.
    EXPECT_EQ(classifyHand(given), c.expected);
    // For Invalid, entry 0 still carries the Invalid code, which the test above has already
    // checked, and every later entry must still read -7.
    if (c.expected == HandType::Invalid) {
        EXPECT_TRUE(std::all_of(record.entries.begin() + 1, record.entries.end(), [](int e) { return e == -7; }))
            << "a rejected selection leaves entries 1.. as they were";
        return;
    }
    // record.cards() must span exactly as many entries as cards were selected.
    ASSERT_EQ(record.cards().size(), given.size());
    // Point triples are stored as K, 10, 5 whatever order they arrive in, so only the other types
    // are compared card by card with the selection.
    if (!isPointTriple(c.expected)) {
        EXPECT_TRUE(std::equal(given.begin(), given.end(), record.cards().begin())) << "cards in the order given";
    }
    // Cards start at entry 5, so with a pair entries 5 and 6 are written and entry 7 must still
    // read -7.
    EXPECT_EQ(record.entries[5 + given.size()], -7) << "nothing written past the cards";
}

// Rows cover each type and its near misses: joker singles and pairs, mixed ranks, a triple with a
// repeated suit from the two decks, sizes from 0 to 9 cards, jokers in the wrong counts, and point
// triples in every suit pattern.
INSTANTIATE_TEST_SUITE_P(
    EveryHandType, ClassifyHandTable,
    ::testing::Values(
        ClassifyCase{"", HandType::Invalid},
        ClassifyCase{"3♦", HandType::Single}, ClassifyCase{"2♠", HandType::Single},
        ClassifyCase{"SJ", HandType::Single}, ClassifyCase{"BJ", HandType::Single},
        ClassifyCase{"9♠ 9♦", HandType::Pair}, ClassifyCase{"SJ SJ", HandType::Pair},
        ClassifyCase{"BJ BJ", HandType::Pair}, ClassifyCase{"SJ BJ", HandType::Invalid},
        ClassifyCase{"9♠ 10♠", HandType::Invalid},
        ClassifyCase{"4♠ 4♥ 4♦", HandType::Triple}, ClassifyCase{"5♠ 5♥ 5♦", HandType::Triple},
        ClassifyCase{"K♠ K♠ K♥", HandType::Triple}, ClassifyCase{"3♠ 4♠ 5♠", HandType::Invalid},
        ClassifyCase{"K♠ 10♠ 10♥", HandType::Invalid}, ClassifyCase{"K♠ K♥ 5♠", HandType::Invalid},
        ClassifyCase{"K♠ 10♠ 6♠", HandType::Invalid}, ClassifyCase{"Q♠ 10♠ 5♠", HandType::Invalid},
        ClassifyCase{"7♠ 7♥ 7♦ 7♣", HandType::FourOfAKind}, ClassifyCase{"7♥ 7♥ 7♦ 7♠", HandType::FourOfAKind},
        ClassifyCase{"7♥ 7♥ 7♦ 7♦", HandType::RedFour}, ClassifyCase{"7♠ 7♣ 7♣ 7♠", HandType::BlackFour},
        ClassifyCase{"2♥ 2♦ 2♥ 2♦", HandType::RedFour},
        ClassifyCase{"SJ SJ BJ BJ", HandType::FourJokers}, ClassifyCase{"BJ SJ BJ SJ", HandType::FourJokers},
        ClassifyCase{"SJ BJ SJ 2♠", HandType::Invalid},
        // Two decks hold two of each joker: three of one kind are no four jokers.
        ClassifyCase{"SJ SJ SJ BJ", HandType::Invalid}, ClassifyCase{"BJ BJ BJ SJ", HandType::Invalid},
        ClassifyCase{"3♠ 3♥ 4♠ 4♥", HandType::Invalid},
        ClassifyCase{"6♠ 6♥ 6♦ 6♣ 6♠", HandType::FiveOfAKind}, ClassifyCase{"6♠ 6♥ 6♦ 6♣ 7♠", HandType::Invalid},
        ClassifyCase{"3♠ 3♥ 3♦ 4♠ 4♥", HandType::Invalid},
        ClassifyCase{"J♠ J♥ J♦ J♣ J♠ J♥", HandType::SixOfAKind},
        ClassifyCase{"A♠ A♥ A♦ A♣ A♠ A♥ A♦", HandType::SevenOfAKind},
        ClassifyCase{"2♠ 2♥ 2♦ 2♣ 2♠ 2♥ 2♦ 2♣", HandType::EightOfAKind},
        ClassifyCase{"2♠ 2♥ 2♦ 2♣ 2♠ 2♥ 2♦ A♣", HandType::Invalid},
        ClassifyCase{"3♠ 3♥ 3♦ 3♣ 3♠ 3♥ 3♦ 3♣ 3♠", HandType::Invalid},
        ClassifyCase{"K♥ 10♥ 5♦", HandType::MixedPointTriple}, ClassifyCase{"K♦ 10♦ 5♦", HandType::PureDiamonds},
        ClassifyCase{"K♣ 10♣ 5♣", HandType::PureClubs}, ClassifyCase{"K♥ 10♥ 5♥", HandType::PureHearts},
        ClassifyCase{"K♠ 10♠ 5♠", HandType::PureSpades}, ClassifyCase{"K♠ 10♣ 5♠", HandType::MixedPointTriple}));

// A K, a 10 and a 5 are a point triple in any order, recorded as K, 10, 5 with the cards'
// own values (so the play carries their ids in that order).
TEST(ClassifyHand, PointTripleInAnyOrderIsRecordedKingTenFive) {
    // next_permutation over {0, 1, 2} visits all six orders and returns false after {2, 1, 0},
    // which ends the loop.
    const std::vector<CardValue> given = cards("K♠ 10♥ 5♦");
    std::array<int, 3> order = {0, 1, 2};
    do {
        const std::vector<CardValue> permuted = {given[order[0]], given[order[1]], given[order[2]]};
        PlayRecord record;
        EXPECT_EQ(classifyHand(permuted, record), HandType::MixedPointTriple) << names(permuted);
        ASSERT_EQ(record.cards().size(), 3u);
        // Entries 5 to 7 must hold the K, the 10 and the 5 with the exact values of the given
        // cards, whatever position each card had in the permutation.
        EXPECT_EQ(record.entries[5], given[0]);
        EXPECT_EQ(record.entries[6], given[1]);
        EXPECT_EQ(record.entries[7], given[2]);
    } while (std::next_permutation(order.begin(), order.end()));
}

TEST(ClassifyHand, PurePointTriplesInAnyOrder) {
    const struct { const char* text; HandType expected; } rows[] = {
        {"5♠ 10♠ K♠", HandType::PureSpades}, {"10♦ 5♦ K♦", HandType::PureDiamonds},
        {"5♣ K♣ 10♣", HandType::PureClubs},  {"10♥ K♥ 5♥", HandType::PureHearts},
    };
    for (const auto& r : rows) {
        PlayRecord record;
        EXPECT_EQ(classifyHand(cards(r.text), record), r.expected) << r.text;
        // Only the first name is checked: the K leads the record whatever order the cards came in.
        EXPECT_EQ(names(record.cards()).substr(0, 1), "K") << r.text;
    }
}

// A valid pair fills entries 5 and 6; the invalid selection that follows sets entry 0 to the
// Invalid code 0 but leaves those two cards in place.
TEST(ClassifyHand, RejectedSelectionKeepsPreviousCards) {
    PlayRecord record;
    ASSERT_EQ(classifyHand(cards("9♠ 9♥"), record), HandType::Pair);
    EXPECT_EQ(classifyHand(cards("9♠ 10♥"), record), HandType::Invalid);
    EXPECT_EQ(record.entries[0], 0);
    EXPECT_EQ(names(std::span<const CardValue>(record.entries.data() + 5, 2)), "9♠ 9♥");
}

TEST(ClassifyHand, ArrangementKeyAndIdDoNotMatter) {
    // Two hearts and two diamonds of rank 7 whose last two fields differ widely; the red four must
    // follow from suit and rank alone.
    const std::vector<CardValue> v = {makeCard(Suit::Hearts, 7, 3, 0x23), makeCard(Suit::Hearts, 7, 90, 0),
                                      makeCard(Suit::Diamonds, 7, 5, 0x10), makeCard(Suit::Diamonds, 7, 127, 0xFF)};
    EXPECT_EQ(classifyHand(v), HandType::RedFour);
}

// After the standard arrangement has pulled a four of 10s to the front, a K, 10, 5 raised
// with one of those 10s reaches the classifier as 10, K, 5 and must still be a point triple.
TEST(ClassifyHand, PointTripleRaisedAfterStandardArrangement) {
    std::vector<HandCard> h = testcards::hand("K♥ 3♦ 10♠ 5♥ 10♣ 10♠ 10♣");
    // Passing the full size arranges the whole hand; the assertion below pins down that the four
    // 10s move to the front.
    arrangeStandard(h, static_cast<int>(h.size()));
    ASSERT_EQ(names(testcards::valuesOf(h)), "10♠ 10♣ 10♠ 10♣ K♥ 5♥ 3♦");
    // h[0] is a 10♠, h[4] the K♥ and h[5] the 5♥, so the classifier receives 10, K, 5.
    const std::vector<CardValue> selection = {h[0].value, h[4].value, h[5].value};  // hand order
    PlayRecord record;
    EXPECT_EQ(classifyHand(selection, record), HandType::MixedPointTriple);
    // The record reorders the triple to K, 10, 5, and entry 6 must be the very 10 that was raised.
    EXPECT_EQ(names(record.cards()), "K♥ 10♠ 5♥");
    EXPECT_EQ(record.entries[6], h[0].value) << "the raised 10 itself, id included";
}

}  // namespace
}  // namespace rules
