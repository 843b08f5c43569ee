// The default media set the build writes: all nine wave files where the client
// looks for them (<bin>/../common/...), each a well-formed 16-bit PCM wave that
// actually makes a sound, and no two alike.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Holds the fmt fields and every 16-bit sample, interleaved across channels, so seconds() divides
// the sample count by both channels and rate; for example, 88200 stereo samples at 22050 Hz give
// 2.0 s.
struct Wave {
    int format = 0;
    int channels = 0;
    int rate = 0;
    int bits = 0;
    std::vector<std::int16_t> samples;
    double seconds() const { return double(samples.size()) / channels / rate; }
};

// Assembles a little-endian value, shifting byte i left by 8*i, so the bytes 44 AC 00 00 give
// 44100; callers keep at + bytes within s.
std::uint32_t le(const std::string& s, std::size_t at, int bytes) {
    std::uint32_t v = 0;
    for (int i = 0; i < bytes; ++i)
        v |= std::uint32_t(std::uint8_t(s[at + i])) << (8 * i);
    return v;
}

// Reads a RIFF/WAVE file chunk by chunk; the error says what is wrong.
std::optional<Wave> readWave(const fs::path& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    // Reads the whole file into one string, so a missing or unreadable file becomes an empty
    // string and fails the size check below.
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0) {
        error = "no RIFF/WAVE header";
        return std::nullopt;
    }
    // The RIFF size field counts everything after the first 8 bytes, so a 52-byte file must carry
    // 44 there.
    if (le(bytes, 4, 4) != bytes.size() - 8) {
        error = "RIFF size does not match the file size";
        return std::nullopt;
    }
    Wave wave;
    bool haveFormat = false;
    std::size_t at = 12;
    // Each chunk is an 8-byte header (four-letter id, then size) followed by its body; chunks
    // other than fmt and data are skipped.
    while (at + 8 <= bytes.size()) {
        const std::string id = bytes.substr(at, 4);
        const std::uint32_t size = le(bytes, at + 4, 4);
        const std::size_t body = at + 8;
        // The body is bounds-checked before any of it is read.
        if (body + size > bytes.size()) {
            error = "chunk '" + id + "' runs past the end";
            return std::nullopt;
        }
        if (id == "fmt ") {
            if (size < 16) {
                error = "short fmt chunk";
                return std::nullopt;
            }
            wave.format = int(le(bytes, body, 2));
            wave.channels = int(le(bytes, body + 2, 2));
            wave.rate = int(le(bytes, body + 4, 4));
            const std::uint32_t byteRate = le(bytes, body + 8, 4);
            const int blockAlign = int(le(bytes, body + 12, 2));
            wave.bits = int(le(bytes, body + 14, 2));
            // For PCM the two derived fields must agree with the others; for example, stereo
            // 16-bit at 44100 Hz needs block align 4 and byte rate 176400.
            if (blockAlign != wave.channels * wave.bits / 8 ||
                byteRate != std::uint32_t(wave.rate * blockAlign)) {
                error = "inconsistent block align or byte rate";
                return std::nullopt;
            }
            haveFormat = true;
        } else if (id == "data") {
            if (!haveFormat) {
                error = "data before fmt";
                return std::nullopt;
            }
            // Data must divide into whole frames of 16-bit samples per channel; the bit depth
            // itself is checked by the test.
            if (size % (wave.channels * 2) != 0) {
                error = "data is not whole frames";
                return std::nullopt;
            }
            // Each little-endian pair is cast to signed, so 0xFFFF becomes -1.
            for (std::size_t i = 0; i < size; i += 2)
                wave.samples.push_back(std::int16_t(le(bytes, body + i, 2)));
            // Stops at the first data chunk; anything after it is ignored.
            return wave;
        }
        // Odd-sized chunks carry one pad byte, so a 5-byte chunk at 12 puts the next header at 12
        // + 8 + 5 + 1 = 26.
        at = body + size + (size & 1);
    }
    error = "no data chunk";
    return std::nullopt;
}

// Where the client looks: <bin>/../common.
fs::path mediaDir() {
    // BRISVANE_BIN_DIR is a macro supplied at compile time.
    return fs::path(BRISVANE_BIN_DIR) / ".." / "common";
}

struct MediaCase {
    const char* path;
    double minSeconds;
    double maxSeconds;
};

// The tune must be long enough to be a tune, the tick short enough to be a
// tick (it sounds once a second), the effects short enough not to drag.
const MediaCase kMedia[] = {
    {"music/majiang.wav", 4.0, 60.0}, {"music/tishi.wav", 0.02, 0.3},
    {"pk/sys020.wav", 0.02, 0.5},     {"pk/sys030.wav", 0.02, 0.5},
    {"pk/sys070.wav", 0.02, 1.0},     {"pk/sys110.wav", 0.05, 1.0},
    {"pk/sys121.wav", 0.2, 3.0},      {"pk/sys150.wav", 0.2, 3.0},
    {"voices/sys010.wav", 0.1, 3.0},
};

// Lets gtest print the case by its path in failure messages.
void PrintTo(const MediaCase& c, std::ostream* os) { *os << c.path; }

class MediaFileTest : public ::testing::TestWithParam<MediaCase> {};

TEST_P(MediaFileTest, IsAnAudible16BitPcmWave) {
    const fs::path path = mediaDir() / GetParam().path;
    ASSERT_TRUE(fs::is_regular_file(path)) << path << " was not written by the build";
    std::string error;
    const std::optional<Wave> wave = readWave(path, error);
    ASSERT_TRUE(wave) << path << ": " << error;

    EXPECT_EQ(wave->format, 1);
    EXPECT_EQ(wave->bits, 16);
    EXPECT_TRUE(wave->channels == 1 || wave->channels == 2);
    EXPECT_TRUE(wave->rate == 44100 || wave->rate == 22050);
    EXPECT_GE(wave->seconds(), GetParam().minSeconds);
    EXPECT_LE(wave->seconds(), GetParam().maxSeconds);

    // The peak of |s| and the RMS, sqrt of the sum of squares over the count; max(1, …) keeps an
    // empty file from dividing by zero, and because abs(-32768) is 32768, the clip check also
    // catches a negative full-scale sample.
    int peak = 0;
    double energy = 0;
    for (std::int16_t s : wave->samples) {
        peak = std::max(peak, std::abs(int(s)));
        energy += double(s) * s;
    }
    const double rms = std::sqrt(energy / std::max<std::size_t>(1, wave->samples.size()));
    EXPECT_GT(peak, 8000) << "too quiet to hear";
    EXPECT_LT(peak, 32767) << "clipped";
    EXPECT_GT(rms, 300.0) << "mostly silence";
}

// gtest names allow only letters, digits and underscores, so "pk/sys020.wav" becomes
// "pk_sys020_wav".
INSTANTIATE_TEST_SUITE_P(DefaultSet, MediaFileTest, ::testing::ValuesIn(kMedia),
                         [](const auto& info) {
                             std::string name = info.param.path;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return name;
                         });

TEST(MediaSet, NineDistinctSounds) {
    // Whole sample vectors are compared, so two files differing only in their headers still count
    // as repeats; insert returns false for a vector already seen.
    std::set<std::vector<std::int16_t>> seen;
    for (const MediaCase& media : kMedia) {
        std::string error;
        const std::optional<Wave> wave = readWave(mediaDir() / media.path, error);
        ASSERT_TRUE(wave) << media.path << ": " << error;
        EXPECT_TRUE(seen.insert(wave->samples).second) << media.path << " repeats another file";
    }
}

TEST(MediaSet, TheTuneLoopsWithoutAClick) {
    std::string error;
    const std::optional<Wave> wave = readWave(mediaDir() / "music/majiang.wav", error);
    ASSERT_TRUE(wave) << error;
    // The jump from the last frame back to the first must be no bigger than
    // the biggest step inside the tune.
    const auto& s = wave->samples;
    // A stride of one frame compares the same channel in neighbouring frames; the wrap check pairs
    // the first sample of the first frame with the first sample of the last frame.
    const int step = wave->channels;
    int largest = 0;
    for (std::size_t i = step; i < s.size(); ++i)
        largest = std::max(largest, std::abs(s[i] - s[i - step]));
    EXPECT_LE(std::abs(s.front() - s[s.size() - step]), largest);
}

} // namespace
