#include "game/play_choice.h"

#include "card_notation.h"
#include "protocol/game_messages.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace client {
namespace {

using rules::HandType;

constexpr std::uint8_t kSeatMask = 4;

// The selection as the table model gives it: the cards of `text` (ids 1, 2,
// ... in the order written) with picture slots 20, 21, ... so that a slot is
// never mistaken for a position in the selection.
std::vector<SelectedCard> selectionOf(const char* text)
{
    std::vector<SelectedCard> out;
    std::int16_t slot = 20;
    for (rules::CardValue v : testcards::cards(text))
        out.push_back({v, slot++});
    return out;
}

struct Case {
    const char* name;
    const char* selection;  // raised cards in hand order
    HandType tableType;     // Invalid: a free lead
    const char* table;      // the combination to beat
    HandType played;        // Invalid: refused
    std::vector<int> order; // the selected cards (by index) in the order they are played
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class ChoosePlay : public ::testing::TestWithParam<Case> {};

TEST_P(ChoosePlay, RefusesOrOrdersThePlay)
{
    const Case& c = GetParam();
    const std::vector<SelectedCard> selection = selectionOf(c.selection);
    // The table's cards come from the other deck's ids, as another seat's play would.
    const std::vector<rules::CardValue> table = testcards::cards(c.table, 60);

    const std::optional<AcceptedPlay> play = choosePlay(selection, c.tableType, table, kSeatMask);

    if (c.played == HandType::Invalid) {
        EXPECT_FALSE(play.has_value());
        return;
    }
    ASSERT_TRUE(play.has_value());
    EXPECT_EQ(play->type, c.played);
    std::vector<SelectedCard> expectedCards;
    std::vector<rules::CardCode> expectedIds;
    for (int k : c.order) {
        expectedCards.push_back(selection[k]);
        expectedIds.push_back(rules::cardCodeOf(selection[k].value));
    }
    EXPECT_EQ(play->played, expectedCards);
    EXPECT_EQ(play->ids, expectedIds);

    const std::optional<protocol::PlayCards> sent = protocol::readPlayCards(play->frame);
    ASSERT_TRUE(sent.has_value());
    EXPECT_EQ(sent->seatMask, kSeatMask);
    EXPECT_EQ(sent->type, c.played);
    EXPECT_EQ(std::vector<rules::CardCode>(sent->ids().begin(), sent->ids().end()), expectedIds);
}

const Case kCases[] = {
    {"NothingSelected", "", HandType::Invalid, "", HandType::Invalid, {}},
    {"NoCombination", "8♠ 7♠", HandType::Invalid, "", HandType::Invalid, {}},
    {"NoCombinationOnATable", "J♠ J♥ 9♣", HandType::Pair, "9♦ 9♣", HandType::Invalid, {}},
    {"LowerPair", "7♠ 7♥", HandType::Pair, "9♦ 9♣", HandType::Invalid, {}},
    {"EqualPair", "9♠ 9♥", HandType::Pair, "9♦ 9♣", HandType::Invalid, {}},
    {"TripleOnAPair", "J♠ J♥ J♣", HandType::Pair, "9♦ 9♣", HandType::Invalid, {}},
    {"SingleOnARedFour", "2♠", HandType::RedFour, "6♥ 6♦ 6♥ 6♦", HandType::Invalid, {}},
    {"FreeLeadSingle", "3♠", HandType::Invalid, "", HandType::Single, {0}},
    {"FreeLeadPair", "4♥ 4♣", HandType::Invalid, "", HandType::Pair, {0, 1}},
    {"HigherPair", "J♠ J♥", HandType::Pair, "9♦ 9♣", HandType::Pair, {0, 1}},
    {"BlackFourOnARedFourOfTheRank", "6♠ 6♣ 6♠ 6♣", HandType::RedFour, "6♥ 6♦ 6♥ 6♦", HandType::BlackFour,
     {0, 1, 2, 3}},
    // A point triple travels as K, 10, 5 whatever order the hand holds it in.
    {"PointTripleInPlayOrder", "5♥ 10♥ K♥", HandType::Pair, "9♦ 9♣", HandType::PureHearts, {2, 1, 0}},
    {"MixedPointTripleInPlayOrder", "10♠ 5♦ K♣", HandType::Invalid, "", HandType::MixedPointTriple, {2, 0, 1}},
    // Two identical cards of the two decks: each id is sent once.
    {"IdenticalCardsEachOnce", "7♠ 7♠ 7♥", HandType::Invalid, "", HandType::Triple, {0, 1, 2}},
    {"IdenticalJokersEachOnce", "BJ BJ", HandType::Pair, "2♠ 2♥", HandType::Pair, {0, 1}},
};

INSTANTIATE_TEST_SUITE_P(Selections, ChoosePlay, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace client
