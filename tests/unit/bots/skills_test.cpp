#include "bot_table.h"

#include "bots/decide.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace bots;

namespace {

constexpr Budget kFewPlayouts{0, 60, nullptr};

// Plays one seeded game with the given skills; every decision must be a
// play of the seat's own cards that the game accepts.
void playChecked(std::array<int, 4> skills, std::uint64_t seed)
{
    rules::ShuffleRng rng(seed);
    testbots::BotTable table(rules::dealCards(rng));
    int move = 0;
    while (table.running()) {
        ASSERT_LT(++move, 2000);
        const int s = table.toMove();
        const Decision d = decide(skills[s], table.view(s), kFewPlayouts, seed * 1000 + move);
        EXPECT_FALSE(d.outOfTime);
        EXPECT_TRUE(Holding::of(table.game().hand(s)).contains(Holding::of(d.cards)));
        ASSERT_EQ(table.act(d.cards), server::Refusal::None)
            << "seed " << seed << " move " << move << " seat " << s << " skill " << skills[s];
    }
}

}  // namespace

TEST(Skills, EveryDecisionOfEverySkillIsLegal)
{
    struct Case {
        std::array<int, 4> skills;
        std::uint64_t firstSeed;
        int games;
    };
    const Case cases[] = {
        {{0, 0, 0, 0}, 100, 30},
        {{1, 1, 1, 1}, 200, 30},
        {{2, 2, 2, 2}, 300, 2},
        {{3, 3, 3, 3}, 400, 2},
        {{3, 2, 1, 0}, 500, 3},
        {{0, 1, 3, 2}, 600, 3},
    };
    for (const Case& c : cases)
        for (int g = 0; g < c.games; ++g)
            playChecked(c.skills, c.firstSeed + g);
}

// What a bot decides depends on what its seat has seen and nothing else:
// deal the other seats' unseen cards again, in any way that fits the play so
// far, and replay the same moves; with the same seed every skill decides the
// same.
TEST(Skills, DecisionsDoNotDependOnTheCardsTheSeatCannotSee)
{
    for (int stop : {0, 9, 31, 57}) {
        rules::ShuffleRng rng(77 + stop);
        const rules::Deal deal = rules::dealCards(rng);
        testbots::BotTable table(deal);
        std::vector<std::pair<int, std::vector<CardValue>>> history;
        std::array<std::vector<CardValue>, 4> playedBy;
        for (int move = 0; move < stop && table.running(); ++move) {
            const int s = table.toMove();
            const auto cards = quickChoice(table.view(s));
            history.emplace_back(s, cards);
            playedBy[s].insert(playedBy[s].end(), cards.begin(), cards.end());
            ASSERT_EQ(table.act(cards), server::Refusal::None);
        }
        ASSERT_TRUE(table.running());
        const int me = table.toMove();

        // The hidden cards of the other seats, shuffled and dealt again.
        std::vector<CardValue> hidden;
        for (int s = 0; s < 4; ++s)
            if (s != me)
                hidden.insert(hidden.end(), table.game().hand(s).begin(), table.game().hand(s).end());
        rules::ShuffleRng reshuffle(5 + stop);
        for (std::size_t i = hidden.size() - 1; i > 0; --i)
            std::swap(hidden[i], hidden[reshuffle.below(i + 1)]);
        rules::Deal other = deal;
        std::size_t next = 0;
        for (int s = 0; s < 4; ++s) {
            if (s == me)
                continue;
            other.hands[s] = playedBy[s];
            for (std::size_t k = 0; k < table.game().hand(s).size(); ++k)
                other.hands[s].push_back(hidden[next++]);
        }
        bool changed = false;
        for (int s = 0; s < 4; ++s)
            changed |= s != me && Holding::of(other.hands[s]) != Holding::of(deal.hands[s]);
        ASSERT_TRUE(changed) << "the re-deal must hide something different";

        testbots::BotTable replay(other, deal.leader);
        for (const auto& [seat, cards] : history) {
            ASSERT_EQ(replay.toMove(), seat);
            ASSERT_EQ(replay.act(cards), server::Refusal::None);
        }
        for (int skill = kLowestSkill; skill <= kHighestSkill; ++skill) {
            const Decision a = decide(skill, table.view(me), kFewPlayouts, 99);
            const Decision b = decide(skill, replay.view(me), kFewPlayouts, 99);
            EXPECT_EQ(a.cards, b.cards) << "skill " << skill << " after " << stop << " moves";
        }
    }
}

TEST(Skills, ASeedAndAnIterationBudgetGiveTheSameDecisionAnywhere)
{
    rules::ShuffleRng rng(4242);
    testbots::BotTable table(rules::dealCards(rng));
    for (int move = 0; move < 40 && table.running(); ++move) {
        const int s = table.toMove();
        for (int skill : {2, 3}) {
            const Decision a = decide(skill, table.view(s), {0, 120, nullptr}, 7 + move);
            const Decision b = decide(skill, table.view(s), {0, 120, nullptr}, 7 + move);
            ASSERT_EQ(a.cards, b.cards);
            ASSERT_EQ(a.iterations, b.iterations);
            ASSERT_LE(a.iterations, 120);
        }
        table.act(quickChoice(table.view(s)));
    }
}

// A search with no time left answers with skill 1's choice, and says so.
TEST(Skills, ASearchOutOfTimeFallsBackToSkillOne)
{
    rules::ShuffleRng rng(9);
    testbots::BotTable table(rules::dealCards(rng));
    std::atomic<bool> cancelled{true};
    int searched = 0;
    for (int move = 0; move < 60 && table.running(); ++move) {
        const int s = table.toMove();
        for (int skill : {2, 3}) {
            const Decision d = decide(skill, table.view(s), {0, 1000000, &cancelled}, 1);
            EXPECT_EQ(d.cards, quickChoice(table.view(s)));
            // A position with a single sensible move needs no search, and is no fallback.
            searched += d.outOfTime;
            EXPECT_EQ(d.iterations, 0);
        }
        table.act(quickChoice(table.view(s)));
    }
    EXPECT_GT(searched, 20);
}

TEST(Skills, NoDecisionOutsideTheSeatsTurn)
{
    rules::ShuffleRng rng(1);
    testbots::BotTable table(rules::dealCards(rng));
    const int notToMove = (table.toMove() + 1) % 4;
    for (int skill = kLowestSkill; skill <= kHighestSkill; ++skill)
        EXPECT_TRUE(decide(skill, table.view(notToMove), kFewPlayouts, 1).cards.empty());
}
