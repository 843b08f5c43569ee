// The local player's selection and play by mouse.
#include "game_harness.h"

using namespace gametest;
using client::PictureBox;

namespace {

class LocalTurn : public GameFlow {
protected:
    void SetUp() override
    {
        GameFlow::SetUp();
        seatFour();
        deal();
    }
    // A trick has ended and the local player leads the next.
    void leadTurn() { deliver(event(P3, P0, 9)); }
    void followTurn(const std::vector<CardValue>& onTable, HandType type)
    {
        deliver(event(P2, P3, 0, onTable, type));
        deliver(event(P3, P0, 0));
    }
    bool noticeShown() { return window().ChuPai->isVisible(); }
};

// Pressing a card with the left button toggles it: the first press lifts it 24 pixels, from y 565
// to 541, without moving it sideways, and the second press drops it back. The sound list is
// cleared first, so only the sounds of these two presses are compared.
TEST_F(LocalTurn, LeftClicksRaiseAndLowerWithTheirSounds)
{
    sounds.clear();
    PictureBox* pic = pictureOf(kAc);
    const int x = pic->x();
    press(pic, Qt::LeftButton);
    EXPECT_EQ(pic->y(), 565 - 24);
    EXPECT_EQ(pic->x(), x);
    press(pic, Qt::LeftButton);
    EXPECT_EQ(pic->y(), 565);
    EXPECT_EQ(sounds, (std::vector<GameSound>{GameSound::CardRaised, GameSound::CardLowered}));
}

// leadTurn opens the local player's turn, but no card is raised, so a right click shows no notice
// and sends nothing. turnFlag stays set, so the player can still play afterwards. The three ticks
// give a queued PlayCards frame time to reach the server before the check.
TEST_F(LocalTurn, RightClickWithNothingRaisedDoesNothing)
{
    leadTurn();
    rightClickTable();
    EXPECT_FALSE(noticeShown());
    ticks(3);
    EXPECT_TRUE(received(protocol::MessageType::PlayCards).empty());
    EXPECT_TRUE(table().turnFlag);
}

// No turn event has been delivered, so it is not the local player's turn. The raised 9 must stay
// raised, and no notice or frame may appear.
TEST_F(LocalTurn, RightClickOutsideTheTurnDoesNothing)
{
    raiseCards({k9h});
    rightClickTable();
    ticks(3);
    EXPECT_TRUE(received(protocol::MessageType::PlayCards).empty());
    EXPECT_FALSE(noticeShown());
    EXPECT_TRUE(raised(k9h));
}

// Where a right press plays the raised cards: on a card of the hand, on the
// bare table and on the cloth around it; nowhere else on the table.
struct RightPressCase {
    const char* name;
    // Returns the widget to press and release; nullptr means the case goes through rightClickTable
    // instead.
    QWidget* (*target)(client::TableWindow&);
    // Whether a PlayCards frame is expected. When false, the hand, the raised card and the open
    // turn must all stay as they were.
    bool plays;
};

// Lets gtest print the case's name, not its raw bytes, in failure messages.
std::ostream& operator<<(std::ostream& os, const RightPressCase& c) { return os << c.name; }

class RightPress : public LocalTurn, public ::testing::WithParamInterface<RightPressCase> {};

TEST_P(RightPress, PlaysOnlyOnTheHandAndTheBareTable)
{
    // Carol (top) has played a single 3; the local player follows with a raised 9.
    followTurn(cards("3♦#60"), HandType::Single);
    raiseCards({k9h});
    client::TableWindow& w = window();
    if (GetParam().target == nullptr) {
        rightClickTable();
    } else {
        QWidget* target = GetParam().target(w);
        // A hidden widget would not get the press, so a "nothing played" case would then pass for
        // the wrong reason.
        ASSERT_TRUE(target->isVisible()) << GetParam().name;
        mouse::press(target, Qt::RightButton);
        // The right button is released at the widget's centre, so each target gets a full press
        // and release.
        mouse::send(target, QEvent::MouseButtonRelease, Qt::RightButton, mouse::middle(target));
    }
    ticks(3);
    if (GetParam().plays) {
        EXPECT_EQ(plays(1).size(), 1u);
        // One card leaves the 27-card deal, leaving 26.
        EXPECT_EQ(table().seats[0].cardCount, 26);
    } else {
        EXPECT_TRUE(received(protocol::MessageType::PlayCards).empty());
        EXPECT_TRUE(raised(k9h));
        EXPECT_TRUE(table().turnFlag);
    }
}

// Twelve places are pressed, and only the first two play. The name generator uses each case's name
// field, so every instance is reported under its place name.
INSTANTIATE_TEST_SUITE_P(
    Places, RightPress,
    ::testing::Values(
        RightPressCase{"bare_table", nullptr, true},
        RightPressCase{"hand_card", [](client::TableWindow& w) -> QWidget* { return w.cardImage[0][0]; }, true},
        RightPressCase{"exit_button", [](client::TableWindow& w) -> QWidget* { return w.AnNiu[client::BtnExit]; }, false},
        RightPressCase{"start_button", [](client::TableWindow& w) -> QWidget* { return w.AnNiu[client::BtnStart]; }, false},
        RightPressCase{"name_label", [](client::TableWindow& w) -> QWidget* { return w.Nid[1]; }, false},
        RightPressCase{"coins_label", [](client::TableWindow& w) -> QWidget* { return w.Cash[2]; }, false},
        RightPressCase{"head", [](client::TableWindow& w) -> QWidget* { return w.Tou[3]; }, false},
        RightPressCase{"stack", [](client::TableWindow& w) -> QWidget* { return w.shanImage[0]; }, false},
        RightPressCase{"opponents_played_card", [](client::TableWindow& w) -> QWidget* { return w.cardImage[2][0]; }, false},
        RightPressCase{"sort_button", [](client::TableWindow& w) -> QWidget* { return w.Operation[client::OpSort]; }, false},
        RightPressCase{"bottom_bar", [](client::TableWindow& w) -> QWidget* { return w.imgDilan; }, false},
        RightPressCase{"location_label", [](client::TableWindow& w) -> QWidget* { return w.Location; }, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LocalTurn, RightPressOnTheClothAroundTheTablePlays)
{
    // On a larger screen the table surface sits centred on the cloth.
    window().showNormal();
    // The window is made 200 pixels wider and 160 taller than Pic1, so Pic1 moves away from the
    // origin. The ASSERT guards that move, since otherwise the point (3, 3) would fall on Pic1 and
    // not on the cloth around it.
    window().resize(window().Pic1->width() + 200, window().Pic1->height() + 160);
    ASSERT_GT(window().Pic1->x(), 0);
    followTurn(cards("3♦#60"), HandType::Single);
    raiseCards({k9h});
    // Only a right press is sent, straight to the window at (3, 3), and that alone must send the
    // play.
    mouse::send(&window(), QEvent::MouseButtonPress, Qt::RightButton, QPoint(3, 3));
    EXPECT_EQ(plays(1).size(), 1u);
}

TEST_F(LocalTurn, EveryPressOnACardTurnsIt)
{
    // Two quick clicks on one card arrive as a press and a double click.
    PictureBox* pic = pictureOf(k9h);
    // The double click turns the card twice, so it ends lowered. A single click then raises it
    // again.
    mouse::doubleClick(pic);
    EXPECT_FALSE(raised(k9h));
    mouse::click(pic);
    EXPECT_TRUE(raised(k9h));
}

TEST_F(LocalTurn, AnyLegalLeadIsAccepted)
{
    leadTurn();
    raiseCards({k3h1});
    rightClickTable();
    const auto sent = plays(1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], playFrame(P0, 1, {idOf(k3h1)}));
    EXPECT_EQ(table().tableHandType, 1);
    // The table stores a card as its rank times 256 plus its suit: for the 3 of hearts, 3 * 256 =
    // 768 plus Hearts.
    EXPECT_EQ(table().tableCards[0], 3 * 256 + rules::Suit::Hearts);
}

TEST_F(LocalTurn, FollowingMustBeatThePairOnTheTable)
{
    followTurn(cards("4♦ 4♣", 60), HandType::Pair);
    // A single 5 against a pair: refused, stays raised, nothing sent.
    raiseCards({k5s});
    rightClickTable();
    EXPECT_TRUE(noticeShown());
    EXPECT_TRUE(raised(k5s));
    // A pair of 3s does not beat a pair of 4s either.
    press(pictureOf(k5s), Qt::LeftButton);
    raiseCards({k3h1, k3h2});
    press(pictureOf(k3h1), Qt::RightButton);
    EXPECT_TRUE(noticeShown());
    ticks(3);
    EXPECT_TRUE(received(protocol::MessageType::PlayCards).empty());
    // A pair of big jokers does; the notice goes.
    clickOperation(client::OpRestore);
    raiseCards({kBJ2, kBJ1});
    rightClickTable();
    const auto sent = plays(1);
    ASSERT_EQ(sent.size(), 1u);
    // Only byte 18 of the sent frame is checked, not the whole frame.
    EXPECT_EQ(sent[0].bytes[18], 2);
    EXPECT_FALSE(noticeShown());
}

TEST_F(LocalTurn, TwoIdenticalCardsAreSentEachWithItsOwnId)
{
    leadTurn();
    // The two 3s of spades (one from each deck), in hand order.
    std::vector<CardValue> spades3;
    for (CardValue v : hand())
        if (rules::rankOf(v) == 3 && rules::suitOf(v) == rules::Suit::Spades)
            spades3.push_back(v);
    ASSERT_EQ(spades3.size(), 2u);
    // The two 3s are raised in reverse hand order, yet the frame must list them in hand order,
    // each with its own id. Afterwards neither may remain in the hand.
    raiseCards({spades3[1], spades3[0]});
    rightClickTable();
    const auto sent = plays(1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], playFrame(P0, 2, ids(spades3)));
    EXPECT_EQ(indexOf(k3s1), -1);
    EXPECT_EQ(indexOf(k3s2), -1);
}

TEST_F(LocalTurn, APointTripleIsSentKingTenFive)
{
    leadTurn();
    // The cards are raised as 5, K, 10 and played through the OpPlay button. The frame must carry
    // them as K, 10, 5.
    raiseCards({k5s, kKs, k10s});
    clickOperation(client::OpPlay);
    const auto sent = plays(1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], playFrame(P0, 13, {idOf(kKs), idOf(k10s), idOf(k5s)}));
}

TEST_F(LocalTurn, ACardOnTheTableIsNoLongerInTheHand)
{
    leadTurn();
    raiseCards({k9h});
    rightClickTable();
    ASSERT_EQ(plays(1).size(), 1u);
    // This is the picture that shows the played 9, taken through the slot that the local row
    // recorded.
    PictureBox* played = window().cardImage[0][table().playedRows[0].entries[0]];
    EXPECT_FALSE(client->game.isHandPicture(table().playedRows[0].entries[0]));
    // A left press on a played picture does not raise it: it stays at y 430, and the hand count
    // stays 26.
    press(played, Qt::LeftButton);
    EXPECT_EQ(played->y(), 430);
    EXPECT_EQ(table().seats[0].cardCount, 26);
}

TEST_F(LocalTurn, ASecondRightClickInTheSameTurnSendsNothing)
{
    leadTurn();
    raiseCards({k9h});
    rightClickTable();
    raiseCards({kJd});
    rightClickTable();
    // Neither a second right click nor an OpPlay click may send a second frame. Asking plays for
    // two frames still finds only one, and the J stays raised.
    client->game.operationClicked(client::OpPlay);
    EXPECT_EQ(plays(2).size(), 1u);
    EXPECT_TRUE(raised(kJd));
}

TEST_F(LocalTurn, PlayingTheLastCardShowsTheNextFreePlace)
{
    const struct {
        int finishedBefore;
        int badge;  // 0: none
    } cases[] = {{0, 360}, {1, 361}, {2, 362}, {3, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.finishedBefore);
        // Each case resets the table and deals again, so nothing from the previous case remains.
        client->game.resetTable();
        deal();
        leadTurn();
        // Only the first card of the arranged hand is still held.
        table().seats[0].cardCount = 1;
        table().finishedCount = static_cast<std::int16_t>(c.finishedBefore);
        const CardValue last = table().seats[0].cards[0].value;
        raiseCards({last});
        rightClickTable();
        EXPECT_EQ(table().seats[0].cardCount, 0);
        if (c.badge) {
            EXPECT_FALSE(window().first[0]->isHidden());
            EXPECT_EQ(window().first[0]->pictureNumber(), c.badge);
        } else {
            EXPECT_TRUE(window().first[0]->isHidden());
        }
        EXPECT_EQ(table().finishedCount, std::min(3, c.finishedBefore + 1));
    }
}

}  // namespace
