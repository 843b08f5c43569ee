// The game flow's rules for seats and settlement, driven against a view that
// shows nothing: no window, no connection.
#include "fake_table_view.h"
#include "recording_services.h"

#include "game/game.h"
#include "game/table_state.h"
#include "net/command_line.h"
#include "net/lobby_link.h"
#include "net/program_life.h"
#include "net/pump.h"
#include "platform/windowlink.h"

#include <gtest/gtest.h>

using client::kPositions;
using protocol::PlayerJoined;

namespace {

// Builds the real game flow around recording services and a fake view. Members initialise in
// declaration order, and each initializer here uses ones declared above it, so reordering the
// fields would hand out references to unconstructed objects.
class GameRules : public ::testing::Test {
protected:
    RecordingServices services;
    // Ending the program goes through services.endProgram, which is what the leaving test checks
    // stays untouched.
    client::ProgramLife life{[this] { services.endProgram(); }};
    client::TableState table;
    client::ConnectParams params;
    client::LobbyLink lobby{services, life};
    // The pump reads the hand-in-progress flag and the local seat mask through these lambdas each
    // time it asks, so it sees table's current state.
    client::NetworkPump pump{params, lobby, life,
                             client::TableFacts{[this] { return table.handInProgress; },
                                                [this] { return table.localSeatMask(); }}};
    FakeTableView view;
    // Declared last because it takes references to every member above.
    client::Game game{table, view, pump, lobby, services, params, life};

    // The local player sits at server seat `localSeat`; a joiner at `seat`.
    PlayerJoined joiner(int seat, const QString& account, bool ready = false, int localSeat = 0) const
    {
        PlayerJoined j;
        // The recipient mask names the local seat, which shifts where each server seat is shown.
        j.recipientSeatMask = protocol::maskOfSeat(localSeat);
        j.joinerSeatMask = protocol::maskOfSeat(seat);
        j.ready = ready;
        j.info.accountName = account;
        j.info.nickname = account + QStringLiteral("-nick");
        // Every joiner carries this tag and 100 coins, giving the name line "[会员] ann-nick" and
        // the 100 coins the settlement figures start from.
        j.info.tag = QStringLiteral("会员");
        j.info.coins = 100;
        return j;
    }
    int minimizeRequests() const
    {
        int n = 0;
        // A bool adds 0 or 1, so n counts the Send calls that ask the lobby window to minimise.
        for (const LobbyCall& call : services.lobbyCalls)
            n += call.kind == LobbyCall::Send && call.message == platform::WM_SYSCOMMAND &&
                 call.wParam == platform::SC_MINIMIZE;
        return n;
    }
};

// Two ready opponents are not enough; the third, carol's later mark, prepares the next game, while
// the local seat 0 stays unready.
TEST_F(GameRules, ReadyJoinersAreMarkedAndTheThirdReadyOpponentPreparesTheNextGame)
{
    game.onPlayerJoined(joiner(0, QStringLiteral("me")));
    game.onPlayerJoined(joiner(1, QStringLiteral("ann"), true));
    game.onPlayerJoined(joiner(2, QStringLiteral("bob"), true));
    EXPECT_TRUE(view.ready[1]);
    EXPECT_TRUE(view.ready[2]);
    EXPECT_FALSE(table.newGamePrepared);
    EXPECT_EQ(view.tablesCleared, 0);

    // Carol joins unready and says she is ready later.
    game.onPlayerJoined(joiner(3, QStringLiteral("carol")));
    EXPECT_FALSE(view.ready[3]);
    // Ready marks name an account, not a seat.
    game.onPlayerReady({QStringLiteral("carol"), true});
    EXPECT_TRUE(view.ready[3]);
    EXPECT_EQ(table.ready, (std::array<bool, 4>{false, true, true, true}));
    EXPECT_TRUE(table.newGamePrepared);
    EXPECT_GE(view.tablesCleared, 1);
}

TEST_F(GameRules, AReadyMarkNamesOnlyASeatedAccount)
{
    game.onPlayerJoined(joiner(0, QStringLiteral("me")));
    game.onPlayerJoined(joiner(1, QStringLiteral("ann")));
    // The stranger has no seat and ann's mark is false, so neither changes a ready flag.
    game.onPlayerReady({QStringLiteral("stranger"), true});
    game.onPlayerReady({QStringLiteral("ann"), false});
    EXPECT_EQ(table.ready, (std::array<bool, 4>{}));
    EXPECT_EQ(view.ready, (std::array<bool, 4>{}));
}

TEST_F(GameRules, AnAccountAlreadySeatedIsNotSeatedTwice)
{
    game.onPlayerJoined(joiner(0, QStringLiteral("me")));
    game.onPlayerJoined(joiner(1, QStringLiteral("ann")));
    game.onPlayerJoined(joiner(2, QStringLiteral("ann")));
    // The duplicate account is refused with a message box; seat 2 stays empty and seatedPlayers
    // stays at 2.
    EXPECT_EQ(services.messageBoxes, QStringList{QStringLiteral("Brisvane|出现相同的seatid")});
    EXPECT_FALSE(table.seatTaken(2));
    EXPECT_TRUE(view.seats[2].nameLine.isEmpty());
    EXPECT_EQ(view.seats[1].nameLine, QStringLiteral("[会员] ann-nick"));
    EXPECT_EQ(table.seatedPlayers, 2);
}

TEST_F(GameRules, TheFourthPlayerBringsTheTableForwardAndSendsTheLobbyDown)
{
    const char* accounts[] = {"me", "ann", "bob", "carol"};
    for (int seat = 0; seat < 3; ++seat)
        game.onPlayerJoined(joiner(seat, QString::fromLatin1(accounts[seat])));
    EXPECT_EQ(view.timesForward, 0);
    EXPECT_EQ(minimizeRequests(), 0);

    // Only the fourth join brings the view forward and sends one minimise request; the status line
    // says the game starts within 15 seconds.
    game.onPlayerJoined(joiner(3, QStringLiteral("carol")));
    EXPECT_EQ(view.timesForward, 1);
    EXPECT_EQ(minimizeRequests(), 1);
    EXPECT_TRUE(table.newGamePrepared);
    EXPECT_EQ(view.statusLine, QStringLiteral("游戏将在15秒内开始"));
}

TEST_F(GameRules, AnOpponentWhoLeavesEmptiesTheSeatButNotTheOthers)
{
    game.onPlayerJoined(joiner(0, QStringLiteral("me")));
    game.onPlayerJoined(joiner(1, QStringLiteral("ann"), true));
    game.onPlayerJoined(joiner(2, QStringLiteral("bob"), true));
    // bob leaves by account name; his seat, name line and ready mark clear, ann's stay, and the
    // program keeps running.
    game.onPlayerLeft(QStringLiteral("bob"));

    EXPECT_FALSE(table.seatTaken(2));
    EXPECT_FALSE(view.ready[2]);
    EXPECT_TRUE(view.seats[2].nameLine.isEmpty());
    // Only the prefix is checked: bob's nickname and "退出了游戏 ", with the rest of the line free.
    EXPECT_TRUE(view.statusLine.startsWith(QStringLiteral("bob-nick退出了游戏 "))) << view.statusLine.toStdString();
    EXPECT_TRUE(table.seatTaken(1));
    EXPECT_TRUE(view.ready[1]);
    EXPECT_EQ(table.seatedPlayers, 2);
    EXPECT_FALSE(services.ended);
}

// ---- Settlement ------------------------------------------------------------

struct SettlementCase {
    const char* name;
    // Settlement is the figure due and credited is what the seat actually got: 40 becomes 38.8
    // after the 3% tax, and -150 becomes -100 because the seat held only 100.
    double settlement, credited;
    std::uint8_t currency;
    // The last four lines of the position's score column, its checkout line,
    // its hero-board amount and its coins afterwards (100 before).
    std::array<const char*, 4> lines;
    const char* checkout;
    const char* hero;
    const char* coins;
};

class SettlementLines : public GameRules, public ::testing::WithParamInterface<SettlementCase> {};

TEST_P(SettlementLines, EachSeatsFiguresLandAtItsPosition)
{
    const SettlementCase& c = GetParam();
    // The local player sits at seat 2: seat 0 is shown at position 2, seat 3
    // at position 1. The case's figures go to seat 0, the others break even.
    constexpr int kLocalSeat = 2, kSeat = 0, kPosition = 2;
    const QString accounts[] = {QStringLiteral("ann"), QStringLiteral("bob"), QStringLiteral("me"),
                                QStringLiteral("carol")};
    for (int seat = 0; seat < 4; ++seat)
        game.onPlayerJoined(joiner(seat, accounts[seat], false, kLocalSeat));
    // Confirms the seat-to-position mapping before the test reads position 2's column.
    ASSERT_EQ(table.positionOfMask(protocol::maskOfSeat(kSeat)), kPosition);

    protocol::HandResult result;
    result.currency = c.currency;
    result.revealedSeatMask = protocol::maskOfSeat(kLocalSeat);
    result.places = {1, 2, 3, 4};
    // Only seat 0 gets figures; the other seats keep zero and so break even.
    result.settlements[kSeat] = c.settlement;
    result.credited[kSeat] = c.credited;
    game.onHandResult(result);

    const QStringList& column = view.scoreSheet.columns[kPosition];
    ASSERT_GE(column.size(), 4);
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(column[column.size() - 4 + k], QString::fromUtf8(c.lines[k])) << "line " << k;
    ASSERT_FALSE(view.scoreSheet.checkout[kPosition].isEmpty());
    EXPECT_EQ(view.scoreSheet.checkout[kPosition].back(), QString::fromUtf8(c.checkout));
    ASSERT_EQ(view.heroRows.size(), 1u);
    EXPECT_EQ(view.heroRows[0][kPosition].trimmed(), QString::fromUtf8(c.hero));
    EXPECT_EQ(view.coins[kPosition], QString::fromUtf8(c.coins));
    // A seat that broke even keeps its coins.
    const QString unit = c.currency == 1 ? QStringLiteral("金币") : QStringLiteral("金条");
    // Position 1 shows seat 3, which broke even, so it keeps its 100 in the case's unit.
    EXPECT_EQ(view.coins[1], QStringLiteral("100") + unit);
    EXPECT_TRUE(view.scoreBoardShown);
    // After a hand result the score board is up and a new start is allowed.
    EXPECT_TRUE(table.startAllowed);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SettlementLines,
    ::testing::Values(
        SettlementCase{"Winner", 40, 38.8, 1, {"   结算：40金币", "", "", "   扣税：3%"}, " 结帐：38.8金币", "38.8金币",
                       "138.8金币"},
        SettlementCase{"LoserPaysInFull", -40, -40, 1, {"   结算：-40金币", "", "", ""}, " 结帐：-40金币", "-40金币",
                       "60金币"},
        SettlementCase{"LoserCappedAtWhatHeHad", -150, -100, 1, {"   结算：-150金币", "", "   封  顶", ""},
                       " 结帐：-100金币", "-100金币", "0金币"},
        SettlementCase{"GoldBars", 20, 19.4, 2, {"   结算：20金条", "", "", "   扣税：3%"}, " 结帐：19.4金条", "19.4金条",
                       "119.4金条"}),
    [](const ::testing::TestParamInfo<SettlementCase>& info) { return std::string(info.param.name); });

}  // namespace
