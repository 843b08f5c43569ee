/*
 * Tests the PlayerInfo codec inside PlayerJoined frames. encodePlayerInfo and decodePlayerInfo
 * move a profile to and from fixed offsets, and makePlayerJoined/readPlayerJoined add the
 * recipient mask at byte 6, the ready flag at 208 and the joiner mask in the low nibble of the
 * seat id. Decoding overwrites every field, reads each text only within its range, and rebuilds
 * numbers byte by byte as doubles or 64-bit counts; encoding clamps numbers and cuts texts to fit.
 */
#include "protocol/game_messages.h"
#include "protocol/text.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace protocol;

namespace {

// Sets every field to a value other than its default, with Chinese text in several fields, so a
// field dropped or swapped in the codec fails expectSame.
PlayerInfo samplePlayer()
{
    PlayerInfo p;
    p.nickname = QStringLiteral("张三abc");
    p.avatarCode = QStringLiteral("w3");
    p.isMale = 0;
    p.location = QStringLiteral("北京");
    p.points = 12345;
    p.credit = 7;
    p.coins = 1000000;
    p.counterA = 1;
    p.levelTitle = QStringLiteral("第二十五级");
    p.counterB = 2;
    p.counterC = 3;
    p.counterD = 4;
    p.loginCount = 11;
    p.dropCount = 2;
    p.winCount = 30;
    p.lossCount = 29;
    p.accountName = QStringLiteral("zhangsan");
    p.tag = QStringLiteral("高手");
    p.colourCode = QStringLiteral("00");
    p.extraText2 = QStringLiteral("x");
    p.seatId = 3 * 16 + 4;
    return p;
}

void expectSame(const PlayerInfo& a, const PlayerInfo& b)
{
    EXPECT_EQ(a.nickname, b.nickname);
    EXPECT_EQ(a.avatarCode, b.avatarCode);
    EXPECT_EQ(a.isMale, b.isMale);
    EXPECT_EQ(a.location, b.location);
    EXPECT_EQ(a.points, b.points);
    EXPECT_EQ(a.credit, b.credit);
    EXPECT_EQ(a.coins, b.coins);
    EXPECT_EQ(a.counterA, b.counterA);
    EXPECT_EQ(a.levelTitle, b.levelTitle);
    EXPECT_EQ(a.counterB, b.counterB);
    EXPECT_EQ(a.counterC, b.counterC);
    EXPECT_EQ(a.counterD, b.counterD);
    EXPECT_EQ(a.loginCount, b.loginCount);
    EXPECT_EQ(a.dropCount, b.dropCount);
    EXPECT_EQ(a.winCount, b.winCount);
    EXPECT_EQ(a.lossCount, b.lossCount);
    EXPECT_EQ(a.accountName, b.accountName);
    EXPECT_EQ(a.tag, b.tag);
    EXPECT_EQ(a.colourCode, b.colourCode);
    EXPECT_EQ(a.extraText2, b.extraText2);
    EXPECT_EQ(a.seatId, b.seatId);
}

// A blank PlayerJoined frame; decoding it shows what each field reads as when its bytes are zero.
Frame joinedFrame() { return Frame::make(MessageType::PlayerJoined); }

}  // namespace

TEST(PlayerJoined, RoundTripKeepsEveryField)
{
    const PlayerInfo p = samplePlayer();
    // Both masks and the ready flag come back from the header, while every profile field
    // round-trips through the body.
    const Frame f = makePlayerJoined(p, /*recipient*/ 2, /*joiner*/ 4, /*ready*/ true);
    const PlayerJoined j = readPlayerJoined(f);
    EXPECT_EQ(j.recipientSeatMask, 2);
    EXPECT_EQ(j.joinerSeatMask, 4);
    EXPECT_TRUE(j.ready);
    expectSame(j.info, p);
}

TEST(PlayerJoined, HeaderBytes)
{
    PlayerInfo p = samplePlayer();
    p.seatId = 0x5A3;  // low nibble 3 is replaced by the joiner's mask
    // 0x5A3 with joiner mask 1 becomes 0x5A1, stored low byte first at 226–227 as 0xA1, 0x05.
    const Frame f = makePlayerJoined(p, 8, 1, false);
    // Other offsets from this frame: the ready flag at 208 (0 here, 1 when ready is true), coins
    // low byte first from 96, the account name from 168 and the avatar code from 48.
    EXPECT_EQ(f[3], 20);
    EXPECT_EQ(f[6], 8);
    EXPECT_EQ(f[208], 0);
    EXPECT_EQ(f[226], 0xA1);
    EXPECT_EQ(f[227], 0x05);
    EXPECT_EQ(f[96], 0x40);  // 1000000 = 0x0F4240
    EXPECT_EQ(f[97], 0x42);
    EXPECT_EQ(f[98], 0x0F);
    EXPECT_EQ(f[168], 'z');
    EXPECT_EQ(f[48], 'w');
    EXPECT_EQ(f[49], '3');
    EXPECT_TRUE(makePlayerJoined(p, 8, 1, true)[208] == 1);
}

TEST(PlayerInfoDecode, CoinsFromLowBytesFirst)
{
    Frame f = joinedFrame();
    f[96] = 0x40;
    f[97] = 0x42;
    f[98] = 0x0F;
    PlayerInfo p;
    decodePlayerInfo(p, f);
    EXPECT_EQ(p.coins, 1000000.0);
}

// Decoding a blank frame into a filled PlayerInfo leaves none of the old values; only the avatar
// gets a non-empty default, "m1".
TEST(PlayerInfoDecode, EmptyAvatarReadsM1AndEveryFieldIsReplaced)
{
    PlayerInfo p = samplePlayer();
    decodePlayerInfo(p, joinedFrame());
    EXPECT_EQ(p.avatarCode, QStringLiteral("m1"));
    EXPECT_TRUE(p.nickname.isEmpty());
    EXPECT_EQ(p.coins, 0.0);
    EXPECT_EQ(p.lossCount, 0);
    EXPECT_TRUE(p.extraText2.isEmpty());
    EXPECT_EQ(p.seatId, 0.0);
}

TEST(PlayerInfoDecode, NicknameOfSixteenDoubleByteCharactersIsWhole)
{
    Frame f = joinedFrame();
    const QString nick = QString(16, QChar(0x4E2D));  // 中 x 16 = 32 bytes, no zero byte
    // The encoder reports all 32 bytes used, so the field from 16 to 47 has no terminating zero,
    // and the decoder must stop at the field's end rather than at a zero byte.
    ASSERT_EQ(text::encodeDoubleByteAware(nick, f.range(16, 47)), 32u);
    f[48] = 'm';  // the next field follows directly
    PlayerInfo p;
    decodePlayerInfo(p, f);
    EXPECT_EQ(p.nickname, nick);
}

TEST(PlayerInfoDecode, LoneLeadByteAtTheEndIsOneCharacter)
{
    Frame f = joinedFrame();
    // Bytes 16 to 46 hold 31 ASCII letters, leaving the lead byte alone in the field's last byte.
    for (int i = 16; i < 47; ++i)
        f[i] = 'a';
    f[47] = 0xD6;  // a lead byte with no room for its trail byte
    f[48] = 0xD0;  // the avatar field must not be borrowed
    PlayerInfo p;
    decodePlayerInfo(p, f);
    // The lead byte becomes a character of its own, giving 32 characters in all.
    ASSERT_EQ(p.nickname.size(), 32);
    EXPECT_EQ(p.nickname.left(31), QString(31, 'a'));
    EXPECT_EQ(p.nickname.mid(31), text::characterOf(0xD6));
}

TEST(PlayerInfoDecode, CountsOfTwoToTheThirtyFirstAndMore)
{
    // Each wire value is written to all four counters at 152, 156, 160 and 164. Values from
    // 0x80000000 up must read as positive 64-bit numbers and not wrap negative.
    const struct {
        std::uint32_t wire;
        std::int64_t expected;
    } cases[] = {
        {0x7FFFFFFFu, 2147483647},
        {0x80000000u, 2147483648LL},
        {0xFFFFFFFFu, 4294967295LL},
        {5u, 5},
    };
    for (const auto& c : cases) {
        Frame f = joinedFrame();
        f.setU32(152, c.wire);
        f.setU32(156, c.wire);
        f.setU32(160, c.wire);
        f.setU32(164, c.wire);
        PlayerInfo p;
        decodePlayerInfo(p, f);
        EXPECT_EQ(p.loginCount, c.expected) << c.wire;
        EXPECT_EQ(p.dropCount, c.expected);
        EXPECT_EQ(p.winCount, c.expected);
        EXPECT_EQ(p.lossCount, c.expected);
    }
}

TEST(PlayerInfoDecode, DoublesAccumulatedFromTheHighByteDown)
{
    Frame f = joinedFrame();
    // Eight 0xFF bytes hold 2^64 - 1, which the accumulated double rounds to exactly 2^64.
    for (int i = 0; i < 8; ++i)
        f[80 + i] = 0xFF;
    f.setU64(88, (1ull << 53) + 1);  // not representable: the accumulation rounds it
    PlayerInfo p;
    decodePlayerInfo(p, f);
    EXPECT_EQ(p.points, 18446744073709551616.0);
    // The expectation repeats the decoder's method, multiplying by 256 from byte 95 down to byte
    // 88, so it matches that rounding rather than a single conversion of the 64-bit integer.
    double expected = 0;
    for (int i = 7; i >= 0; --i)
        expected = expected * 256 + f[88 + i];
    EXPECT_EQ(p.credit, expected);
}

TEST(PlayerInfoEncode, NumbersOutsideTheFieldsAreClamped)
{
    // Each value lies outside its field. Negative coins and NaN points go out as 0, a credit of
    // 1e30 saturates to UINT64_MAX, a login count of -1 becomes 0, and a win count of 2^40 is held
    // to 0xFFFFFFFF.
    PlayerInfo p;
    p.coins = -5;
    p.points = std::nan("");
    p.credit = 1e30;
    p.loginCount = -1;
    p.winCount = 1LL << 40;
    Frame f = joinedFrame();
    encodePlayerInfo(p, f);
    EXPECT_EQ(f.u64(96), 0u);
    EXPECT_EQ(f.u64(80), 0u);
    EXPECT_EQ(f.u64(88), UINT64_MAX);
    EXPECT_EQ(f.u32(152), 0u);
    EXPECT_EQ(f.u32(160), 0xFFFFFFFFu);
}

TEST(PlayerInfoEncode, TextsAreCutToTheirRanges)
{
    PlayerInfo p;
    p.nickname = QString(40, QChar(0x4E2D));  // 80 bytes wanted, 32 available
    p.accountName = QStringLiteral("abcdefghijklmnopqrstu");
    p.levelTitle = QStringLiteral("第三十九级第三十九级");
    Frame f = joinedFrame();
    encodePlayerInfo(p, f);
    // Text cuts fall on whole characters: 40 double-byte characters become 16 in the 32-byte
    // nickname, the 21 account letters become 16, and the ten-character level title keeps eight.
    PlayerInfo back;
    decodePlayerInfo(back, f);
    EXPECT_EQ(back.nickname, QString(16, QChar(0x4E2D)));
    EXPECT_EQ(back.accountName, QStringLiteral("abcdefghijklmnop"));
    EXPECT_EQ(back.levelTitle, QStringLiteral("第三十九级第三十"));
    EXPECT_EQ(f[48], 0);  // avatar field left empty by an empty code
}
