/*
 * Checks the deck and the deal. A fresh deck must hold two copies of each of 54 distinct cards,
 * jokers included, with the ids running in deck order. Dealing from a seeded ShuffleRng must be
 * reproducible, give each seat kHandSize cards, use 108 distinct ids and spread the leader over
 * the seats. Two recorded seeds pin down the exact ids per seat and the leader.
 */
#include "rules/deck.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

using namespace rules;

TEST(Deck, TwoDecksWithJokersAndTheirIds)
{
    const auto deck = freshDeck();
    std::map<std::pair<int, int>, int> copies;  // (rank, suit) -> count
    for (int id = 0; id < kDeckSize; ++id) {
        // A fresh deck lists its cards in id order, so the card at index id carries that id.
        EXPECT_EQ(rules::cardCodeOf(deck[id]), id);
        ++copies[{rules::rankOf(deck[id]), rules::suitOf(deck[id])}];
    }
    EXPECT_EQ(copies.size(), 54u);
    for (const auto& [card, n] : copies)
        EXPECT_EQ(n, 2) << card.first << "/" << card.second;
    // Rank 16 and rank 17 with suit 0 must each appear twice as well; the extra parentheses keep
    // the braces' comma from splitting the macro arguments.
    EXPECT_EQ((copies[{16, 0}]), 2);
    EXPECT_EQ((copies[{17, 0}]), 2);
    EXPECT_EQ(pointsOf(deck), 200);
    // cardOfIdChecked must refuse the ids just past either end of the deck.
    EXPECT_FALSE(cardOfIdChecked(108));
    EXPECT_FALSE(cardOfIdChecked(-1));
}

TEST(Deck, DealIsReproducibleFromItsSeed)
{
    // Two generators with the same seed must deal identically, and the neighbouring seed 43 must
    // deal differently.
    ShuffleRng a(42), b(42), c(43);
    const Deal da = dealCards(a), db = dealCards(b), dc = dealCards(c);
    EXPECT_EQ(da.hands, db.hands);
    EXPECT_EQ(da.leader, db.leader);
    EXPECT_NE(da.hands, dc.hands);

    std::set<int> ids;
    for (const Hand& h : da.hands) {
        EXPECT_EQ(h.size(), static_cast<std::size_t>(kHandSize));
        for (CardValue v : h)
            ids.insert(rules::cardCodeOf(v));
    }
    // 108 distinct ids whose largest is 107 across all hands means no card id was dealt to two
    // places.
    EXPECT_EQ(ids.size(), 108u);
    EXPECT_EQ(*ids.rbegin(), 107);
}

TEST(Deck, LeadersAreSpreadOverTheSeats)
{
    ShuffleRng rng(1);
    std::array<int, 4> led{};
    // 400 deals from one generator; each seat must lead more than 50 times, half the even share of
    // 100, which leaves room for chance.
    for (int i = 0; i < 400; ++i)
        ++led[dealCards(rng).leader];
    for (int n : led)
        EXPECT_GT(n, 50);
}

namespace {

// A hand as the ids of its cards, in the order they were dealt.
std::string idsOf(const Hand& hand)
{
    std::string out;
    for (CardValue v : hand) {
        if (!out.empty())
            out += ' ';
        out += std::to_string(rules::cardCodeOf(v));
    }
    return out;
}

// One recorded deal: its seed, each seat's card ids as space-separated text in the form idsOf
// produces, and the seat that leads.
struct GoldenDeal {
    std::uint64_t seed;
    std::array<const char*, kSeatCount> hands;  // card ids per seat, in dealing order
    int leader;
};

// Recorded deals. A change to the generator, to the shuffle or to the order
// the cards go round the table changes these, and every replay of a game
// logged with its seed would go wrong with it.
const GoldenDeal kGoldenDeals[] = {
    {42,
     {"78 44 22 30 53 59 85 79 69 43 21 13 8 37 29 76 39 72 52 26 55 14 97 71 54 100 9",
      "19 56 18 48 3 35 84 92 28 49 10 105 2 7 1 95 34 24 57 101 75 27 87 68 61 31 20",
      "46 60 104 33 86 77 0 32 4 62 102 89 12 93 17 90 91 63 106 83 50 82 11 80 65 107 58",
      "66 64 16 70 41 88 99 15 47 96 67 6 45 36 74 51 42 81 103 23 94 40 25 38 5 98 73"},
     0},
    {0xFFFFFFFFFFFFFFFF,
     {"1 3 105 67 84 17 5 66 30 92 68 39 107 58 50 7 77 12 48 34 44 45 65 64 72 79 27",
      "100 81 42 63 49 76 15 101 18 93 9 90 47 106 11 71 29 51 102 98 38 88 21 87 53 85 33",
      "28 73 43 19 36 20 32 57 8 14 23 2 59 10 35 26 61 46 74 62 56 104 89 41 4 22 96",
      "95 52 0 25 37 16 94 60 103 83 70 97 69 82 75 54 86 24 55 99 78 13 31 91 40 6 80"},
     3},
};

}  // namespace

TEST(Deck, TheDealOfARecordedSeedNeverChanges)
{
    for (const GoldenDeal& g : kGoldenDeals) {
        ShuffleRng rng(g.seed);
        const Deal deal = dealCards(rng);
        for (int seat = 0; seat < kSeatCount; ++seat) {
            EXPECT_EQ(idsOf(deal.hands[seat]), g.hands[seat]) << "seed " << g.seed << " seat " << seat;
            for (CardValue v : deal.hands[seat])
                EXPECT_EQ(v, cardOfId(rules::cardCodeOf(v))) << "seed " << g.seed;
        }
        EXPECT_EQ(deal.leader, g.leader) << "seed " << g.seed;
    }
}
