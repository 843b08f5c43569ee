/*
 * Pins the byte layout of the game frames that protocol/game_messages.h builds and reads. Each
 * test either builds a frame with a make* function and checks single bytes at fixed offsets, or
 * writes bytes into a blank Frame::make frame and checks what the matching read* function returns.
 * Across the tests, byte 3 carries the message code and byte 6 a seat mask. The reader tests also
 * fix the clamping rules: TableEvent and HandResult cut counts that are too large down to their
 * slot count, while readPlayCards refuses such counts outright.
 */
#include "protocol/game_messages.h"
#include "protocol/messages.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace protocol;
using rules::HandType;
using rules::makeCard;

// The account occupies bytes 16 to 31, so a sixteen-letter name fills it exactly ('a' at 16, 'p'
// at 31) and byte 32 stays zero. Byte 15 of the ready frame is the ready flag, which
// makePlayerReady sets unless it is passed false.
TEST(Roster, PlayerLeftAndReadyCarryTheAccountInBytes16To31)
{
    const Frame left = makePlayerLeft(4, QStringLiteral("abcdefghijklmnop"));
    EXPECT_EQ(left[3], 21);
    EXPECT_EQ(left[6], 4);
    EXPECT_EQ(left[16], 'a');
    EXPECT_EQ(left[31], 'p');
    EXPECT_EQ(left[32], 0);
    EXPECT_EQ(readRosterAccount(left), QStringLiteral("abcdefghijklmnop"));

    const Frame ready = makePlayerReady(2, QStringLiteral("bob"));
    EXPECT_EQ(ready[3], 23);
    EXPECT_EQ(ready[15], 1);
    EXPECT_TRUE(readPlayerReady(ready).ready);
    EXPECT_EQ(readPlayerReady(ready).account, QStringLiteral("bob"));
    EXPECT_FALSE(readPlayerReady(makePlayerReady(2, QStringLiteral("bob"), false)).ready);
}

TEST(Roster, NameThatDoesNotFitIsSentEmpty)
{
    // Names that do not fit are not cut: seventeen letters, or these two Chinese characters, both
    // come back as an empty account.
    EXPECT_TRUE(readRosterAccount(makePlayerLeft(1, QString(17, 'a'))).isEmpty());
    EXPECT_TRUE(readRosterAccount(makePlayerLeft(1, QStringLiteral("张三"))).isEmpty());
}

TEST(NewHand, TwentySevenCardsLeastSignificantByteFirst)
{
    // Ranks cycle from 3 to 17 and ids run from 80 to 106, so every card differs and any misplaced
    // byte shows up.
    std::array<rules::CardValue, kDealSize> cards{};
    for (int k = 0; k < kDealSize; ++k)
        cards[k] = makeCard(rules::Suit::Hearts, 3 + k % 15, 80 + k);
    // Each card takes four bytes from byte 16, lowest first: suit at 16, rank at 17, id at 19. The
    // 27th card (index 26) starts at 16 + 104 = 120, so its id byte 123 holds 80 + 26 = 106, and
    // byte 124 after it is zero.
    const Frame f = makeNewHand(8, cards);
    EXPECT_EQ(f[3], 1);
    EXPECT_EQ(f[6], 8);
    EXPECT_EQ(f[16], rules::Suit::Hearts);
    EXPECT_EQ(f[17], 3);
    EXPECT_EQ(f[19], 80);
    EXPECT_EQ(f[16 + 4 * 26 + 3], 106);
    EXPECT_EQ(f[124], 0);
    EXPECT_EQ(readNewHand(f), cards);
}

TEST(TableEvent, RoundTripAndLayout)
{
    TableEvent e;
    e.actorMask = 2;
    e.nextMask = 1;
    e.status = EventTrickEnded;
    e.type = HandType::PureSpades;
    e.count = 3;
    e.cards[0] = makeCard(rules::Suit::Spades, 13, 50);
    e.cards[1] = makeCard(rules::Suit::Spades, 10, 47);
    e.cards[2] = makeCard(rules::Suit::Spades, 5, 42);
    e.points = 0x0119;
    // Layout traced from this event: actor mask at 6, next mask at 11, status at 15, count at 17
    // and hand-type code at 18. Cards follow from byte 20, four bytes apiece (spades bit 8 at 20,
    // rank 13 at 21, id 50 at 23), and points 0x0119 sit at 52–53, low byte first.
    const Frame f = makeTableEvent(e);
    EXPECT_EQ(f[3], 6);
    EXPECT_EQ(f[6], 2);
    EXPECT_EQ(f[11], 1);
    EXPECT_EQ(f[15], 10);
    EXPECT_EQ(f[17], 3);
    EXPECT_EQ(f[18], 13);
    EXPECT_EQ(f[20], 8);
    EXPECT_EQ(f[21], 13);
    EXPECT_EQ(f[23], 50);
    EXPECT_EQ(f[52], 0x19);
    EXPECT_EQ(f[53], 0x01);
    EXPECT_EQ(readTableEvent(f), e);
}

TEST(TableEvent, CountIsClampedToEight)
{
    // Eight cards from byte 20 fill bytes 20 to 51, so the reader stops at eight whatever byte 17
    // says. Byte 21 + 4j is the rank byte of card j.
    Frame f = Frame::make(MessageType::TableEvent, 1);
    f[17] = 200;
    for (int j = 0; j < 8; ++j)
        f[21 + 4 * j] = 9;
    f[52] = 40;  // card 8 would overlap the points; it is never read
    const TableEvent e = readTableEvent(f);
    EXPECT_EQ(e.count, 8);
    EXPECT_EQ(e.played().size(), 8u);
    EXPECT_EQ(rules::rankOf(e.cards[7]), 9);
    EXPECT_EQ(e.points, 40);

    // The writer clamps too: a count of 12 goes out as 8.
    TableEvent tooMany;
    tooMany.count = 12;
    EXPECT_EQ(makeTableEvent(tooMany)[17], 8);
}

TEST(TableEvent, UnknownHandTypeReadsInvalid)
{
    // Hand-type code 99 matches no HandType.
    Frame f = Frame::make(MessageType::TableEvent, 1);
    f[18] = 99;
    EXPECT_EQ(readTableEvent(f).type, HandType::Invalid);
}

TEST(PlayCards, LayoutOfTheClientFrame)
{
    // The client frame carries bare ids, one byte each from byte 20, instead of the four-byte
    // cards of table events.
    const rules::CardCode ids[] = {107, 0, 54};
    const Frame f = makePlayCards(4, HandType::MixedPointTriple, ids);
    // The built frame must equal a default Frame with only these bytes set; byte 18 holds 9, the
    // MixedPointTriple code.
    Frame expected;
    expected[3] = 7;
    expected[6] = 4;
    expected[15] = 2;
    expected[17] = 3;
    expected[18] = 9;
    expected[20] = 107;
    expected[21] = 0;
    expected[22] = 54;
    EXPECT_EQ(f, expected);

    // The result tests false when the frame is rejected. Its ids() view holds exactly count ids,
    // and makePlayCards on the parsed value rebuilds the same frame.
    const auto p = readPlayCards(f);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->seatMask, 4);
    EXPECT_EQ(p->type, HandType::MixedPointTriple);
    ASSERT_EQ(p->ids().size(), 3u);
    EXPECT_EQ(p->ids()[0], 107);
    EXPECT_EQ(p->ids()[2], 54);
    EXPECT_EQ(makePlayCards(*p), f);
}

TEST(PlayCards, CountsOutsideOneToEightAreRejected)
{
    // Counts of 0, 9 and 255 are refused even though byte 18 holds type code 1.
    for (int n : {0, 9, 255}) {
        Frame f = Frame::make(MessageType::PlayCards, 1);
        f[17] = static_cast<std::uint8_t>(n);
        f[18] = 1;
        EXPECT_FALSE(readPlayCards(f)) << n;
    }
    // Eight is accepted although byte 18 is left zero, so here the count alone decides. Changing
    // byte 3 to the table-event code 6 makes the same bytes unreadable as a play.
    Frame eight = Frame::make(MessageType::PlayCards, 1);
    eight[17] = 8;
    EXPECT_TRUE(readPlayCards(eight));
    Frame wrongType = eight;
    wrongType[3] = 6;
    EXPECT_FALSE(readPlayCards(wrongType));
}

namespace {

// Builds one hand result with a distinct value in every field, so the layout checks can find each
// one; the stake's four bytes differ (0x01 to 0x04) to show their order.
HandResult sampleResult()
{
    HandResult r;
    r.revealedSeatMask = 8;
    r.stake = 0x01020304;
    r.currency = 1;
    r.revealedCount = 2;
    r.revealed[0] = makeCard(rules::Suit::Clubs, 13, 99);
    r.revealed[1] = makeCard(rules::Suit::None, 17, 107);
    r.places = {2, 1, 3, 4};
    r.tablePoints = {60, 100, 15, 5};
    r.unplayedPoints = {0, 0, 0, 20};
    r.scores = {60, 100, 35, 5};
    r.differences = {20, 80, -25, -75};
    r.settlements = {200, 800, -250, -750};
    r.credited = {194, 776, -250, -500};
    r.levels = {1, 40, 2, 3};
    return r;
}

}  // namespace

TEST(HandResult, RoundTripAndLayout)
{
    const HandResult r = sampleResult();
    // Byte 27 holds 107, the id of the second revealed card. Differences are 32-bit values from
    // 164, credited amounts are doubles from 212 (credited[3] = -500 at 236), and levels take one
    // byte each from 244, which puts levels[1] = 40 at 245.
    const Frame f = makeHandResult(r);
    EXPECT_EQ(f[3], 9);
    EXPECT_EQ(f[6], 8);
    EXPECT_EQ(f[8], 0x01);  // stake: most significant byte first
    EXPECT_EQ(f[11], 0x04);
    EXPECT_EQ(f[15], 1);
    EXPECT_EQ(f[16], 2);
    EXPECT_EQ(f[24 + 3], 107);
    EXPECT_EQ(f[129], 1);
    EXPECT_EQ(f[143], 20);
    EXPECT_EQ(f.i32(164 + 4 * 3), -75);
    EXPECT_EQ(f.f64(212 + 8 * 3), -500.0);
    EXPECT_EQ(f[245], 40);
    EXPECT_EQ(readHandResult(f), r);
}

TEST(HandResult, RevealedCountIsClampedTo27)
{
    Frame f = makeHandResult(sampleResult());
    // The stored count is 200, but only 27 card slots exist, so the reader reports 27.
    f[16] = 200;
    const HandResult r = readHandResult(f);
    EXPECT_EQ(r.revealedCount, 27);
    EXPECT_EQ(r.revealedCards().size(), 27u);

    HandResult big = sampleResult();
    big.revealedCount = 99;
    EXPECT_EQ(makeHandResult(big)[16], 27);
}

TEST(HandResult, NonFiniteAmountsReadAsZero)
{
    // Quiet NaN and both infinities are written over settlements[0] at 180 and credited[2] at 228.
    // The reader turns each into 0 and leaves credited[1] beside it untouched.
    const double bad[] = {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                          -std::numeric_limits<double>::infinity()};
    for (double v : bad) {
        Frame f = makeHandResult(sampleResult());
        f.setF64(180, v);
        f.setF64(212 + 8 * 2, v);
        const HandResult r = readHandResult(f);
        EXPECT_EQ(r.settlements[0], 0.0);
        EXPECT_EQ(r.credited[2], 0.0);
        EXPECT_EQ(r.credited[1], 776.0);
    }
}

TEST(Chat, SpeakerAndTextRoundTrip)
{
    // Mixed Chinese and ASCII text survives the round trip unchanged.
    const Frame f = makeChat(8, QStringLiteral("你好 abc"));
    EXPECT_EQ(f[3], 19);
    EXPECT_EQ(f[6], 8);
    const ChatLine line = readChat(f);
    EXPECT_EQ(line.speakerMask, 8);
    EXPECT_EQ(line.text, QStringLiteral("你好 abc"));
}

TEST(Chat, ClientLineIsReadBackWithTheServerReader)
{
    // A frame filled by the client helper writeChatText is parsed by the same readChat, and a
    // 120-character line comes back as its first 100 characters.
    Frame fromClient = Frame::make(MessageType::Chat, 2);
    const QString longLine = QString(120, QChar(0x4E2D));
    writeChatText(fromClient, longLine);
    const ChatLine line = readChat(fromClient);
    EXPECT_EQ(line.text, QString(100, QChar(0x4E2D)));
    // Relayed with another speaker, the text stays the same and ends by byte 215.
    const Frame relayed = makeChat(1, line.text);
    EXPECT_EQ(readChat(relayed).text, line.text);
    // Checking every byte from 216 to the end of the frame shows that the relayed line leaves
    // nothing past its text.
    for (std::size_t i = 216; i < kFrameSize; ++i)
        ASSERT_EQ(relayed[i], 0) << i;
}
