// The deal, the resets and the TableEvents of a hand, one case at a time.
#include "game_harness.h"
#include "wait.h"

using namespace gametest;
using client::PictureBox;

namespace {

class Dealt : public GameFlow {
protected:
    void SetUp() override
    {
        GameFlow::SetUp();
        seatFour();
        deal();
    }
    // True when slots firstSlot to firstSlot + n - 1 of that position are all shown. It is true
    // for n = 0.
    bool rowShown(int position, int firstSlot, int n)
    {
        for (int s = firstSlot; s < firstSlot + n; ++s)
            if (window().cardImage[position][s]->isHidden())
                return false;
        return true;
    }
};

TEST_F(Dealt, ADealOverAHeldHandReplacesIt)
{
    // A deal without the resets before it: the old hand is not extended.
    std::vector<CardValue> second;
    // The second deal uses ids 40 to 66, so any card left from the first deal would have an id
    // below 40.
    for (int k = 0; k < 27; ++k)
        second.push_back(card(Rank(3 + k % 13), Suit::Hearts, 40 + k));
    deal(second);
    ASSERT_EQ(table().seats[0].cardCount, 27);
    for (CardValue v : hand())
        EXPECT_GE(idOf(v), 40);
    for (int k = 0; k < 27; ++k)
        EXPECT_FALSE(window().cardImage[0][k]->isHidden());
}

TEST_F(Dealt, ACardWithoutAFaceHandsTheTableBackToTheLobby)
{
    const int restoredBefore = services.sysCommands(platform::SC_RESTORE);
    std::vector<CardValue> cards = kDeal;
    // Slot 26 gets rank 1. The window must be minimised and one restore command counted, and the
    // program keeps running.
    cards[26] = card(Rank(1), Suit::Diamonds, 99);  // rank 1 names no face
    deal(cards);
    EXPECT_TRUE(window().isMinimized());
    EXPECT_EQ(services.sysCommands(platform::SC_RESTORE), restoredBefore + 1);
    EXPECT_FALSE(services.ended);
}

TEST_F(Dealt, ResetTableClearsTheTable)
{
    // Two plays put cards, a stack and points on the table, so that resetTable has something to
    // clear.
    deliver(event(P1, P2, 0, cards("8♦ 8♣", 60), HandType::Pair, 0));
    deliver(event(P2, P3, 9, cards("9♦#62"), HandType::Single, 20));
    client->game.resetTable();
    client::TableWindow& w = window();
    for (const auto& position : w.cardImage)
        for (PictureBox* pic : position)
            EXPECT_TRUE(pic->isHidden());
    for (PictureBox* pic : w.shanImage)
        EXPECT_TRUE(pic->isHidden());
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(w.first[i]->isHidden());
        EXPECT_TRUE(w.LblDefen[i]->isHidden());
        EXPECT_TRUE(w.ImgDefen[i]->isHidden());
        EXPECT_EQ(w.LblDefen[i]->text(), QStringLiteral("0"));
        EXPECT_EQ(table().playedRows[i].count(), 0);
    }
    for (PictureBox* op : w.Operation)
        EXPECT_TRUE(op->isHidden());
    EXPECT_TRUE(w.Time_Img->isHidden());
    EXPECT_TRUE(w.Number->isHidden());
    // Hand pictures get back their 90x120 size.
    EXPECT_EQ(w.cardImage[0][5]->size(), QSize(90, 120));
}

// Between two games, with the next frames already (partly) received.
class BetweenGames : public GameFlow {
protected:
    void SetUp() override
    {
        GameFlow::SetUp();
        seatFour();
    }
    void sendBytes(const QByteArray& bytes)
    {
        server.last().socket->write(bytes);
        server.last().socket->flush();
    }
};

TEST_F(BetweenGames, PreparingTheNextGameKeepsWhatHasArrived)
{
    // Carol's ready mark and the first 100 bytes of the deal wait in the
    // InRing when the player presses start; the rest of the deal follows.
    const QByteArray ready = protocol::makePlayerReady(P2, QStringLiteral("carol")).toByteArray();
    const QByteArray newHand = protocol::makeNewHand(P0, kDeal).toByteArray();
    sendBytes(ready + newHand.left(100));
    // The wait ends only when the pump's InRing holds the ready frame and the first 100 bytes of
    // the deal.
    ASSERT_TRUE(waitUntil([&] { return client->pump.inRing.waiting() >= 372u; }));

    // The flags are set so that the start click prepares a new game.
    table().newGamePrepared = false;
    table().startAllowed = true;
    // The keep-alive sits unsent in the OutRing, to show that preparing the game does not drop
    // queued output.
    client->pump.outRing.push(protocol::makeKeepAlive(P0));  // a frame not sent yet
    client->controls.clickBottomBar(client::BtnStart);
    ASSERT_TRUE(table().newGamePrepared);
    // Preparing clears the hand but must keep the bytes already read.
    EXPECT_EQ(table().seats[0].cardCount, 0);

    // Carol's mark is still read, and the deal's first bytes with it.
    ticks(2);
    EXPECT_FALSE(window().OK[2]->isHidden());
    sendBytes(newHand.mid(100));
    ASSERT_TRUE(waitUntil([&] { return client->pump.inRing.waiting() >= 272u; }));
    // Ticks run at most four times, stopping once the InRing holds no complete frame.
    for (int i = 0; i < 4 && client->pump.inRing.hasFrame(); ++i)
        ticks(1);
    EXPECT_EQ(table().seats[0].cardCount, 27);
    EXPECT_TRUE(table().handInProgress);
    // Both frames left in the order they were queued: the keep-alive, then the ready.
    ticks(2);
    ASSERT_TRUE(waitUntil([&] { return received(protocol::MessageType::SeatStatus).size() == 1; }));
    EXPECT_EQ(received(protocol::MessageType::KeepAlive).size(), 1u);
}

TEST_F(Dealt, ACountAboveEightIsTreatedAsEight)
{
    Frame f = event(P1, P2, 0, copies(8, card("7♠#60")), HandType::EightOfAKind);
    // Byte 17 is set to 200. Only eight cards are then drawn, in slots 0 to 7: the count falls
    // from 27 to 19, slot 8 stays hidden, and the next free slot is 8.
    f[17] = 200;
    deliver(f);
    EXPECT_EQ(table().playedRows[1].count(), 8);
    EXPECT_EQ(table().seats[1].cardCount, 19);
    EXPECT_EQ(table().nextFreeSlot[1], 8);
    EXPECT_TRUE(rowShown(1, 0, 8));
    EXPECT_TRUE(window().cardImage[1][8]->isHidden());
}

TEST_F(Dealt, APlayBeyondTheLastPictureStopsThere)
{
    for (int k = 0; k < 3; ++k)
        deliver(event(P1, P2, 0, copies(8, card(Rank(7 + k), Suit::Spades, 60 + 8 * k)), HandType::EightOfAKind));
    ASSERT_EQ(table().seats[1].cardCount, 3);
    const auto four = copies(4, card("Q♥#90"));
    deliver(event(P1, P2, 0, four, HandType::FourOfAKind));
    // Slots 24..26 show three of the four; counts and the free slot stay.
    EXPECT_TRUE(rowShown(1, 24, 3));
    EXPECT_EQ(window().cardImage[1][26]->pictureNumber(),
              window().pictureTables.cardFace[rules::faceCodeOf(four[2])]);
    EXPECT_EQ(table().seats[1].cardCount, 3);
    EXPECT_EQ(table().nextFreeSlot[1], 24);
    EXPECT_EQ(table().playedRows[1].entries[2], 26);
}

TEST_F(Dealt, ATrickEndWithoutAPlayCreditsNothing)
{
    // The countdown runs for five ticks first, so its restart at 10 can be seen.
    ticks(5);
    // Status 1 with no cards and 30 points credits no one.
    deliver(event(P1, P2, 1, {}, HandType::Invalid, 30));
    for (QLabel* label : window().LblDefen)
        EXPECT_EQ(label->text(), QStringLiteral("0"));
    // The clock still moves (beside the top player's points) and restarts.
    EXPECT_EQ(window().Time_Img->x(),
              qRound(window().ImgDefen[2]->x() + 1.5 * window().ImgDefen[2]->width()));
    EXPECT_TRUE(client->pump.jobRunning(PumpJob::TurnCountdown));
    EXPECT_EQ(table().countdown, 10);
    EXPECT_EQ(window().Number->text(), QStringLiteral("10"));
    EXPECT_FALSE(window().Number->isHidden());
}

TEST_F(Dealt, TrickEndNamingTheLocalPlayerClearsTheRowsAndOffersTheLead)
{
    deliver(event(P1, P2, 0, cards("8♦ 8♣", 60), HandType::Pair));
    deliver(event(P2, P3, 0, cards("9♦ 9♣", 62), HandType::Pair));
    // The right-hand player's pair ends the trick; its 25 points go to the
    // player named in byte 11, the local player, who leads next.
    const auto last = cards("K♦ K♣", 64);
    // The 8s and 9s of positions 1 and 2 are cleared, the closing Ks of position 3 stay shown, and
    // the hand type goes back to 0. Since the local player leads, play and hint are offered but
    // pass is not.
    deliver(event(P3, P0, 1, last, HandType::Pair, 25));
    EXPECT_TRUE(window().cardImage[1][0]->isHidden() && window().cardImage[1][1]->isHidden());
    EXPECT_TRUE(window().cardImage[2][0]->isHidden());
    EXPECT_TRUE(rowShown(3, 0, 2));
    EXPECT_EQ(window().LblDefen[0]->text(), QStringLiteral("25"));
    EXPECT_EQ(table().seats[0].tablePoints, 25);
    EXPECT_EQ(table().tableHandType, 0);
    EXPECT_FALSE(window().Operation[client::OpPlay]->isHidden());
    EXPECT_FALSE(window().Operation[client::OpHint]->isHidden());
    EXPECT_TRUE(window().Operation[client::OpPass]->isHidden());
    EXPECT_TRUE(table().turnFlag && table().ownTurn && table().rightClickFlag);
}

TEST_F(Dealt, StatusTenCreditsTheActorShowsNothingAndOffersNoButtons)
{
    // Status 10 adds the 10 points to position 3, but draws none of the cards. That seat's count
    // stays at 27.
    deliver(event(P3, P0, 10, cards("K♦#64"), HandType::Single, 10));
    EXPECT_EQ(window().LblDefen[3]->text(), QStringLiteral("10"));
    EXPECT_TRUE(window().cardImage[3][0]->isHidden());
    EXPECT_EQ(table().seats[3].cardCount, 27);
    EXPECT_TRUE(window().Operation[client::OpPlay]->isHidden());
    EXPECT_TRUE(window().Operation[client::OpHint]->isHidden());
    EXPECT_TRUE(client->pump.jobRunning(PumpJob::TurnCountdown));
    // The clock goes to the fixed point (800, 550).
    EXPECT_EQ(window().Time_Img->pos(), QPoint(800, 550));
    EXPECT_EQ(table().tableHandType, 0);
}

TEST_F(Dealt, TheLocalPlayersOwnPlayIsNotDrawnAgain)
{
    deliver(event(P3, P0, 0));
    raiseCards({k9h});
    rightClickTable();
    ASSERT_EQ(plays(1).size(), 1u);
    const int slot = table().playedRows[0].entries[0];
    sounds.clear();
    // The server echoes the local play. Only the Turn sound plays, the row keeps its single entry
    // in the same slot, and the count stays 26, not 25.
    deliver(event(P0, P1, 0, {k9h}, HandType::Single));
    EXPECT_EQ(sounds, std::vector<GameSound>{GameSound::Turn});
    EXPECT_EQ(table().playedRows[0].count(), 1);
    EXPECT_EQ(table().playedRows[0].entries[0], slot);
    EXPECT_EQ(table().seats[0].cardCount, 26);
    for (int p = 1; p < 4; ++p)
        EXPECT_TRUE(window().cardImage[p][0]->isHidden());
}

TEST_F(Dealt, ATurnThatMovesOnTakesTheRightToPlayWithIt)
{
    deliver(event(P3, P0, 0));
    raiseCards({k9h});
    // The server moves on without a play from the local player.
    deliver(event(P0, P1, 0));
    EXPECT_FALSE(table().turnFlag);
    rightClickTable();
    client->game.operationClicked(client::OpPlay);
    ticks(3);
    EXPECT_TRUE(received(protocol::MessageType::PlayCards).empty());
    EXPECT_EQ(table().seats[0].cardCount, 27);
}

TEST_F(Dealt, OpponentsFinishingTakeTheNextFreePlace)
{
    const struct {
        int finishedBefore;
        int badge;  // 0: none
    } cases[] = {{0, 360}, {1, 361}, {2, 362}, {3, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.finishedBefore);
        client->game.resetTable();
        deal();
        table().finishedCount = static_cast<std::int16_t>(c.finishedBefore);
        // Two cards left and a pair played empty position 2's hand. Its stack picture,
        // shanImage[1], is hidden, and the badge follows finishedBefore as in the local case.
        table().seats[2].cardCount = 2;
        deliver(event(P2, P3, 0, cards("8♦ 8♣", 60), HandType::Pair));
        EXPECT_EQ(table().seats[2].cardCount, 0);
        EXPECT_TRUE(window().shanImage[1]->isHidden());
        if (c.badge) {
            EXPECT_FALSE(window().first[2]->isHidden());
            EXPECT_EQ(window().first[2]->pictureNumber(), c.badge);
            EXPECT_EQ(table().finishedCount, c.finishedBefore + 1);
        } else {
            EXPECT_TRUE(window().first[2]->isHidden());
            // With three already finished, no badge is shown, and the count stays at 3.
            EXPECT_EQ(table().finishedCount, 3);
        }
    }
}

TEST_F(Dealt, TheStackShrinksAtTwentyFifteenAndNineCardsLeft)
{
    const struct {
        int left;
        // The stack picture index follows the cards left: more than 20 gives 3, 15 to 20 gives 2,
        // 9 to 14 gives 1, and 8 or fewer gives 0.
        int stack;  // 3: the largest picture
    } cases[] = {{21, 3}, {20, 2}, {15, 2}, {14, 1}, {9, 1}, {8, 0}, {1, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.left);
        // The count is set one above left, so a single play leaves exactly left. The free slot is
        // reset so slots never run out across the loop.
        table().seats[2].cardCount = static_cast<std::int16_t>(c.left + 1);
        table().nextFreeSlot[2] = 0;
        deliver(event(P2, P3, 0, cards("8♦#60"), HandType::Single));
        ASSERT_EQ(table().seats[2].cardCount, c.left);
        EXPECT_FALSE(window().shanImage[1]->isHidden());
        EXPECT_EQ(window().shanImage[1]->pictureNumber(), window().pictureTables.deckAnimation[1][c.stack]);
    }
}

TEST_F(Dealt, TheBubbleOfTheLastPlayerGoesWhenAnotherPlays)
{
    window().Speak[1]->show();
    deliver(event(P1, P2, 0, cards("8♦#60"), HandType::Single));
    // P1's own play keeps its bubble. The next player's play hides it and moves bubblePosition to
    // 2.
    EXPECT_FALSE(window().Speak[1]->isHidden());
    deliver(event(P2, P3, 0, cards("9♦#61"), HandType::Single));
    EXPECT_TRUE(window().Speak[1]->isHidden());
    EXPECT_EQ(table().bubblePosition, 2);
}

}  // namespace
