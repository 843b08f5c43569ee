// A table without sockets: frames go to recorders, time comes from Qt timers.
#include "log_fields.h"
#include "raw_client.h"
#include "wait.h"

#include "server/table.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace server;
using testing_server::ensureApp;
using protocol::Frame;
using protocol::MessageType;

namespace {

struct Recorder : FrameSink {
    std::vector<Frame> frames;
    void sendFrame(const Frame& f) override { frames.push_back(f); }
    std::vector<Frame> of(MessageType t) const { return testing_server::framesOf(frames, t); }
};

class TableTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ensureApp();
        QString error;
        ASSERT_TRUE(log.open(dir.filePath(QStringLiteral("t.log")), error));
    }

    QStringList lines(const char* event)
    {
        QFile f(dir.filePath(QStringLiteral("t.log")));
        f.open(QIODevice::ReadOnly);
        QStringList out;
        for (const QByteArray& l : f.readAll().split('\n'))
            if (l.startsWith(QByteArray(event) + ' '))
                out << QString::fromUtf8(l);
        return out;
    }

    // The value of key=... in a log line.
    static QString field(const QString& line, const QString& key)
    {
        return QString::fromUtf8(testing_server::logField(line.toUtf8(), key.toUtf8()));
    }

    QTemporaryDir dir;
    Accounts accounts;
    EventLog log;
};

}  // namespace

TEST_F(TableTest, BotsPlayOnAndTheFirstFinisherLeadsTheNextGame)
{
    Table table(0, {1000, 0, 10}, accounts, log, 77);
    for (int s = 0; s < 4; ++s)
        table.seatBot(s);
    ASSERT_TRUE(waitUntil([&] { return table.gamesPlayed() >= 3; }, 30000));

    const QStringList deals = lines("deal");
    const QStringList results = lines("game-result");
    ASSERT_GE(results.size(), 2);
    for (int g = 0; g + 1 < results.size() && g + 1 < deals.size(); ++g) {
        const QStringList places = field(results[g], QStringLiteral("places")).split(',');
        const int first = static_cast<int>(places.indexOf(QStringLiteral("1")));
        EXPECT_EQ(field(deals[g + 1], QStringLiteral("leader")).toInt(), first) << g;
    }
    // The accounts follow the credited amounts of every game.
    std::array<std::int64_t, 4> coins{100000, 100000, 100000, 100000};
    for (const QString& r : results.mid(0, table.gamesPlayed())) {
        const QStringList credited = field(r, QStringLiteral("credited")).split(',');
        for (int s = 0; s < 4; ++s)
            coins[s] += credited[s].toLongLong();
    }
    for (int s = 0; s < 4; ++s)
        EXPECT_EQ(accounts.get(QStringLiteral("bot0-%1").arg(s)).coins, coins[s]);
    EXPECT_TRUE(lines("refused-play").isEmpty());
}

TEST_F(TableTest, APersonWhoseClockRunsOutPassesOrIsLedFor)
{
    Table table(3, {20, 0, 10}, accounts, log, 5);
    for (int s = 1; s < 4; ++s)
        table.seatBot(s);
    Recorder ann;
    ASSERT_EQ(table.seatPerson(QStringLiteral("ann"), &ann), 0);
    ASSERT_EQ(ann.of(MessageType::PlayerJoined).size(), 4u);
    EXPECT_EQ(protocol::readPlayerJoined(ann.frames[0]).info.accountName, QStringLiteral("ann"));
    EXPECT_EQ(ann.frames[0][226] & 0x0F, 1);
    EXPECT_EQ(protocol::readPlayerJoined(ann.frames[0]).info.seatId, 3 * 16 + 1);

    table.handleFrame(0, protocol::makeSeatStatus(1, protocol::SeatReady));
    ASSERT_EQ(ann.of(MessageType::NewHand).size(), 1u);
    ASSERT_TRUE(waitUntil([&] { return !ann.of(MessageType::HandResult).empty(); }, 30000));

    // Every move of seat 0 came from its clock: passes, and leads the server made for it.
    for (const QString& l : lines("play") + lines("pass"))
        if (field(l, QStringLiteral("seat")) == QStringLiteral("0")) {
            EXPECT_EQ(field(l, QStringLiteral("by")), QStringLiteral("timeout")) << l.toStdString();
        }
    EXPECT_TRUE(lines("refused-play").isEmpty());

    // After the game the bots wait for ann, so she can look at the result:
    // nobody gets ready and no new game starts.
    const std::size_t readyBefore = ann.of(MessageType::PlayerReady).size();
    EXPECT_FALSE(waitUntil([&] { return ann.of(MessageType::PlayerReady).size() > readyBefore; }, 300));
    EXPECT_EQ(ann.of(MessageType::NewHand).size(), 1u);
    EXPECT_FALSE(table.handRunning());

    // Once she is ready, the bots follow and the next game starts.
    table.handleFrame(0, protocol::makeSeatStatus(1, protocol::SeatReady));
    ASSERT_TRUE(waitUntil([&] { return ann.of(MessageType::NewHand).size() == 2u; }, 5000));
    EXPECT_EQ(ann.of(MessageType::PlayerReady).size(), readyBefore + 4);
    EXPECT_TRUE(table.handRunning());
}

TEST_F(TableTest, APersonKeepingAFullTableWaitingIsMadeReady)
{
    TableConfig config{60000, 0, 10};
    config.autoReadyMs = 50;
    Table table(0, config, accounts, log, 2);
    for (int s = 1; s < 4; ++s)
        table.seatBot(s);
    Recorder ann;
    ASSERT_EQ(table.seatPerson(QStringLiteral("ann"), &ann), 0);
    EXPECT_TRUE(ann.of(MessageType::NewHand).empty());
    ASSERT_TRUE(waitUntil([&] { return ann.of(MessageType::NewHand).size() == 1u; }, 5000));
    EXPECT_EQ(lines("auto-ready").size(), 1);
}

TEST_F(TableTest, LeavingDuringAHandFreesTheSeatAndEndsTheHand)
{
    Table table(0, {60000, 60000, 10}, accounts, log, 1);
    table.seatBot(3);
    table.seatBot(2);
    Recorder ann, bob;
    ASSERT_EQ(table.seatPerson(QStringLiteral("ann"), &ann), 0);
    ASSERT_EQ(table.seatPerson(QStringLiteral("bob"), &bob), 1);
    table.handleFrame(0, protocol::makeSeatStatus(1, protocol::SeatReady));
    table.handleFrame(1, protocol::makeSeatStatus(2, protocol::SeatReady));
    ASSERT_TRUE(table.handRunning());

    table.removePerson(0, false);
    EXPECT_FALSE(table.handRunning());
    EXPECT_EQ(table.freeSeat(), 0);
    ASSERT_EQ(bob.of(MessageType::SeatStatus).size(), 1u);
    EXPECT_EQ(bob.of(MessageType::SeatStatus)[0].seatMask(), 1);
    EXPECT_TRUE(ann.of(MessageType::SeatStatus).empty());

    // Between games the others get PlayerLeft instead.
    table.removePerson(1, true);
    EXPECT_EQ(accounts.get(QStringLiteral("bob")).drops, 1);
    Recorder cat;
    ASSERT_EQ(table.seatPerson(QStringLiteral("cat"), &cat), 0);
    table.removePerson(0, false);
    EXPECT_EQ(table.freeSeat(), 0);
    EXPECT_TRUE(cat.of(MessageType::PlayerLeft).empty()) << "nobody else is there to tell";
    Recorder dan, eve;
    table.seatPerson(QStringLiteral("dan"), &dan);
    table.seatPerson(QStringLiteral("eve"), &eve);
    table.removePerson(0, false);
    ASSERT_EQ(eve.of(MessageType::PlayerLeft).size(), 1u);
    EXPECT_EQ(protocol::readRosterAccount(eve.of(MessageType::PlayerLeft)[0]), QStringLiteral("dan"));
}

namespace {

std::vector<CardValue> sorted(std::vector<CardValue> cards)
{
    std::sort(cards.begin(), cards.end());
    return cards;
}

}  // namespace

// A bot seat hears what a person's client on that seat hears: at the deal
// its own 27 cards and 27 for each other seat, the others' cards unseen; at
// the end every play, the points and the places of the HandResult.
TEST_F(TableTest, BotSeatsKnowTheGameFromTheFramesTheyReceive)
{
    TableConfig config{20, 0, 10};
    config.botSkills = {0, 1, 2, 3};
    config.botIterations = 30;
    Table table(2, config, accounts, log, 41);
    for (int s = 1; s < 4; ++s)
        table.seatBot(s);
    Recorder ann;
    ASSERT_EQ(table.seatPerson(QStringLiteral("ann"), &ann), 0);
    EXPECT_EQ(table.bot(0), nullptr);
    const QStringList joins = lines("join");
    ASSERT_EQ(joins.size(), 4);
    for (int s = 1; s < 4; ++s) {
        EXPECT_EQ(field(joins[s - 1], QStringLiteral("kind")), QStringLiteral("bot"));
        EXPECT_EQ(field(joins[s - 1], QStringLiteral("skill")), QString::number(s));
        ASSERT_NE(table.bot(s), nullptr);
        EXPECT_EQ(table.bot(s)->skill(), s);
        EXPECT_FALSE(table.bot(s)->view().inGame());
    }

    // The deal is sent while the ready frame is handled; nobody has moved yet.
    table.handleFrame(0, protocol::makeSeatStatus(1, protocol::SeatReady));
    ASSERT_TRUE(table.handRunning());
    const Game& game = table.game();
    for (int s = 1; s < 4; ++s) {
        const bots::PlayerView& view = table.bot(s)->view();
        ASSERT_TRUE(view.inGame()) << s;
        EXPECT_EQ(view.seat(), s);
        EXPECT_EQ(sorted(view.hand()), sorted(game.hand(s))) << s;
        EXPECT_EQ(view.state().cardsLeft, (std::array<int, 4>{27, 27, 27, 27})) << s;
        EXPECT_EQ(view.state().toMove, game.toMove()) << s;
        EXPECT_EQ(view.myTurn(), game.toMove() == s) << s;
        bots::Holding others;
        for (int o = 0; o < 4; ++o)
            if (o != s)
                others.add(bots::Holding::of(game.hand(o)));
        EXPECT_TRUE(view.unseen() == others) << s;
        EXPECT_TRUE(view.played().empty()) << s;
    }

    ASSERT_TRUE(waitUntil([&] { return !ann.of(MessageType::HandResult).empty(); }, 60000));
    const protocol::HandResult result = protocol::readHandResult(ann.of(MessageType::HandResult)[0]);
    int cardsPlayed = 0;
    for (const Frame& f : ann.of(MessageType::TableEvent))
        if (const protocol::TableEvent e = protocol::readTableEvent(f); e.status == protocol::EventTurn)
            cardsPlayed += e.count;
    for (int s = 1; s < 4; ++s) {
        const bots::PlayerView& view = table.bot(s)->view();
        EXPECT_FALSE(view.inGame()) << s;
        EXPECT_EQ(view.inconsistencies(), 0) << s;
        EXPECT_TRUE(view.state().over) << s;
        EXPECT_EQ(view.played().total, cardsPlayed) << s;
        for (int o = 0; o < 4; ++o) {
            EXPECT_EQ(view.state().place[o], result.places[o]) << s << " of " << o;
            EXPECT_EQ(view.state().tablePoints[o], result.tablePoints[o]) << s << " of " << o;
        }
    }
    EXPECT_EQ(table.botStats().moves, static_cast<int>((lines("play") + lines("pass")).filter(" by=bot ").size()));
    EXPECT_TRUE(lines("refused-play").isEmpty());
    EXPECT_TRUE(lines("bot-view-mismatch").isEmpty());
}

// A search that is not done within its think time and the margin is given
// up: the bot plays the quick choice, the late answer is dropped, and the
// game goes on to its result.
TEST_F(TableTest, ADecisionPastItsThinkTimeIsGivenUpAndTheGameGoesOn)
{
    TableConfig config{1000, 0, 10};
    config.botSkills = {3, 0, 2, 1};
    config.botIterations = 10000000;  // far more than 5 ms allow
    config.botThinkMs = 5;
    Table table(0, config, accounts, log, 6);
    for (int s = 0; s < 4; ++s)
        table.seatBot(s);
    ASSERT_TRUE(waitUntil([&] { return table.gamesPlayed() >= 1; }, 90000));

    const QStringList late = lines("bot-late");
    ASSERT_FALSE(late.isEmpty());
    EXPECT_EQ(table.botStats().late, late.size());
    for (const QString& l : late) {
        EXPECT_GE(field(l, QStringLiteral("waited")).toInt(), config.botThinkMs + kBotGraceMs) << l.toStdString();
        EXPECT_EQ(field(l, QStringLiteral("game")).toInt(), 1) << l.toStdString();
        // Skills 0 and 1 answer at once; only the searches run late.
        const int seat = field(l, QStringLiteral("seat")).toInt();
        EXPECT_TRUE(seat == 0 || seat == 2) << l.toStdString();
    }
    EXPECT_EQ(table.botStats().moves, static_cast<int>((lines("play") + lines("pass")).filter(" by=bot ").size()));
    EXPECT_EQ(lines("game-result").size(), 1);
    EXPECT_TRUE(lines("refused-play").isEmpty());
}

// A bot still thinking when its hand is aborted, or when its table goes,
// never moves: its answer is dropped.
TEST_F(TableTest, ABotStillThinkingWhenTheHandOrTheTableGoesNeverMoves)
{
    TableConfig config{10, 0, 10};
    config.botSkills = {3, 3, 3, 3};
    config.botIterations = 10000000;
    config.botThinkMs = 60000;
    auto table = std::make_unique<Table>(0, config, accounts, log, 8);
    for (int s = 1; s < 4; ++s)
        table->seatBot(s);
    Recorder ann;
    ASSERT_EQ(table->seatPerson(QStringLiteral("ann"), &ann), 0);
    table->handleFrame(0, protocol::makeSeatStatus(1, protocol::SeatReady));
    ASSERT_TRUE(waitUntil([&] { return table->botThinking(); }, 10000));

    const int movesBefore = static_cast<int>((lines("play") + lines("pass")).size());
    table->removePerson(0, false);
    EXPECT_FALSE(table->botThinking());
    EXPECT_EQ(lines("hand-aborted").size(), 1);
    letEventsRun(200);  // the cancelled search answers within a playout
    EXPECT_EQ((lines("play") + lines("pass")).size(), movesBefore);
    EXPECT_EQ(table->botStats().late, 0);

    // The next hand is played as usual; the table goes while a bot thinks.
    Recorder bob;
    ASSERT_EQ(table->seatPerson(QStringLiteral("bob"), &bob), 0);
    table->handleFrame(0, protocol::makeSeatStatus(1, protocol::SeatReady));
    ASSERT_EQ(bob.of(MessageType::NewHand).size(), 1u);
    ASSERT_TRUE(waitUntil([&] { return table->botThinking(); }, 10000));
    const int moves = static_cast<int>((lines("play") + lines("pass")).size());
    table.reset();
    letEventsRun(200);
    EXPECT_EQ((lines("play") + lines("pass")).size(), moves);
    EXPECT_TRUE(lines("refused-play").isEmpty());
}

// The server reports how long its tables waited for their bots: the
// percentiles come from whole-millisecond counts, with one count for
// everything past two seconds.
TEST(DecisionTimes, PercentilesOfTheWaits)
{
    DecisionTimes empty;
    EXPECT_EQ(empty.percentile(0.5), 0);

    DecisionTimes t;
    for (int ms = 1; ms <= 100; ++ms)
        t.add(ms);
    EXPECT_EQ(t.percentile(0.5), 50);
    EXPECT_EQ(t.percentile(0.99), 99);
    EXPECT_EQ(t.percentile(1.0), 100);
    EXPECT_EQ(t.max(), 100);

    DecisionTimes slow;
    slow.add(-3);  // a clock that went back counts as 0
    slow.add(5000);
    EXPECT_EQ(slow.percentile(0.5), 0);
    EXPECT_EQ(slow.percentile(1.0), DecisionTimes::kMaxMs + 1);
    EXPECT_EQ(slow.max(), 5000);

    t += slow;
    EXPECT_EQ(t.count(), 102u);
    EXPECT_EQ(t.max(), 5000);
    EXPECT_EQ(t.percentile(0.5), 50);
}
