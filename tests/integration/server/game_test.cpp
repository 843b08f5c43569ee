/*
 * Drives the server's Game through short scripted hands and checks its rules from the outside.
 * Each test deals fixed hands through GameFixture, plays or passes seat by seat, and compares the
 * returned Refusal, the TableEvents of the last action and the resulting state (toMove, leading,
 * tablePoints, finishOrder). The helpers below build whole expected events, so a test can compare
 * full TableEvent values instead of single fields. The last test plays forty seeded deals between
 * bots and checks that the totals still hold.
 */
#include "card_notation.h"

#include "bots/basic_bot.h"
#include "server/game.h"

#include "rules/classify.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <set>

using namespace server;
using namespace testcards;
using protocol::TableEvent;
using rules::HandType;

namespace {

// Events carry seats as masks, so expected actorMask and nextMask values are built through the
// same maskOfSeat conversion.
std::uint8_t m(int seat) { return protocol::maskOfSeat(seat); }

// A game started with the given hands; events of the last action kept.
struct GameFixture {
    Game game;
    // Right after construction this holds the opening event from start. After that it holds only
    // what the latest play or pass produced.
    Events events;

    // The hands are given for seats 0 to 3 in order, and leader is the seat that must open the
    // first trick.
    GameFixture(Hand h0, Hand h1, Hand h2, Hand h3, int leader) { game.start({h0, h1, h2, h3}, leader, events); }

    // Clearing first means a refused play is expected to leave events empty, which
    // RefusalsChangeNothing relies on.
    Refusal play(int seat, std::vector<CardValue> cards)
    {
        events.clear();
        return game.play(seat, cards, events);
    }
    Refusal pass(int seat)
    {
        events.clear();
        return game.pass(seat, events);
    }
};

// A hand-off event: who acted and who moves next, with no cards. The default status is EventTurn,
// as used for passes and for a new lead.
TableEvent turnEvent(int actor, int next, std::uint8_t status = protocol::EventTurn)
{
    TableEvent e;
    e.actorMask = m(actor);
    e.nextMask = m(next);
    e.status = status;
    return e;
}

// Unlike turnEvent, status defaults to 0, which is a plain play. Passing EventTrickEnded and the
// trick's points gives the repeated trick event that closes a trick.
TableEvent playEvent(int actor, int next, HandType type, std::vector<CardValue> cards, std::uint8_t status = 0,
                     std::uint16_t points = 0)
{
    TableEvent e = turnEvent(actor, next, status);
    e.type = type;
    e.count = static_cast<std::uint8_t>(cards.size());
    // count records how many of the fixed cards slots are used. The rest stay as the
    // default-constructed event left them.
    std::copy(cards.begin(), cards.end(), e.cards.begin());
    e.points = points;
    return e;
}

}  // namespace

TEST(Game, OpeningEventNamesTheLeader)
{
    // The numbers after each hand text are passed to cards. Seat 1's hand is built with 10, and
    // RefusalsChangeNothing treats id 10 as a card of seat 1.
    GameFixture g(cards("3♠ 3♥", 0), cards("4♠ 4♥", 10), cards("5♠ 5♥", 20), cards("6♠ 6♥", 30), 2);
    ASSERT_EQ(g.events.size(), 1u);
    // The opening event names the leader as both actor and next, with no cards.
    EXPECT_EQ(g.events[0], turnEvent(2, 2));
    EXPECT_EQ(g.game.toMove(), 2);
    EXPECT_TRUE(g.game.leading());
}

TEST(Game, TurnsGoCounterClockwise)
{
    // Seat 0 leads and the turn goes 0, 3, 2, 1: each next seat is one lower, wrapping from 0 to
    // 3.
    GameFixture g(cards("3♠ 3♥ 3♣", 0), cards("4♠ 4♥ 4♣", 10), cards("6♠ 6♥ 6♣", 20), cards("7♠ 7♥ 7♣", 30), 0);
    const auto c = g.game.hand(0)[0];
    ASSERT_EQ(g.play(0, {c}), Refusal::None);
    EXPECT_EQ(g.events, std::vector<TableEvent>{playEvent(0, 3, HandType::Single, {c})});
    ASSERT_EQ(g.pass(3), Refusal::None);
    EXPECT_EQ(g.events, std::vector<TableEvent>{turnEvent(3, 2)});
    ASSERT_EQ(g.pass(2), Refusal::None);
    EXPECT_EQ(g.game.toMove(), 1);
}

TEST(Game, TrickEndsWhenEveryOtherHolderHasPassed)
{
    // Seat 0 leads a King (10 points); the others pass.
    const auto k = card("K♠#0");
    // Seat 0 keeps the 3♥ after playing the King, so it still holds cards and leads the next trick
    // itself instead of finishing.
    GameFixture g({k, card("3♥#1")}, cards("4♠ 4♥", 10), cards("6♠ 6♥", 20), cards("7♠ 7♥", 30), 0);
    ASSERT_EQ(g.play(0, {k}), Refusal::None);
    ASSERT_EQ(g.pass(3), Refusal::None);
    ASSERT_EQ(g.pass(2), Refusal::None);
    ASSERT_EQ(g.pass(1), Refusal::None);
    // The last pass yields three events in order: the pass hand-off, the trick again marked ended
    // with its points, then a fresh turn for the winner with actor equal to next.
    const std::vector<TableEvent> expected = {
        turnEvent(1, 0),                                                              // the last pass
        playEvent(0, 0, HandType::Single, {k}, protocol::EventTrickEnded, 10),       // the trick, again
        turnEvent(0, 0),                                                              // the leader's turn
    };
    EXPECT_EQ(g.events, expected);
    // tablePoints is indexed by seat. The winner of the trick, seat 0, is credited with the King's
    // 10.
    EXPECT_EQ(g.game.tablePoints()[0], 10);
    EXPECT_TRUE(g.game.leading());
    EXPECT_EQ(g.game.toMove(), 0);
}

TEST(Game, APlayResetsThePassesOfTheTrick)
{
    // Seat 2's 8 beats the led 3, so the passes counted before it no longer end the trick.
    GameFixture g(cards("3♠ 3♥", 0), cards("9♠ 9♥", 10), cards("8♠ 8♥", 20), cards("4♠ 4♥", 30), 0);
    ASSERT_EQ(g.play(0, {g.game.hand(0)[0]}), Refusal::None);  // 3
    ASSERT_EQ(g.pass(3), Refusal::None);
    ASSERT_EQ(g.play(2, {g.game.hand(2)[0]}), Refusal::None);  // 8
    ASSERT_EQ(g.pass(1), Refusal::None);
    ASSERT_EQ(g.pass(0), Refusal::None);
    // If the pass made before the 8 still counted, seat 2 would already have taken the trick here.
    EXPECT_EQ(g.game.toMove(), 3) << "seat 3 passed before the 8 and must answer it";
    ASSERT_EQ(g.pass(3), Refusal::None);
    // events[1] is the trick-end event. Its actor is seat 2, the last to play, not the last to
    // pass.
    ASSERT_EQ(g.events.size(), 3u);
    EXPECT_EQ(g.events[1].status, protocol::EventTrickEnded);
    EXPECT_EQ(g.events[1].actorMask, m(2));
    EXPECT_EQ(g.game.toMove(), 2);
}

TEST(Game, NextHolderLeadsWhenTheTrickWinnerHasPlayedOut)
{
    const auto five = card("5♥#0");
    // Seat 0 holds only the 5, so playing it finishes seat 0 in first place at once.
    GameFixture g({five}, cards("4♠ 4♥", 10), cards("6♠ 6♥", 20), cards("3♠ 3♥", 30), 0);
    ASSERT_EQ(g.play(0, {five}), Refusal::None);
    EXPECT_EQ(g.game.placeOf(0), 1);
    ASSERT_EQ(g.pass(3), Refusal::None);
    ASSERT_EQ(g.pass(2), Refusal::None);
    ASSERT_EQ(g.pass(1), Refusal::None);
    ASSERT_EQ(g.events.size(), 3u);
    // The last pass already names seat 3, the next holder after the finished seat 0, as the one to
    // move.
    EXPECT_EQ(g.events[0], turnEvent(1, 3));
    EXPECT_EQ(g.events[1], playEvent(0, 3, HandType::Single, {five}, protocol::EventTrickEnded, 5));
    EXPECT_EQ(g.events[2], turnEvent(3, 3));
    EXPECT_EQ(g.game.tablePoints()[0], 5) << "the points still go to the player who took the trick";
    EXPECT_EQ(g.game.toMove(), 3);
}

TEST(Game, FinishedPlayersAreSkipped)
{
    // With a single card, seat 0 finishes on its first play and drops out of the turn order.
    GameFixture g(cards("3♠#0"), cards("4♠ 4♥", 10), cards("6♠ 6♥", 20), cards("7♠ 7♥", 30), 0);
    ASSERT_EQ(g.play(0, {g.game.hand(0)[0]}), Refusal::None);  // seat 0 is out
    ASSERT_EQ(g.play(3, {g.game.hand(3)[0]}), Refusal::None);
    ASSERT_EQ(g.pass(2), Refusal::None);
    ASSERT_EQ(g.pass(1), Refusal::None);
    // The trick goes to seat 3 without asking seat 0.
    EXPECT_EQ(g.game.toMove(), 3);
    ASSERT_EQ(g.play(3, {g.game.hand(3)[0]}), Refusal::None);  // seat 3 is out: the next is 2
    EXPECT_EQ(g.events.back().nextMask, m(2));
    EXPECT_EQ(g.game.nextHolder(3), 2);
    // nextHolder skips every finished seat while going down in seat number: from 1 it reaches 0
    // and 3, both out, and ends on 2.
    EXPECT_EQ(g.game.nextHolder(1), 2) << "after seat 1 comes seat 0, who is out, then seat 3, out too";
}

TEST(Game, ThirdFinisherEndsTheGameAndTakesTheOpenTrick)
{
    const auto k = card("K♣#0");
    const auto ten = card("10♣#1");
    // Seat 3 leads with three 3s, while seats 0 to 2 hold one card each, so each of them finishes
    // with a single play.
    GameFixture g({k}, {ten}, cards("Q♥#2"), cards("3♠ 3♥ 3♣", 30), 3);
    ASSERT_EQ(g.play(3, {g.game.hand(3)[0]}), Refusal::None);  // 3, no points
    ASSERT_EQ(g.play(2, {g.game.hand(2)[0]}), Refusal::None);  // Q: seat 2 is first
    // The refused play leaves seat 1 to move, so it can still pass on the same turn.
    ASSERT_EQ(g.play(1, {ten}), Refusal::DoesNotBeat);  // a 10 does not beat a Q
    ASSERT_EQ(g.pass(1), Refusal::None);
    ASSERT_EQ(g.play(0, {k}), Refusal::None);  // K beats Q: seat 0 is second, 10 points open
    ASSERT_EQ(g.game.toMove(), 3);
    ASSERT_EQ(g.pass(3), Refusal::None);
    // The trick winner, seat 0, is out, so the lead goes to its next holder, seat 3.
    ASSERT_EQ(g.pass(1), Refusal::None);  // trick to seat 0 (out): seat 3 leads
    ASSERT_EQ(g.game.toMove(), 3);
    ASSERT_EQ(g.play(3, {g.game.hand(3)[0]}), Refusal::None);
    // Seat 1's 10 beats seat 3's 3 and empties seat 1's hand. As the third finisher it ends the
    // game at once, and nobody gets to answer the open trick.
    ASSERT_EQ(g.play(1, {ten}), Refusal::None);  // seat 1 is third: the game is over
    EXPECT_TRUE(g.game.over());
    EXPECT_FALSE(g.game.running());
    // The seat still holding cards is put last in finishOrder and reported by fourthSeat, and it
    // keeps its remaining card.
    EXPECT_EQ(g.game.finishOrder(), (std::vector<int>{2, 0, 1, 3}));
    EXPECT_EQ(g.game.fourthSeat(), 3);
    EXPECT_EQ(g.game.hand(3).size(), 1u);
    // The play is followed straight away by the trick's close, and no turn event comes after it.
    // Both events name seat 1 as actor and next.
    const std::vector<TableEvent> expected = {
        playEvent(1, 1, HandType::Single, {ten}),
        playEvent(1, 1, HandType::Single, {ten}, protocol::EventTrickEnded, 10),
    };
    EXPECT_EQ(g.events, expected);
    // Seat 0 took the 3, Q and K trick for 10, and seat 1 took its own 10. Seats 2 and 3 took no
    // tricks.
    EXPECT_EQ(g.game.tablePoints(), (std::array<int, 4>{10, 10, 0, 0}));
    // Once the game is over, every further action is refused with GameOver.
    EXPECT_EQ(g.pass(3), Refusal::GameOver);
}

TEST(Game, RefusalsChangeNothing)
{
    // The #n in each card text sets its id. The cases below rely on ids 0, 1 and 2 being the K, 10
    // and 5, and on 3 and 4 being the two sevens.
    const auto k = card("K♠#0"), ten = card("10♥#1"), five = card("5♣#2");
    const auto seven = card("7♠#3");
    GameFixture g({k, ten, five, seven, card("7♥#4")}, cards("4♠ 4♥", 10), cards("6♠ 6♥", 20), cards("8♠ 8♥", 30),
                  0);
    const std::uint8_t otherId = 10;  // a card of seat 1
    // Each row holds the raw ids sent, the hand type the sender declares for them, and the refusal
    // that must come back.
    struct Case {
        const char* name;
        int seat;
        std::vector<rules::CardCode> ids;
        HandType declared;
        Refusal expected;
    } cases[] = {
        {"out of turn", 1, {10}, HandType::Single, Refusal::NotYourTurn},
        {"someone else's card", 0, {otherId}, HandType::Single, Refusal::NotInHand},
        {"unknown id", 0, {200}, HandType::Single, Refusal::NotInHand},
        {"same card twice", 0, {3, 3}, HandType::Pair, Refusal::NotInHand},
        {"no combination", 0, {0, 3}, HandType::Pair, Refusal::Invalid},
        {"wrong type", 0, {3, 4}, HandType::Single, Refusal::WrongType},
        {"mixed sent as pure", 0, {0, 1, 2}, HandType::PureSpades, Refusal::WrongType},
        {"nothing", 0, {}, HandType::Single, Refusal::Malformed},
    };
    // Every case runs on the same game, which works only because each refusal leaves the hand, the
    // events and the turn as they were.
    for (const auto& c : cases) {
        g.events.clear();
        EXPECT_EQ(g.game.playIds(c.seat, c.ids, c.declared, g.events), c.expected) << c.name;
        EXPECT_TRUE(g.events.empty()) << c.name;
        EXPECT_EQ(g.game.hand(0).size(), 5u) << c.name;
        EXPECT_EQ(g.game.toMove(), 0) << c.name;
    }
    // The seat that is leading cannot pass.
    EXPECT_EQ(g.pass(0), Refusal::MustLead);

    // The same cards with their own type are accepted.
    g.events.clear();
    const std::vector<rules::CardCode> triple = {0, 1, 2};
    // The K, 10 and 5 declared as PureSpades were refused with WrongType. Declared as
    // MixedPointTriple, the same ids are accepted and leave the triple on the table.
    EXPECT_EQ(g.game.playIds(0, triple, HandType::MixedPointTriple, g.events), Refusal::None);
    // Seat 3 holds a pair of 8s: no ordinary group beats a point triple.
    EXPECT_EQ(g.play(3, g.game.hand(3)), Refusal::DoesNotBeat);
}

TEST(Game, FollowerMustBeatTheTable)
{
    GameFixture g(cards("9♠ 9♥", 0), cards("4♠ 4♥", 10), cards("6♠ 6♥", 20), cards("8♠ 8♥ 8♣", 30), 0);
    ASSERT_EQ(g.play(0, {g.game.hand(0)[0]}), Refusal::None);  // single 9
    const Hand& h3 = g.game.hand(3);
    EXPECT_EQ(g.play(3, {h3[0]}), Refusal::DoesNotBeat);            // 8 on 9
    EXPECT_EQ(g.play(3, {h3[0], h3[1]}), Refusal::DoesNotBeat);     // a pair on a single
    EXPECT_EQ(g.pass(3), Refusal::None);
}

// Whole games between four bots: the rules hold whatever the deal.
TEST(Game, BotGamesAlwaysFinishWithConsistentResults)
{
    // Each seed gives a fresh deal and a fresh Game, so a failure message names the seed that
    // reproduces it.
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
        rules::ShuffleRng rng(seed);
        const rules::Deal deal = rules::dealCards(rng);
        Game game;
        Events events;
        game.start(deal.hands, deal.leader, events);
        int actions = 0;
        while (game.running()) {
            // The cap on actions turns a game that never ends into a test failure instead of a
            // hang.
            ASSERT_LT(++actions, 2000) << "seed " << seed;
            const int s = game.toMove();
            // The bot sees its own hand, the table's type, cards and points, and the fewest cards
            // held by another seat. An empty choice is taken as a pass.
            const auto choice = bots::chooseBotPlay({game.hand(s), game.tableType(), game.tableCards(), game.trickPoints(),
                                               game.fewestCardsOfOthers(s)});
            events.clear();
            const Refusal r = choice ? game.play(s, *choice, events) : game.pass(s, events);
            // Every bot decision must be legal; any refusal fails the seed.
            ASSERT_EQ(r, Refusal::None) << "seed " << seed << " seat " << s;
        }
        // Sorted, the finish order must list each seat exactly once.
        std::vector<int> order = game.finishOrder();
        std::sort(order.begin(), order.end());
        EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3})) << seed;
        const auto& pts = game.tablePoints();
        const int unplayed = pointsOf(game.hand(game.fourthSeat()));
        // The points taken on the table plus those left in the fourth seat's hand must add up to
        // 200 for every deal.
        EXPECT_EQ(std::accumulate(pts.begin(), pts.end(), 0) + unplayed, 200) << seed;
        // Only the fourth seat may end the game with cards in hand.
        for (int s = 0; s < 4; ++s)
            if (s != game.fourthSeat()) {
                EXPECT_TRUE(game.hand(s).empty());
            }
    }
}
