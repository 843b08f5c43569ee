// Cost of the card rules on the hot paths of the client and of the server's bots.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <random>
#include <vector>

#include "rules/rules.h"

namespace {

using namespace rules;

// Two full decks, each made of four suits of every rank from 3 up to Rank::Two plus one small and
// one big joker; the id counts up across both copies, so the two copies of a card still carry
// different ids.
std::vector<CardValue> twoDecks() {
    std::vector<CardValue> deck;
    int id = 0;
    for (int copy = 0; copy < 2; ++copy) {
        for (int suit : {Suit::Diamonds, Suit::Clubs, Suit::Hearts, Suit::Spades})
            for (int rank = 3; rank <= Rank::Two; ++rank) deck.push_back(makeCard(suit, rank, id++));
        deck.push_back(makeCard(Suit::None, Rank::SmallJoker, id++));
        deck.push_back(makeCard(Suit::None, Rank::BigJoker, id++));
    }
    return deck;
}

// Eight deals of 27 cards each from seeded shuffles, so the figures repeat from run to run.
std::vector<std::array<HandCard, kHandCapacity>> deals() {
    std::vector<std::array<HandCard, kHandCapacity>> out;
    std::mt19937 rng(20240611);
    for (int d = 0; d < 8; ++d) {
        // A fresh ordered deck for each deal, shuffled by the one generator, so every deal differs
        // but the eight together are the same on every run.
        std::vector<CardValue> deck = twoDecks();
        std::shuffle(deck.begin(), deck.end(), rng);
        std::array<HandCard, kHandCapacity> hand{};
        // Only the first kHandCapacity cards of the shuffled deck are dealt, each with its flag
        // set to false.
        for (int i = 0; i < kHandCapacity; ++i) hand[i] = HandCard{deck[i], false};
        out.push_back(hand);
    }
    return out;
}

void BM_classifyHand(benchmark::State& state) {
    const CardValue K = makeCard(Suit::Spades, Rank::King, 1), T = makeCard(Suit::Hearts, Rank::Ten, 2),
                    F = makeCard(Suit::Spades, Rank::Five, 3), sj = makeCard(0, Rank::SmallJoker, 4),
                    bj = makeCard(0, Rank::BigJoker, 5), r9 = makeCard(Suit::Hearts, 9, 6),
                    d9 = makeCard(Suit::Diamonds, 9, 7), s2 = makeCard(Suit::Spades, Rank::Two, 8);
    // Nine hands of different shapes, played in turn so the time is a mean over all of them rather
    // than the cost of one shape.
    const std::vector<std::vector<CardValue>> inputs = {
        {s2}, {r9, d9}, {F, K, T}, {K, T, F}, {r9, d9, r9, d9}, {sj, bj, sj, bj},
        {s2, s2, s2, s2, s2, s2, s2, s2}, {r9, d9, s2}, {sj, bj},
    };
    PlayRecord record;
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(classifyHand(inputs[i], record));
        // Makes any writes the call left in memory count as used, so they are not optimised away.
        benchmark::ClobberMemory();
        if (++i == inputs.size()) i = 0;
    }
}
BENCHMARK(BM_classifyHand);

void BM_handBeats(benchmark::State& state) {
    struct Case { CardValue card; HandType type; CardValue table; HandType tableType; };
    // Seven played cards against a table card, each with its hand type, cycled one per iteration.
    const std::vector<Case> cases = {
        {makeCard(8, 15), HandType::Single, makeCard(8, 14), HandType::Single},
        {makeCard(8, 3), HandType::FourOfAKind, makeCard(8, 13), HandType::Pair},
        {makeCard(4, 3), HandType::RedFour, makeCard(8, 13), HandType::PureSpades},
        {makeCard(8, 9), HandType::BlackFour, makeCard(4, 9), HandType::RedFour},
        {makeCard(4, 9), HandType::RedFour, makeCard(8, 9), HandType::BlackFour},
        {makeCard(0, 16), HandType::FourJokers, makeCard(0, 16), HandType::FourJokers},
        {makeCard(4, 13), HandType::PureHearts, makeCard(2, 13), HandType::PureClubs},
    };
    std::size_t i = 0;
    for (auto _ : state) {
        const Case& c = cases[i];
        benchmark::DoNotOptimize(handBeats(c.card, c.type, c.table, c.tableType));
        if (++i == cases.size()) i = 0;
    }
}
BENCHMARK(BM_handBeats);

// Every press of the hint button in one turn until the walk wraps: until a press starts
// lower in the hand than the one before, or stands still on the same answer (a four that
// outranks the table is found again from the same card). Capped at four rounds of the hand.
int hintCycle(HintSearch& search, HandType tableType, std::span<const CardValue> table,
              std::span<const HandCard> hand) {
    // Starts each cycle from the first press, whatever the search held from the last hand.
    search.reset();
    int presses = 0;
    int previousStart = -1;
    PlayRecord previous = search.record();
    // The cap stops a walk that neither fails nor wraps.
    while (presses < 4 * kHandCapacity) {
        const bool found = search.findHint(tableType, table, hand, kHandCapacity);
        ++presses;
        // A failed search ends the cycle but still counts as a press.
        if (!found) break;
        const int start = search.startPosition();
        // For starts 2, 5, 9 then 1, the fourth press wraps and the loop ends with presses = 4;
        // that wrapping press is counted.
        if (start < previousStart || (start == previousStart && search.record().entries == previous.entries)) break;
        previousStart = start;
        previous = search.record();
    }
    return presses;
}

void hintCycleBench(benchmark::State& state, HandType tableType, std::vector<CardValue> table) {
    auto hands = deals();
    // Hands are arranged once before timing, so only the hint presses are measured.
    for (auto& h : hands) arrangeStandard(h, kHandCapacity);
    HintSearch search;
    std::size_t i = 0;
    long presses = 0;
    for (auto _ : state) {
        presses += hintCycle(search, tableType, table, hands[i]);
        benchmark::DoNotOptimize(search.record());
        if (++i == hands.size()) i = 0;
    }
    // kAvgIterations divides the total by the iteration count: 80 presses over 8 iterations
    // reports 10 presses per cycle.
    state.counters["presses/cycle"] = benchmark::Counter(static_cast<double>(presses), benchmark::Counter::kAvgIterations);
}

void BM_hintCycle_single3(benchmark::State& state) {
    hintCycleBench(state, HandType::Single, {makeCard(Suit::Spades, 3)});
}
BENCHMARK(BM_hintCycle_single3);

void BM_hintCycle_pair3(benchmark::State& state) {
    hintCycleBench(state, HandType::Pair, {makeCard(Suit::Spades, 3), makeCard(Suit::Hearts, 3)});
}
BENCHMARK(BM_hintCycle_pair3);

void BM_hintCycle_fourJokersNothing(benchmark::State& state) {
    hintCycleBench(state, HandType::FourJokers, {makeCard(0, 16), makeCard(0, 16), makeCard(0, 17), makeCard(0, 17)});
}
BENCHMARK(BM_hintCycle_fourJokersNothing);

// Arrange is one of the functions compared, passed as a template argument so each benchmark calls
// it directly.
template <ArrangeResult (*Arrange)(std::span<HandCard>, int)>
void arrangeBench(benchmark::State& state) {
    const auto hands = deals();
    std::array<HandCard, kHandCapacity> work{};
    std::size_t i = 0;
    for (auto _ : state) {
        // The unarranged deal is copied back every iteration, because Arrange reorders work in
        // place; the copy is inside the timed loop.
        work = hands[i];
        benchmark::DoNotOptimize(Arrange(work, kHandCapacity));
        benchmark::ClobberMemory();
        if (++i == hands.size()) i = 0;
    }
}

void BM_arrangePlain27(benchmark::State& state) { arrangeBench<arrangePlain>(state); }
BENCHMARK(BM_arrangePlain27);

void BM_arrangeStandard27(benchmark::State& state) { arrangeBench<arrangeStandard>(state); }
BENCHMARK(BM_arrangeStandard27);

}  // namespace
