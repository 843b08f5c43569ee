// The HandResult that settles a game: the score board column by column, the
// hero board, the players' records and the pause before the next game.
#include "game_harness.h"

#include <cmath>
#include <limits>

using namespace gametest;

namespace {

class Settlement : public GameFlow {
protected:
    void SetUp() override
    {
        GameFlow::SetUp();
        seatFour();
        deal();
    }
    // A baseline result: seat P2 is revealed, the places are 2, 1, 4, 3, and each credited amount
    // is at most its settlement. Tests copy it and change single fields.
    static protocol::HandResult result()
    {
        protocol::HandResult r;
        r.revealedSeatMask = P2;
        r.stake = 500;
        r.currency = 1;
        r.places = {2, 1, 4, 3};
        r.tablePoints = {40, 60, 0, 0};
        r.scores = {20, 40, -40, -20};
        r.differences = {10, 20, -20, -10};
        r.settlements = {50, 100, -100, -50};
        r.credited = {48.5, 97, -100, -45.5};
        r.levels = {1, 1, 1, 1};
        return r;
    }
    // The lines of score board column p.
    QStringList column(int p) { return lines(window().Score->State[p]); }
};

TEST_F(Settlement, ColumnsKeepTheirLengthWithOrWithoutUnplayedPoints)
{
    protocol::HandResult r = result();
    deliver(protocol::makeHandResult(r));
    for (int p = 0; p < 4; ++p) {
        EXPECT_EQ(column(p).size(), 18) << p;
        EXPECT_EQ(column(p)[6], QString()) << p;
    }
    // The columns are cleared, so the second result's lines are not added after the first result's
    // lines.
    for (auto* list : window().Score->State)
        list->clear();

    // The top player (4th) held 25 points; the right-hand player came third.
    r.unplayedPoints = {0, 0, 25, 0};
    deliver(protocol::makeHandResult(r));
    // The player holding points gets the first message, and the player placed third, at position
    // 3, gets the second.
    EXPECT_EQ(column(2)[6], QStringLiteral("剩下的牌有25分未出"));
    EXPECT_EQ(column(3)[6], QStringLiteral("吃第四名25分"));
    for (int p = 0; p < 4; ++p)
        EXPECT_EQ(column(p).size(), 18) << p;
    EXPECT_EQ(column(0)[6], QString());
}

TEST_F(Settlement, CapAndTaxMarks)
{
    protocol::HandResult r = result();
    // seat: winner taxed, loser capped, loser paying in full, nothing at all
    r.settlements = {120, -160, -100, 0};
    r.credited = {116.4, -150, -100, 0};
    deliver(protocol::makeHandResult(r));
    const struct {
        int position;
        const char* cap;
        const char* tax;
    } cases[] = {{0, "", "   扣税：3%"}, {1, "   封  顶", ""}, {2, "", ""}, {3, "", ""}};
    for (const auto& c : cases) {
        const QStringList col = column(c.position);
        ASSERT_EQ(col.size(), 18);
        EXPECT_EQ(col[16], QString::fromUtf8(c.cap)) << c.position;
        EXPECT_EQ(col[17], QString::fromUtf8(c.tax)) << c.position;
    }
    EXPECT_EQ(column(1)[14], QStringLiteral("   结算：-160金币"));
    // State[5] holds one line with -150, the amount credited to position 1.
    EXPECT_EQ(lines(window().Score->State[5]), QStringList{QStringLiteral(" 结帐：-150金币")});
}

TEST_F(Settlement, RecordsAreCreditedAndClamped)
{
    // Player 2 starts with 100 points, so a credit of -150 would take him to -50.
    table().players[2].points = 100;
    protocol::HandResult r = result();
    r.settlements = {0, 100, -100, -50};
    r.credited = {0, 97, -150, -45.5};
    deliver(protocol::makeHandResult(r));
    const auto& players = table().players;
    EXPECT_EQ(players[0].winCount + players[0].lossCount, 0);  // a settlement of 0 counts neither
    EXPECT_EQ(players[1].winCount, 1);
    // 20000 plus the credited 97. Player 3's 59954.5 is 60000 less 45.5.
    EXPECT_DOUBLE_EQ(players[1].coins, 20097);
    EXPECT_EQ(players[2].coins, 0);   // 100 - 150: never below 0
    EXPECT_EQ(players[2].points, 1);  // 100 - 150: never below 1
    EXPECT_EQ(players[2].lossCount, 1);
    EXPECT_DOUBLE_EQ(players[3].coins, 59954.5);
    EXPECT_EQ(window().Cash[3]->text(), QStringLiteral("59954.5金币"));
    EXPECT_EQ(sounds.back(), GameSound::Loss);  // the local player was credited nothing
}

// NaN and both infinities count as 0. Coins stay finite, no win or loss is counted, and no line
// shows nan or inf.
TEST_F(Settlement, AmountsThatAreNotNumbersCountAsZero)
{
    protocol::HandResult r = result();
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    r.settlements = {nan, inf, -inf, 0};
    r.credited = {nan, -inf, inf, nan};
    deliver(protocol::makeHandResult(r));
    for (int p = 0; p < 4; ++p) {
        EXPECT_TRUE(std::isfinite(table().players[p].coins));
        EXPECT_EQ(table().players[p].winCount + table().players[p].lossCount, 0);
        for (const QString& line : column(p))
            EXPECT_FALSE(line.contains(QStringLiteral("nan"), Qt::CaseInsensitive) ||
                         line.contains(QStringLiteral("inf"), Qt::CaseInsensitive))
                << line.toStdString();
    }
    // The local cash caption keeps 50000, and the settlement line reads 0.
    EXPECT_EQ(window().Cash[0]->text(), QStringLiteral("50000金币"));
    EXPECT_EQ(column(0)[14], QStringLiteral("   结算：0金币"));
}

TEST_F(Settlement, ARevealedHandAboveTwentySevenCardsKeepsTwentySeven)
{
    protocol::HandResult r = result();
    r.revealedSeatMask = P3;
    Frame f = protocol::makeHandResult(r);
    // Byte 16 is set to 40, and 27 card values follow, one every four bytes from offset 20. The
    // revealed hand must stop at 27 cards.
    f[16] = 40;
    for (int k = 0; k < 27; ++k)
        f.setU32(20 + 4 * k, static_cast<std::uint32_t>(card(Rank(3 + k % 13), Suit::Hearts, 60 + k)));
    deliver(f);
    EXPECT_EQ(table().seats[3].cardCount, 27);
    for (int k = 0; k < 27; ++k) {
        EXPECT_FALSE(window().cardImage[3][k]->isHidden()) << k;
        EXPECT_EQ(window().cardImage[3][k]->y(), 310);
    }
}

// The revealed mask names the local seat, yet the local hand must stay exactly as dealt.
TEST_F(Settlement, TheLocalHandIsNotRevealed)
{
    protocol::HandResult r = result();
    r.revealedSeatMask = P0;
    r.revealedCount = 1;
    r.revealed[0] = card("3♥#99");
    const auto before = hand();
    deliver(protocol::makeHandResult(r));
    EXPECT_EQ(hand(), before);
}

TEST_F(Settlement, SpectatorsGetNoReadyCountdown)
{
    client->params.spectator = true;
    // The two labels are shown first, so the test can see that a spectator's result leaves them
    // shown. No ready countdown starts, and Number stays hidden.
    window().lblDifen->show();
    window().lblBeishu->show();
    deliver(protocol::makeHandResult(result()));
    EXPECT_FALSE(client->pump.jobRunning(PumpJob::ReadyCountdown));
    EXPECT_FALSE(window().lblDifen->isHidden());
    EXPECT_FALSE(window().lblBeishu->isHidden());
    EXPECT_TRUE(window().Number->isHidden());
}

TEST_F(Settlement, TheBossKeyKeepsTheScoreBoardHidden)
{
    // With bossKey set, the board stays hidden but is still filled with its 18 lines.
    table().bossKey = true;
    deliver(protocol::makeHandResult(result()));
    EXPECT_FALSE(window().Score->isVisible());
    EXPECT_EQ(column(0).size(), 18);
}

TEST_F(Settlement, TheHeroBoardGainsALinePerGame)
{
    deliver(protocol::makeHandResult(result()));
    protocol::HandResult second = result();
    second.credited = {-20, 30, 0, -10};
    deliver(protocol::makeHandResult(second));
    // Each game adds one line. Numbers are padded to 12 characters ("1" plus 11 spaces), and
    // amounts to 13 ("48.5金币" plus 7, "-20金币" plus 8).
    EXPECT_EQ(lines(window().Hero->Num), (QStringList{QStringLiteral("1           "), QStringLiteral("2           ")}));
    EXPECT_EQ(lines(window().Hero->Grade[0]),
              (QStringList{QStringLiteral("48.5金币") + QString(7, QLatin1Char(' ')),
                           QStringLiteral("-20金币") + QString(8, QLatin1Char(' '))}));
    EXPECT_EQ(table().completedGames, 2);
}

}  // namespace

namespace {

// One player's record before a HandResult, the amounts the frame gives him
// and what the table must show and keep afterwards.
struct RecordEdge {
    // Player 3's coins and points before the result.
    double coinsBefore, pointsBefore;
    // The settlement and credited amounts the frame gives player 3.
    double settlement, credited;
    // Expected coins and points after the result. Coins stop at 0, and points below 0 become 1, as
    // the cases show.
    double coinsAfter, pointsAfter;
    int wins, losses;
    const char* cap;
    const char* tax;
};

}  // namespace

TEST_F(Settlement, RecordsAndMarksOnBothSidesOfZero)
{
    const RecordEdge cases[] = {
        // Coins stop at 0, points are set to 1 only below 0.
        {100, 100, -100, -100, 0, 0, 0, 1, "", ""},
        {100, 100, -101, -101, 0, 1, 0, 1, "", ""},
        {100, 100, -99, -99, 1, 1, 0, 1, "", ""},
        {100, 100, -100, -100.5, 0, 1, 0, 1, "   封  顶", ""},
        // A loser credited nothing shows no cap: only a negative amount does.
        {0, 100, -100, 0, 0, 100, 0, 1, "", ""},
        {0, 100, -100, -0.5, 0, 99.5, 0, 1, "   封  顶", ""},
        // The smallest win and loss count; any gain is taxed.
        {100, 100, 0.5, 0.01, 100.01, 100.01, 1, 0, "", "   扣税：3%"},
        {100, 100, -0.5, -0.5, 99.5, 99.5, 0, 1, "", ""},
        {100, 100, 0, 0, 100, 100, 0, 0, "", ""},
    };
    for (const RecordEdge& c : cases) {
        SCOPED_TRACE(std::to_string(c.settlement) + " / " + std::to_string(c.credited));
        // Player 3's record is reset on each pass, so counts and amounts from one case never reach
        // the next.
        auto& dave = table().players[3];
        dave.coins = c.coinsBefore;
        dave.points = c.pointsBefore;
        dave.winCount = dave.lossCount = 0;
        protocol::HandResult r = result();
        r.settlements[3] = c.settlement;
        r.credited[3] = c.credited;
        deliver(protocol::makeHandResult(r));
        // For example, 100 coins and points credited -100.5 fall to -0.5. Coins stop at 0 and
        // points become 1, while a credit of -100 leaves points at exactly 0.
        EXPECT_DOUBLE_EQ(dave.coins, c.coinsAfter);
        EXPECT_DOUBLE_EQ(dave.points, c.pointsAfter);
        EXPECT_EQ(dave.winCount, c.wins);
        EXPECT_EQ(dave.lossCount, c.losses);
        const QStringList col = column(3);
        ASSERT_EQ(col.size(), 18);
        EXPECT_EQ(col[16], QString::fromUtf8(c.cap));
        EXPECT_EQ(col[17], QString::fromUtf8(c.tax));
    }
}

TEST_F(Settlement, LevelLabelsFromOneToFortyOnly)
{
    protocol::HandResult r = result();
    // Levels 1, 40 and 39 get labels. 255 is outside 1 to 40, so that label keeps its earlier
    // text.
    r.levels = {1, 40, 255, 39};
    deliver(protocol::makeHandResult(r));
    EXPECT_EQ(window().Level[0]->text(), QStringLiteral("第一级"));
    EXPECT_EQ(window().Level[1]->text(), QStringLiteral("第四十级"));
    EXPECT_EQ(window().Level[2]->text(), QStringLiteral("新手"));  // unchanged
    EXPECT_EQ(window().Level[3]->text(), QStringLiteral("第三十九级"));
}
