/*
 * Checks where login, chat, login-reply and notice frames put each field inside the fixed-size
 * frame, which login inputs are refused, and how text is cut to fit. Chat text is limited to one
 * hundred characters, not bytes. A double-byte character takes two bytes, so one hundred of them
 * run from byte 16 through byte 215. Every payload byte after the text must come out zero,
 * whatever the frame held before.
 */
#include "protocol/messages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace protocol;

TEST(LoginFrame, Layout)
{
    // The expected frame starts as a default Frame, so every byte not set below must match it. The
    // account goes from byte 16 and the key from byte 32.
    auto f = makeLoginFrame(QStringLiteral("alice"), QStringLiteral("k3y"));
    ASSERT_TRUE(f);
    Frame expected;
    // 18 is also the value the login reply's type() reports in the round-trip test below.
    expected[3] = 18;
    const char* name = "alice";
    for (int i = 0; name[i]; ++i)
        expected[16 + i] = static_cast<std::uint8_t>(name[i]);
    expected[32] = 'k';
    expected[33] = '3';
    expected[34] = 'y';
    EXPECT_EQ(*f, expected);
    EXPECT_EQ(loginAccount(*f), QStringLiteral("alice"));
    EXPECT_EQ(loginKey(*f), QStringLiteral("k3y"));
}

TEST(LoginFrame, EmptyKeyLeavesKeyBytesZero)
{
    auto f = makeLoginFrame(QStringLiteral("bob"), QString());
    ASSERT_TRUE(f);
    // With an empty key, bytes 32 to the end of the frame must all stay zero.
    for (std::size_t i = 32; i < kFrameSize; ++i)
        ASSERT_EQ((*f)[i], 0) << i;
}

// The account field spans bytes 16 to 31 and the key runs from 32 to the frame's end, 240 bytes in
// all. So 16 and 240 characters fit exactly, one more is refused, and non-ASCII text in either
// field is refused.
TEST(LoginFrame, RefusedInputs)
{
    const struct {
        QString account, key;
    } cases[] = {
        {QString(17, 'a'), QStringLiteral("key")},  // the key would overwrite the name's tail
        {QStringLiteral("a"), QString(241, 'k')},
        {QStringLiteral("张三"), QStringLiteral("k")},
        {QStringLiteral("a"), QStringLiteral("钥")},
    };
    for (const auto& c : cases)
        EXPECT_FALSE(makeLoginFrame(c.account, c.key)) << c.account.toStdString() << " / " << c.key.size();
    EXPECT_TRUE(makeLoginFrame(QString(16, 'a'), QString(240, 'k')));
}

TEST(ChatText, LongLineKeepsFirstHundredCharacters)
{
    Frame f = Frame::make(MessageType::Chat, 2);
    QString line;
    // The 101 letters cycle a to z; only the first 100 may land, in bytes 16 to 115.
    for (int i = 0; i < 101; ++i)
        line += QChar('a' + i % 26);
    writeChatText(f, line);
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(f[16 + i], 'a' + i % 26);
    for (std::size_t i = 116; i < kFrameSize; ++i)
        ASSERT_EQ(f[i], 0) << i;
}

TEST(ChatText, HundredDoubleByteCharactersEndAtByte215)
{
    Frame f = Frame::make(MessageType::Chat, 2);
    // The frame is filled with 0x55 first, so any payload byte the writer skips would show up as
    // 0x55.
    f.bytes.fill(0x55);  // the payload must be overwritten whole
    writeChatText(f, QStringLiteral("中").repeated(100));
    for (std::size_t i = 16; i <= 215; i += 2) {
        ASSERT_EQ(f[i], 0xD6);
        ASSERT_EQ(f[i + 1], 0xD0);
    }
    for (std::size_t i = 216; i < kFrameSize; ++i)
        ASSERT_EQ(f[i], 0) << i;
}

TEST(ChatText, TheHundredCharacterLimitFromBothSides)
{
    // Single-byte 'a', double-byte "中" (D6 D0); the frame starts out filled
    // so that every byte after the text must be written as zero.
    const struct {
        int singles, doubles;  // the line: singles, then doubles
        int keptSingles, keptDoubles;
    } cases[] = {
        {99, 0, 99, 0},   {100, 0, 100, 0}, {101, 0, 100, 0},
        {0, 99, 0, 99},   {0, 100, 0, 100}, {0, 101, 0, 100},
        {50, 49, 50, 49}, {50, 50, 50, 50}, {50, 51, 50, 50}, {99, 2, 99, 1},
    };
    // Each case starts from a payload filled with 0x55. The limit counts characters, not bytes:
    // {99, 2} keeps 99 singles and one double, 101 bytes in all. {50, 51} keeps 50 of each, 150
    // bytes.
    for (const auto& c : cases) {
        Frame f = Frame::make(MessageType::Chat, 2);
        std::fill(f.bytes.begin() + 16, f.bytes.end(), 0x55);
        writeChatText(f, QString(c.singles, QLatin1Char('a')) + QStringLiteral("中").repeated(c.doubles));
        std::vector<std::uint8_t> expected(c.keptSingles, 'a');
        for (int i = 0; i < c.keptDoubles; ++i)
            expected.insert(expected.end(), {0xD6, 0xD0});
        // The zeros that pad the expected payload out to kFrameSize - 16 bytes check that the tail
        // past the text was overwritten.
        expected.resize(kFrameSize - 16, 0);
        EXPECT_TRUE(std::equal(expected.begin(), expected.end(), f.bytes.begin() + 16))
            << c.singles << " single, " << c.doubles << " double";
    }
}

TEST(ChatText, MixedLine)
{
    Frame f = Frame::make(MessageType::Chat, 2);
    writeChatText(f, QStringLiteral("ab中文"));
    // The trailing 0 checks that the text is followed by a zero byte.
    const std::uint8_t expected[] = {'a', 'b', 0xD6, 0xD0, 0xCE, 0xC4, 0};
    for (std::size_t i = 0; i < sizeof expected; ++i)
        EXPECT_EQ(f[16 + i], expected[i]) << i;
}

TEST(LoginReply, RoundTrip)
{
    LoginReply r{15, LoginAccepted, QStringLiteral("http://127.0.0.1:8080/ad.html")};
    Frame f = makeLoginReply(r);
    EXPECT_EQ(f.type(), 18);
    // turnSeconds is expected at byte 11 of the reply frame.
    EXPECT_EQ(f[11], 15);
    LoginReply back = readLoginReply(f);
    EXPECT_EQ(back.turnSeconds, 15);
    EXPECT_EQ(back.status, LoginAccepted);
    EXPECT_EQ(back.adUrl, r.adUrl);
}

TEST(Notice, TwoHundredBytesWithoutZeroShownWhole)
{
    Frame f = Frame::make(MessageType::Notice);
    // The 200 bytes from 16 to 215 hold no zero, so the reader must stop at the range's end. It
    // returns all 100 characters and leaves out the 'X' at 216.
    for (std::size_t i = 16; i <= 215; i += 2) {
        f[i] = 0xCE;
        f[i + 1] = 0xC4;
    }
    f[216] = 'X';  // outside the text's range
    EXPECT_EQ(readNoticeText(f), QStringLiteral("文").repeated(100));
    // A notice built by makeNotice, full-width comma included, must read back unchanged.
    EXPECT_EQ(readNoticeText(makeNotice(QStringLiteral("服务器维护，桌子关闭"))), QStringLiteral("服务器维护，桌子关闭"));
}
