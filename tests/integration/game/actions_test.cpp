// The action buttons: hint, pass, sort, previous trick, and the automatic
// play when the clock runs out.
#include "game_harness.h"

using namespace gametest;
using client::PictureBox;

namespace {

class Actions : public GameFlow {
protected:
    void SetUp() override
    {
        GameFlow::SetUp();
        seatFour(2);
        deal();
    }
    void followTurn(const std::vector<CardValue>& onTable, HandType type)
    {
        deliver(event(P2, P3, 0, onTable, type));
        deliver(event(P3, P0, 0));
    }
    std::vector<CardValue> pick(std::function<bool(CardValue)> keep)
    {
        std::vector<CardValue> out;
        for (CardValue v : hand())
            if (keep(v))
                out.push_back(v);
        return out;
    }
    std::vector<CardValue> rank(int r, bool red)
    {
        return pick([&](CardValue v) { return rules::rankOf(v) == r && rules::isRedSuit(rules::suitOf(v)) == red; });
    }
    std::vector<CardValue> jokers(int r)
    {
        return pick([&](CardValue v) { return rules::rankOf(v) == r; });
    }
    // The name (rank and suit) of every card in hand order.
    std::vector<std::string> faces()
    {
        std::vector<std::string> out;
        for (CardValue v : hand())
            out.push_back(cardName(v));
        return out;
    }
    void expectPicturesShowTheHand()
    {
        const auto& own = table().seats[0];
        for (int j = 0; j < own.cardCount; ++j) {
            EXPECT_EQ(window().cardImage[0][own.pictureSlots[j]]->pictureNumber(),
                      window().pictureTables.cardFace[rules::faceCodeOf(own.cards[j].value)])
                << j;
        }
    }
};

TEST_F(Actions, HintPressesStepThroughTheAnswers)
{
    followTurn(cards("10♥ 10♦", 60), HandType::Pair);
    const std::vector<CardValue> triple = {kKs, k10s, k5s};
    const std::vector<std::vector<CardValue>> answers = {
        triple,                                               // a 5 with its 10 and K of spades
        rank(3, true),                                        // red four of 3s
        rank(3, false),                                       // black four of 3s
        rank(4, true),                                        // red four of 4s
        rank(4, false),                                       // black four of 4s
        jokers(rules::Rank::BigJoker),                        // a pair of big jokers beats the pair of 10s
        pick([](CardValue v) { return rules::isJoker(v); }),  // the four jokers from the same card
        jokers(rules::Rank::SmallJoker),                      // then the small ones
        triple,                                               // and round again
    };
    for (std::size_t i = 0; i < answers.size(); ++i) {
        clickOperation(client::OpHint);
        EXPECT_EQ(raisedCards(), answers[i]) << "press " << i + 1;
    }
}

// A button acts once per click: a double click is one click, and a press
// dragged off the button before its release is none.
struct ClickCase {
    const char* name;
    void (*gesture)(QWidget*);
    int answersStepped;
};

std::ostream& operator<<(std::ostream& os, const ClickCase& c) { return os << c.name; }

class HintClicks : public Actions, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(HintClicks, StepAsManyAnswersAsClicks)
{
    followTurn(cards("10♥ 10♦", 60), HandType::Pair);
    GetParam().gesture(window().Operation[client::OpHint]);
    const std::vector<std::vector<CardValue>> after = {{}, {kKs, k10s, k5s}, rank(3, true)};
    EXPECT_EQ(raisedCards(), after[GetParam().answersStepped]);
    EXPECT_TRUE(table().standardArrangement);
}

INSTANTIATE_TEST_SUITE_P(Gestures, HintClicks,
                         ::testing::Values(ClickCase{"click", [](QWidget* b) { mouse::click(b); }, 1},
                                           ClickCase{"double_click", [](QWidget* b) { mouse::doubleClick(b); }, 1},
                                           ClickCase{"two_clicks", [](QWidget* b) { mouse::click(b); mouse::click(b); }, 2},
                                           ClickCase{"dragged_off", [](QWidget* b) { mouse::pressAndDragOff(b); }, 0},
                                           ClickCase{"right_click", [](QWidget* b) { mouse::click(b, Qt::RightButton); }, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Actions, DoubleClickOnSortArrangesOnce)
{
    mouse::doubleClick(window().Operation[client::OpSort]);
    EXPECT_FALSE(table().standardArrangement);
}

TEST_F(Actions, HintWhileLeadingOnlySounds)
{
    deliver(event(P3, P0, 9));
    raiseCards({k9h});
    sounds.clear();
    clickOperation(client::OpHint);
    EXPECT_EQ(sounds, std::vector<GameSound>{GameSound::Hint});
    EXPECT_EQ(raisedCards(), std::vector<CardValue>{k9h});
}

TEST_F(Actions, HintWithNothingToBeatRaisesTheLastAnswerAgain)
{
    const std::vector<CardValue> fourJokers = cards("SJ SJ BJ BJ", 60);
    // No answer since the program started: the raised card is lowered, none raised.
    followTurn(fourJokers, HandType::FourJokers);
    raiseCards({k9h});
    clickOperation(client::OpHint);
    EXPECT_TRUE(raisedCards().empty());

    // An answer in one turn (a single A over a K) ...
    deliver(event(P0, P1, 9));
    followTurn(cards("K♦#64"), HandType::Single);
    clickOperation(client::OpHint);
    EXPECT_EQ(raisedCards(), std::vector<CardValue>{kAc});
    // ... is raised again when the next turn has nothing that beats.
    deliver(event(P0, P1, 9));
    followTurn(fourJokers, HandType::FourJokers);
    clickOperation(client::OpHint);
    EXPECT_EQ(raisedCards(), std::vector<CardValue>{kAc});
}

TEST_F(Actions, TurnButtonsOutsideTheTurnOnlyCloseTheNotice)
{
    followTurn(cards("10♥ 10♦", 60), HandType::Pair);
    raiseCards({k9h});
    rightClickTable();  // a single against a pair: refused
    ASSERT_TRUE(window().ChuPai->isVisible());
    deliver(event(P0, P1, 0));  // the turn moves on
    for (client::ActionButton item : {client::OpPlay, client::OpHint, client::OpPass}) {
        window().ChuPai->show();
        sounds.clear();
        client->game.operationClicked(item);
        EXPECT_FALSE(window().ChuPai->isVisible()) << item;
        EXPECT_TRUE(sounds.empty());
    }
    EXPECT_EQ(raisedCards(), std::vector<CardValue>{k9h});
    ticks(3);
    EXPECT_TRUE(received(protocol::MessageType::PlayCards).empty());
}

TEST_F(Actions, PassDoesNothing)
{
    followTurn(cards("10♥#60"), HandType::Single);
    raiseCards({kAc});
    client->game.operationClicked(client::OpPass);
    ticks(3);
    EXPECT_TRUE(received(protocol::MessageType::PlayCards).empty());
    EXPECT_EQ(raisedCards(), std::vector<CardValue>{kAc});
    EXPECT_TRUE(table().turnFlag);
}

TEST_F(Actions, SortTogglesBetweenTheTwoArrangements)
{
    const auto standard = faces();
    raiseCards({k9h});
    clickOperation(client::OpSort);
    // Plain: K, 10, 5, then from the big joker down, spades before hearts,
    // clubs and diamonds within a rank.
    EXPECT_EQ(names(hand()), "K♠ 10♠ 5♠ BJ BJ SJ SJ 2♥ A♣ J♦ 9♥ "
                             "4♠ 4♠ 4♥ 4♥ 4♣ 4♣ 4♦ 4♦ 3♠ 3♠ 3♥ 3♥ 3♣ 3♣ 3♦ 3♦");
    EXPECT_EQ(raisedCards(), std::vector<CardValue>{k9h});
    expectPicturesShowTheHand();
    EXPECT_FALSE(table().standardArrangement);

    clickOperation(client::OpSort);
    const auto again = faces();
    ASSERT_EQ(again.size(), standard.size());
    for (int j = 0; j < 4; ++j)
        EXPECT_TRUE(rules::isJoker(hand()[j]));
    EXPECT_EQ(std::vector(again.begin() + 20, again.end()), std::vector(standard.begin() + 20, standard.end()));
    EXPECT_EQ(raisedCards(), std::vector<CardValue>{k9h});
    expectPicturesShowTheHand();
    EXPECT_TRUE(table().standardArrangement);
}

TEST_F(Actions, SortAndPreviousTrickNeedAHandInProgress)
{
    table().handInProgress = false;
    const auto before = hand();
    client->game.operationClicked(client::OpSort);
    client->game.operationClicked(client::OpPrevious);
    EXPECT_EQ(hand(), before);
    EXPECT_FALSE(window().Timerformer->isActive());
}

TEST_F(Actions, PreviousTrickShowsForAWhile)
{
    const auto leftPair = cards("8♦ 8♣", 60);
    const auto topPair = cards("9♦ 9♣", 62);
    const auto topSingle = cards("6♥#64");
    deliver(event(P1, P2, 0, leftPair, HandType::Pair));
    deliver(event(P2, P3, 0, topPair, HandType::Pair));
    deliver(event(P2, P2, 10, topPair, HandType::Pair, 0));  // the trick goes to the top player
    deliver(event(P2, P3, 0, topSingle, HandType::Single));
    client::TableWindow& w = window();
    // On the table: the top player's single (slot 2) only.
    EXPECT_FALSE(w.cardImage[2][2]->isHidden());
    EXPECT_TRUE(w.cardImage[2][0]->isHidden());
    EXPECT_TRUE(w.cardImage[1][0]->isHidden());
    EXPECT_EQ(table().rowOnTable, (std::array<bool, 4>{false, false, true, false}));

    clickOperation(client::OpPrevious);
    EXPECT_TRUE(w.cardImage[2][2]->isHidden());
    EXPECT_FALSE(w.cardImage[2][0]->isHidden());
    EXPECT_FALSE(w.cardImage[2][1]->isHidden());
    EXPECT_FALSE(table().previousTrickAvailable);
    EXPECT_TRUE(w.Timerformer->isActive());
    EXPECT_EQ(w.Timerformer->interval(), 3000);
    // A second press while it shows does nothing.
    w.Timerformer->stop();
    clickOperation(client::OpPrevious);
    EXPECT_FALSE(w.Timerformer->isActive());

    client->controls.endPreview();
    EXPECT_FALSE(w.cardImage[2][2]->isHidden());
    EXPECT_TRUE(w.cardImage[2][0]->isHidden());
    EXPECT_TRUE(table().previousTrickAvailable);
}

TEST_F(Actions, RunningOutOfTimeOnAnotherPlayersTurnPlaysNothing)
{
    deliver(event(P0, P1, 0));
    ticks(4 * 20);
    EXPECT_TRUE(received(protocol::MessageType::PlayCards).empty());
    EXPECT_EQ(table().seats[0].cardCount, 27);
}

TEST_F(Actions, RunningOutOfTimeWithNothingToBeatPlaysNothing)
{
    followTurn(cards("SJ SJ BJ BJ", 60), HandType::FourJokers);
    ticks(4 * 20);
    ticks(3);
    EXPECT_TRUE(received(protocol::MessageType::PlayCards).empty());
    EXPECT_EQ(table().seats[0].cardCount, 27);
    EXPECT_TRUE(window().Time_Img->isHidden());
}

}  // namespace
