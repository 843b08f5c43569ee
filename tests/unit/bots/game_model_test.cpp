/*
 * Deals each seeded game to a BotTable running the server's Game, while a Playout starts from the
 * same leader and holdings. Each move is picked from the model's own legal moves, turned into real
 * cards for the server, then applied to the model, after which game, model and every seat's view
 * are compared. Once the game ends, the model's settlement is checked against server::settle on
 * the final places and points.
 */
#include "bot_table.h"

#include "bots/playout.h"

#include "server/settlement.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace bots;

// The search's model of the game (PublicState and Playout) and every seat's
// PlayerView follow the server's own Game move by move, whatever is played:
// random legal moves, passes included, over many seeded deals.
TEST(GameModel, FollowsTheServersGameAndEverySeatsViewAgrees)
{
    for (std::uint64_t seed = 1; seed <= 60; ++seed) {
        rules::ShuffleRng rng(seed);
        const rules::Deal deal = rules::dealCards(rng);
        testbots::BotTable table(deal);
        Playout model;
        model.state.start(deal.leader);
        for (int s = 0; s < kSeats; ++s)
            model.hands[s] = Holding::of(deal.hands[s]);

        int steps = 0;
        while (table.running()) {
            // A cap on moves makes a game that never ends fail instead of hanging.
            ASSERT_LT(++steps, 3000);
            const int s = table.toMove();
            // The move list comes from the model's holding for seat s, so the model must agree on
            // whose turn it is before a move is chosen.
            ASSERT_EQ(model.state.toMove, s) << "seed " << seed;
            MoveList moves;
            legalMoves(model.hands[s], model.state.table, moves);
            // Passes half the time when allowed, else a random combination.
            Move m = moves.front();
            // Passing is taken to be the first move when allowed. With [pass, A, B], a coin flip
            // keeps the pass, otherwise A or B is drawn; when leading there is no pass, first is 0
            // and any move may be drawn.
            if (moves.size() > 1 && !(m.isPass() && rng.below(2) == 0)) {
                const std::size_t first = m.isPass() ? 1 : 0;
                m = moves[first + rng.below(moves.size() - first)];
            }
            // concreteCards picks actual cards from the server's hand for the abstract move;
            // Refusal::None means the server accepted them.
            ASSERT_EQ(table.act(concreteCards(table.game().hand(s), m)), server::Refusal::None) << "seed " << seed;
            model.apply(m);

            const server::Game& g = table.game();
            for (int t = 0; t < kSeats; ++t) {
                ASSERT_EQ(model.hands[t], Holding::of(g.hand(t))) << "seed " << seed;
                ASSERT_EQ(model.state.tablePoints[t], g.tablePoints()[t]);
                ASSERT_EQ(model.state.place[t], g.placeOf(t));
                const PlayerView& v = table.view(t);
                ASSERT_EQ(v.inconsistencies(), 0) << "seed " << seed << " seat " << t;
                ASSERT_EQ(v.own(), model.hands[t]);
                ASSERT_EQ(v.state().cardsLeft, model.state.cardsLeft);
                ASSERT_EQ(v.state().toMove, model.state.toMove);
                ASSERT_EQ(v.state().trickPoints, model.state.trickPoints);
                ASSERT_EQ(v.state().tablePoints, model.state.tablePoints);
                ASSERT_EQ(v.state().lastPlayer, model.state.lastPlayer);
                ASSERT_EQ(v.state().table, model.state.table);
                ASSERT_EQ(v.state().over, model.state.over);
                Holding seenByAll = v.played();
                ASSERT_EQ(seenByAll, model.played);
            }
            // Trick points and the leader are compared only while the game runs; after the last
            // move they are not checked.
            if (g.running()) {
                ASSERT_EQ(model.state.trickPoints, g.trickPoints());
                ASSERT_EQ(model.state.leading(), g.leading());
            }
        }
        ASSERT_TRUE(model.state.over);
        server::SettlementInput in;
        in.stake = 1;
        // The points still held in the hand of the seat that placed fourth count as unplayed.
        in.unplayedPoints = rules::pointsOf(table.game().hand(table.game().fourthSeat()));
        for (int s = 0; s < kSeats; ++s) {
            in.places[s] = table.game().placeOf(s);
            in.tablePoints[s] = table.game().tablePoints()[s];
            in.coins[s] = 1000;
        }
        // The test passes if each seat's model settlement differs from the server's by less than
        // one.
        const auto settled = server::settle(in);
        for (int s = 0; s < kSeats; ++s)
            EXPECT_LT(std::abs(model.settlement(s) - settled.differences[s]), 1.0) << "seed " << seed;
    }
}
