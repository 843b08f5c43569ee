/*
 * Checks the packed CardValue, which holds suit bit, rank, arrangement key and card id in its four
 * bytes, lowest first. It also checks the helpers built on it: suit index and face code, the
 * same-rank test, hand-type codes and their card counts, PlayRecord's card view and usableCount's
 * clamping.
 */
#include <gtest/gtest.h>

#include "card_notation.h"
#include "rules/cards.h"

namespace rules {
namespace {

using testcards::cards;

TEST(CardValue, FieldsAreReadFromTheirBytes) {
    // Suit bit, rank, arrangement key, card id, least significant byte first.
    const CardValue v = 0x2A05'0D08;  // id 42, key 5, K, spades
    // Reading 0x2A050D08 from the low end gives 0x08 spades, 0x0D king, key 5 and id 0x2A = 42;
    // tableCardOf keeps the low two bytes, 0x0D08.
    EXPECT_EQ(suitOf(v), Suit::Spades);
    EXPECT_EQ(rankOf(v), Rank::King);
    EXPECT_EQ(arrangementKeyOf(v), 5);
    EXPECT_EQ(cardCodeOf(v), 42);
    EXPECT_EQ(makeCard(Suit::Spades, Rank::King, 42, 5), v);
    EXPECT_EQ(tableCardOf(v), 0x0D08);
}

TEST(CardValue, HighCardIdDoesNotDisturbRankOrSuit) {
    // An id of 200 sets the top bit of the value, making it negative, yet the lower fields read as
    // before.
    const CardValue v = makeCard(Suit::Hearts, Rank::Ace, 200);
    EXPECT_LT(v, 0);
    EXPECT_EQ(rankOf(v), Rank::Ace);
    EXPECT_EQ(suitOf(v), Suit::Hearts);
    EXPECT_EQ(cardCodeOf(v), 200);
}

TEST(SuitIndexOf, IsTheBaseTwoLogarithmOfTheSuitBit) {
    // The index is that of the highest set bit, so 3 gives 1 and 15 gives 3, while 0 and -4 give
    // 0.
    const struct { int suitBit; int index; } rows[] = {
        {0, 0}, {1, 0}, {2, 1}, {4, 2}, {8, 3}, {3, 1}, {15, 3}, {-4, 0},
    };
    for (const auto& r : rows) EXPECT_EQ(suitIndexOf(r.suitBit), r.index) << "suit " << r.suitBit;
}

TEST(FaceCodeOf, IsSuitIndexTimesSixteenPlusRank) {
    // Diamonds have index 0, clubs 1, hearts 2 and spades 3, and the 2 has rank 15, so 2♣ is 16 +
    // 15 = 31. Jokers have no suit, so they give just their ranks, 16 and 17.
    const struct { const char* card; FaceCode face; } rows[] = {
        {"3♦", 3}, {"2♦", 15}, {"3♣", 19}, {"2♣", 31}, {"3♥", 35}, {"2♥", 47}, {"3♠", 51}, {"2♠", 63},
        {"SJ", 16}, {"BJ", 17}, {"K♠", 61},
    };
    for (const auto& r : rows) EXPECT_EQ(faceCodeOf(cards(r.card)[0]), r.face) << r.card;
}

TEST(AllSameRank, ComparesEveryCardWithCardZero) {
    // An empty list or a single card counts as all the same rank, and SJ and BJ differ because
    // their ranks differ.
    const struct { const char* text; bool same; } rows[] = {
        {"", true}, {"7♠", true}, {"7♠ 7♥", true}, {"7♠ 7♥ 7♦ 7♣ 7♠", true},
        {"7♠ 8♠", false}, {"7♠ 7♥ 8♥", false}, {"SJ BJ", false}, {"SJ SJ", true},
    };
    for (const auto& r : rows) EXPECT_EQ(allSameRank(cards(r.text)), r.same) << r.text;
}

TEST(AllSameRank, IgnoresKeyAndCardId) {
    const std::vector<CardValue> v = {makeCard(Suit::Spades, 9, 1, 0), makeCard(Suit::Hearts, 9, 99, 3)};
    EXPECT_TRUE(allSameRank(v));
}

TEST(HandTypeCodes, CardCountsAndRangeChecks) {
    // Codes 1–8 take that many cards, 9–13 take three and 14–16 take four. Codes outside 1–16 map
    // to Invalid, which takes none, and an unlisted enum value also counts zero.
    for (int code = 1; code <= 8; ++code) EXPECT_EQ(cardCountOf(handTypeFromCode(code)), code);
    for (int code = 9; code <= 13; ++code) EXPECT_EQ(cardCountOf(handTypeFromCode(code)), 3);
    for (int code = 14; code <= 16; ++code) EXPECT_EQ(cardCountOf(handTypeFromCode(code)), 4);
    EXPECT_EQ(cardCountOf(HandType::Invalid), 0);
    EXPECT_EQ(handTypeFromCode(17), HandType::Invalid);
    EXPECT_EQ(handTypeFromCode(-1), HandType::Invalid);
    EXPECT_EQ(cardCountOf(static_cast<HandType>(40)), 0);
}

TEST(PlayRecord, CardsFollowTheTypeInEntryZero) {
    // Entry 0 holds the hand-type code, and the cards start at entry 5, one per entry. PureSpades
    // takes three, so entry 8 is left out.
    PlayRecord r;
    EXPECT_TRUE(r.cards().empty());
    r.entries[0] = codeOf(HandType::PureSpades);
    r.entries[5] = 11;
    r.entries[6] = 22;
    r.entries[7] = 33;
    r.entries[8] = 44;
    EXPECT_EQ(r.cards().size(), 3u);
    EXPECT_EQ(r.cards()[2], 33);
    r.entries[0] = 99;  // not a HandType: no cards
    EXPECT_TRUE(r.cards().empty());
}

TEST(UsableCount, ClampsToTheArrayAndTheHand) {
    // The result is the smaller of the two arguments, never above 27 and never below 0.
    EXPECT_EQ(usableCount(27, 27), 27);
    EXPECT_EQ(usableCount(27, 30), 27);
    EXPECT_EQ(usableCount(40, 40), 27);
    EXPECT_EQ(usableCount(5, 9), 5);
    EXPECT_EQ(usableCount(27, -3), 0);
}

}  // namespace
}  // namespace rules
