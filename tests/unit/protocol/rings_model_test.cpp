// The byte rings against a plain deque of the bytes that should be waiting:
// long seeded runs of appends and takes that go round the rings many times
// with the reader behind the writer, and that run into the full ring.
#include "protocol/rings.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <random>
#include <vector>

using namespace protocol;

namespace {

// Raw mt19937 output is the same everywhere; the standard distributions are not.
class Dice {
public:
    explicit Dice(std::uint32_t seed) : gen_(seed) {}
    std::size_t below(std::size_t n) { return gen_() % n; }
    std::size_t between(std::size_t lo, std::size_t hi) { return lo + below(hi - lo + 1); }
    std::uint8_t byte() { return static_cast<std::uint8_t>(gen_()); }
    std::vector<std::uint8_t> bytes(std::size_t n)
    {
        std::vector<std::uint8_t> out(n);
        for (auto& b : out)
            b = byte();
        return out;
    }

private:
    std::mt19937 gen_;
};

// What a ring of n bytes should do with one more byte: it is stored, and the
// byte that makes the write index catch up with the read index leaves the
// ring looking empty and is reported with false.
bool modelPut(std::deque<std::uint8_t>& model, std::size_t n, std::uint8_t b)
{
    model.push_back(b);
    if (model.size() == n) {
        model.clear();
        return false;
    }
    return true;
}

Frame frameOf(const std::deque<std::uint8_t>& model)
{
    Frame f;
    std::copy_n(model.begin(), kFrameSize, f.bytes.begin());
    return f;
}

// Counts how often an index went round the end of its ring.
struct WrapCounter {
    std::size_t last = 0;
    int wraps = 0;
    void see(std::size_t index)
    {
        if (index < last)
            ++wraps;
        last = index;
    }
};

constexpr std::uint32_t kSeeds[] = {1, 0xB1C5, 20261213};

}  // namespace

TEST(InRingModel, RandomAppendsAndFrameTakesMatchADeque)
{
    for (std::uint32_t seed : kSeeds) {
        SCOPED_TRACE(seed);
        Dice dice(seed);
        InRing ring;
        std::deque<std::uint8_t> model;
        WrapCounter writes, reads;
        int overflows = 0, fullWithoutOverflow = 0;
        // Each stretch drives the ring towards a fill level: nearly empty,
        // half full, or right at the brim, so that the reader trails the
        // writer by varying distances and the full edge is met from below.
        std::size_t target = 0;
        for (int op = 0; op < 8000; ++op) {
            if (op % 150 == 0) {
                const std::size_t band = dice.below(3);
                target = band == 0 ? dice.below(2 * kFrameSize)
                       : band == 1 ? dice.between(InRing::size / 3, 2 * InRing::size / 3)
                                   : InRing::size - 1 - dice.below(3);
            }
            // At the brim the writer keeps trying, so the ring overflows.
            const bool brim = target >= InRing::size - 3;
            if (model.size() < target || ((model.size() == target || brim) && dice.below(2) == 0)) {
                // Never more than exactly reaches the target, unless the
                // target is past the brim; then the tail of the chunk is lost.
                std::size_t n = dice.between(1, 600);
                if (target < InRing::size - 1)
                    n = std::min(n, std::max<std::size_t>(target - std::min(target, model.size()), 1));
                else if (const std::size_t r = dice.below(3); r == 0)
                    n = InRing::size - model.size() + dice.below(3);  // one to three bytes too many
                else if (r == 1 && model.size() + 1 < InRing::size)
                    n = InRing::size - 1 - model.size();  // exactly to the brim
                const auto chunk = dice.bytes(n);
                bool expected = true;
                for (std::uint8_t b : chunk)
                    if (!(expected = modelPut(model, InRing::size, b)))
                        break;
                const std::size_t readBefore = ring.readIndex();
                const bool got = n == 1 && dice.below(2) == 0 ? ring.append(chunk[0]) : ring.append(chunk);
                ASSERT_EQ(got, expected) << "op " << op << " append " << n;
                if (!got) {
                    ++overflows;
                    // The ring holds nothing it could still hand out: both
                    // indices stand where reading had got to.
                    EXPECT_EQ(ring.readIndex(), readBefore);
                    EXPECT_EQ(ring.writeIndex(), readBefore);
                    // The caller gives the stream up; sometimes the ring is
                    // reset for a new one, sometimes used on as it is.
                    if (dice.below(2) == 0) {
                        ring.reset();
                        model.clear();
                    }
                    target = dice.below(InRing::size / 2);
                } else if (model.size() == InRing::size - 1) {
                    ++fullWithoutOverflow;
                }
            } else {
                std::size_t frames = dice.between(1, 4);
                while (frames-- > 0 && model.size() >= kFrameSize) {
                    ASSERT_TRUE(ring.hasFrame());
                    ASSERT_EQ(ring.takeFrame(), frameOf(model)) << "op " << op;
                    model.erase(model.begin(), model.begin() + kFrameSize);
                }
                if (model.size() == target)
                    target = dice.below(InRing::size / 2);
            }
            writes.see(ring.writeIndex());
            reads.see(ring.readIndex());
            ASSERT_EQ(ring.waiting(), model.size()) << "op " << op;
            ASSERT_EQ(ring.hasFrame(), model.size() >= kFrameSize) << "op " << op;
            ASSERT_EQ(ring.readIndex() % kFrameSize, 0u) << "op " << op;
        }
        // The run really went round the ring and met both edges of the brim.
        EXPECT_GE(writes.wraps, 20);
        EXPECT_GE(reads.wraps, 20);
        EXPECT_GE(overflows, 10);
        EXPECT_GE(fullWithoutOverflow, 10);
    }
}

TEST(OutRingModel, RandomPushesAndTakesMatchADeque)
{
    for (std::uint32_t seed : kSeeds) {
        SCOPED_TRACE(seed);
        Dice dice(seed);
        OutRing ring;
        std::deque<std::uint8_t> model;
        WrapCounter writes, reads;
        int refused = 0, lastFrameThatFits = 0;
        bool filling = true;
        for (int op = 0; op < 6000; ++op) {
            // Long runs of pushes against the brim alternate with runs of
            // takes that leave some frames behind.
            if (op % 97 == 0)
                filling = dice.below(3) != 0;
            if (filling) {
                Frame f;
                for (auto& b : f.bytes)
                    b = dice.byte();
                // A frame fits only if it leaves at least one byte free: the
                // 127th waiting frame is taken, the 128th refused.
                const bool fits = model.size() + kFrameSize < OutRing::size;
                if (model.size() + 2 * kFrameSize == OutRing::size)
                    ++lastFrameThatFits;
                const std::size_t writeBefore = ring.writeIndex();
                ASSERT_EQ(ring.push(f), fits) << "op " << op << " waiting " << model.size();
                if (fits)
                    model.insert(model.end(), f.bytes.begin(), f.bytes.end());
                else {
                    ++refused;
                    EXPECT_EQ(ring.writeIndex(), writeBefore);
                    filling = false;
                }
            } else {
                const std::size_t keep = dice.below(4) * kFrameSize;
                std::size_t frames = dice.between(1, 6);
                while (frames-- > 0 && model.size() > keep) {
                    ASSERT_TRUE(ring.hasFrame());
                    ASSERT_EQ(ring.takeFrame(), frameOf(model)) << "op " << op;
                    model.erase(model.begin(), model.begin() + kFrameSize);
                }
                if (model.size() <= keep)
                    filling = true;
            }
            writes.see(ring.writeIndex());
            reads.see(ring.readIndex());
            ASSERT_EQ(ring.waiting(), model.size()) << "op " << op;
            ASSERT_EQ(ring.hasFrame(), !model.empty()) << "op " << op;
        }
        EXPECT_GE(writes.wraps, 20);
        EXPECT_GE(reads.wraps, 20);
        EXPECT_GE(refused, 10);
        EXPECT_GE(lastFrameThatFits, 10);
    }
}

TEST(ProxyReplyRingModel, RandomAppendsPeeksAndConsumesMatchADeque)
{
    for (std::uint32_t seed : kSeeds) {
        SCOPED_TRACE(seed);
        Dice dice(seed);
        ProxyReplyRing ring;
        std::deque<std::uint8_t> model;
        WrapCounter writes, reads;
        int overflows = 0;
        for (int op = 0; op < 8000; ++op) {
            if (dice.below(2) == 0) {
                // The pump hands the proxy ring one byte at a time and stops
                // at the first refusal.
                for (std::uint8_t b : dice.bytes(dice.between(1, 600))) {
                    const std::size_t readBefore = ring.readIndex();
                    const bool expected = modelPut(model, ProxyReplyRing::size, b);
                    ASSERT_EQ(ring.append(b), expected) << "op " << op << " waiting " << model.size();
                    if (!expected) {
                        ++overflows;
                        EXPECT_EQ(ring.writeIndex(), readBefore);
                        if (dice.below(2) == 0) {
                            ring.reset();
                            model.clear();
                        }
                        break;
                    }
                }
            } else if (!model.empty()) {
                // Reading happens some way behind the writer.
                for (int k = 0; k < 3; ++k) {
                    const std::size_t i = dice.below(model.size());
                    ASSERT_EQ(ring.peek(i), model[i]) << "op " << op << " byte " << i;
                }
                const std::size_t n = dice.below(model.size() + 1);
                ring.consume(n);
                model.erase(model.begin(), model.begin() + std::ptrdiff_t(n));
            }
            writes.see(ring.writeIndex());
            reads.see(ring.readIndex());
            ASSERT_EQ(ring.waiting(), model.size()) << "op " << op;
        }
        EXPECT_GE(writes.wraps, 20);
        EXPECT_GE(reads.wraps, 20);
        EXPECT_GE(overflows, 5);
    }
}
