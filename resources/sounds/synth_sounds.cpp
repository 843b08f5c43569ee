// Synthesises the table's default media set: the looping background tune, the
// time-reminder tick and the event effects, as 16-bit PCM mono wave files at
// 44.1 kHz. Usage: brisvane_synth_sounds <media dir>
// writes <media dir>/music, <media dir>/pk and <media dir>/voices.
//
// Everything is computed from fixed formulas and a fixed-seed noise source, so
// the same build always writes the same bytes.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 44100;
constexpr double kTwoPi = 2.0 * std::numbers::pi;

using Samples = std::vector<double>;

std::size_t samplesFor(double seconds) {
    return static_cast<std::size_t>(std::lround(seconds * kRate));
}

// Small deterministic noise source (xorshift32), independent of the standard
// library's distributions so the output is identical everywhere.
class Noise {
public:
    double next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<double>(state_) / 2147483648.0 - 1.0;
    }

private:
    std::uint32_t state_ = 0x9E3779B9u;
};

// A plucked, slightly metallic note: a few harmonics with an exponential decay
// and a short attack so it does not click. Mixed into out at start; samples
// past the end wrap round when wrap is set (for a seamless loop).
void addPluck(Samples& out, double start, double seconds, double freq, double amp,
              double decay, bool wrap = false) {
    const std::size_t first = samplesFor(start);
    const std::size_t count = samplesFor(seconds);
    const double harmonics[] = {1.0, 0.45, 0.22, 0.12, 0.05};
    for (std::size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double attack = std::min(1.0, t / 0.004);
        const double release = std::min(1.0, (seconds - t) / 0.02);
        const double env = attack * release * std::exp(-t * decay);
        double v = 0.0;
        for (int h = 0; h < 5; ++h)
            v += harmonics[h] * std::sin(kTwoPi * freq * (h + 1) * t) * std::exp(-t * decay * h * 0.6);
        std::size_t at = first + i;
        if (at >= out.size()) {
            if (!wrap)
                break;
            at %= out.size();
        }
        out[at] += amp * env * v;
    }
}

// A sine whose frequency glides from f0 to f1, with a quick decay.
void addSweep(Samples& out, double start, double seconds, double f0, double f1, double amp) {
    const std::size_t first = samplesFor(start);
    const std::size_t count = samplesFor(seconds);
    double phase = 0.0;
    for (std::size_t i = 0; i < count && first + i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double u = t / seconds;
        const double freq = f0 + (f1 - f0) * u;
        phase += kTwoPi * freq / kRate;
        const double env = std::min(1.0, t / 0.003) * (1.0 - u) * (1.0 - u);
        out[first + i] += amp * env * std::sin(phase);
    }
}

// A burst of noise through a one-pole low-pass, decaying exponentially: the
// body of a card snapping onto the table.
void addNoiseBurst(Samples& out, Noise& noise, double start, double seconds, double amp,
                   double decay, double smoothing) {
    const std::size_t first = samplesFor(start);
    const std::size_t count = samplesFor(seconds);
    double low = 0.0;
    for (std::size_t i = 0; i < count && first + i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        low += (noise.next() - low) * smoothing;
        const double env = std::min(1.0, t / 0.001) * std::exp(-t * decay);
        out[first + i] += amp * env * low;
    }
}

// Scales to a peak of about -2 dBFS and converts to 16-bit samples.
std::vector<std::int16_t> toPcm(const Samples& in) {
    double peak = 0.0;
    for (double v : in)
        peak = std::max(peak, std::abs(v));
    const double scale = peak > 0.0 ? 0.8 / peak : 0.0;
    std::vector<std::int16_t> out(in.size());
    for (std::size_t i = 0; i < in.size(); ++i) {
        const double v = std::clamp(in[i] * scale, -1.0, 1.0);
        out[i] = static_cast<std::int16_t>(std::lround(v * 32767.0));
    }
    return out;
}

void putLe(std::ofstream& f, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i)
        f.put(static_cast<char>((v >> (8 * i)) & 0xFF));
}

bool writeWave(const std::filesystem::path& path, const Samples& samples) {
    const std::vector<std::int16_t> pcm = toPcm(samples);
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(pcm.size() * 2);
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    if (!f)
        return false;
    f.write("RIFF", 4);
    putLe(f, 36 + dataBytes, 4);
    f.write("WAVE", 4);
    f.write("fmt ", 4);
    putLe(f, 16, 4);          // fmt chunk size
    putLe(f, 1, 2);           // PCM
    putLe(f, 1, 2);           // mono
    putLe(f, kRate, 4);       // sample rate
    putLe(f, kRate * 2, 4);   // byte rate
    putLe(f, 2, 2);           // block align
    putLe(f, 16, 2);          // bits per sample
    f.write("data", 4);
    putLe(f, dataBytes, 4);
    for (std::int16_t s : pcm)
        putLe(f, static_cast<std::uint16_t>(s), 2);
    return static_cast<bool>(f);
}

double noteHz(int semitonesFromA4) {
    return 440.0 * std::pow(2.0, semitonesFromA4 / 12.0);
}

// The background tune: a pentatonic melody over a plucked bass, 32 eighth notes
// of 0.25 s. Note tails that run past the end wrap round to the start, so the
// file loops without a seam.
Samples tune() {
    Samples out(samplesFor(8.0), 0.0);
    // Semitones from A4 on the D major pentatonic (D E F# A B); -100 is a rest.
    const int melody[32] = {
        -7, -5, -3, 0, 2, 0, -3, -5,
        -7, -3, 0, 5, 2, 0, -3, -100,
        0, 2, 5, 7, 5, 2, 0, -3,
        -5, -3, 0, -3, -5, -7, -5, -100,
    };
    const int bass[8] = {-19, -19, -14, -12, -19, -14, -12, -17};
    for (int i = 0; i < 32; ++i) {
        if (melody[i] == -100)
            continue;
        const bool strong = i % 4 == 0;
        addPluck(out, i * 0.25, 0.9, noteHz(melody[i]), strong ? 0.55 : 0.45, 4.0, true);
    }
    for (int i = 0; i < 8; ++i)
        addPluck(out, i * 1.0, 1.2, noteHz(bass[i]), 0.5, 2.5, true);
    return out;
}

// The time reminder: a short woodblock-like tick.
Samples tick() {
    Samples out(samplesFor(0.09), 0.0);
    Noise noise;
    addPluck(out, 0.0, 0.09, 1800.0, 0.8, 70.0);
    addNoiseBurst(out, noise, 0.0, 0.01, 0.3, 400.0, 0.5);
    return out;
}

// A card raised: a short rising blip.
Samples raise() {
    Samples out(samplesFor(0.07), 0.0);
    addSweep(out, 0.0, 0.07, 700.0, 1400.0, 1.0);
    return out;
}

// A card lowered: the same blip falling.
Samples lower() {
    Samples out(samplesFor(0.07), 0.0);
    addSweep(out, 0.0, 0.07, 1200.0, 550.0, 1.0);
    return out;
}

// A play or turn: a card snapped onto the table, noise over a low thump.
Samples snap() {
    Samples out(samplesFor(0.16), 0.0);
    Noise noise;
    addNoiseBurst(out, noise, 0.0, 0.16, 1.0, 45.0, 0.35);
    addSweep(out, 0.0, 0.12, 180.0, 90.0, 0.7);
    return out;
}

// The hint: two bell notes, rising.
Samples chime() {
    Samples out(samplesFor(0.45), 0.0);
    addPluck(out, 0.0, 0.3, noteHz(19), 0.6, 12.0);   // E6
    addPluck(out, 0.12, 0.33, noteHz(24), 0.6, 10.0); // A6
    return out;
}

// A won game: a rising major arpeggio ending on a held chord.
Samples fanfare() {
    Samples out(samplesFor(1.3), 0.0);
    const int steps[4] = {3, 7, 10, 15}; // C5 E5 G5 C6
    for (int i = 0; i < 4; ++i)
        addPluck(out, i * 0.12, 0.6, noteHz(steps[i]), 0.5, 6.0);
    for (int s : {3, 7, 10, 15})
        addPluck(out, 0.5, 0.8, noteHz(s), 0.3, 3.5);
    return out;
}

// A lost game: three falling minor notes, slow and dull.
Samples lament() {
    Samples out(samplesFor(1.3), 0.0);
    const int steps[3] = {-2, -6, -9}; // G4 Eb4 C4
    for (int i = 0; i < 3; ++i)
        addPluck(out, i * 0.3, i == 2 ? 0.7 : 0.45, noteHz(steps[i]), 0.6, 3.0);
    return out;
}

// A new deal: a riffle of cards, short noise clicks at a slightly uneven pace.
Samples riffle() {
    Samples out(samplesFor(0.75), 0.0);
    Noise noise;
    double at = 0.0;
    for (int i = 0; i < 14; ++i) {
        addNoiseBurst(out, noise, at, 0.03, 0.8 - i * 0.03, 160.0, 0.6);
        at += 0.045 + 0.008 * noise.next();
    }
    return out;
}

struct MediaFile {
    const char* folder;
    const char* name;
    std::function<Samples()> make;
};

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <media dir>\n", argv[0]);
        return 2;
    }
    const std::filesystem::path root = argv[1];
    const MediaFile files[] = {
        {"music", "majiang.wav", tune},
        {"music", "tishi.wav", tick},
        {"pk", "sys020.wav", raise},
        {"pk", "sys030.wav", lower},
        {"pk", "sys070.wav", snap},
        {"pk", "sys110.wav", chime},
        {"pk", "sys121.wav", fanfare},
        {"pk", "sys150.wav", lament},
        {"voices", "sys010.wav", riffle},
    };
    for (const MediaFile& file : files) {
        const std::filesystem::path dir = root / file.folder;
        std::error_code ec;
        std::filesystem::create_directories(dir, ec);
        if (ec) {
            std::fprintf(stderr, "cannot create %s: %s\n", dir.c_str(), ec.message().c_str());
            return 1;
        }
        const std::filesystem::path path = dir / file.name;
        if (!writeWave(path, file.make())) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
