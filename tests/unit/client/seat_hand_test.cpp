#include "game/table_state.h"

#include "card_notation.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace client {
namespace {

struct Case {
    const char* name;
    const char* hand;         // in display order
    const char* raised;       // '1' for each raised position
    const char* kept;         // the cards left, in order
    std::vector<int> keptAt;  // the positions they came from
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class RemoveRaised : public ::testing::TestWithParam<Case> {};

// Pictures 10, 11, ... show positions 0, 1, ...: a slot is never equal to the
// position it ends up at by chance.
constexpr std::int16_t kFirstPicture = 10;

TEST_P(RemoveRaised, TheRestCloseTheGapWithTheirPictures)
{
    const Case& c = GetParam();
    SeatSlot seat;
    const std::vector<rules::CardValue> hand = testcards::cards(c.hand);
    for (std::size_t j = 0; j < hand.size(); ++j) {
        seat.cards[j] = HandEntry{hand[j], c.raised[j] == '1'};
        seat.pictureSlots[j] = static_cast<std::int16_t>(kFirstPicture + j);
    }
    seat.cardCount = static_cast<std::int16_t>(hand.size());

    seat.removeRaised();

    ASSERT_EQ(seat.cardCount, static_cast<int>(c.keptAt.size()));
    std::vector<rules::CardValue> left;
    for (int j = 0; j < seat.cardCount; ++j) {
        left.push_back(seat.cards[j].value);
        EXPECT_EQ(seat.cards[j].value, hand[c.keptAt[j]]) << "position " << j;
        EXPECT_FALSE(seat.cards[j].raised) << "position " << j;
        EXPECT_EQ(seat.pictureSlots[j], kFirstPicture + c.keptAt[j]) << "position " << j;
    }
    EXPECT_EQ(testcards::names(left), c.kept);
    for (std::size_t j = seat.cardCount; j < hand.size(); ++j) {
        EXPECT_EQ(seat.cards[j].value, 0) << "freed position " << j;
        EXPECT_FALSE(seat.cards[j].raised) << "freed position " << j;
        EXPECT_EQ(seat.pictureSlots[j], -1) << "freed position " << j;
    }
}

const Case kCases[] = {
    {"NoneRaised", "K♦ 10♣ 5♥ A♠", "0000", "K♦ 10♣ 5♥ A♠", {0, 1, 2, 3}},
    {"TwoApart", "K♦ 10♣ 5♥ A♠ 3♠", "01010", "K♦ 5♥ 3♠", {0, 2, 4}},
    {"TheFirst", "K♦ 10♣ 5♥", "100", "10♣ 5♥", {1, 2}},
    {"TheLast", "K♦ 10♣ 5♥", "001", "K♦ 10♣", {0, 1}},
    // Of two identical cards, the one raised goes and the other keeps its picture.
    {"OneOfTwoIdentical", "7♠ 7♠ 3♦", "100", "7♠ 3♦", {1, 2}},
    {"AllRaised", "BJ BJ", "11", "", {}},
};

INSTANTIATE_TEST_SUITE_P(Hands, RemoveRaised, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace client
