/*
 * Tests settle, which turns places, table points, the fourth seat's unplayed points, the stake and
 * each seat's coins into scores, differences, amounts and credited coins. It also tests levelOf.
 * Worked examples pin exact numbers, a randomized run checks the invariants over 2000 inputs, and
 * the smaller tables isolate one rule each: tax rounding, the coin cap and the remainder of the
 * mean.
 */
#include "server/settlement.h"

#include <gtest/gtest.h>

#include <numeric>
#include <random>

using namespace server;

namespace {

using A4 = std::array<std::int64_t, 4>;
using I4 = std::array<std::int32_t, 4>;

// All four seats default to 100000 coins, which is large enough that no loser is capped unless a
// case passes its own coins.
SettlementInput input(std::array<int, 4> places, std::array<int, 4> points, int unplayed, std::uint32_t stake,
                      A4 coins = {100000, 100000, 100000, 100000})
{
    SettlementInput in;
    in.places = places;
    in.tablePoints = points;
    in.unplayedPoints = unplayed;
    in.stake = stake;
    in.coins = coins;
    return in;
}

}  // namespace

TEST(Settlement, WorkedExamples)
{
    // For each case, all four output arrays are checked against exact values, seat by seat.
    const struct {
        const char* name;
        SettlementInput in;
        I4 scores, differences;
        A4 amounts, credited;
    } cases[] = {
        {"no cap: winners keep 97 %",
         input({1, 2, 3, 4}, {100, 50, 30, 10}, 10, 10),
         {100, 50, 40, 10}, {80, 10, -20, -70}, {800, 100, -200, -700}, {776, 97, -200, -700}},
        {"the third place eats the fourth's unplayed points",
         input({4, 1, 2, 3}, {0, 60, 40, 40}, 60, 1),
         {0, 60, 40, 100}, {-80, 40, 0, 40}, {-80, 40, 0, 40}, {-80, 38, 0, 38}},
        {"a loser pays at most its coins and the winners share what is paid",
         input({1, 2, 3, 4}, {100, 50, 30, 10}, 10, 10, {100000, 100000, 100000, 300}),
         {100, 50, 40, 10}, {80, 10, -20, -70}, {800, 100, -200, -700},
         // paid 500 of 900: 800 * 500 / 900 = 444 -> 430; 100 * 500 / 900 = 55 -> 53
         {430, 53, -200, -300}},
        {"a loser without coins pays nothing",
         input({1, 2, 3, 4}, {100, 50, 30, 10}, 10, 10, {5, 5, 0, 0}),
         {100, 50, 40, 10}, {80, 10, -20, -70}, {800, 100, -200, -700}, {0, 0, 0, 0}},
        {"all even",
         input({1, 2, 3, 4}, {20, 40, 60, 80}, 0, 10),
         {20, 40, 60, 80}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}},
        {"a positive remainder is taken from the best places",
         input({1, 2, 3, 4}, {101, 50, 30, 20}, 0, 1),
         {101, 50, 30, 20}, {80, 10, -30, -60}, {80, 10, -30, -60}, {77, 9, -30, -60}},
        {"a negative mean rounds down",
         input({2, 1, 3, 4}, {50, 99, 30, 20}, 0, 1),
         // raw 10, 79, -30, -60 (sum -1): base -1, +1 each, then -1 from places 1, 2, 3
         {50, 99, 30, 20}, {10, 79, -30, -59}, {10, 79, -30, -59}, {9, 76, -30, -59}},
    };
    // Each case is labelled by name, so a failure shows which worked example broke.
    for (const auto& c : cases) {
        const SettlementResult r = settle(c.in);
        EXPECT_EQ(r.scores, c.scores) << c.name;
        EXPECT_EQ(r.differences, c.differences) << c.name;
        EXPECT_EQ(r.amounts, c.amounts) << c.name;
        EXPECT_EQ(r.credited, c.credited) << c.name;
    }
}

// Random places, points, coins (0..2999), unplayed points (0..59) and stake (1..100), from a fixed
// seed. Every round must keep the differences at a zero sum and pay out no more than was taken in.
TEST(Settlement, DifferencesSumToZeroAndNothingIsCreated)
{
    std::mt19937 rng(7);
    for (int round = 0; round < 2000; ++round) {
        std::array<int, 4> places{1, 2, 3, 4};
        std::shuffle(places.begin(), places.end(), rng);
        std::array<int, 4> points{};
        for (int& p : points)
            p = static_cast<int>(rng() % 120);
        A4 coins{};
        for (auto& c : coins)
            c = static_cast<std::int64_t>(rng() % 3000);
        const auto r = settle(input(places, points, static_cast<int>(rng() % 60), 1 + rng() % 100, coins));
        EXPECT_EQ(std::accumulate(r.differences.begin(), r.differences.end(), 0), 0);
        std::int64_t paid = 0, gained = 0;
        for (int i = 0; i < 4; ++i) {
            EXPECT_GE(r.credited[i], -coins[i]);
            if (r.amounts[i] < 0) {
                // A loser's debit is its amount capped by its coins, so a seat with 0 coins loses
                // nothing.
                EXPECT_EQ(r.credited[i], -std::min(-r.amounts[i], coins[i]));
                paid -= r.credited[i];
            } else {
                EXPECT_GE(r.credited[i], 0);
                // Cross-multiplying checks credited ≤ 97 % of amount without rounding a division.
                EXPECT_LE(r.credited[i] * 100, r.amounts[i] * 97);
                gained += r.credited[i];
            }
        }
        // Winners may get less than the losers paid, for the tax and rounding, but never more.
        EXPECT_LE(gained, paid);
    }
}

TEST(Settlement, Levels)
{
    const struct {
        std::int64_t points;
        int level;
    } cases[] = {{-50, 1}, {0, 1}, {499, 1}, {500, 2}, {1234, 3}, {19499, 39}, {19500, 40}, {1000000000, 40}};
    for (const auto& c : cases)
        EXPECT_EQ(levelOf(c.points), c.level) << c.points;
}

// One winner gains the stake from one loser: differences {1, 0, 0, -1}.
TEST(Settlement, TaxIsRoundedUpAtEveryStepOfThreeCoins)
{
    const struct {
        std::uint32_t gain;
        std::int64_t credited;  // gain minus 3 % rounded up
    } cases[] = {
        {1, 0},   {2, 1},   {33, 32}, {34, 32},  // tax 1 up to 33, 2 from 34
        {66, 64}, {67, 64},                     // 2 up to 66, 3 from 67
        {100, 97}, {101, 97},                   // 3 up to 100, 4 from 101
        {3333, 3233}, {3334, 3233},             // 100 up to 3333, 101 from 3334
    };
    for (const auto& c : cases) {
        // Points 21, 40, 60, 79 give raw values 1, 0, 0, −1, so the whole stake moves from seat 3
        // to seat 0. The tax is 3 % rounded up: 33 × 0.03 = 0.99 gives 1, while 34 × 0.03 = 1.02
        // gives 2.
        const auto r = settle(input({1, 2, 3, 4}, {21, 40, 60, 79}, 0, c.gain));
        ASSERT_EQ(r.differences, (I4{1, 0, 0, -1}));
        EXPECT_EQ(r.credited[0], c.credited) << "gain " << c.gain;
        EXPECT_EQ(r.credited[3], -std::int64_t(c.gain)) << "gain " << c.gain;
    }
}

TEST(Settlement, ALoserPaysUpToItsCoinsExactly)
{
    // The loser owes 100; the winner keeps 97 % of what is paid.
    const struct {
        std::int64_t coins;
        std::int64_t paid;
        std::int64_t winnerGets;
    } cases[] = {
        {101, 100, 97}, {100, 100, 97}, {99, 99, 96}, {1, 1, 0}, {0, 0, 0}, {-5, 0, 0},
    };
    for (const auto& c : cases) {
        const auto r = settle(input({1, 2, 3, 4}, {21, 40, 60, 79}, 0, 100, {100000, 100000, 100000, c.coins}));
        EXPECT_EQ(r.amounts[3], -100) << "coins " << c.coins;
        EXPECT_EQ(r.credited[3], -c.paid) << "coins " << c.coins;
        EXPECT_EQ(r.credited[0], c.winnerGets) << "coins " << c.coins;
    }
}

TEST(Settlement, EachRemainderOfTheMeanGoesToTheBestPlaces)
{
    // Raw values (score - 20 * place) sum to 4 * mean + remainder.
    const struct {
        std::array<int, 4> points;
        I4 differences;
    } cases[] = {
        {{20, 40, 60, 80}, {0, 0, 0, 0}},     // remainder 0
        {{21, 40, 60, 80}, {0, 0, 0, 0}},     // 1: the winner gives one back
        {{21, 41, 60, 80}, {0, 0, 0, 0}},     // 2: the first two
        {{21, 41, 61, 80}, {0, 0, 0, 0}},     // 3: the first three
        {{21, 41, 61, 81}, {0, 0, 0, 0}},     // 4 is a whole mean again
        {{22, 40, 60, 80}, {1, -1, 0, 0}},    // 2: one each from the first two
        {{19, 40, 60, 80}, {-1, 0, 0, 1}},    // -1: the mean rounds down to -1, 3 go back
    };
    for (const auto& c : cases) {
        const auto r = settle(input({1, 2, 3, 4}, c.points, 0, 1));
        // The sum must be zero on every row, whatever the remainder.
        EXPECT_EQ(std::accumulate(r.differences.begin(), r.differences.end(), 0), 0);
        EXPECT_EQ(r.differences, c.differences) << c.points[0] << " " << c.points[1] << " " << c.points[2];
    }
}
