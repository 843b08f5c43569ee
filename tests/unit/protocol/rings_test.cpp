/*
 * Runs the three byte rings and seatOfMask through hand-picked cases. numbered(n) builds a chat
 * frame carrying n as a 32-bit value at byte 16 and n * 7 in its last byte, 271. Frames for
 * different n therefore differ, and a stream cut at the wrong offset would not compare equal.
 * InRing must cut any split of the byte stream into the same whole frames. OutRing must hand
 * frames back in order and refuse a push rather than overwrite unsent data. ProxyReplyRing allows
 * peeking at any waiting byte before consuming it.
 */
#include "protocol/rings.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

using namespace protocol;

namespace {

Frame numbered(int n)
{
    Frame f = Frame::make(MessageType::Chat, 1);
    f.setU32(16, static_cast<std::uint32_t>(n));
    f[271] = static_cast<std::uint8_t>(n * 7);
    return f;
}

// Concatenates frames 0 through frames - 1 into one continuous byte stream, as it would arrive
// from a socket.
std::vector<std::uint8_t> stream(int frames)
{
    std::vector<std::uint8_t> bytes;
    for (int i = 0; i < frames; ++i) {
        Frame f = numbered(i);
        bytes.insert(bytes.end(), f.bytes.begin(), f.bytes.end());
    }
    return bytes;
}

}  // namespace

class InRingFragments : public ::testing::TestWithParam<std::size_t> {};

// The chunk sizes cover single bytes, pieces that straddle frame edges (100, 271), exactly one
// frame (272), two frames, and the whole six-frame stream of 1632 bytes. Frames are drained after
// every append.
TEST_P(InRingFragments, FragmentsCutIntoTheSameFrames)
{
    const auto bytes = stream(6);
    InRing ring;
    std::vector<Frame> got;
    for (std::size_t at = 0; at < bytes.size(); at += GetParam()) {
        std::size_t n = std::min(GetParam(), bytes.size() - at);
        ASSERT_TRUE(ring.append(std::span(bytes).subspan(at, n)));
        while (ring.hasFrame())
            got.push_back(ring.takeFrame());
    }
    ASSERT_EQ(got.size(), 6u);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(got[i], numbered(i)) << "frame " << i;
    EXPECT_EQ(ring.waiting(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Sizes, InRingFragments, ::testing::Values(1, 100, 271, 272, 544, 6 * 272));

TEST(InRing, PartialFrameIsNotCut)
{
    InRing ring;
    const auto bytes = stream(1);
    ring.append(std::span(bytes).first(271));
    EXPECT_FALSE(ring.hasFrame());
    ring.append(bytes[271]);
    ASSERT_TRUE(ring.hasFrame());
    EXPECT_EQ(ring.takeFrame(), numbered(0));
}

// 128 frames of 272 bytes fill the ring's 34,816 bytes exactly, so after taking them both indices
// wrap to 0. Frame 129 then occupies bytes 0 to 271, and the read index ends at 272.
TEST(InRing, Frame129StartsAtOffsetZero)
{
    InRing ring;
    for (int i = 0; i < 128; ++i) {
        Frame f = numbered(i);
        ASSERT_TRUE(ring.append(f.bytes));
        ASSERT_EQ(ring.takeFrame(), f);
    }
    EXPECT_EQ(ring.readIndex(), 0u);
    EXPECT_EQ(ring.writeIndex(), 0u);
    Frame f = numbered(128);
    ring.append(f.bytes);
    EXPECT_EQ(ring.takeFrame(), f);
    EXPECT_EQ(ring.readIndex(), kFrameSize);
}

TEST(InRing, FullRingIsReported)
{
    InRing ring;
    // kFrameRingSize - 1 bytes still fit; one more would bring the write index onto the read
    // index, so it is refused.
    std::vector<std::uint8_t> bytes(kFrameRingSize - 1, 0xAB);
    EXPECT_TRUE(ring.append(bytes));
    EXPECT_EQ(ring.waiting(), kFrameRingSize - 1);
    EXPECT_FALSE(ring.append(0x01));  // the 34,816th unread byte
}

TEST(InRing, ResetDiscardsUnreadBytes)
{
    InRing ring;
    ring.append(stream(1));
    ring.append(std::uint8_t{5});
    ring.reset();
    EXPECT_EQ(ring.waiting(), 0u);
    EXPECT_FALSE(ring.hasFrame());
}

TEST(OutRing, FramesLeaveInOrder)
{
    OutRing ring;
    ASSERT_TRUE(ring.push(numbered(1)));
    ASSERT_TRUE(ring.push(numbered(2)));
    EXPECT_EQ(ring.takeFrame(), numbered(1));
    EXPECT_EQ(ring.takeFrame(), numbered(2));
    EXPECT_FALSE(ring.hasFrame());
}

TEST(OutRing, NeverOverwritesUnsentFrames)
{
    OutRing ring;
    int accepted = 0;
    while (ring.push(numbered(accepted)))
        ++accepted;
    // Only 127 frames are accepted, 34,544 bytes, because a 128th would fill the ring completely
    // and leave no byte free.
    EXPECT_EQ(accepted, 127);
    EXPECT_FALSE(ring.push(numbered(999)));
    for (int i = 0; i < accepted; ++i)
        ASSERT_EQ(ring.takeFrame(), numbered(i));
    EXPECT_EQ(ring.waiting(), 0u);
    // Room again once frames have left, across the end of the ring.
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(ring.push(numbered(500 + i)));
        ASSERT_EQ(ring.takeFrame(), numbered(500 + i));
    }
}

TEST(ProxyReplyRing, PeekAndConsume)
{
    ProxyReplyRing ring;
    for (std::uint8_t b : {5, 0, 9})
        ring.append(b);
    EXPECT_EQ(ring.waiting(), 3u);
    EXPECT_EQ(ring.peek(1), 0);
    ring.consume(2);
    EXPECT_EQ(ring.peek(0), 9);
    ring.reset();
    EXPECT_EQ(ring.waiting(), 0u);
}

TEST(ProxyReplyRing, FullRingIsReported)
{
    ProxyReplyRing ring;
    // kProxyRingSize - 1 single-byte appends succeed, and the next one is refused.
    for (std::size_t i = 0; i + 1 < kProxyRingSize; ++i)
        ASSERT_TRUE(ring.append(1));
    EXPECT_FALSE(ring.append(1));
}

TEST(SeatMask, SeatOfMask)
{
    // A mask with several bits set gives the highest bit's index, so 3 gives 1 and 15 gives 3.
    // Both 0 and 1 give seat 0.
    const std::pair<int, int> cases[] = {{0, 0}, {1, 0}, {2, 1}, {4, 2}, {8, 3}, {3, 1}, {15, 3}};
    for (auto [mask, seat] : cases)
        EXPECT_EQ(seatOfMask(static_cast<std::uint8_t>(mask)), seat) << "mask " << mask;
}
