/*
 * Checks handBeats, which decides whether a newly laid combination beats the one on the table,
 * using case tables grouped by the table's type code. Each case is written as cards, and both
 * sides go through the classifier first, so a row also fails when classification disagrees with
 * the comparison. For every row, the overload taking the card vectors and the overload taking only
 * each side's first card must give the same answer. Further tests cover an empty table,
 * out-of-range and Invalid type codes, and cards whose extra fields differ.
 */
#include <gtest/gtest.h>

#include "card_notation.h"
#include "rules/classify.h"
#include "rules/compare.h"

namespace rules {
namespace {

using testcards::cards;

// Each case names both combinations by their cards; the types come from the classifier, so
// the table also checks that classification and comparison agree.
struct BeatsCase {
    const char* newCards;
    const char* tableCards;
    bool beats;
};

// Lets gtest print a failing case as its two card strings rather than as raw bytes.
std::ostream& operator<<(std::ostream& os, const BeatsCase& c) {
    return os << "[" << c.newCards << "] on [" << c.tableCards << "]";
}

class HandBeatsTable : public ::testing::TestWithParam<BeatsCase> {};

TEST_P(HandBeatsTable, Decides) {
    const auto& c = GetParam();
    const std::vector<CardValue> laid = cards(c.newCards);
    const std::vector<CardValue> table = cards(c.tableCards);
    const HandType newType = classifyHand(laid);
    const HandType tableType = classifyHand(table);
    // Both sides must classify to a real type; a row that classifies as Invalid would say nothing
    // about the comparison.
    ASSERT_NE(newType, HandType::Invalid);
    ASSERT_NE(tableType, HandType::Invalid);
    EXPECT_EQ(handBeats(laid, newType, table, tableType), c.beats);
    // The single-card overload sees only card 0 of each side, so every row must be decidable from
    // those two cards and the two types.
    EXPECT_EQ(handBeats(laid[0], newType, table[0], tableType), c.beats);
}

// Table 0..8, same type: strictly higher rank.
INSTANTIATE_TEST_SUITE_P(OrdinarySameType, HandBeatsTable, ::testing::Values(
    BeatsCase{"2♠", "A♠", true}, BeatsCase{"A♥", "A♠", false}, BeatsCase{"K♠", "A♠", false},
    BeatsCase{"SJ SJ", "2♠ 2♥", true}, BeatsCase{"BJ BJ", "SJ SJ", true}, BeatsCase{"SJ SJ", "BJ BJ", false},
    BeatsCase{"Q♠ Q♥ Q♦", "J♠ J♥ J♦", true}, BeatsCase{"7♠ 7♥ 7♦ 7♣", "6♠ 6♥ 6♦ 6♣", true},
    BeatsCase{"4♠ 4♥ 4♦ 4♣ 4♠ 4♥ 4♦ 4♣", "3♠ 3♥ 3♦ 3♣ 3♠ 3♥ 3♦ 3♣", true},
    BeatsCase{"3♠ 3♥ 3♦ 3♣ 3♠", "3♠ 3♥ 3♦ 3♣ 3♥", false}));

// Table 0..8, a different ordinary type: never, whatever the size or rank.
INSTANTIATE_TEST_SUITE_P(OrdinaryOtherSize, HandBeatsTable, ::testing::Values(
    BeatsCase{"3♠ 3♥ 3♦ 3♣", "K♠ K♥", false}, BeatsCase{"2♠ 2♥", "3♠", false}, BeatsCase{"BJ", "3♠ 3♥", false},
    BeatsCase{"2♠ 2♥ 2♦ 2♣ 2♠ 2♥ 2♦ 2♣", "3♠ 3♥ 3♦ 3♣ 3♠ 3♥ 3♦", false}));

// Table 0..8, any special type: always.
INSTANTIATE_TEST_SUITE_P(SpecialOnOrdinary, HandBeatsTable, ::testing::Values(
    BeatsCase{"3♥ 3♦ 3♥ 3♦", "K♠ K♥", true}, BeatsCase{"3♠ 3♣ 3♠ 3♣", "BJ", true},
    BeatsCase{"K♥ 10♠ 5♦", "2♠ 2♥ 2♦ 2♣ 2♠ 2♥ 2♦ 2♣", true}, BeatsCase{"K♠ 10♠ 5♠", "3♠", true},
    BeatsCase{"SJ SJ BJ BJ", "BJ BJ", true}, BeatsCase{"K♦ 10♦ 5♦", "A♠ A♥ A♦", true}));

// Table 9..13: the code decides, whatever the cards.
INSTANTIATE_TEST_SUITE_P(OnPointTriple, HandBeatsTable, ::testing::Values(
    BeatsCase{"K♥ 10♠ 5♦", "K♣ 10♠ 5♦", false}, BeatsCase{"K♦ 10♦ 5♦", "K♣ 10♠ 5♦", true},
    BeatsCase{"K♥ 10♥ 5♥", "K♣ 10♣ 5♣", true}, BeatsCase{"K♣ 10♣ 5♣", "K♥ 10♥ 5♥", false},
    BeatsCase{"K♠ 10♠ 5♠", "K♠ 10♠ 5♠", false}, BeatsCase{"K♣ 10♣ 5♣", "K♦ 10♦ 5♦", true},
    BeatsCase{"K♠ 10♠ 5♠", "K♥ 10♥ 5♥", true}, BeatsCase{"3♥ 3♦ 3♥ 3♦", "K♠ 10♠ 5♠", true},
    BeatsCase{"3♠ 3♣ 3♠ 3♣", "K♥ 10♠ 5♦", true}, BeatsCase{"SJ BJ SJ BJ", "K♠ 10♠ 5♠", true},
    BeatsCase{"2♠ 2♥ 2♦ 2♣ 2♠ 2♥ 2♦ 2♣", "K♥ 10♠ 5♦", false}, BeatsCase{"BJ", "K♥ 10♠ 5♦", false}));

// Table 14 (red four).
INSTANTIATE_TEST_SUITE_P(OnRedFour, HandBeatsTable, ::testing::Values(
    BeatsCase{"10♥ 10♦ 10♥ 10♦", "9♥ 9♦ 9♥ 9♦", true}, BeatsCase{"9♥ 9♦ 9♥ 9♦", "9♥ 9♦ 9♥ 9♦", false},
    BeatsCase{"8♥ 8♦ 8♥ 8♦", "9♥ 9♦ 9♥ 9♦", false}, BeatsCase{"9♠ 9♣ 9♠ 9♣", "9♥ 9♦ 9♥ 9♦", true},
    BeatsCase{"10♠ 10♣ 10♠ 10♣", "9♥ 9♦ 9♥ 9♦", true}, BeatsCase{"8♠ 8♣ 8♠ 8♣", "9♥ 9♦ 9♥ 9♦", false},
    BeatsCase{"SJ SJ BJ BJ", "2♥ 2♦ 2♥ 2♦", true}, BeatsCase{"K♠ 10♠ 5♠", "3♥ 3♦ 3♥ 3♦", false},
    BeatsCase{"2♠ 2♥ 2♦ 2♣", "3♥ 3♦ 3♥ 3♦", false},
    BeatsCase{"2♠ 2♥ 2♦ 2♣ 2♠ 2♥ 2♦ 2♣", "3♥ 3♦ 3♥ 3♦", false}));

// Table 15 (black four).
INSTANTIATE_TEST_SUITE_P(OnBlackFour, HandBeatsTable, ::testing::Values(
    BeatsCase{"9♥ 9♦ 9♥ 9♦", "9♠ 9♣ 9♠ 9♣", false}, BeatsCase{"10♥ 10♦ 10♥ 10♦", "9♠ 9♣ 9♠ 9♣", true},
    BeatsCase{"10♠ 10♣ 10♠ 10♣", "9♠ 9♣ 9♠ 9♣", true}, BeatsCase{"9♠ 9♣ 9♠ 9♣", "9♠ 9♣ 9♠ 9♣", false},
    BeatsCase{"SJ SJ BJ BJ", "2♠ 2♣ 2♠ 2♣", true}, BeatsCase{"K♠ 10♠ 5♠", "3♠ 3♣ 3♠ 3♣", false},
    BeatsCase{"BJ BJ", "3♠ 3♣ 3♠ 3♣", false}));

// Table 16 (four jokers): nothing.
INSTANTIATE_TEST_SUITE_P(OnFourJokers, HandBeatsTable, ::testing::Values(
    BeatsCase{"SJ SJ BJ BJ", "SJ SJ BJ BJ", false}, BeatsCase{"2♠ 2♣ 2♠ 2♣", "SJ SJ BJ BJ", false},
    BeatsCase{"2♥ 2♦ 2♥ 2♦", "SJ SJ BJ BJ", false}, BeatsCase{"K♠ 10♠ 5♠", "SJ BJ SJ BJ", false},
    BeatsCase{"BJ", "SJ SJ BJ BJ", false}));

// With no table cards and table type Invalid, the answer is true exactly for codes 9 to 16, the
// point triples, the coloured fours and the four jokers.
TEST(HandBeats, EmptyTableAnswersOnlyForSpecialTypes) {
    const std::vector<CardValue> none;
    // Codes 1 to 16 are turned into HandType values by handTypeFromCode, so each type is tried
    // once.
    for (int code = 1; code <= 16; ++code) {
        const HandType t = handTypeFromCode(code);
        // The laid card is the same 2♠ for every code, so only the laid type decides the result.
        EXPECT_EQ(handBeats(cards("2♠"), t, none, HandType::Invalid), code >= 9) << "code " << code;
    }
}

TEST(HandBeats, UnknownCodesNeverBeatAndAreNeverBeaten) {
    const CardValue high = cards("BJ")[0];
    const CardValue low = cards("3♠")[0];
    // As singles, a BJ on a 3♠ would win; here an out-of-range code on either side, or an Invalid
    // laid type, must make the result false.
    EXPECT_FALSE(handBeats(high, static_cast<HandType>(17), low, HandType::Single));
    EXPECT_FALSE(handBeats(high, static_cast<HandType>(-1), low, HandType::Single));
    EXPECT_FALSE(handBeats(high, HandType::FourJokers, low, static_cast<HandType>(17)));
    EXPECT_FALSE(handBeats(high, HandType::FourJokers, low, static_cast<HandType>(-5)));
    EXPECT_FALSE(handBeats(high, HandType::Invalid, low, HandType::Pair));
}

TEST(HandBeats, OnlyTheRankOfCardZeroIsRead) {
    // Table cards as the table keeps them (no key, no id) against hand cards with both.
    const CardValue table = tableCardOf(makeCard(Suit::Spades, 9, 77, 0x30));
    // A 10 with zero extra fields beats the 9 from tableCardOf, because only rank is compared.
    EXPECT_TRUE(handBeats(makeCard(Suit::Diamonds, 10, 3, 0), HandType::Single, table, HandType::Single));
    // A 9 does not beat a 9, however its extra fields differ: an equal rank loses.
    EXPECT_FALSE(handBeats(makeCard(Suit::Diamonds, 9, 127, 0xFF), HandType::Single, table, HandType::Single));
}

}  // namespace
}  // namespace rules
