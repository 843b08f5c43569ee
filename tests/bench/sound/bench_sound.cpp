// What playing a sound costs the GUI thread: the time a table event spends in
// the sound module before control returns to the event loop. The pump ticks
// every 50 ms, so this must stay well under 5 ms.
//
// Plays through the real Qt Multimedia backend into a private PulseAudio null
// sink when pulseaudio is installed; otherwise the numbers are those of the
// silent path (no sound server), which the output says.

#include "pulse_null_sink.h"
#include "wait.h"

#include "ui/sound.h"
#include "ui/sound_qt.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>

namespace {

using brisvane::QtSoundBackend;
using brisvane::SoundModule;

// Times one call on the GUI thread, in seconds.
double timed(const std::function<void()>& call) {
    const auto start = std::chrono::steady_clock::now();
    call();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

std::unique_ptr<SoundModule> readyModule(QtSoundBackend** backend) {
    auto owned = std::make_unique<QtSoundBackend>();
    *backend = owned.get();
    auto module = std::make_unique<SoundModule>(std::move(owned));
    module->initialiseSound();
    waitUntil([backend] { return (*backend)->loadsSettled(); }, 10000);
    return module;
}

// Runs event for every iteration with the event loop turning in between (not
// timed), and reports the mean (the benchmark's time) and the worst call.
void measure(benchmark::State& state, SoundModule& module,
             const std::function<void(SoundModule&, int)>& event, int settleMs,
             const std::function<void(SoundModule&)>& before = {}) {
    double worst = 0;
    int i = 0;
    for (auto _ : state) {
        if (before)
            before(module);
        const double seconds = timed([&] { event(module, i++); });
        worst = std::max(worst, seconds);
        state.SetIterationTime(seconds);
        letEventsRun(settleMs);
    }
    state.counters["worst_ms"] = worst * 1000.0;
}

// An effect following another effect: the common case at the table (card
// clicks, turns, the countdown tick).
void BM_PlayEffect(benchmark::State& state) {
    QtSoundBackend* backend = nullptr;
    auto module = readyModule(&backend);
    measure(state, *module, [](SoundModule& m, int i) {
        switch (i % 4) {
        case 0: m.cardRaised(); break;
        case 1: m.cardLowered(); break;
        case 2: m.turnShown(); break;
        default: m.countdownStep(3); break;
        }
    }, 30);
}

// An effect that cuts the looping tune.
void BM_EffectOverTune(benchmark::State& state) {
    QtSoundBackend* backend = nullptr;
    auto module = readyModule(&backend);
    measure(state, *module, [](SoundModule& m, int) { m.cardRaised(); }, 20,
            [](SoundModule& m) {
                m.setBackgroundMusic(true);
                letEventsRun(40);
            });
}

// Starting the tune (the settings window's music button).
void BM_StartTune(benchmark::State& state) {
    QtSoundBackend* backend = nullptr;
    auto module = readyModule(&backend);
    measure(state, *module, [](SoundModule& m, int) { m.setBackgroundMusic(true); }, 40);
}

// The first play of a file nobody prepared: the backend creates its effect
// and the file is decoded off the GUI thread.
void BM_FirstPlayUnprepared(benchmark::State& state) {
    double worst = 0;
    for (auto _ : state) {
        auto owned = std::make_unique<QtSoundBackend>();
        owned->openDevice([](bool) {});
        SoundModule module(std::move(owned));
        const double seconds = timed([&] { module.settlement(false); });
        worst = std::max(worst, seconds);
        state.SetIterationTime(seconds);
        letEventsRun(30);
    }
    state.counters["worst_ms"] = worst * 1000.0;
}

BENCHMARK(BM_PlayEffect)->UseManualTime()->Iterations(200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EffectOverTune)->UseManualTime()->Iterations(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartTune)->UseManualTime()->Iterations(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstPlayUnprepared)->UseManualTime()->Iterations(30)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    std::unique_ptr<brisvane::test::PulseNullSink> sink;
    if (brisvane::test::PulseNullSink::available()) {
        sink = std::make_unique<brisvane::test::PulseNullSink>();
        if (sink->started()) {
            sink->usePulseServer();
            std::fprintf(stderr, "bench_sound: playing into a private PulseAudio null sink\n");
        } else {
            std::fprintf(stderr, "bench_sound: pulseaudio did not start (%s); measuring the silent path\n",
                         qPrintable(sink->error()));
        }
    } else {
        std::fprintf(stderr, "bench_sound: no pulseaudio; measuring the silent path\n");
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
