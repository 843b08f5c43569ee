// One whole game against the scripted server: seating, the deal, tricks with
// the opponents' rows and stacks, the local player's plays by mouse, hint and
// automatic play, the finishing badges and the settlement.
#include "game_harness.h"

using namespace gametest;
using client::PictureBox;

namespace {

class WholeGame : public GameFlow {
protected:
    // Left of card i of a row of n cards of the given width, centred on x.
    static double rowLeft(double x, int n, int i, double width) { return x - (n * 0.11 + 0.39) * 90 + i * 0.22 * width; }

    void expectOpponentRow(int position, const std::vector<CardValue>& played, int firstSlot)
    {
        const double anchorX[] = {500, 250, 500, 774}, anchorY[] = {430, 310, 205, 310};
        const int n = int(played.size());
        for (int j = 0; j < n; ++j) {
            PictureBox* pic = window().cardImage[position][firstSlot + j];
            SCOPED_TRACE(testing::Message() << "position " << position << " card " << j);
            EXPECT_FALSE(pic->isHidden());
            EXPECT_EQ(pic->pictureNumber(), window().pictureTables.cardFace[rules::faceCodeOf(played[j])]);
            EXPECT_EQ(pic->y(), anchorY[position]);
            EXPECT_EQ(pic->size(), QSize(80, 108));
            EXPECT_NEAR(pic->x(), rowLeft(anchorX[position], n, j, 80), 1.0);
            EXPECT_EQ(table().playedRows[position].entries[j], firstSlot + j);
        }
        EXPECT_EQ(table().playedRows[position].count(), n);
    }

    // Stack picture number of an opponent for a size 0..3.
    int stackPicture(int position, int size) { return window().pictureTables.deckAnimation[position - 1][size]; }

    // A local lead that nobody beats: the play by mouse, its frame, the echo,
    // three passes and the trick end crediting the points to the local player.
    void leadAndWin(const std::vector<CardValue>& lead, int type, std::uint16_t points)
    {
        const std::size_t before = received(protocol::MessageType::PlayCards).size();
        for (CardValue v : lead)
            press(pictureOf(v), Qt::LeftButton);
        rightClickTable();
        const auto sent = plays(before + 1);
        ASSERT_EQ(sent.size(), before + 1);
        EXPECT_EQ(sent.back(), playFrame(P0, type, ids(lead)));
        deliver(event(P0, P1, 0, lead, rules::handTypeFromCode(type)));
        deliver(event(P1, P2, 0));
        deliver(event(P2, P3, 0));
        deliver(event(P3, P0, 0));
        deliver(event(P0, P0, 9, lead, rules::handTypeFromCode(type), points));
    }
};

TEST_F(WholeGame, FromSeatingToSettlement)
{
    // --- Seating -----------------------------------------------------------
    seatFour(3);
    client::TableWindow& w = window();
    EXPECT_EQ(table().localSeatMask(), P0);
    EXPECT_EQ(w.Nid[0]->text(), QStringLiteral("[新手] 阿丽"));
    EXPECT_EQ(w.Nid[1]->text(), QStringLiteral("[高手] 波波"));
    EXPECT_EQ(w.Cash[1]->text(), QStringLiteral("20000金币"));
    EXPECT_EQ(w.Cash[3]->text(), QStringLiteral("60000金币"));
    EXPECT_EQ(w.Tou[0]->pictureNumber(), 252);  // w3: female portrait 12
    EXPECT_EQ(w.Tou[1]->pictureNumber(), 249);  // m10
    EXPECT_EQ(w.Tou[2]->pictureNumber(), 240);  // empty code reads m1
    EXPECT_EQ(w.Tou[3]->pictureNumber(), 240);  // m11: beyond ten, the first portrait
    EXPECT_EQ(w.Score->ID[2]->text(), QStringLiteral("卡萝"));
    EXPECT_EQ(w.Hero->Tou[1]->pictureNumber(), 249);
    // Ready marks by wealth: 20000 class 1, 100 class 0, 60000 class 2.
    EXPECT_EQ(w.OK[1]->pictureNumber(), 281);
    EXPECT_EQ(w.OK[2]->pictureNumber(), 280);
    EXPECT_EQ(w.OK[3]->pictureNumber(), 282);
    EXPECT_FALSE(w.OK[1]->isHidden());
    EXPECT_TRUE(w.OK[2]->isHidden());
    EXPECT_FALSE(w.OK[3]->isHidden());
    EXPECT_TRUE(w.isFullScreen());
    EXPECT_GE(services.sysCommands(platform::SC_MINIMIZE), 1);
    EXPECT_EQ(w.statusLines(), QStringList{QStringLiteral("游戏将在15秒内开始")});
    EXPECT_TRUE(table().newGamePrepared);

    // carol gets ready: all three other marks are up and the table is reset.
    w.LblDefen[1]->setText(QStringLiteral("7"));
    deliver(protocol::makePlayerReady(P2, QStringLiteral("carol")));
    EXPECT_FALSE(w.OK[2]->isHidden());
    EXPECT_EQ(w.LblDefen[1]->text(), QStringLiteral("0"));

    // --- The deal ----------------------------------------------------------
    sounds.clear();
    deal(kDeal);
    EXPECT_EQ(sounds, std::vector<GameSound>{GameSound::Deal});
    for (PictureBox* mark : w.OK)
        EXPECT_TRUE(mark->isHidden());
    ASSERT_EQ(table().seats[0].cardCount, 27);
    const std::vector<CardValue> arranged = hand();
    // The standard arrangement: four jokers, the black and red fours of 4s,
    // of 3s, then K, 10, 5 and the rest from high to low.
    for (int j = 0; j < 4; ++j)
        EXPECT_TRUE(rules::isJoker(arranged[j])) << j;
    EXPECT_EQ(ofRank({arranged.begin() + 4, arranged.begin() + 8}, 4, false).size(), 4u);
    EXPECT_EQ(ofRank({arranged.begin() + 8, arranged.begin() + 12}, 4, true).size(), 4u);
    EXPECT_EQ(ofRank({arranged.begin() + 12, arranged.begin() + 16}, 3, false).size(), 4u);
    EXPECT_EQ(ofRank({arranged.begin() + 16, arranged.begin() + 20}, 3, true).size(), 4u);
    EXPECT_EQ(std::vector<CardValue>(arranged.begin() + 20, arranged.end()),
              (std::vector<CardValue>{kKs, k10s, k5s, k2h, kAc, kJd, k9h}));
    // Every card is face up at the bottom, centred on x = 500, 22 % apart.
    for (int j = 0; j < 27; ++j) {
        const auto& entry = table().seats[0].cards[j];
        PictureBox* pic = w.cardImage[0][table().seats[0].pictureSlots[j]];
        SCOPED_TRACE(j);
        EXPECT_FALSE(pic->isHidden());
        EXPECT_EQ(pic->pictureNumber(), w.pictureTables.cardFace[rules::faceCodeOf(entry.value)]);
        EXPECT_EQ(pic->y(), 565);
        EXPECT_EQ(pic->size(), QSize(90, 120));
        EXPECT_NEAR(pic->x(), rowLeft(500, 27, j, 90), 1.0);
    }
    for (int p = 1; p <= 3; ++p) {
        EXPECT_EQ(table().seats[p].cardCount, 27);
        EXPECT_FALSE(w.shanImage[p - 1]->isHidden());
        EXPECT_EQ(w.shanImage[p - 1]->pictureNumber(), stackPicture(p, 3));
    }
    EXPECT_EQ(w.shanImage[1]->size(), QSize(220, 175));

    // --- Trick 1: the local player leads ------------------------------------
    deliver(event(P3, P0, 0));
    EXPECT_TRUE(table().turnFlag);
    EXPECT_FALSE(w.Operation[client::OpPlay]->isHidden());
    EXPECT_FALSE(w.Operation[client::OpHint]->isHidden());
    EXPECT_TRUE(w.Operation[client::OpPass]->isHidden());
    EXPECT_FALSE(w.Operation[client::OpPass]->isEnabled());
    EXPECT_EQ(w.Time_Img->pos(), QPoint(800, 550));
    EXPECT_EQ(w.Number->pos(), QPoint(848, 555));
    EXPECT_EQ(w.Number->text(), QStringLiteral("3"));
    EXPECT_FALSE(w.Number->isHidden());

    // Two cards of different ranks are refused: the notice, nothing sent.
    raiseCards({k9h, kJd});
    EXPECT_TRUE(raised(k9h));
    EXPECT_EQ(pictureOf(k9h)->y(), 565 - 24);
    rightClickTable();
    EXPECT_TRUE(w.ChuPai->isVisible());
    ticks(4);
    EXPECT_TRUE(received(protocol::MessageType::PlayCards).empty());
    EXPECT_EQ(table().seats[0].cardCount, 27);
    EXPECT_TRUE(raised(k9h) && raised(kJd));
    // Restore lowers them and closes the notice.
    clickOperation(client::OpRestore);
    EXPECT_FALSE(w.ChuPai->isVisible());
    EXPECT_TRUE(raisedCards().empty());

    // A pair of black 3s, raised by left clicks, played by a right click on a card.
    const std::vector<CardValue> black3 = {arranged[12], arranged[13]};
    raiseCards({black3[1], black3[0]});
    press(w.cardImage[0][20], Qt::RightButton);
    auto sent = plays(1);
    ASSERT_EQ(sent.size(), 1u);
    // Card ids in hand order (the selection order), HandType 2, seat mask 1.
    EXPECT_EQ(sent[0], playFrame(P0, 2, ids(black3)));
    EXPECT_FALSE(table().turnFlag);
    EXPECT_TRUE(w.Operation[client::OpPlay]->isHidden());
    EXPECT_TRUE(w.Time_Img->isHidden());
    EXPECT_EQ(table().seats[0].cardCount, 25);
    // The pair stands in the local row; the hand closes the gap.
    for (int i = 0; i < 2; ++i) {
        PictureBox* pic = w.cardImage[0][table().playedRows[0].entries[i]];
        EXPECT_EQ(pic->y(), 430);
        EXPECT_EQ(pic->size(), QSize(80, 108));
        EXPECT_NEAR(pic->x(), rowLeft(500, 2, i, 80), 1.0);
        EXPECT_EQ(pic->pictureNumber(), w.pictureTables.cardFace[rules::faceCodeOf(black3[i])]);
    }
    for (int j = 0; j < 25; ++j)
        EXPECT_NEAR(w.cardImage[0][table().seats[0].pictureSlots[j]]->x(), rowLeft(500, 25, j, 90), 1.0);

    sounds.clear();
    deliver(event(P0, P1, 0, black3, HandType::Pair));
    EXPECT_EQ(sounds, std::vector<GameSound>{GameSound::Turn});
    EXPECT_EQ(w.Time_Img->pos(), QPoint(16, 210));  // 0.2 x the clock's width of 81
    EXPECT_FALSE(table().ownTurn);

    const auto pos1Pair = cards("8♦ 8♣", 60);
    deliver(event(P1, P2, 0, pos1Pair, HandType::Pair));
    expectOpponentRow(1, pos1Pair, 0);
    EXPECT_EQ(table().seats[1].cardCount, 25);
    EXPECT_EQ(w.shanImage[0]->pictureNumber(), stackPicture(1, 3));
    EXPECT_EQ(table().tableHandType, 2);
    EXPECT_EQ(table().tableCards[0], 8 * 256 + rules::Suit::Diamonds);

    const auto pos2Pair = cards("10♥ 10♥", 62);
    deliver(event(P2, P3, 0, pos2Pair, HandType::Pair));
    expectOpponentRow(2, pos2Pair, 0);
    deliver(event(P3, P0, 0));

    // The local player follows the pair of 10s: three hint presses step
    // through the answers, the play button plays the third.
    sounds.clear();
    clickOperation(client::OpHint);
    EXPECT_EQ(raisedCards(), (std::vector<CardValue>{kKs, k10s, k5s}));  // pure spades point triple
    clickOperation(client::OpHint);
    EXPECT_EQ(raisedCards(), ofRank(hand(), 3, true));  // red four of 3s
    clickOperation(client::OpHint);
    const std::vector<CardValue> red4 = ofRank(hand(), 4, true);
    EXPECT_EQ(raisedCards(), red4);  // red four of 4s
    EXPECT_EQ(sounds, std::vector<GameSound>(3, GameSound::Hint));
    clickOperation(client::OpPlay);
    sent = plays(2);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1], playFrame(P0, 14, ids(red4)));
    deliver(event(P0, P1, 0, red4, HandType::RedFour));
    deliver(event(P1, P2, 0));
    deliver(event(P2, P3, 0));
    deliver(event(P3, P0, 0));
    // The trick ends: its 20 points go to the local player, who leads.
    deliver(event(P0, P0, 9, red4, HandType::RedFour, 20));
    EXPECT_EQ(w.LblDefen[0]->text(), QStringLiteral("20"));
    EXPECT_EQ(table().tableHandType, 0);
    for (int p = 1; p < 4; ++p)
        for (PictureBox* pic : w.cardImage[p])
            EXPECT_TRUE(pic->isHidden());
    for (CardValue v : red4)
        EXPECT_EQ(indexOf(v), -1);
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(w.cardImage[0][table().previousRows[0].entries[i]]->isHidden());
    EXPECT_FALSE(w.Operation[client::OpPlay]->isHidden());

    // --- Trick 2: the clock runs out twice ------------------------------------
    // Leading: the lowest card with its rank mates, here the 9 of hearts alone.
    ticks(4 * 20 + 2);
    sent = plays(3);
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[2], playFrame(P0, 1, {idOf(k9h)}));
    EXPECT_TRUE(w.Time_Img->isHidden());
    deliver(event(P0, P1, 0, {k9h}, HandType::Single));
    deliver(event(P1, P2, 0, cards("K♥#64"), HandType::Single));
    deliver(event(P2, P3, 0, cards("BJ#65"), HandType::Single));
    deliver(event(P3, P0, 0));
    // Following the big joker: the hint's first answer, the point triple
    // (sent K, 10, 5 as the classification orders it).
    ticks(4 * 20 + 2);
    sent = plays(4);
    ASSERT_EQ(sent.size(), 4u);
    EXPECT_EQ(sent[3], playFrame(P0, 13, {idOf(kKs), idOf(k10s), idOf(k5s)}));
    deliver(event(P0, P1, 0, {kKs, k10s, k5s}, HandType::PureSpades));
    deliver(event(P1, P2, 0));
    deliver(event(P2, P3, 0));
    deliver(event(P3, P0, 0));
    deliver(event(P0, P0, 9, {kKs, k10s, k5s}, HandType::PureSpades, 35));
    EXPECT_EQ(w.LblDefen[0]->text(), QStringLiteral("55"));

    // --- The local player plays out ----------------------------------------
    const std::vector<CardValue> held = hand();
    leadAndWin({held[0], held[1], held[2], held[3]}, 16, 0);                      // four jokers
    leadAndWin(ofRank(hand(), 4, false), 15, 0);                                  // black four of 4s
    leadAndWin(ofRank(hand(), 3, true), 14, 0);                                   // red four of 3s
    leadAndWin(ofRank(hand(), 3, false), 2, 0);                                   // the last black 3s
    leadAndWin({k2h}, 1, 0);
    leadAndWin({kAc}, 1, 0);
    ASSERT_EQ(hand(), std::vector<CardValue>{kJd});
    raiseCards({kJd});
    rightClickTable();
    sent = plays(11);
    ASSERT_EQ(sent.size(), 11u);
    EXPECT_EQ(sent[10], playFrame(P0, 1, {idOf(kJd)}));
    EXPECT_EQ(table().seats[0].cardCount, 0);
    EXPECT_FALSE(w.first[0]->isHidden());
    EXPECT_EQ(w.first[0]->pictureNumber(), 360);  // first place
    EXPECT_EQ(table().finishedCount, 1);
    deliver(event(P0, P1, 0, {kJd}, HandType::Single));
    deliver(event(P1, P2, 0));
    deliver(event(P2, P3, 0));
    // The trick goes to the local player; the lead passes to the right.
    deliver(event(P0, P3, 9, {kJd}, HandType::Single, 0));
    EXPECT_FALSE(table().ownTurn);

    // --- The right-hand player's stack shrinks and he plays out -------------
    struct Lead {
        std::vector<CardValue> cards;
        HandType type;
        int left;
        int stackSize;
    };
    const Lead leads[] = {
        {copies(6, card("7♠#70")), HandType::SixOfAKind, 21, 3},
        {cards("K♦#76"), HandType::Single, 20, 2},
        {copies(6, card("9♥#77")), HandType::SixOfAKind, 14, 1},
        {copies(6, card("Q♣#83")), HandType::SixOfAKind, 8, 0},
    };
    int slot = 0;
    for (const Lead& lead : leads) {
        SCOPED_TRACE(lead.left);
        deliver(event(P3, P1, 0, lead.cards, lead.type));
        expectOpponentRow(3, lead.cards, slot);
        slot += int(lead.cards.size());
        EXPECT_EQ(table().seats[3].cardCount, lead.left);
        EXPECT_FALSE(w.shanImage[2]->isHidden());
        EXPECT_EQ(w.shanImage[2]->pictureNumber(), stackPicture(3, lead.stackSize));
        deliver(event(P1, P2, 0));
        deliver(event(P2, P3, 0));
        deliver(event(P3, P3, 10, lead.cards, lead.type, lead.left == 20 ? 10 : 0));
    }
    EXPECT_EQ(w.LblDefen[3]->text(), QStringLiteral("10"));
    // His last eight cards end the trick; its 15 points go to the next player.
    const auto last8 = copies(8, card("6♥#89"));
    deliver(event(P3, P1, 1, last8, HandType::EightOfAKind, 15));
    expectOpponentRow(3, last8, 19);
    EXPECT_EQ(w.LblDefen[1]->text(), QStringLiteral("15"));
    EXPECT_EQ(table().seats[3].cardCount, 0);
    EXPECT_TRUE(w.shanImage[2]->isHidden());
    EXPECT_FALSE(w.first[3]->isHidden());
    EXPECT_EQ(w.first[3]->pictureNumber(), 361);  // second place

    // The left-hand player plays out in three leads of eight.
    for (int k = 0; k < 3; ++k) {
        const auto eight = copies(8, card(Rank(5 + k), Suit::Diamonds, 100 + 8 * k));
        deliver(event(P1, P2, 0, eight, HandType::EightOfAKind));
        if (k < 2) {
            EXPECT_EQ(w.shanImage[0]->pictureNumber(), stackPicture(1, k == 0 ? 2 : 0));
            deliver(event(P2, P1, 0));
            deliver(event(P1, P1, 10, eight, HandType::EightOfAKind, 0));
        }
    }
    EXPECT_EQ(w.first[1]->pictureNumber(), 362);  // third place
    EXPECT_EQ(table().finishedCount, 3);

    // --- Settlement ------------------------------------------------------------
    protocol::HandResult r;
    r.revealedSeatMask = P2;
    r.stake = 1000;
    r.currency = 2;  // gold bars
    const std::vector<CardValue> top = cards("5♠ 10♥ K♦ 9♣", 40);
    r.revealedCount = std::uint8_t(top.size());
    std::copy(top.begin(), top.end(), r.revealed.begin());
    r.places = {1, 3, 4, 2};
    r.tablePoints = {55, 15, 0, 10};
    r.unplayedPoints = {0, 0, 30, 0};
    r.scores = {60, 20, -80, 0};
    r.differences = {40, 0, -60, 20};
    r.settlements = {120, 40, -160, 0};
    r.credited = {116.4, 38.8, -150, 0};
    r.levels = {5, 12, 0, 41};
    sounds.clear();
    deliver(protocol::makeHandResult(r));

    const QStringList local = {
        QStringLiteral("房间番数：1000金币"), "", QStringLiteral("争游:第 1名"), "", QStringLiteral("桌面得分:55分"), "",
        "",  // no unplayed points here
        QStringLiteral("得分:60分"), "", QStringLiteral("减20分"), "", QStringLiteral("差分:40分"), "", "",
        QStringLiteral("   结算：120金条"), "", "", QStringLiteral("   扣税：3%")};
    const QStringList left = {
        QStringLiteral("房间番数：1000金币"), "", QStringLiteral("争游:第 3名"), "", QStringLiteral("桌面得分:15分"), "",
        QStringLiteral("吃第四名30分"),
        QStringLiteral("得分:20分"), "", QStringLiteral("减60分"), "", QStringLiteral("差分:0分"), "", "",
        QStringLiteral("   结算：40金条"), "", "", QStringLiteral("   扣税：3%")};
    const QStringList topColumn = {
        QStringLiteral("房间番数：1000金币"), "", QStringLiteral("争游:第 4名"), "", QStringLiteral("桌面得分:0分"), "",
        QStringLiteral("剩下的牌有30分未出"),
        QStringLiteral("得分:-80分"), "", QStringLiteral("减80分"), "", QStringLiteral("差分:-60分"), "", "",
        QStringLiteral("   结算：-160金条"), "", QStringLiteral("   封  顶"), ""};
    const QStringList right = {
        QStringLiteral("房间番数：1000金币"), "", QStringLiteral("争游:第 2名"), "", QStringLiteral("桌面得分:10分"), "",
        "",
        QStringLiteral("得分:0分"), "", QStringLiteral("减40分"), "", QStringLiteral("差分:20分"), "", "",
        QStringLiteral("   结算：0金条"), "", "", ""};
    EXPECT_EQ(lines(w.Score->State[0]), local);
    EXPECT_EQ(lines(w.Score->State[1]), left);
    EXPECT_EQ(lines(w.Score->State[2]), topColumn);
    EXPECT_EQ(lines(w.Score->State[3]), right);
    EXPECT_EQ(lines(w.Score->State[4]), QStringList{QStringLiteral(" 结帐：116.4金条")});
    EXPECT_EQ(lines(w.Score->State[6]), QStringList{QStringLiteral(" 结帐：-150金条")});
    EXPECT_EQ(lines(w.Hero->Grade[0]), QStringList{QStringLiteral("116.4金条      ")});
    EXPECT_EQ(lines(w.Hero->Num), QStringList{QStringLiteral("1           ")});
    EXPECT_TRUE(w.Score->isVisible());

    // The players' records: coins and points credited and clamped, wins and losses.
    EXPECT_DOUBLE_EQ(table().players[0].coins, 50116.4);
    EXPECT_EQ(table().players[2].coins, 0);   // 100 - 150
    EXPECT_EQ(table().players[2].points, 850);
    EXPECT_EQ(table().players[0].winCount, 1);
    EXPECT_EQ(table().players[2].lossCount, 1);
    EXPECT_EQ(table().players[3].winCount + table().players[3].lossCount, 0);
    EXPECT_EQ(w.Cash[0]->text(), QStringLiteral("50116.4金条"));
    EXPECT_EQ(w.Cash[2]->text(), QStringLiteral("0金条"));
    EXPECT_EQ(w.Level[0]->text(), QStringLiteral("第五级"));
    EXPECT_EQ(w.Level[1]->text(), QStringLiteral("第十二级"));
    EXPECT_EQ(w.Level[2]->text(), QStringLiteral("新手"));  // level 0: unchanged
    EXPECT_EQ(w.Level[3]->text(), QStringLiteral("新手"));  // level 41: unchanged

    // The top player's hand lies face up in his row, arranged: K, 10, 5, 9.
    const int revealedFaces[] = {rules::faceCodeOf(top[2]), rules::faceCodeOf(top[1]), rules::faceCodeOf(top[0]),
                                 rules::faceCodeOf(top[3])};
    for (int i = 0; i < 4; ++i) {
        PictureBox* pic = w.cardImage[2][table().seats[2].pictureSlots[i]];
        EXPECT_FALSE(pic->isHidden());
        EXPECT_EQ(pic->pictureNumber(), w.pictureTables.cardFace[revealedFaces[i]]);
        EXPECT_EQ(pic->y(), 205);
        EXPECT_NEAR(pic->x(), rowLeft(500, 4, i, w.cardImage[2][0]->width()), 1.0);
    }
    for (PictureBox* badge : w.first)
        EXPECT_TRUE(badge->isHidden());

    // The pause before the next game.
    EXPECT_EQ(w.statusLines(), QStringList{QStringLiteral("请点击【继续】按钮继续游戏！")});
    EXPECT_EQ(w.welcomeLines(), QStringList{QStringLiteral("游戏将在15秒内开始")});
    EXPECT_FALSE(table().handInProgress);
    EXPECT_TRUE(client->pump.jobRunning(PumpJob::ReadyCountdown));
    EXPECT_EQ(w.Number->text(), QStringLiteral("15"));
    EXPECT_TRUE(w.lblDifen->isHidden());
    EXPECT_TRUE(table().startAllowed);
    EXPECT_EQ(sounds, std::vector<GameSound>{GameSound::Win});
}

}  // namespace
