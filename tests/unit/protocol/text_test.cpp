#include "protocol/text.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

using namespace protocol::text;

namespace {
// "中" in the code page is D6 D0, "文" is CE C4.
constexpr std::uint8_t kZhong[] = {0xD6, 0xD0};
constexpr std::uint8_t kWen[] = {0xCE, 0xC4};
}  // namespace

TEST(Text, CodesOfCharacters)
{
    EXPECT_EQ(codeOf(U'a'), 'a');
    EXPECT_EQ(codeOf(U'中'), 0xD6D0);
    EXPECT_FALSE(codeOf(U'\U0001F600').has_value());  // no such character in the code page
    EXPECT_EQ(characterOf(0xCEC4), QStringLiteral("文"));
    EXPECT_EQ(characterOf(0xFFFF), QString(QChar(0xFFFD)));
}

TEST(Text, SingleByteStopsAtZero)
{
    const std::uint8_t bytes[] = {'a', 'b', 0, 'c'};
    EXPECT_EQ(decodeSingleByte(bytes), QStringLiteral("ab"));
    const std::uint8_t full[] = {'x', 'y', 'z'};
    EXPECT_EQ(decodeSingleByte(full), QStringLiteral("xyz"));
}

TEST(Text, DoubleByteAwareWholeRange)
{
    // 16 double-byte characters fill all 32 bytes with no zero byte.
    std::vector<std::uint8_t> bytes;
    for (int i = 0; i < 8; ++i) {
        bytes.insert(bytes.end(), std::begin(kZhong), std::end(kZhong));
        bytes.insert(bytes.end(), std::begin(kWen), std::end(kWen));
    }
    EXPECT_EQ(decodeDoubleByteAware(bytes), QStringLiteral("中文").repeated(8));
}

TEST(Text, DoubleByteAwareLoneLeadByteAtTheEnd)
{
    // The last byte of the range alone has its high bit set: it is one character.
    std::vector<std::uint8_t> bytes(31, 'a');
    bytes.push_back(0xD6);
    QString s = decodeDoubleByteAware(bytes);
    EXPECT_EQ(s.size(), 32);
    EXPECT_EQ(s.left(31), QString(31, 'a'));
}

TEST(Text, DoubleByteAwareMixed)
{
    const std::uint8_t bytes[] = {'a', 'b', 0xD6, 0xD0, 'c', 0, 0xCE, 0xC4};
    EXPECT_EQ(decodeDoubleByteAware(bytes), QStringLiteral("ab中c"));
}

TEST(Text, DoubleBytePairs)
{
    const std::uint8_t chinese[] = {0xD6, 0xD0, 0xCE, 0xC4, 0, 0, 0xD6, 0xD0};
    EXPECT_EQ(decodeDoubleBytePairs(chinese), QStringLiteral("中文"));
    // A pair that is no double-byte code reads as two single bytes.
    const std::uint8_t ascii[] = {'L', 'v', '3', 0};
    EXPECT_EQ(decodeDoubleBytePairs(ascii), QStringLiteral("Lv3"));
}

TEST(Text, PairsRoundTrip)
{
    std::array<std::uint8_t, 16> buf{};
    EXPECT_EQ(encodeDoubleBytePairs(QStringLiteral("北京 A1"), buf), 10u);
    EXPECT_EQ(decodeDoubleBytePairs(buf), QStringLiteral("北京　Ａ１"));
    // Stops before a character that does not fit.
    std::array<std::uint8_t, 5> small{};
    EXPECT_EQ(encodeDoubleBytePairs(QStringLiteral("一二三"), small), 4u);
}

TEST(Text, EncodeSingleByteRefusesWideOrLongText)
{
    std::array<std::uint8_t, 4> buf{};
    EXPECT_TRUE(encodeSingleByte(QStringLiteral("abcd"), buf));
    EXPECT_FALSE(encodeSingleByte(QStringLiteral("abcde"), buf));
    EXPECT_FALSE(encodeSingleByte(QStringLiteral("a中"), buf));
}

TEST(Text, EncodeDoubleByteAwareNeverSplitsACharacter)
{
    std::array<std::uint8_t, 4> buf{};
    EXPECT_EQ(encodeDoubleByteAware(QStringLiteral("a中文"), buf), 3u);
    // A character the code page lacks becomes '?'.
    std::array<std::uint8_t, 8> buf2{};
    EXPECT_EQ(encodeDoubleByteAware(QStringLiteral("x\U0001F600"), buf2), 2u);
    EXPECT_EQ(buf2[1], '?');
}
