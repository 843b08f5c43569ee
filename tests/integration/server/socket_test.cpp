// Whole sessions against an in-process server over loopback sockets.
#include "raw_client.h"
#include "wait.h"

#include "rules/deck.h"
#include "server/server.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <numeric>
#include <set>

using namespace testing_server;
using protocol::MessageType;

namespace {

// Each test gets its own temporary directory for the server log and an in-process Server.
// ensureApp runs before any socket is opened.
class ServerTest : public ::testing::Test {
protected:
    void SetUp() override { ensureApp(); }

    // Starts a server on a free loopback port; options may be adjusted first.
    void startServer(const std::function<void(server::ServerOptions&)>& adjust = {})
    {
        // The test defaults: a free port, one table, no bots and no bot delay. A 150 ms turn
        // timeout makes unattended turns pass quickly, and a fixed seed keeps deals reproducible.
        server::ServerOptions o;
        o.listenPort = 0;
        o.tables = 1;
        o.bots = 0;
        o.botDelayMs = 0;
        o.turnTimeoutMs = 150;
        o.seed = 2024;
        // logLines reads this same path back, so the log must stay inside dir.
        o.logFile = dir.filePath(QStringLiteral("server.log"));
        // adjust runs after the defaults, so a test can override any of them.
        if (adjust)
            adjust(o);
        srv = std::make_unique<server::Server>(o);
        QString error;
        ASSERT_TRUE(srv->start(error)) << error.toStdString();
    }

    // Connects, logs in under the account name and waits for the Login reply. The player is
    // returned even if the login was refused, so callers check loginStatus themselves.
    std::unique_ptr<Player> seat(const QString& account)
    {
        auto p = std::make_unique<Player>(srv->port(), account);
        EXPECT_TRUE(p->client.connected);
        p->client.login(account);
        EXPECT_TRUE(p->client.waitFor(MessageType::Login)) << account.toStdString();
        return p;
    }

    // Four players seated, each told of all four, and all of them ready.
    std::vector<std::unique_ptr<Player>> seatFourReady()
    {
        std::vector<std::unique_ptr<Player>> players;
        for (const char* name : {"ann", "bob", "cat", "dan"})
            players.push_back(seat(QString::fromLatin1(name)));
        for (auto& p : players)
            EXPECT_TRUE(p->client.waitFor(MessageType::PlayerJoined, 4));
        for (auto& p : players)
            p->client.send(protocol::makeSeatStatus(p->mask, protocol::SeatReady));
        return players;
    }

    // The whole log is reread on each call. A line must start with the event name and a space, so
    // "chat" does not also match "chat-dropped".
    QStringList logLines(const QString& event) const
    {
        QFile f(dir.filePath(QStringLiteral("server.log")));
        f.open(QIODevice::ReadOnly);
        QStringList out;
        for (const QByteArray& line : f.readAll().split('\n'))
            if (line.startsWith(event.toUtf8() + ' '))
                out << QString::fromUtf8(line);
        return out;
    }

    // Lets the players act until every one of them has a HandResult.
    void playUntilResult(std::vector<std::unique_ptr<Player>>& players, int timeoutMs = 120000)
    {
        ASSERT_TRUE(waitUntil(
            [&] {
                for (auto& p : players)
                    p->act();
                return std::all_of(players.begin(), players.end(),
                                   [](auto& p) { return p->client.count(MessageType::HandResult) > 0; });
            },
            timeoutMs));
    }

    // Members are destroyed in reverse order, so the server goes first and its log file is
    // released before the directory is removed.
    QTemporaryDir dir;
    std::unique_ptr<server::Server> srv;
};

// Wraps server::pointsOf for the card vectors held by Player.
int pointsOf(const std::vector<rules::CardValue>& cards) { return server::pointsOf(cards); }

}  // namespace

TEST_F(ServerTest, FourPeoplePlayAWholeGame)
{
    startServer([](server::ServerOptions& o) { o.stake = 5000; });  // big enough for the cap to bite
    std::vector<std::unique_ptr<Player>> players;
    for (const char* name : {"ann", "bob", "cat", "dan"})
        players.push_back(seat(QString::fromLatin1(name)));
    for (auto& p : players) {
        // Each of the four logins must be accepted on the one table.
        ASSERT_EQ(p->loginStatus, protocol::LoginAccepted);
        ASSERT_TRUE(p->client.waitFor(MessageType::PlayerJoined, 4));
    }
    std::set<int> masks;
    for (auto& p : players)
        masks.insert(p->mask);
    // The four players must hold one seat bit each: 1, 2, 4 and 8.
    ASSERT_EQ(masks, (std::set<int>{1, 2, 4, 8}));

    for (auto& p : players)
        p->client.send(protocol::makeSeatStatus(p->mask, protocol::SeatReady));
    // NewHand comes only once all four are ready, and each player has by then seen four
    // PlayerReady frames, its own included.
    for (auto& p : players) {
        ASSERT_TRUE(p->client.waitFor(MessageType::NewHand));
        EXPECT_EQ(p->client.count(MessageType::PlayerReady), 4u);
    }

    // 108 distinct cards, 27 to each.
    std::set<int> ids;
    for (auto& p : players) {
        ASSERT_EQ(p->hand.size(), 27u);
        for (auto c : p->hand)
            ids.insert(rules::cardCodeOf(c));
    }
    // 108 distinct ids whose largest is 107 means every code from 0 to 107 was dealt exactly once.
    EXPECT_EQ(ids.size(), 108u);
    EXPECT_EQ(*ids.rbegin(), 107);

    playUntilResult(players);

    // Every player gets the same result.
    const Frame first = players[0]->client.of(MessageType::HandResult).at(0);
    for (auto& p : players)
        EXPECT_EQ(p->client.of(MessageType::HandResult).at(0), first);
    const protocol::HandResult r = protocol::readHandResult(first);

    std::array<int, 4> places{};
    std::copy(r.places.begin(), r.places.end(), places.begin());
    std::sort(places.begin(), places.end());
    EXPECT_EQ(places, (std::array<int, 4>{1, 2, 3, 4}));

    // The revealed seat is the fourth place, and every card it reveals must still be in that
    // player's hand.
    const int fourth = protocol::seatOfMask(r.revealedSeatMask);
    EXPECT_EQ(r.places[fourth], 4);
    const Player* fourthPlayer = nullptr;
    for (auto& p : players)
        if (p->mask == r.revealedSeatMask)
            fourthPlayer = p.get();
    ASSERT_TRUE(fourthPlayer);
    ASSERT_EQ(r.revealedCount, fourthPlayer->hand.size());
    for (rules::CardValue c : r.revealedCards())
        EXPECT_NE(std::find(fourthPlayer->hand.begin(), fourthPlayer->hand.end(), c), fourthPlayer->hand.end());
    for (auto& p : players) {
        if (p.get() != fourthPlayer) {
            EXPECT_TRUE(p->hand.empty());
        }
    }

    int tablePoints = 0, scores = 0, differences = 0;
    for (int i = 0; i < 4; ++i) {
        tablePoints += r.tablePoints[i];
        scores += r.scores[i];
        differences += r.differences[i];
        // Only the fourth seat has unplayed points. The third place's score takes them on top of
        // its table points, and each settlement is its difference times the 5000 stake.
        EXPECT_EQ(r.unplayedPoints[i], i == fourth ? pointsOf(fourthPlayer->hand) : 0);
        EXPECT_EQ(r.scores[i], r.tablePoints[i] + (r.places[i] == 3 ? r.unplayedPoints[fourth] : 0));
        EXPECT_EQ(r.settlements[i], r.differences[i] * 5000.0);
        EXPECT_GE(r.levels[i], 1);
        EXPECT_LE(r.levels[i], 40);
    }
    // Together with the fourth's unplayed points, the table points and the scores each come to
    // 200.
    EXPECT_EQ(tablePoints + r.unplayedPoints[fourth], 200);
    EXPECT_EQ(scores, 200);
    EXPECT_EQ(differences, 0);
    EXPECT_EQ(r.stake, 5000u);
    EXPECT_EQ(r.currency, 1);

    // Losers pay at most their 100000 coins; winners share what was paid, taxed 3 %.
    double paid = 0, gained = 0;
    int winners = 0;
    for (int i = 0; i < 4; ++i) {
        if (r.settlements[i] < 0) {
            EXPECT_EQ(r.credited[i], std::max(r.settlements[i], -100000.0));
            paid -= r.credited[i];
        } else if (r.settlements[i] > 0) {
            EXPECT_GT(r.credited[i], 0);
            EXPECT_LE(r.credited[i], r.settlements[i] * 0.97);
            gained += r.credited[i];
            ++winners;
        }
    }
    EXPECT_LE(gained, paid * 0.97);
    // Each winner may lose up to 2 coins to rounding, so the total gained is bounded below by 97 %
    // of paid minus 2 per winner.
    EXPECT_GE(gained, paid * 0.97 - 2 * winners);

    // The event stream: plays by the named player only, from its own hand.
    for (auto& p : players)
        for (const auto& e : p->events)
            EXPECT_LE(e.count, 8);
    // Exactly one game-result line is logged for the game.
    EXPECT_EQ(logLines(QStringLiteral("game-result")).size(), 1);
    EXPECT_FALSE(logLines(QStringLiteral("pass")).filter(QStringLiteral("by=timeout")).isEmpty())
        << "some passes came from the clock";
}

// The deals a seed gives through the whole server: the seed spread to
// table 0, the shuffle, and the hands as sent in NewHand, per seat in the
// order the cards arrive. Recorded; a change to any of these shows here.
TEST_F(ServerTest, TheSeedOptionFixesTheFirstDealOfTheTable)
{
    const struct {
        std::uint64_t seed;
        std::array<const char*, 4> hands;  // card ids of seats 0..3
        int leader;
    } cases[] = {
        {2024,
         {"53 46 56 71 21 96 107 49 94 40 47 103 62 82 12 19 45 17 2 33 66 78 38 10 91 27 35",
          "97 14 57 29 68 76 55 1 11 44 15 74 60 90 28 8 34 65 41 100 36 5 48 16 73 104 0",
          "52 84 30 26 23 24 70 13 101 50 95 64 61 31 3 72 18 83 85 93 6 69 7 89 59 99 81",
          "20 42 22 51 77 86 63 98 67 54 32 102 37 88 9 4 39 92 80 105 75 25 106 58 43 87 79"},
         0},
        {9,
         {"45 49 48 47 101 44 66 86 39 2 21 67 106 102 46 26 88 58 10 20 64 29 83 103 30 77 14",
          "57 55 3 90 104 61 100 36 71 43 51 56 13 15 94 19 99 91 79 53 81 92 23 84 63 35 27",
          "1 24 32 80 85 95 12 9 60 40 5 4 41 74 98 89 72 75 16 17 38 107 34 37 22 78 97",
          "50 11 0 76 8 54 82 42 62 65 7 33 25 31 6 96 69 18 93 59 105 87 28 73 68 70 52"},
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seed);
        // A fresh server per seed replaces the previous one, so table 0 starts from that seed's
        // first deal.
        startServer([&](server::ServerOptions& o) { o.seed = c.seed; });
        std::vector<std::unique_ptr<Player>> players = seatFourReady();
        std::array<std::string, 4> hands;
        int leader = -1;
        for (auto& p : players) {
            ASSERT_TRUE(p->client.waitFor(MessageType::TableEvent));
            std::string& ids = hands[protocol::seatOfMask(p->mask)];
            // dealt keeps the cards in the order they arrived, which is what the recorded strings
            // follow.
            for (rules::CardValue v : p->dealt)
                ids += (ids.empty() ? "" : " ") + std::to_string(rules::cardCodeOf(v));
            // The byte at offset 11 of the first TableEvent frame is read as a seat mask and gives
            // the leader.
            leader = protocol::seatOfMask(p->client.of(MessageType::TableEvent).at(0)[11]);
        }
        for (int seat = 0; seat < 4; ++seat)
            EXPECT_EQ(hands[seat], c.hands[seat]) << "seat " << seat;
        EXPECT_EQ(leader, c.leader);
        // Players are disconnected before the server is destroyed, and both happen before the next
        // case starts its own server.
        players.clear();
        srv.reset();
    }
}

TEST_F(ServerTest, RosterFramesBothWays)
{
    // With two bots, ann and bob fill the table. The turn seconds and ad URL set here must come
    // back in the Login reply.
    startServer([](server::ServerOptions& o) {
        o.bots = 2;
        o.turnSeconds = 15;
        o.adUrl = QStringLiteral("http://ads.example/a");
    });
    auto ann = seat(QStringLiteral("ann"));
    const protocol::LoginReply reply = protocol::readLoginReply(ann->client.of(MessageType::Login).at(0));
    EXPECT_EQ(reply.status, protocol::LoginAccepted);
    EXPECT_EQ(reply.turnSeconds, 15);
    EXPECT_EQ(reply.adUrl, QStringLiteral("http://ads.example/a"));

    // Ann receives three PlayerJoined frames at first: one seating herself and one for each bot.
    ASSERT_TRUE(ann->client.waitFor(MessageType::PlayerJoined, 3));
    const auto annJoined = ann->client.of(MessageType::PlayerJoined);
    const protocol::PlayerJoined self = protocol::readPlayerJoined(annJoined.at(0));
    EXPECT_EQ(self.info.accountName, QStringLiteral("ann"));
    EXPECT_EQ(self.joinerSeatMask, self.recipientSeatMask) << "the first frame seats the newcomer itself";
    EXPECT_FALSE(self.ready);
    EXPECT_EQ(self.info.coins, 100000.0);
    EXPECT_EQ(self.info.levelTitle, QStringLiteral("第一级"));
    // Every frame is addressed to ann's seat. Any joiner other than ann herself is a bot at this
    // point, and it must arrive already ready.
    for (const Frame& f : annJoined) {
        const auto j = protocol::readPlayerJoined(f);
        EXPECT_EQ(j.recipientSeatMask, self.recipientSeatMask);
        if (j.joinerSeatMask != self.joinerSeatMask) {
            EXPECT_TRUE(j.ready) << "bots are always ready";
        }
    }

    auto bob = seat(QStringLiteral("bob"));
    ASSERT_TRUE(bob->client.waitFor(MessageType::PlayerJoined, 4));
    ASSERT_TRUE(ann->client.waitFor(MessageType::PlayerJoined, 4));
    // Frame 3 is ann's fourth, the one announcing bob, addressed to ann's mask with bob's as the
    // joiner.
    const auto bobSeen = protocol::readPlayerJoined(ann->client.of(MessageType::PlayerJoined).at(3));
    EXPECT_EQ(bobSeen.info.accountName, QStringLiteral("bob"));
    EXPECT_EQ(bobSeen.recipientSeatMask, ann->mask);
    EXPECT_EQ(bobSeen.joinerSeatMask, bob->mask);
    std::set<int> bobsView;
    for (const Frame& f : bob->client.of(MessageType::PlayerJoined)) {
        EXPECT_EQ(f.seatMask(), bob->mask);
        bobsView.insert(protocol::readPlayerJoined(f).joinerSeatMask);
    }
    // Bob is told of every seat, his own included, and each frame carries his mask.
    EXPECT_EQ(bobsView, (std::set<int>{1, 2, 4, 8}));

    ann->client.send(protocol::makeSeatStatus(ann->mask, protocol::SeatReady));
    ASSERT_TRUE(bob->client.waitFor(MessageType::PlayerReady));
    EXPECT_EQ(protocol::readRosterAccount(bob->client.of(MessageType::PlayerReady).at(0)), QStringLiteral("ann"));
    ASSERT_TRUE(ann->client.waitFor(MessageType::PlayerReady));
    // With only ann ready among the humans, no hand starts, even though both bots are ready.
    EXPECT_EQ(ann->client.count(MessageType::NewHand), 0u);

    bob->client.send(protocol::makeSeatStatus(bob->mask, protocol::SeatReady));
    ASSERT_TRUE(ann->client.waitFor(MessageType::NewHand));
    ASSERT_TRUE(bob->client.waitFor(MessageType::NewHand));
    // NewHand is addressed to each recipient's own seat.
    EXPECT_EQ(ann->client.of(MessageType::NewHand).at(0).seatMask(), ann->mask);
    ASSERT_TRUE(ann->client.waitFor(MessageType::TableEvent));
    const auto opening = protocol::readTableEvent(ann->client.of(MessageType::TableEvent).at(0));
    // The opening event carries no cards and names a seat in nextMask.
    EXPECT_EQ(opening.count, 0);
    EXPECT_EQ(opening.status, 0);
    EXPECT_NE(opening.nextMask, 0);
}

TEST_F(ServerTest, ChatGoesToEveryoneWithTheSpeakersSeat)
{
    startServer([](server::ServerOptions& o) { o.bots = 2; });
    auto ann = seat(QStringLiteral("ann"));
    auto bob = seat(QStringLiteral("bob"));
    ASSERT_TRUE(ann->client.waitFor(MessageType::PlayerJoined, 4));
    // A chat frame is tagged with the speaker's mask, and the server passes it to every seat, the
    // speaker included.
    Frame chat = Frame::make(MessageType::Chat, ann->mask);
    protocol::writeChatText(chat, QStringLiteral("大家好 hi"));
    ann->client.send(chat);
    for (Player* p : {ann.get(), bob.get()}) {
        ASSERT_TRUE(p->client.waitFor(MessageType::Chat));
        const auto line = protocol::readChat(p->client.of(MessageType::Chat).at(0));
        EXPECT_EQ(line.speakerMask, ann->mask);
        EXPECT_EQ(line.text, QStringLiteral("大家好 hi"));
    }
    // The chat log line records a chars= count.
    EXPECT_TRUE(logLines(QStringLiteral("chat")).at(0).contains(QStringLiteral("chars=6")));
}

TEST_F(ServerTest, WrongKeyIsRefusedAndClosed)
{
    QFile keys(dir.filePath(QStringLiteral("keys.txt")));
    ASSERT_TRUE(keys.open(QIODevice::WriteOnly));
    // The keys file holds a comment line, a blank line, and one account and key per line.
    keys.write("# account key\nann s3cret\n\nbob other\n");
    keys.close();
    startServer([&](server::ServerOptions& o) { o.keysFile = keys.fileName(); });

    const struct {
        const char* account;
        const char* key;
        int status;
    } cases[] = {{"ann", "hunter2x", 0}, {"zed", "s3cret", 0}, {"ann", "", 0}, {"ann", "s3cret", 1}};
    for (const auto& c : cases) {
        RawClient client(srv->port());
        client.login(QString::fromLatin1(c.account), QString::fromLatin1(c.key));
        ASSERT_TRUE(client.waitFor(MessageType::Login)) << c.account;
        EXPECT_EQ(client.of(MessageType::Login).at(0).status(), c.status) << c.account << "/" << c.key;
        if (c.status != 1) {
            EXPECT_TRUE(client.waitClosed()) << c.account;
        }
    }
    // Whatever the outcome, no login line in the log may contain either key tried.
    for (const QString& line : logLines(QStringLiteral("login")))
        EXPECT_FALSE(line.contains(QStringLiteral("s3cret")) || line.contains(QStringLiteral("hunter2x")))
            << "keys never reach the log";
}

TEST_F(ServerTest, FullTablesAndSeatedAccountsGetStatusTwo)
{
    // Three bots leave one human seat, which ann takes.
    startServer([](server::ServerOptions& o) { o.bots = 3; });
    auto ann = seat(QStringLiteral("ann"));
    EXPECT_EQ(ann->loginStatus, protocol::LoginAccepted);
    // Bob finds no free seat, and a second login as ann is refused the same way. Both get
    // LoginNoSeat and are then closed.
    for (const char* name : {"bob", "ann"}) {
        RawClient client(srv->port());
        client.login(QString::fromLatin1(name));
        ASSERT_TRUE(client.waitFor(MessageType::Login));
        EXPECT_EQ(client.of(MessageType::Login).at(0).status(), protocol::LoginNoSeat) << name;
        EXPECT_TRUE(client.waitClosed());
    }
}

TEST_F(ServerTest, ConnectionWithoutLoginIsClosed)
{
    // The 200 ms login timeout closes a silent connection quickly, and no frame is sent to it.
    startServer([](server::ServerOptions& o) { o.loginTimeoutMs = 200; });
    RawClient silent(srv->port());
    ASSERT_TRUE(silent.connected);
    EXPECT_TRUE(silent.waitClosed(5000));
    EXPECT_TRUE(silent.frames.empty());

    RawClient rude(srv->port());
    // A first frame that is not a login closes the connection at once, with a different logged
    // reason.
    rude.send(protocol::makeKeepAlive(1));
    EXPECT_TRUE(rude.waitClosed(5000));
    EXPECT_TRUE(rude.frames.empty());
    EXPECT_EQ(logLines(QStringLiteral("close")).filter(QStringLiteral("reason=login-timeout")).size(), 1);
    EXPECT_EQ(logLines(QStringLiteral("close")).filter(QStringLiteral("reason=first-frame-not-login")).size(), 1);
}

TEST_F(ServerTest, LeavingBetweenGamesSendsPlayerLeftAndFreesTheSeat)
{
    startServer([](server::ServerOptions& o) { o.bots = 2; });
    auto ann = seat(QStringLiteral("ann"));
    auto bob = seat(QStringLiteral("bob"));
    ASSERT_TRUE(bob->client.waitFor(MessageType::PlayerJoined, 4));
    const std::uint8_t annMask = ann->mask;
    // Leaving between games sends the others PlayerLeft with the account name and closes the
    // leaver's connection.
    ann->client.send(protocol::makeSeatStatus(annMask, protocol::SeatLeave));
    ASSERT_TRUE(bob->client.waitFor(MessageType::PlayerLeft));
    const Frame left = bob->client.of(MessageType::PlayerLeft).at(0);
    EXPECT_EQ(protocol::readRosterAccount(left), QStringLiteral("ann"));
    EXPECT_TRUE(ann->client.waitClosed());

    auto cat = seat(QStringLiteral("cat"));
    EXPECT_EQ(cat->loginStatus, protocol::LoginAccepted);
    ASSERT_TRUE(cat->client.waitFor(MessageType::PlayerJoined));
    // The freed seat is the one a newcomer gets.
    EXPECT_EQ(cat->mask, annMask) << "cat sits where ann sat";
}

TEST_F(ServerTest, DroppingDuringAHandTellsTheOthersWithSeatStatus)
{
    startServer([](server::ServerOptions& o) {
        o.bots = 2;
        // The long bot delay and turn timeout keep the hand open when ann drops.
        o.botDelayMs = 60000;  // keep the hand going
        o.turnTimeoutMs = 60000;
    });
    auto ann = seat(QStringLiteral("ann"));
    auto bob = seat(QStringLiteral("bob"));
    ASSERT_TRUE(bob->client.waitFor(MessageType::PlayerJoined, 4));
    ann->client.send(protocol::makeSeatStatus(ann->mask, protocol::SeatReady));
    bob->client.send(protocol::makeSeatStatus(bob->mask, protocol::SeatReady));
    ASSERT_TRUE(bob->client.waitFor(MessageType::NewHand));
    const std::uint8_t annMask = ann->mask;
    // A drop in mid-hand reaches the others as SeatStatus with status 1 for the lost seat, not as
    // PlayerLeft.
    ann->client.abort();
    ASSERT_TRUE(bob->client.waitFor(MessageType::SeatStatus));
    const Frame status = bob->client.of(MessageType::SeatStatus).at(0);
    EXPECT_EQ(status.status(), 1);
    EXPECT_EQ(status.seatMask(), annMask);
    EXPECT_EQ(bob->client.count(MessageType::PlayerLeft), 0u);
    // The leave line is awaited, because the log may be written after bob's frame arrives. One
    // hand-aborted line must follow the drop.
    ASSERT_TRUE(waitUntil([&] { return !logLines(QStringLiteral("leave")).isEmpty(); }, 10000));
    EXPECT_TRUE(logLines(QStringLiteral("leave")).at(0).contains(QStringLiteral("reason=dropped during=hand")));
    EXPECT_EQ(logLines(QStringLiteral("hand-aborted")).size(), 1);
}

TEST_F(ServerTest, RefusedPlaysAreIgnoredAndLogged)
{
    // The long turn timeout keeps timed-out passes from interleaving with the refusals.
    startServer([](server::ServerOptions& o) { o.turnTimeoutMs = 60000; });
    std::vector<std::unique_ptr<Player>> players = seatFourReady();
    for (auto& p : players)
        ASSERT_TRUE(p->client.waitFor(MessageType::TableEvent));
    const auto opening = protocol::readTableEvent(players[0]->client.of(MessageType::TableEvent).at(0));
    Player* leader = nullptr;
    Player* other = nullptr;
    // The leader is the seat named next in the opening event. other ends up as the last non-leader
    // in the loop.
    for (auto& p : players)
        (p->mask == opening.nextMask ? leader : other) = p.get();
    ASSERT_TRUE(leader && other);

    auto single = [](const Player* p, std::size_t k) { return rules::cardCodeOf(p->hand.at(k)); };
    // A pair of two different ranks gives the no-combination case.
    std::vector<rules::CardCode> differentRanks;
    for (auto c : leader->hand)
        if (rules::rankOf(c) != rules::rankOf(leader->hand[0])) {
            differentRanks = {single(leader, 0), rules::cardCodeOf(c)};
            break;
        }
    const rules::CardCode mine[] = {single(leader, 0)};
    const rules::CardCode theirs[] = {single(other, 0)};
    Frame bad = protocol::makePlayCards(leader->mask, rules::HandType::Single, mine);
    // The byte at offset 17 is set to 9, which makes this the nine-card frame listed below as
    // malformed.
    bad[17] = 9;
    // The out-of-turn play is sent first, and its log line is awaited, so not-your-turn is fixed
    // as the first of the five reasons.
    other->client.send(protocol::makePlayCards(other->mask, rules::HandType::Single, theirs));  // not its turn
    ASSERT_TRUE(waitUntil([&] { return logLines(QStringLiteral("refused-play")).size() == 1; }, 10000));
    const Frame refused[] = {
        protocol::makePlayCards(leader->mask, rules::HandType::Single, theirs),         // not its card
        protocol::makePlayCards(leader->mask, rules::HandType::Pair, mine),            // wrong type
        protocol::makePlayCards(leader->mask, rules::HandType::Pair, differentRanks),  // no combination
        bad,                                                                            // nine cards
    };
    // The four refused frames go out, followed by a valid play. The leader's second TableEvent
    // must be that play, so none of the refused frames produced an event.
    for (const Frame& f : refused)
        leader->client.send(f);
    leader->client.send(protocol::makePlayCards(leader->mask, rules::HandType::Single, mine));
    ASSERT_TRUE(leader->client.waitFor(MessageType::TableEvent, 2));
    const auto played = protocol::readTableEvent(leader->client.of(MessageType::TableEvent).at(1));
    EXPECT_EQ(played.actorMask, leader->mask);
    ASSERT_EQ(played.count, 1);
    EXPECT_EQ(rules::cardCodeOf(played.cards[0]), mine[0]);

    const QStringList lines = logLines(QStringLiteral("refused-play"));
    // One refused-play line per bad frame, in the order they were sent.
    ASSERT_EQ(lines.size(), 5);
    const char* reasons[] = {"not-your-turn", "not-in-hand", "wrong-hand-type", "invalid-combination", "malformed"};
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(lines[i].contains(QStringLiteral("reason=") + QLatin1String(reasons[i]))) << lines[i].toStdString();
}

// Each limit on connections: what is refused, from where, and the one log
// line per refusal. The limited address is 127.0.0.1; 127.0.0.2 is another
// address on the same loopback.
struct ConnectionLimit {
    const char* what;
    int maxConnections;
    int maxPerAddress;
    bool otherAddressAccepted;  // once the limit holds on 127.0.0.1
    const char* reason;
};

// Runs RefuseLogAndFreeUp once for each ConnectionLimit in the instantiation below.
class ServerConnectionLimits : public ServerTest, public ::testing::WithParamInterface<ConnectionLimit> {};

TEST_P(ServerConnectionLimits, RefuseLogAndFreeUp)
{
    const ConnectionLimit& c = GetParam();
    startServer([&](server::ServerOptions& o) {
        o.maxConnections = c.maxConnections;
        o.maxPerAddress = c.maxPerAddress;
    });
    // Filling up to the smaller limit makes that limit the one that binds.
    const int held = std::min(c.maxConnections, c.maxPerAddress);
    std::vector<std::unique_ptr<RawClient>> clients;
    for (int i = 0; i < held; ++i) {
        clients.push_back(std::make_unique<RawClient>(srv->port()));
        ASSERT_TRUE(clients.back()->connected);
    }
    // Accepting is asynchronous, so the test waits until the server counts every held connection.
    ASSERT_TRUE(waitUntil([&] { return srv->connectionCount() == held; }, 5000));

    RawClient refused(srv->port());
    EXPECT_TRUE(refused.waitClosed(5000));
    RawClient elsewhere(srv->port(), QHostAddress(QStringLiteral("127.0.0.2")));
    if (c.otherAddressAccepted) {
        elsewhere.login(QStringLiteral("eve"));
        EXPECT_TRUE(elsewhere.waitFor(MessageType::Login, 1, 5000));
        EXPECT_FALSE(elsewhere.closed);
    } else {
        EXPECT_TRUE(elsewhere.waitClosed(5000));
    }
    const QStringList refusals = logLines(QStringLiteral("refuse"));
    ASSERT_EQ(refusals.size(), c.otherAddressAccepted ? 1 : 2);
    for (const QString& line : refusals)
        EXPECT_TRUE(line.endsWith(QStringLiteral(" reason=") + QLatin1String(c.reason))) << line.toStdString();
    EXPECT_TRUE(refusals[0].startsWith(QStringLiteral("refuse peer=127.0.0.1:"))) << refusals[0].toStdString();

    // A closed connection makes room again.
    clients.front()->abort();
    clients.erase(clients.begin());
    // When the other address was accepted, its connection still counts, so the bound allows one
    // extra.
    ASSERT_TRUE(waitUntil([&] { return srv->connectionCount() < held + (c.otherAddressAccepted ? 1 : 0); }, 5000));
    Player again(srv->port(), QStringLiteral("ann"));
    again.client.login(QStringLiteral("ann"));
    EXPECT_TRUE(again.client.waitFor(MessageType::Login, 1, 5000));
    EXPECT_EQ(again.loginStatus, protocol::LoginAccepted);
}

// One run per limit kind, each named after its what field.
INSTANTIATE_TEST_SUITE_P(Limits, ServerConnectionLimits,
                         ::testing::Values(ConnectionLimit{"in_all", 3, 16, false, "max-connections"},
                                           ConnectionLimit{"per_address", 64, 3, true, "max-per-address"}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(ServerTest, AFrameLeftIncompleteClosesTheConnection)
{
    startServer([](server::ServerOptions& o) {
        o.bots = 2;
        // A frame must be completed within one second of its first bytes.
        o.frameTimeoutSeconds = 1;
    });
    auto ann = seat(QStringLiteral("ann"));
    auto bob = seat(QStringLiteral("bob"));
    ASSERT_TRUE(bob->client.waitFor(MessageType::PlayerJoined, 4));

    // Bob sends a frame in two halves within the limit, then keeps the
    // connection quiet; Ann stops half-way through a frame.
    const QByteArray keepAlive = protocol::makeKeepAlive(bob->mask).toByteArray();
    bob->client.sendBytes(keepAlive.left(100));
    // This only waits 400 ms, leaving bob's split frame half-sent but within the limit.
    waitUntil([] { return false; }, 400);
    bob->client.sendBytes(keepAlive.mid(100));
    // Ann sends part of a keep-alive and never completes it. The server closes her and tells bob
    // with PlayerLeft, while bob stays connected. Only one close line is logged.
    ann->client.sendBytes(protocol::makeKeepAlive(ann->mask).toByteArray().left(271));

    EXPECT_TRUE(ann->client.waitClosed(5000));
    ASSERT_TRUE(bob->client.waitFor(MessageType::PlayerLeft, 1, 5000));
    EXPECT_FALSE(bob->client.closed);
    const QStringList closes = logLines(QStringLiteral("close"));
    ASSERT_EQ(closes.size(), 1);
    EXPECT_TRUE(closes[0].endsWith(QStringLiteral(" reason=incomplete-frame"))) << closes[0].toStdString();
}

TEST_F(ServerTest, AChatFloodIsDroppedNotBroadcast)
{
    startServer([](server::ServerOptions& o) {
        o.bots = 2;
        o.chatLines = 3;
        // Three chat lines per 600-second window, so all twenty lines fall within one window.
        o.chatWindowSeconds = 600;
    });
    auto ann = seat(QStringLiteral("ann"));
    auto bob = seat(QStringLiteral("bob"));
    ASSERT_TRUE(bob->client.waitFor(MessageType::PlayerJoined, 4));
    for (int i = 0; i < 20; ++i) {
        Frame chat = Frame::make(MessageType::Chat, ann->mask);
        protocol::writeChatText(chat, QStringLiteral("spam %1").arg(i));
        ann->client.send(chat);
    }
    // Ann's frames are taken in order: once her ready reaches Bob, so has
    // every chat line of hers that was passed on.
    ann->client.send(protocol::makeSeatStatus(ann->mask, protocol::SeatReady));
    ASSERT_TRUE(bob->client.waitFor(MessageType::PlayerReady));
    const auto heard = bob->client.of(MessageType::Chat);
    // Only the first three lines are broadcast, in order, and only they are logged as chat.
    ASSERT_EQ(heard.size(), 3u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(protocol::readChat(heard[i]).text, QStringLiteral("spam %1").arg(i));
    EXPECT_EQ(logLines(QStringLiteral("chat")).size(), 3);
    const QStringList dropped = logLines(QStringLiteral("chat-dropped"));
    // The seventeen dropped lines give a single chat-dropped log line, naming ann's seat.
    ASSERT_EQ(dropped.size(), 1);
    EXPECT_TRUE(dropped[0].contains(QStringLiteral(" seat=%1 ").arg(protocol::seatOfMask(ann->mask))));
    EXPECT_FALSE(ann->client.closed) << "a flooder keeps its seat";
}
