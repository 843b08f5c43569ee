// A client at a table against the scripted loopback server: four players
// seated, hands dealt, TableEvents sent as real frames, the local player's
// mouse presses sent to the real widgets.
#pragma once

#include "../client/client_harness.h"
#include "card_notation.h"
#include "mouse_events.h"
#include "protocol/game_messages.h"
#include "rules/rules.h"
#include "wait.h"

#include <QTest>

#include <initializer_list>
#include <vector>

// Readable QStrings in test failure messages.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace gametest {

using client::GameSound;
using client::PumpJob;
using protocol::Frame;
using rules::CardValue;
using rules::HandType;
using namespace testcards;

// Masks of the four seats: the local player sits at seat 0, so seat i is
// shown at position i (1 left, 2 top, 3 right).
inline constexpr std::uint8_t P0 = 1, P1 = 2, P2 = 4, P3 = 8;

// Builds the PlayerInfo that seatFour sends for each seat. Only the account, nickname, tag, coins
// and avatar code differ between players; the level title and the 1000 points are the same for all
// four.
inline protocol::PlayerInfo player(const QString& account, const QString& nickname, const QString& tag,
                                   double coins, const QString& avatar)
{
    protocol::PlayerInfo info;
    info.accountName = account;
    info.nickname = nickname;
    info.tag = tag;
    info.coins = coins;
    info.avatarCode = avatar;
    info.levelTitle = QStringLiteral("新手");
    info.points = 1000;
    return info;
}

// Builds a real TableEvent frame. actor and next are seat masks (P0..P3), status is passed through
// unchanged, and count is set from the size of cards. No more cards are copied than e.cards can
// hold. With the defaults, an event carries no cards, an Invalid hand type and no points, which is
// how the tests move the turn on without a play.
inline Frame event(std::uint8_t actor, std::uint8_t next, std::uint8_t status, std::vector<CardValue> cards = {},
                   HandType type = HandType::Invalid, std::uint16_t points = 0)
{
    protocol::TableEvent e;
    e.actorMask = actor;
    e.nextMask = next;
    e.status = status;
    e.type = type;
    e.count = static_cast<std::uint8_t>(cards.size());
    for (std::size_t j = 0; j < cards.size() && j < e.cards.size(); ++j)
        e.cards[j] = cards[j];
    e.points = points;
    return protocol::makeTableEvent(e);
}

// The PlayCards frame the server expects, byte by byte.
inline Frame playFrame(std::uint8_t seatMask, int type, const std::vector<int>& ids)
{
    // Sets only the bytes listed here. The count goes at offset 17, the hand type at 18, and the
    // card ids one per byte from offset 20, so each id is cut to 8 bits.
    Frame f;
    f[3] = 7;
    f[6] = seatMask;
    f[15] = 2;
    f[17] = static_cast<std::uint8_t>(ids.size());
    f[18] = static_cast<std::uint8_t>(type);
    for (std::size_t i = 0; i < ids.size(); ++i)
        f[20 + i] = static_cast<std::uint8_t>(ids[i]);
    return f;
}

// ids() maps each card through this function to build the id list that playFrame takes.
inline int idOf(CardValue v) { return rules::cardCodeOf(v); }

// The local deal as the server sends it (card ids 10..36).
inline const CardValue k9h = card("9♥#10"), k3s1 = card("3♠#11"), k4d1 = card("4♦#12"), kSJ1 = card("SJ#13"),
                kKs = card("K♠#14"), k3h1 = card("3♥#15"), k4c1 = card("4♣#16"), kJd = card("J♦#17"),
                k3c1 = card("3♣#18"), k4s1 = card("4♠#19"), kBJ1 = card("BJ#20"), k10s = card("10♠#21"),
                k3d1 = card("3♦#22"), k4h1 = card("4♥#23"), kAc = card("A♣#24"), k3s2 = card("3♠#25"),
                k4d2 = card("4♦#26"), kSJ2 = card("SJ#27"), k5s = card("5♠#28"), k3h2 = card("3♥#29"),
                k4c2 = card("4♣#30"), k2h = card("2♥#31"), k3c2 = card("3♣#32"), k4s2 = card("4♠#33"),
                kBJ2 = card("BJ#34"), k3d2 = card("3♦#35"), k4h2 = card("4♥#36");
// The 27 cards in the order the server sends them, with ids 10 to 36 in sequence: eight 3s, eight
// 4s, two small and two big jokers, and K, J, 10, A, 5, 2 and 9. The table may show them in
// another order, so read hand() rather than this list for positions.
inline const std::vector<CardValue> kDeal = {k9h,  k3s1, k4d1, kSJ1, kKs,  k3h1, k4c1, kJd,  k3c1, k4s1, kBJ1, k10s, k3d1, k4h1,
                                      kAc,  k3s2, k4d2, kSJ2, k5s,  k3h2, k4c2, k2h,  k3c2, k4s2, kBJ2, k3d2, k4h2};

// Keeps the cards whose rank equals rank and whose suit colour matches red, in the order of the
// input vector. Both conditions must hold.
inline std::vector<CardValue> ofRank(std::vector<CardValue> cards, int rank, bool red)
{
    std::vector<CardValue> out;
    for (CardValue v : cards)
        if (rules::rankOf(v) == rank && rules::isRedSuit(rules::suitOf(v)) == red)
            out.push_back(v);
    return out;
}

// Converts cards to ids one for one, keeping their order, as playFrame expects.
inline std::vector<int> ids(const std::vector<CardValue>& cards)
{
    std::vector<int> out;
    for (CardValue v : cards)
        out.push_back(idOf(v));
    return out;
}

// Fixture for a client seated at a table. Tests call seatFour and then deal before they touch the
// hand, because hand(), pictureOf() and raisedCards() all read seat 0 of the TableState.
class GameFlow : public ClientHarness {
protected:
    void SetUp() override
    {
        ClientHarness::SetUp();
        // Every sound the game makes is appended to sounds. Tests clear the vector just before the
        // action whose sound they check.
        client->game.setSoundSink([this](GameSound s) { sounds.push_back(s); });
    }
    client::TableState& table() { return client->table; }
    client::TableWindow& window() { return client->window; }

    // Logs in and seats alice (local, seat 0), bob, carol and dave.
    void seatFour(std::uint8_t turnSeconds = 10)
    {
        // turnSeconds sets the turn length. NextGame seats with 3, and the clock then shows "3" at
        // the start of a turn.
        login(turnSeconds);
        // Each PlayerJoined is sent with P0 as its first mask and the joining seat as its second.
        // The coin amounts 20000 and 60000 sit exactly on the wealthClass boundaries.
        deliver(protocol::makePlayerJoined(
            player(QStringLiteral("alice"), QStringLiteral("阿丽"), QStringLiteral("新手"), 50000, QStringLiteral("w3")),
            P0, P0, false));
        deliver(protocol::makePlayerJoined(
            player(QStringLiteral("bob"), QStringLiteral("波波"), QStringLiteral("高手"), 20000, QStringLiteral("m10")),
            P0, P1, true));
        deliver(protocol::makePlayerJoined(
            player(QStringLiteral("carol"), QStringLiteral("卡萝"), QStringLiteral("菜鸟"), 100, QString()), P0, P2,
            false));
        deliver(protocol::makePlayerJoined(
            player(QStringLiteral("dave"), QStringLiteral("大卫"), QStringLiteral("大师"), 60000, QStringLiteral("m11")),
            P0, P3, true));
    }

    // Sends a NewHand addressed only to the local seat.
    void deal(const std::vector<CardValue>& cards = kDeal) { deliver(protocol::makeNewHand(P0, cards)); }

    // The local hand as the table shows it, left to right.
    std::vector<CardValue> hand()
    {
        // Reads seats[0].cards up to cardCount, so after a sort this returns the new arrangement,
        // not the deal order.
        std::vector<CardValue> out;
        for (int j = 0; j < table().seats[0].cardCount; ++j)
            out.push_back(table().seats[0].cards[j].value);
        return out;
    }
    // Returns the position of the first card equal to v, or -1 if it is not in the hand.
    int indexOf(CardValue v)
    {
        for (int j = 0; j < table().seats[0].cardCount; ++j)
            if (table().seats[0].cards[j].value == v)
                return j;
        return -1;
    }
    // If the card is missing, this records a failure and falls back to position 0, so the test
    // goes on instead of indexing with -1.
    client::PictureBox* pictureOf(CardValue v)
    {
        const int j = indexOf(v);
        EXPECT_GE(j, 0) << "card not in hand: " << v;
        return window().cardImage[0][table().seats[0].pictureSlots[std::max(j, 0)]];
    }
    // A card counts as raised when the top of its picture lies above handTop(). raisedCards
    // applies the same test to every card in hand order.
    bool raised(CardValue v) { return pictureOf(v)->y() < window().handTop(); }
    std::vector<CardValue> raisedCards()
    {
        std::vector<CardValue> out;
        const auto& own = table().seats[0];
        for (int j = 0; j < own.cardCount; ++j) {
            if (window().cardImage[0][own.pictureSlots[j]]->y() < window().handTop())
                out.push_back(own.cards[j].value);
        }
        return out;
    }

    void press(QWidget* w, Qt::MouseButton button) { mouse::press(w, button); }
    // Sends one left press to each card's picture, in the order given.
    void raiseCards(std::initializer_list<CardValue> cards)
    {
        for (CardValue v : cards)
            press(pictureOf(v), Qt::LeftButton);
    }
    // A spot of bare table surface, nearest the middle of the play area.
    QPoint bareSpot()
    {
        // Searches outward from a point at mid-width and two fifths of the height, in steps of 4
        // pixels. At each distance it tries right, left, down and then up, and returns the first
        // point inside Pic1 that has no child widget over it.
        QWidget* surface = window().Pic1;
        const QPoint centre(surface->width() / 2, surface->height() * 2 / 5);
        for (int r = 0; r < surface->width(); r += 4)
            for (QPoint d : {QPoint(r, 0), QPoint(-r, 0), QPoint(0, r), QPoint(0, -r)})
                if (surface->rect().contains(centre + d) && !surface->childAt(centre + d))
                    return centre + d;
        ADD_FAILURE() << "no bare spot on the table";
        return centre;
    }
    // A right press on bare surface. After raised cards, the tests expect a PlayCards frame from
    // it, or a refusal notice when the play does not fit.
    void rightClickTable() { mouse::send(window().Pic1, QEvent::MouseButtonPress, Qt::RightButton, bareSpot()); }
    void clickOperation(int i) { mouse::click(window().Operation[i]); }

    // PlayCards frames the server has received, after letting the pump send.
    std::vector<Frame> plays(std::size_t expected)
    {
        // Runs up to 20 rounds, each one tick of the pump followed by a wait of up to 50, and
        // stops as soon as the expected count is reached. It returns whatever arrived even if the
        // count is short, so callers assert the size themselves.
        for (int i = 0; i < 20 && received(protocol::MessageType::PlayCards).size() < expected; ++i) {
            ticks(1);
            waitUntil([&] { return received(protocol::MessageType::PlayCards).size() >= expected; }, 50);
        }
        return received(protocol::MessageType::PlayCards);
    }

    std::vector<GameSound> sounds;
};

// The texts of the list's items, from top to bottom.
inline QStringList lines(const QListWidget* list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

}  // namespace gametest
