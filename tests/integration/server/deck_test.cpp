/*
 * Checks the server's deck and deal. A fresh deck holds two copies of each of 54 cards, including
 * ranks 16 and 17 with suit 0, and each card's code equals its index. Its points total 200, and
 * ids outside 0..107 are refused. The same ShuffleRng seed gives the same deal, each hand holds
 * kHandSize cards and together the hands cover all 108 ids. Over 400 deals, each seat leads more
 * than 50 times, about half of its expected 100.
 */
#include "server/deck.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

using namespace server;

TEST(Deck, TwoDecksWithJokersAndTheirIds)
{
    const auto deck = freshDeck();
    std::map<std::pair<int, int>, int> copies;  // (rank, suit) -> count
    for (int id = 0; id < kDeckSize; ++id) {
        EXPECT_EQ(rules::cardCodeOf(deck[id]), id);
        ++copies[{rules::rankOf(deck[id]), rules::suitOf(deck[id])}];
    }
    EXPECT_EQ(copies.size(), 54u);
    for (const auto& [card, n] : copies)
        EXPECT_EQ(n, 2) << card.first << "/" << card.second;
    EXPECT_EQ((copies[{16, 0}]), 2);
    EXPECT_EQ((copies[{17, 0}]), 2);
    EXPECT_EQ(pointsOf(deck), 200);
    EXPECT_FALSE(cardOfIdChecked(108));
    EXPECT_FALSE(cardOfIdChecked(-1));
}

TEST(Deck, DealIsReproducibleFromItsSeed)
{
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
    EXPECT_EQ(ids.size(), 108u);
    EXPECT_EQ(*ids.rbegin(), 107);
}

TEST(Deck, LeadersAreSpreadOverTheSeats)
{
    ShuffleRng rng(1);
    std::array<int, 4> led{};
    for (int i = 0; i < 400; ++i)
        ++led[dealCards(rng).leader];
    for (int n : led)
        EXPECT_GT(n, 50);
}
