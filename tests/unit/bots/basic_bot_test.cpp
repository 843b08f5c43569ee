#include "card_notation.h"

#include "bots/basic_bot.h"
#include "rules/deck.h"

#include "rules/classify.h"
#include "rules/compare.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

using namespace bots;
using namespace rules;
using namespace testcards;
using rules::HandType;

namespace {

std::vector<int> ranksOf(const std::vector<CardValue>& cards)
{
    std::vector<int> r;
    for (CardValue c : cards)
        r.push_back(rules::rankOf(c));
    return r;
}

std::optional<std::vector<CardValue>> lead(const std::vector<CardValue>& hand)
{
    return chooseBotPlay({hand, HandType::Invalid, {}, 0, 27});
}

std::optional<std::vector<CardValue>> follow(const std::vector<CardValue>& hand, const std::vector<CardValue>& table,
                                             int trickPoints = 0, int fewest = 27)
{
    return chooseBotPlay({hand, rules::classifyHand(table), table, trickPoints, fewest});
}

// A red four of 3s, a pure spades point triple.
std::vector<CardValue> redFourOf3s(int id)
{
    return cards("3♥ 3♥ 3♦ 3♦", id);
}
std::vector<CardValue> pureSpades(int id)
{
    return cards("K♠ 10♠ 5♠", id);
}

}  // namespace

TEST(Bot, LeadsTheLowestWholeGroup)
{
    const auto hand = cards("K♠#0 4♠#10 3♠#20 3♥ 9♠#30 9♥ 9♣");
    const auto play = lead(hand);
    ASSERT_TRUE(play);
    EXPECT_EQ(ranksOf(*play), (std::vector<int>{3, 3}));
}

TEST(Bot, LeadDoesNotBreakASpecialCombination)
{
    // The 3s form a red four and the 5 belongs to a pure triple: the 6 leads.
    const auto hand = redFourOf3s(0) + pureSpades(10) + cards("6♠#20 A♠#30 A♥");
    const auto play = lead(hand);
    ASSERT_TRUE(play);
    EXPECT_EQ(ranksOf(*play), (std::vector<int>{6}));

    // A spare 3 of clubs still leads on its own, the red four stays whole.
    const auto withSpare = redFourOf3s(0) + cards("3♣#9 8♠#20");
    const auto spare = lead(withSpare);
    ASSERT_TRUE(spare);
    ASSERT_EQ(spare->size(), 1u);
    EXPECT_EQ(rules::suitOf((*spare)[0]), rules::Suit::Clubs);
}

TEST(Bot, LeadsTheCheapestSpecialWhenNothingElseIsLeft)
{
    const auto hand = redFourOf3s(0) + pureSpades(10);
    const auto play = lead(hand);
    ASSERT_TRUE(play);
    EXPECT_EQ(rules::classifyHand(*play), HandType::PureSpades);
}

TEST(Bot, FollowsWithTheCheapestBeatingGroup)
{
    const auto hand = cards("5♠#0 7♠#10 7♥ 7♣ 9♠#20 9♥ Q♠#30 Q♥");
    const auto play = follow(hand, cards("6♠ 6♥", 90));
    ASSERT_TRUE(play);
    EXPECT_EQ(ranksOf(*play), (std::vector<int>{7, 7}));
}

TEST(Bot, SpendsASpecialOnlyForPointsOrAnOpponentAboutToFinish)
{
    const auto hand = redFourOf3s(0) + cards("4♠#10");
    const auto table = cards("A♠#90");  // a single A
    EXPECT_FALSE(follow(hand, table)) << "no points, nobody close to finishing: pass";
    const auto forPoints = follow(hand, table, 10);
    ASSERT_TRUE(forPoints);
    EXPECT_EQ(rules::classifyHand(*forPoints), HandType::RedFour);
    EXPECT_TRUE(follow(hand, table, 0, kAboutToFinish));
    EXPECT_FALSE(follow(hand, table, 0, kAboutToFinish + 1));
}

TEST(Bot, ChoosesTheWeakestSpecialThatBeats)
{
    // On a mixed point triple: pure diamonds beats it and is cheaper than the red four.
    const std::vector<CardValue> diamonds = cards("K♦ 10♦ 5♦", 40);
    const auto hand = redFourOf3s(0) + diamonds + cards("8♠#20");
    const std::vector<CardValue> mixed = cards("K♥ 10♣ 5♠", 90);
    const auto play = follow(hand, mixed, 25);
    ASSERT_TRUE(play);
    EXPECT_EQ(rules::classifyHand(*play), HandType::PureDiamonds);
}

TEST(Bot, NothingBeatsFourJokers)
{
    const auto hand = cards("SJ SJ BJ BJ", 0);  // its own four jokers are the only special
    const auto table = cards("SJ SJ BJ BJ", 100);
    EXPECT_FALSE(follow(hand, table, 100, 1));
}

// Whatever the hand and the table, a bot's play is a legal one made of its own cards.
TEST(Bot, EveryChoiceIsLegal)
{
    std::mt19937 rng(11);
    ShuffleRng shuffle(5);
    for (int round = 0; round < 500; ++round) {
        const Deal deal = dealCards(shuffle);
        Hand hand = deal.hands[0];
        hand.resize(1 + rng() % kHandSize);
        // A table taken from another hand: its first legal group or special.
        const Hand& other = deal.hands[1];
        std::vector<CardValue> table;
        const bool leading = rng() % 4 == 0;
        if (!leading) {
            const auto opp = chooseBotPlay({other, HandType::Invalid, {}, 0, 27});
            ASSERT_TRUE(opp);
            table = *opp;
        }
        const auto tableType = leading ? HandType::Invalid : rules::classifyHand(table);
        const auto play = chooseBotPlay({hand, tableType, table, static_cast<int>(rng() % 2) * 10,
                                        static_cast<int>(1 + rng() % 27)});
        if (leading) {
            ASSERT_TRUE(play);
        }
        if (!play)
            continue;
        const auto type = rules::classifyHand(*play);
        ASSERT_NE(type, HandType::Invalid);
        if (!leading) {
            EXPECT_TRUE(rules::handBeats(*play, type, table, tableType));
        }
        for (CardValue c : *play) {
            EXPECT_EQ(std::count(play->begin(), play->end(), c), 1);
            EXPECT_NE(std::find(hand.begin(), hand.end(), c), hand.end());
        }
    }
}
