// The sound module through the real Qt Multimedia output into a private
// PulseAudio null sink, checked by recording the sink's monitor: the generated
// media set is heard, an effect silences the tune for good, Set volume reaches
// the output, and a missing file stays silent.

#include "pulse_null_sink.h"
#include "wait.h"

#include "ui/sound.h"
#include "ui/sound_qt.h"

#include <QDeadlineTimer>

#include <gtest/gtest.h>

#include <memory>

namespace brisvane {
namespace {

using test::MonitorRecorder;
using test::PulseNullSink;

// Loud enough that it cannot be noise: the generated files peak near 26000.
constexpr int kHeard = 4000;
// The null sink's monitor is exactly zero when nothing plays (the recorder's
// default quiet level).
constexpr int kSilent = 64;

class RealOutputTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (!PulseNullSink::available())
            return;
        sink_ = new PulseNullSink;
        // Before Qt Multimedia looks for a device for the first time.
        if (sink_->started())
            sink_->usePulseServer();
    }
    static void TearDownTestSuite() {
        delete sink_;
        sink_ = nullptr;
    }

    void SetUp() override {
        if (!PulseNullSink::available())
            GTEST_SKIP() << "pulseaudio is not installed (scripts/setup installs it), so there is "
                            "no sound server to play into";
        ASSERT_TRUE(sink_->started()) << sink_->error().toStdString();
        recorder = std::make_unique<MonitorRecorder>(*sink_);
        ASSERT_TRUE(recorder->started()) << recorder->error().toStdString();
        ASSERT_TRUE(recorder->waitForData(10000)) << "the sink's monitor delivers nothing";

        auto owned = std::make_unique<QtSoundBackend>();
        backend = owned.get();
        module = std::make_unique<SoundModule>(std::move(owned)); // <bin>/../common
        module->initialiseSound();
        ASSERT_TRUE(waitUntil([this] { return backend->deviceUsable(); }, 10000));
        waitUntil([this] { return backend->loadsSettled(); }, 10000);
    }

    void TearDown() override {
        module.reset();
        recorder.reset();
    }

    static PulseNullSink* sink_;
    std::unique_ptr<MonitorRecorder> recorder;
    QtSoundBackend* backend = nullptr;
    std::unique_ptr<SoundModule> module;
};

PulseNullSink* RealOutputTest::sink_ = nullptr;

TEST_F(RealOutputTest, TheStartUpTuneIsHeard) {
    recorder->mark();
    module->startSound();

    EXPECT_TRUE(module->functionSounds());
    EXPECT_TRUE(recorder->waitForPeak(kHeard, 10000)) << "no audio reached the sink";
    EXPECT_TRUE(backend->voicePlaying());
}

TEST_F(RealOutputTest, AnEffectIsHeardAndTheTuneStaysSilentAfterIt) {
    module->setBackgroundMusic(true);
    ASSERT_TRUE(recorder->waitForPeak(kHeard, 10000)) << "the tune was not heard";

    recorder->mark();
    module->settlement(true);
    EXPECT_TRUE(recorder->waitForPeak(kHeard, 10000)) << "the effect was not heard";

    // Once the effect has run out the speaker stays quiet: the tune does not come back.
    ASSERT_TRUE(waitUntil([this] { return !backend->voicePlaying(); }, 10000));
    ASSERT_TRUE(recorder->waitForSilence(200, 5000)) << "sound went on after the effect";
    const int peak = recorder->peakOver(1500);
    EXPECT_GE(peak, 0) << "the monitor stopped delivering";
    EXPECT_LE(peak, kSilent) << "something started again after the effect";
    EXPECT_TRUE(module->functionSounds());
}

TEST_F(RealOutputTest, StopSoundSilencesTheTune) {
    module->setBackgroundMusic(true);
    ASSERT_TRUE(recorder->waitForPeak(kHeard, 10000));

    module->stopSound();
    ASSERT_TRUE(recorder->waitForSilence(200, 5000)) << "the tune went on";
    const int peak = recorder->peakOver(1000);
    EXPECT_GE(peak, 0) << "the monitor stopped delivering";
    EXPECT_LE(peak, kSilent);
}

TEST_F(RealOutputTest, SetVolumeZeroIsThirtyDecibelsDown) {
    module->setBackgroundMusic(true);
    ASSERT_TRUE(recorder->waitForPeak(kHeard, 10000));
    const int full = recorder->peakOver(2000);

    module->setVolume(0);
    // Audio already handed to the server still plays at full volume; wait
    // until the quieter audio comes through.
    QDeadlineTimer deadline(10000);
    int low = recorder->peakOver(500);
    while (low * 10 >= full && !deadline.hasExpired())
        low = recorder->peakOver(500);
    ASSERT_LT(low * 10, full) << "the volume never went down: full " << full << ", now " << low;

    // -30 dB is a factor of about 31.6; different bars of the tune peak
    // differently, so allow a wide margin either way.
    low = recorder->peakOver(2000);
    EXPECT_GT(full, 10 * low) << "full " << full << ", at level 0 " << low;
    EXPECT_GT(low, full / 100) << "full " << full << ", at level 0 " << low;
}

QStringList gMessages;
void captureMessage(QtMsgType, const QMessageLogContext&, const QString& text) {
    gMessages << text;
}

TEST_F(RealOutputTest, AMissingFileStaysSilentAndReportsNothing) {
    module->setBackgroundMusic(true);
    ASSERT_TRUE(recorder->waitForPeak(kHeard, 10000));

    gMessages.clear();
    const QtMessageHandler previous = qInstallMessageHandler(captureMessage);
    module->playSound(module->mediaPath("pk/no-such-sound.wav"), false);
    module->setVolume(3000);
    const bool quiet = recorder->waitForSilence(200, 5000);
    const int peak = recorder->peakOver(1000);
    qInstallMessageHandler(previous);

    EXPECT_TRUE(quiet) << "the tune went on";
    EXPECT_GE(peak, 0) << "the monitor stopped delivering";
    EXPECT_LE(peak, kSilent) << "the tune should have been stopped and nothing started";
    EXPECT_TRUE(gMessages.isEmpty()) << gMessages.join('\n').toStdString();
    EXPECT_TRUE(module->functionSounds());
}

} // namespace
} // namespace brisvane
