// From one game into the next: a game played to its result, the pause, the
// preparation of the next game by the ready countdown or by the continue
// button, and a second game in which everything is counted afresh.
#include "game_harness.h"
#include "wait.h"

#include <gtest/gtest.h>

namespace {

using namespace gametest;
using client::PictureBox;

enum class Preparation { ReadyCountdown, ContinueButton };

class NextGame : public GameFlow, public ::testing::WithParamInterface<Preparation> {
protected:
    // An opponent lays down a play and takes the trick with it.
    void leadAndTake(std::uint8_t actor, std::uint8_t next, const std::vector<CardValue>& play, HandType type,
                     std::uint16_t points)
    {
        deliver(event(actor, next, 0, play, type));
        deliver(event(actor, actor, protocol::EventTrickEnded, play, type, points));
    }

    // Twenty-seven cards from firstId: three eights and a run of three.
    void playOut(std::uint8_t actor, std::uint8_t next, int firstId, std::uint16_t firstTrickPoints)
    {
        for (int k = 0; k < 3; ++k)
            leadAndTake(actor, next, copies(8, card(Rank(6 + k), Suit::Diamonds, firstId + 8 * k)), HandType::EightOfAKind,
                        k == 0 ? firstTrickPoints : 0);
        leadAndTake(actor, next, copies(3, card(Rank::Queen, Suit::Clubs, firstId + 24)), HandType::Triple, 0);
    }

    void sendResult(const std::array<int, 4>& places)
    {
        protocol::HandResult r;
        r.revealedSeatMask = P2;
        r.stake = 100;
        r.currency = 1;
        const std::vector<CardValue> left = cards("5♠ 10♥ K♦", 40);
        r.revealedCount = std::uint8_t(left.size());
        std::copy(left.begin(), left.end(), r.revealed.begin());
        std::copy(places.begin(), places.end(), r.places.begin());
        r.tablePoints = {0, 15, 0, 20};
        r.unplayedPoints = {0, 0, 25, 0};
        r.scores = {25, 15, 0, 20};
        r.differences = {0, 0, 0, 0};
        r.settlements = {0, 0, 0, 0};
        r.credited = {0, 0, 0, 0};
        r.levels = {1, 1, 1, 1};
        deliver(protocol::makeHandResult(r));
    }

    std::vector<Frame> readyFrames()
    {
        std::vector<Frame> out;
        for (const Frame& f : received(protocol::MessageType::SeatStatus))
            if (f.status() == protocol::SeatReady)
                out.push_back(f);
        return out;
    }

    // The countdown runs out, or the continue button anticipates it; either
    // way the table is prepared and one ready frame goes to the server.
    void prepareNextGame()
    {
        if (GetParam() == Preparation::ReadyCountdown) {
            for (int i = 0; i < 20 * 17 && readyFrames().empty(); ++i) {
                ticks(1);
                waitUntil([&] { return !readyFrames().empty(); }, 1);
            }
        } else {
            ticks(20 * 3);  // a few seconds of the pause
            mouse::click(window().AnNiu[client::BtnStart]);
            EXPECT_FALSE(window().OK[0]->isHidden());
            EXPECT_FALSE(client->pump.jobRunning(PumpJob::ReadyCountdown));
        }
        for (int i = 0; i < 20 && readyFrames().empty(); ++i) {
            ticks(1);
            waitUntil([&] { return !readyFrames().empty(); }, 20);
        }
        const auto ready = readyFrames();
        ASSERT_EQ(ready.size(), 1u);
        EXPECT_EQ(ready[0].seatMask(), P0);
        // The pump goes on ticking through the rest of the pause: still one.
        ticks(20 * 3);
        EXPECT_EQ(readyFrames().size(), 1u);
    }

    void expectTableEmpty()
    {
        client::TableWindow& w = window();
        for (int p = 0; p < 4; ++p) {
            SCOPED_TRACE(p);
            for (PictureBox* pic : w.cardImage[p])
                EXPECT_TRUE(pic->isHidden());
            EXPECT_TRUE(w.first[p]->isHidden());
            EXPECT_TRUE(w.LblDefen[p]->isHidden());
            EXPECT_EQ(w.LblDefen[p]->text(), QStringLiteral("0"));
            EXPECT_EQ(table().seats[p].cardCount, 0);
            EXPECT_EQ(table().seats[p].tablePoints, 0);
            EXPECT_EQ(table().playedRows[p].entries, client::PlayedRow{}.entries);
            EXPECT_EQ(table().previousRows[p].entries, client::PlayedRow{}.entries);
            EXPECT_FALSE(table().rowOnTable[p]);
            EXPECT_EQ(table().nextFreeSlot[p], 0);
        }
        for (PictureBox* stack : w.shanImage)
            EXPECT_TRUE(stack->isHidden());
        for (auto* op : w.Operation)
            EXPECT_TRUE(op->isHidden());
        EXPECT_TRUE(w.Time_Img->isHidden());
        EXPECT_TRUE(w.Number->isHidden());
        EXPECT_EQ(table().finishedCount, 0);
        EXPECT_FALSE(table().handInProgress);
        EXPECT_TRUE(table().newGamePrepared);
    }
};

TEST_P(NextGame, TheSecondGameStartsFromAnEmptyTableAndCountsAfresh)
{
    seatFour(3);
    client::TableWindow& w = window();

    // --- Game 1 ------------------------------------------------------------
    deal(kDeal);
    const std::vector<CardValue> standard = hand();
    ASSERT_EQ(standard.size(), 27u);
    EXPECT_TRUE(table().standardArrangement);
    EXPECT_TRUE(table().previousTrickAvailable);

    deliver(event(P3, P0, 0));
    clickOperation(client::OpSort);  // the plain arrangement
    EXPECT_FALSE(table().standardArrangement);
    EXPECT_NE(hand(), standard);
    raiseCards({k5s});
    rightClickTable();
    ASSERT_EQ(plays(1).size(), 1u);
    deliver(event(P0, P1, 0, {k5s}, HandType::Single));
    deliver(event(P1, P2, 0, cards("K♠#60"), HandType::Single));
    deliver(event(P2, P3, 0));
    deliver(event(P3, P0, 0));
    ticks(20);  // one second of the local clock
    EXPECT_EQ(w.Number->text(), QStringLiteral("2"));
    deliver(event(P0, P1, 0));  // the server passes for the local player
    deliver(event(P1, P1, protocol::EventTrickEnded, cards("K♠#60"), HandType::Single, 15));
    EXPECT_EQ(w.LblDefen[1]->text(), QStringLiteral("15"));
    clickOperation(client::OpPrevious);  // a look at the previous trick
    EXPECT_FALSE(table().previousTrickAvailable);

    // The left-hand player plays out first (26 cards left), the right-hand
    // player second.
    for (int k = 0; k < 3; ++k)
        leadAndTake(P1, P2, copies(8, card(Rank(6 + k), Suit::Diamonds, 61 + 8 * k)), HandType::EightOfAKind, 0);
    leadAndTake(P1, P2, copies(2, card("Q♣#85")), HandType::Pair, 0);
    EXPECT_EQ(table().seats[1].cardCount, 0);
    EXPECT_EQ(w.first[1]->pictureNumber(), 360);
    playOut(P3, P0, 87, 20);
    EXPECT_EQ(w.LblDefen[3]->text(), QStringLiteral("20"));
    EXPECT_EQ(table().seats[3].cardCount, 0);
    EXPECT_EQ(w.first[3]->pictureNumber(), 361);
    EXPECT_EQ(table().finishedCount, 2);
    EXPECT_EQ(table().nextFreeSlot[3], 27);

    sendResult({3, 1, 4, 2});
    EXPECT_EQ(table().completedGames, 1);
    EXPECT_EQ(lines(w.Hero->Num), QStringList{QStringLiteral("1           ")});
    EXPECT_FALSE(w.cardImage[2][table().seats[2].pictureSlots[0]]->isHidden());  // the revealed hand
    EXPECT_TRUE(client->pump.jobRunning(PumpJob::ReadyCountdown));
    EXPECT_TRUE(readyFrames().empty());

    // --- The pause ----------------------------------------------------------
    prepareNextGame();
    expectTableEmpty();
    EXPECT_EQ(table().completedGames, 1);

    // --- Game 2 -------------------------------------------------------------
    deal(kDeal);
    EXPECT_EQ(hand(), standard);
    EXPECT_TRUE(table().standardArrangement);
    EXPECT_TRUE(table().previousTrickAvailable);
    EXPECT_TRUE(table().handInProgress);
    EXPECT_EQ(table().finishedCount, 0);
    for (int p = 0; p < 4; ++p) {
        SCOPED_TRACE(p);
        EXPECT_EQ(table().seats[p].cardCount, 27);
        EXPECT_FALSE(w.LblDefen[p]->isHidden());
        EXPECT_EQ(w.LblDefen[p]->text(), QStringLiteral("0"));
        EXPECT_TRUE(w.first[p]->isHidden());
    }
    for (PictureBox* stack : w.shanImage)
        EXPECT_FALSE(stack->isHidden());
    EXPECT_FALSE(client->pump.jobRunning(PumpJob::ReadyCountdown));
    EXPECT_FALSE(client->pump.jobRunning(PumpJob::TurnCountdown));

    // The right-hand player leads, takes 10 points and plays out: he is first
    // now, his 20 points of the last game are gone and his 27 cards all find
    // pictures again.
    deliver(event(P2, P3, 0));
    playOut(P3, P0, 60, 10);
    EXPECT_EQ(w.LblDefen[3]->text(), QStringLiteral("10"));
    EXPECT_EQ(table().seats[3].tablePoints, 10);
    EXPECT_EQ(table().seats[3].cardCount, 0);
    EXPECT_FALSE(w.first[3]->isHidden());
    EXPECT_EQ(w.first[3]->pictureNumber(), 360);
    EXPECT_EQ(table().finishedCount, 1);
    EXPECT_EQ(w.LblDefen[1]->text(), QStringLiteral("0"));

    // The local clock starts again from the full turn time.
    deliver(event(P3, P0, 0));
    EXPECT_TRUE(table().ownTurn);
    EXPECT_EQ(w.Number->text(), QStringLiteral("3"));
    EXPECT_TRUE(client->pump.jobRunning(PumpJob::TurnCountdown));

    // A trick of this game is the previous trick now.
    raiseCards({k9h});
    rightClickTable();
    ASSERT_EQ(plays(2).size(), 2u);
    deliver(event(P0, P1, 0, {k9h}, HandType::Single));
    deliver(event(P1, P2, 0));
    deliver(event(P2, P0, 0));
    deliver(event(P0, P0, protocol::EventTrickToActor, {k9h}, HandType::Single, 0));
    EXPECT_EQ(table().previousRows[0].count(), 1);
    EXPECT_TRUE(table().previousTrickAvailable);

    sendResult({2, 3, 4, 1});
    EXPECT_EQ(table().completedGames, 2);
    EXPECT_EQ(lines(w.Hero->Num), (QStringList{QStringLiteral("1           "), QStringLiteral("2           ")}));
}

INSTANTIATE_TEST_SUITE_P(Pause, NextGame, ::testing::Values(Preparation::ReadyCountdown, Preparation::ContinueButton),
                         [](const auto& info) {
                             return info.param == Preparation::ReadyCountdown ? "ByTheReadyCountdown"
                                                                              : "ByTheContinueButton";
                         });

}  // namespace
