// The backend's own wave reader: the encodings it plays, the chunk walk
// (unknown and odd-sized chunks skipped, a data chunk cut short by the end of
// the file), and what it refuses.
#include "ui/sound_qt.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

namespace brisvane {
namespace {

// Appends the low `bytes` bytes of `value`, least significant first; for example le(0x01020304, 4)
// gives 04 03 02 01, and le(1, 2) gives 01 00.
QByteArray le(quint32 value, int bytes) {
    QByteArray out;
    for (int i = 0; i < bytes; ++i)
        out.append(char((value >> (8 * i)) & 0xFF));
    return out;
}

// The all-ones default means "use the body's real size"; any other value is written as the
// declared size, so the header can lie about the body.
QByteArray chunk(const char* id, const QByteArray& body, quint32 declaredSize = 0xFFFFFFFF) {
    QByteArray out(id, 4);
    out += le(declaredSize == 0xFFFFFFFF ? quint32(body.size()) : declaredSize, 4);
    out += body;
    // An odd body gets one zero pad byte, but only when the size is not overridden. For example, a
    // "LIST" chunk holding "abc" becomes 4 + 4 + 3 + 1 = 12 bytes.
    if (body.size() % 2 && declaredSize == 0xFFFFFFFF)
        out.append('\0');
    return out;
}

// Builds the 16-byte format body: encoding, channels, rate, byte rate and block align, then bits.
// The frame size uses integer division; for example, 2 channels at 16 bits give a frame of 4 and a
// byte rate of 4 × 44100.
QByteArray fmt(int encoding, int channels, int rate, int bits) {
    const int frame = channels * bits / 8;
    return chunk("fmt ", le(encoding, 2) + le(channels, 2) + le(rate, 4) + le(rate * frame, 4) +
                             le(frame, 2) + le(bits, 2));
}

// The RIFF size covers "WAVE" and the chunks, not the 8-byte "RIFF" and size header itself.
QByteArray riff(std::initializer_list<QByteArray> chunks) {
    QByteArray body("WAVE");
    for (const QByteArray& c : chunks)
        body += c;
    return "RIFF" + le(body.size(), 4) + body;
}

const QByteArray kSamples = QByteArray::fromHex("0100feff10002000");

struct Playable {
    const char* name;
    QByteArray file;
    QAudioFormat::SampleFormat sample;
    int channels;
    int rate;
    // The bytes the decoder is expected to hand back as samples.
    QByteArray pcm;
};

// Lets gtest print a parameter by its case name.
std::ostream& operator<<(std::ostream& os, const Playable& c) { return os << c.name; }

class WavePlayable : public ::testing::TestWithParam<Playable> {};

TEST_P(WavePlayable, DecodesFormatAndSamples) {
    const Playable& c = GetParam();
    const std::optional<Wave> wave = decodeWave(c.file);
    ASSERT_TRUE(wave.has_value());
    EXPECT_EQ(wave->format.sampleFormat(), c.sample);
    EXPECT_EQ(wave->format.channelCount(), c.channels);
    EXPECT_EQ(wave->format.sampleRate(), c.rate);
    EXPECT_EQ(wave->pcm.toHex(), c.pcm.toHex());
}

// The fourth argument names each instance after Playable::name, so failures read as
// Encodings/WavePlayable.DecodesFormatAndSamples/pcm16_mono and so on.
INSTANTIATE_TEST_SUITE_P(
    Encodings, WavePlayable,
    ::testing::Values(
        Playable{"pcm16_mono", riff({fmt(1, 1, 44100, 16), chunk("data", kSamples)}), QAudioFormat::Int16, 1,
                 44100, kSamples},
        Playable{"pcm8_stereo", riff({fmt(1, 2, 22050, 8), chunk("data", kSamples)}), QAudioFormat::UInt8, 2,
                 22050, kSamples},
        Playable{"pcm32", riff({fmt(1, 1, 48000, 32), chunk("data", kSamples)}), QAudioFormat::Int32, 1, 48000,
                 kSamples},
        Playable{"float32", riff({fmt(3, 1, 48000, 32), chunk("data", kSamples)}), QAudioFormat::Float, 1, 48000,
                 kSamples},
        // A LIST chunk of odd length (padded) between format and data.
        Playable{"chunks_skipped",
                 riff({chunk("LIST", QByteArray("abc")), fmt(1, 1, 8000, 16), chunk("fact", le(4, 4)),
                       chunk("data", kSamples)}),
                 QAudioFormat::Int16, 1, 8000, kSamples},
        // The data chunk claims more than the file holds: whole stereo frames of what is there.
        Playable{"data_cut_short", riff({fmt(1, 2, 44100, 16), chunk("data", kSamples.left(7), 1000)}),
                 QAudioFormat::Int16, 2, 44100, kSamples.left(4)}),
    [](const auto& info) { return std::string(info.param.name); });

// "not_riff" swaps the first four bytes, and "not_wave" overwrites bytes 8 to 11, where "WAVE"
// follows the RIFF header. "format_too_short" leaves an 8-byte format body. "chunk_header_cut"
// appends two bytes that cannot form an 8-byte chunk header.
TEST(WaveRefused, WhatCannotBePlayed) {
    const struct {
        const char* name;
        QByteArray file;
    } cases[] = {
        {"empty", QByteArray()},
        {"not_riff", "RIFX" + riff({fmt(1, 1, 44100, 16), chunk("data", kSamples)}).mid(4)},
        {"not_wave", riff({fmt(1, 1, 44100, 16), chunk("data", kSamples)}).replace(8, 4, "AVI ")},
        {"adpcm", riff({fmt(2, 1, 44100, 4), chunk("data", kSamples)})},
        {"pcm24", riff({fmt(1, 1, 44100, 24), chunk("data", kSamples)})},
        {"no_channels", riff({fmt(1, 0, 44100, 16), chunk("data", kSamples)})},
        {"rate_zero", riff({fmt(1, 1, 0, 16), chunk("data", kSamples)})},
        {"format_too_short", riff({chunk("fmt ", le(1, 2) + le(1, 2) + le(44100, 4)), chunk("data", kSamples)})},
        {"data_before_format", riff({chunk("data", kSamples), fmt(1, 1, 44100, 16)})},
        {"no_data", riff({fmt(1, 1, 44100, 16)})},
        {"chunk_header_cut", riff({fmt(1, 1, 44100, 16)}) + "da"},
    };
    for (const auto& c : cases) {
        // Labels each failure with the case that produced it.
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(decodeWave(c.file).has_value());
    }
}

} // namespace
} // namespace brisvane
