// The text and picture rules of the game flow that need no table: the chat
// filter and wrapping, plain numbers, padded columns, level names, portraits
// and ready marks.
#include "game/chat_text.h"
#include "game/result_text.h"
#include "game/seat_pictures.h"


#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace client;

namespace {

// Each word of chatFilterWords is removed wherever it occurs, one list row after another. A word
// cut by an earlier row can therefore no longer match a later one.
TEST(FilterChat, RemovesEveryListedWordInListOrder)
{
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"他妈的好", "好"},
        {"你这婊子养的", "你这"},  // row 9 goes whole before row 10 could leave 养的
        {"婊子", ""},
        {"一起看黄色色情片", "一起看片"},
        {"shit happens, SHIT", " happens, SHIT"},  // exact, case-sensitive
        {"fuckfuck!", "!"},
        {"淫雨霏霏", "雨霏霏"},
        {"法轮功她妈的它妈的", ""},
        {"甄有德和贾仁义，卜知名与吴中生", "和，与"},
        {"平常的一句话", "平常的一句话"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(filterChat(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}

// Pins the list size and two positions. It also pins the rule that a longer phrase must come
// before its own prefix, so that the whole phrase is removed.
TEST(FilterChat, ListHasFifteenRowsWithFourNamesFirst)
{
    const QStringList& words = chatFilterWords();
    ASSERT_EQ(words.size(), 15);
    EXPECT_EQ(words[4], QStringLiteral("法轮功"));
    EXPECT_EQ(words[14], QStringLiteral("fuck"));
    EXPECT_LT(words.indexOf(QStringLiteral("婊子养的")), words.indexOf(QStringLiteral("婊子")));
}

// wrapLines counts one column for a single-byte character and two for any other. A full-width
// colon therefore takes two columns.
TEST(ChatColumns, SingleByteCharactersTakeOneColumn)
{
    EXPECT_TRUE(isSingleByteChar(U'a'));
    EXPECT_TRUE(isSingleByteChar(U' '));
    EXPECT_FALSE(isSingleByteChar(U'好'));
    EXPECT_FALSE(isSingleByteChar(U'：'));  // full-width colon
}

// Rebuilds the original text by dropping the one-space indent that every continuation line must
// start with. The callers compare the result with the input, so a lost or doubled character fails
// the test.
QString joinedWithoutIndent(const QStringList& lines)
{
    QString all = lines.value(0);
    for (int i = 1; i < lines.size(); ++i) {
        EXPECT_TRUE(lines[i].startsWith(QLatin1Char(' '))) << i;
        all += lines[i].mid(1);
    }
    return all;
}

// Each x is one column. With 100 of them the lines hold 45, then 43 behind the indent (1 + 43 = 44
// columns), then the remaining 12: 45 + 43 + 12 = 100.
TEST(WrapLines, FirstLineTakesTheCharacterReachingTheWidth)
{
    const QString text(100, QLatin1Char('x'));
    const QStringList lines = wrapLines(text, 44);
    // 45 characters, then continuation lines of 43 that break before the
    // character reaching the width, the last one to the end.
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0].size(), 45);
    EXPECT_EQ(lines[1], QStringLiteral(" ") + QString(43, QLatin1Char('x')));
    EXPECT_EQ(lines[2], QStringLiteral(" ") + QString(12, QLatin1Char('x')));
    EXPECT_EQ(joinedWithoutIndent(lines), text);
}

// Each of the 40 characters takes two columns, so the first line holds 23 of them (46 columns).
// The second line is a space followed by the remaining 17.
TEST(WrapLines, DoubleByteCharactersCountTwoColumns)
{
    QString text;
    for (int i = 0; i < 40; ++i)
        text += QChar(0x4E00 + i);
    const QStringList lines = wrapLines(text, 44);
    // 22 characters fill 44 columns: the 23rd starts the break.
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0], text.left(23));
    EXPECT_EQ(lines[1], QStringLiteral(" ") + text.mid(23));
    EXPECT_EQ(joinedWithoutIndent(lines), text);
}

// An empty text gives no lines at all, not one empty line.
TEST(WrapLines, ShortAndEmptyTexts)
{
    EXPECT_EQ(wrapLines(QStringLiteral("你说道： 好"), 44), QStringList{QStringLiteral("你说道： 好")});
    EXPECT_EQ(wrapLines(QStringLiteral("a"), 44), QStringList{QStringLiteral("a")});
    EXPECT_TRUE(wrapLines(QString(), 44).isEmpty());
    // The text ends at its first NUL.
    EXPECT_EQ(wrapLines(QStringLiteral("ab") + QChar(0) + QStringLiteral("cd"), 44), QStringList{QStringLiteral("ab")});
    EXPECT_TRUE(wrapLines(QString(QChar(0)) + QStringLiteral("cd"), 44).isEmpty());
}

// Every third character is two columns wide, so the 150 characters make 200 columns and the breaks
// fall at uneven positions. The test checks only that there are more than three lines and that
// nothing is lost.
TEST(WrapLines, MixedTextLosesNoCharacter)
{
    QString text;
    for (int i = 0; i < 150; ++i)
        text += i % 3 == 0 ? QString(QChar(0x5B57)) : QString(QChar('a' + i % 26));
    const QStringList lines = wrapLines(text, 44);
    EXPECT_GT(lines.size(), 3);
    EXPECT_EQ(joinedWithoutIndent(lines), text);
}

// The count is in characters, not columns. Two CJK characters give two, and a text shorter than
// the limit comes back whole.
TEST(FirstCharacters, CutsByCharacters)
{
    EXPECT_EQ(firstCharacters(QStringLiteral("好好学习"), 2), QStringLiteral("好好"));
    EXPECT_EQ(firstCharacters(QStringLiteral("ab"), 45), QStringLiteral("ab"));
}

// Whole values print without a point, even beyond 32 bits, as 4294967296 shows. NaN and infinity
// both print as "0".
TEST(PlainNumber, WholeValuesWithoutPointNegativesWithSign)
{
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {0, "0"},          {120, "120"},    {-160, "-160"},   {116.4, "116.4"}, {-0.5, "-0.5"},
        {1000000, "1000000"}, {50116.4, "50116.4"}, {4294967296.0, "4294967296"},
        {std::numeric_limits<double>::quiet_NaN(), "0"}, {std::numeric_limits<double>::infinity(), "0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(plainNumber(c.value), QString::fromUtf8(c.text)) << c.value;
}

// Widths are counted in characters: "116.4金条" is 7, so it gets 6 spaces to reach 13. A text
// already longer than the width is returned unchanged.
TEST(PadRight, FillsToWidth)
{
    EXPECT_EQ(padRight(QStringLiteral("1"), 12), QStringLiteral("1           "));
    EXPECT_EQ(padRight(QStringLiteral("116.4金条"), 13), QStringLiteral("116.4金条      "));
    EXPECT_EQ(padRight(QStringLiteral("12345678901234"), 13), QStringLiteral("12345678901234"));
}

// All 40 levels have distinct names, and any level outside 1..40 gives an empty name.
TEST(LevelName, FortyNames)
{
    const struct {
        int level;
        const char* name;
    } cases[] = {{1, "第一级"},     {9, "第九级"},     {10, "第十级"},       {11, "第十一级"}, {19, "第十九级"},
                 {20, "第二十级"}, {21, "第二十一级"}, {35, "第三十五级"}, {40, "第四十级"}};
    for (const auto& c : cases)
        EXPECT_EQ(levelName(c.level), QString::fromUtf8(c.name)) << c.level;
    QStringList all;
    for (int level = 1; level <= 40; ++level)
        all << levelName(level);
    all.removeDuplicates();
    EXPECT_EQ(all.size(), 40);
    EXPECT_TRUE(levelName(0).isEmpty());
    EXPECT_TRUE(levelName(41).isEmpty());
}

// m1..m10 map to 0..9, and w3 and w10 map to 12 and 19. Codes that are empty, malformed, zero or
// too large give 0.
TEST(AvatarIndex, PortraitOfEachCode)
{
    const struct {
        const char* code;
        int index;
    } cases[] = {
        {"m1", 0}, {"w3", 12}, {"m10", 9}, {"w10", 19}, {"m11", 0}, {"w11", 10}, {"m9", 8},
        // No portrait named: the first.
        {"m0", 0}, {"w0", 0}, {"m00", 0}, {"mx", 0}, {"", 0}, {"m", 0}, {"m100", 0}, {"w-1", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(avatarIndex(QString::fromUtf8(c.code)), c.index) << c.code;
}

// The class is 0 below 20000, 1 from 20000 to 59999 and 2 from 60000. The seatFour players with
// 100, 20000, 50000 and 60000 coins fall into classes 0, 1, 1 and 2.
TEST(WealthClass, Boundaries)
{
    EXPECT_EQ(wealthClass(0), 0);
    EXPECT_EQ(wealthClass(19999), 0);
    EXPECT_EQ(wealthClass(20000), 1);
    EXPECT_EQ(wealthClass(59999), 1);
    EXPECT_EQ(wealthClass(60000), 2);
}

}  // namespace
