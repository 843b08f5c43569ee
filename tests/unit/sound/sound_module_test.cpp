// The sound module against the recording backend: which events play which
// file, which switch silences what, one sound at a time, Set volume's range,
// missing files and the device-failure rule.

#include "ui/sound.h"
#include "ui/sound_recording.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtGlobal>

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>
#include <memory>
#include <ostream>
#include <string>

namespace brisvane {
namespace {

using Op = RecordingSoundBackend::Op;

// A minimal valid wave file: 16-bit mono, a handful of samples.
QByteArray tinyWave() {
    // Builds a 44-byte header plus 8 samples: the RIFF size is 36 + 16 = 52, the fmt chunk is PCM
    // mono at 22050 Hz with byte rate 44100 and block align 2, and the samples alternate between
    // 0xFC18 (-1000 as a signed 16-bit value) and 1000.
    QByteArray data;
    // Appends v low byte first, matching the little-endian fields of a wave file.
    auto le = [&data](quint32 v, int bytes) {
        for (int i = 0; i < bytes; ++i)
            data.append(char((v >> (8 * i)) & 0xFF));
    };
    const int samples = 8;
    data.append("RIFF");
    le(36 + samples * 2, 4);
    data.append("WAVEfmt ");
    le(16, 4);
    le(1, 2);
    le(1, 2);
    le(22050, 4);
    le(44100, 4);
    le(2, 2);
    le(16, 2);
    data.append("data");
    le(samples * 2, 4);
    for (int i = 0; i < samples; ++i)
        le(i % 2 ? 1000 : 0xFC18, 2);
    return data;
}

class SoundModuleTest : public ::testing::Test {
protected:
    // Writes the same tiny wave under all nine relative names, creating their subfolders, so every
    // test starts with a complete, playable set.
    void SetUp() override {
        ASSERT_TRUE(media.isValid());
        for (const char* name : {"music/majiang.wav", "music/tishi.wav", "pk/sys020.wav",
                                 "pk/sys030.wav", "pk/sys070.wav", "pk/sys110.wav",
                                 "pk/sys121.wav", "pk/sys150.wav", "voices/sys010.wav"}) {
            const QString path = media.filePath(QString::fromLatin1(name));
            ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(tinyWave());
        }
        auto backend = std::make_unique<RecordingSoundBackend>();
        // The raw pointer is taken before ownership moves into the module; it stays valid only as
        // long as module lives.
        rec = backend.get();
        module = std::make_unique<SoundModule>(std::move(backend), media.path());
    }

    QString file(const char* relative) const { return media.filePath(QString::fromLatin1(relative)); }

    // Counts the recorded backend calls of one kind.
    int count(Op op) const {
        int n = 0;
        for (const auto& call : rec->calls())
            n += call.op == op;
        return n;
    }

    QTemporaryDir media;
    RecordingSoundBackend* rec = nullptr;
    std::unique_ptr<SoundModule> module;
};

// --- start-up, the tune, one sound at a time ---

TEST_F(SoundModuleTest, StartUpOpensTheDevicePreparesTheSetAndLoopsTheTuneAtFullVolume) {
    module->startSound();

    EXPECT_EQ(count(Op::Open), 1);
    // One preload for each of the nine files written in SetUp.
    EXPECT_EQ(count(Op::Preload), 9);
    EXPECT_EQ(rec->playing(), file("music/majiang.wav"));
    EXPECT_TRUE(rec->looping());
    EXPECT_DOUBLE_EQ(rec->gain(), 1.0);
    EXPECT_TRUE(module->functionSounds());
}

TEST_F(SoundModuleTest, DefaultMediaPathsHangOffTheRoot) {
    EXPECT_EQ(module->mediaPath("pk/sys070.wav"), media.path() + "/pk/sys070.wav");
}

TEST_F(SoundModuleTest, AnEffectStopsTheTuneAndTheTuneDoesNotResumeByItself) {
    module->startSound();
    module->cardRaised();

    EXPECT_EQ(rec->playing(), file("pk/sys020.wav"));
    EXPECT_FALSE(rec->looping());

    // The effect runs out; nothing starts the tune again, not even later
    // events that make no sound of their own.
    rec->finishOnceVoice();
    // None of these makes a new sound: 9 seconds left is too many to tick, and volume and stop
    // only act on what is loaded; started() lists every play ever begun.
    module->countdownStep(9);
    module->setVolume(3000);
    module->stopSound();
    EXPECT_TRUE(rec->playing().isEmpty());
    EXPECT_EQ(rec->started(), QStringList({file("music/majiang.wav"), file("pk/sys020.wav")}));
}

TEST_F(SoundModuleTest, EveryNewSoundReleasesThePreviousOneFirst) {
    module->startSound();
    module->cardRaised();
    module->cardLowered();

    // Each load is preceded by the release of the voice before it.
    QStringList released;
    // Collects the released paths in call order, so the list shows each voice being released
    // before the next one.
    for (const auto& call : rec->calls()) {
        if (call.op == Op::Release)
            released << call.path;
    }
    EXPECT_EQ(released, QStringList({file("music/majiang.wav"), file("pk/sys020.wav")}));
    EXPECT_EQ(rec->playing(), file("pk/sys030.wav"));
}

// --- the events of the table and their switches ---

enum class Gate { System, Function };

// fire triggers the event, file is its expected relative path, and gate names the switch that
// silences it.
struct EventCase {
    const char* name;
    std::function<void(SoundModule&)> fire;
    const char* file;
    Gate gate;
};

// Seven events are gated by system sounds and only the countdown tick by function sounds; 5
// seconds left is used because ticks start below six.
const EventCase kEvents[] = {
    {"CardRaised", [](SoundModule& m) { m.cardRaised(); }, "pk/sys020.wav", Gate::System},
    {"CardLowered", [](SoundModule& m) { m.cardLowered(); }, "pk/sys030.wav", Gate::System},
    {"Hint", [](SoundModule& m) { m.hintPressed(); }, "pk/sys110.wav", Gate::System},
    {"Deal", [](SoundModule& m) { m.handDealt(); }, "voices/sys010.wav", Gate::System},
    {"Turn", [](SoundModule& m) { m.turnShown(); }, "pk/sys070.wav", Gate::System},
    {"SettlementWon", [](SoundModule& m) { m.settlement(true); }, "pk/sys121.wav", Gate::System},
    {"SettlementLost", [](SoundModule& m) { m.settlement(false); }, "pk/sys150.wav", Gate::System},
    {"CountdownTick", [](SoundModule& m) { m.countdownStep(5); }, "music/tishi.wav", Gate::Function},
};

void PrintTo(const EventCase& c, std::ostream* os) { *os << c.name; }

class SoundEventTest : public SoundModuleTest, public ::testing::WithParamInterface<EventCase> {};

TEST_P(SoundEventTest, PlaysItsFileOnceAtFullVolumeAndStopsTheTune) {
    const EventCase& event = GetParam();
    module->startSound();
    // The volume is set to 0 first, yet the event must still play at gain 1.0, so effects ignore
    // the set volume; clearing the record makes the tune's release the first call.
    module->setVolume(0);
    rec->clearCalls();

    event.fire(*module);

    EXPECT_EQ(rec->playing(), file(event.file));
    EXPECT_FALSE(rec->looping());
    EXPECT_DOUBLE_EQ(rec->gain(), 1.0);
    ASSERT_FALSE(rec->calls().empty());
    EXPECT_EQ(rec->calls().front().op, Op::Release);
    EXPECT_EQ(rec->calls().front().path, file("music/majiang.wav"));
}

TEST_P(SoundEventTest, SystemSoundsOffSilenceEverythingButTheCountdownTick) {
    const EventCase& event = GetParam();
    module->startSound();
    module->setSystemSounds(false);

    event.fire(*module);

    if (event.gate == Gate::Function) {
        EXPECT_EQ(rec->playing(), file(event.file));
    } else {
        // Silenced events leave the speaker as it was: the tune plays on.
        EXPECT_EQ(rec->playing(), file("music/majiang.wav"));
        // A size of 1 means only the start-up tune was ever begun.
        EXPECT_EQ(rec->started().size(), 1);
    }
}

TEST_P(SoundEventTest, FunctionSoundsOffSilenceOnlyTheCountdownTick) {
    const EventCase& event = GetParam();
    module->startSound();
    module->setFunctionSounds(false);

    event.fire(*module);

    if (event.gate == Gate::System) {
        EXPECT_EQ(rec->playing(), file(event.file));
    } else {
        EXPECT_EQ(rec->playing(), file("music/majiang.wav"));
        EXPECT_EQ(rec->started().size(), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Events, SoundEventTest, ::testing::ValuesIn(kEvents),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SoundModuleTest, CountdownTicksOnlyWhenFewerThanSixSecondsAreLeft) {
    struct Case {
        int secondsLeft;
        bool ticks;
    } cases[] = {{10, false}, {7, false}, {6, false}, {5, true}, {1, true}, {0, true}};
    for (const Case& c : cases) {
        rec->clearCalls();
        module->countdownStep(c.secondsLeft);
        EXPECT_EQ(rec->started().size(), c.ticks ? 1 : 0) << "seconds left " << c.secondsLeft;
    }
}

// --- background music switch (the settings window) ---

TEST_F(SoundModuleTest, MusicOffStopsTheCurrentSound) {
    module->startSound();
    module->setBackgroundMusic(false);

    EXPECT_FALSE(module->backgroundMusic());
    EXPECT_TRUE(rec->playing().isEmpty());
}

TEST_F(SoundModuleTest, MusicOffAlsoStopsAnEffect) {
    module->startSound();
    module->hintPressed();
    module->setBackgroundMusic(false);

    EXPECT_TRUE(rec->playing().isEmpty());
}

// With every other switch off, turning music back on must still loop the tune at full gain.
TEST_F(SoundModuleTest, MusicOnRestartsTheTuneEvenWithTheOtherSwitchesOff) {
    module->startSound();
    module->setBackgroundMusic(false);
    module->setSystemSounds(false);
    module->setFunctionSounds(false);

    module->setBackgroundMusic(true);

    EXPECT_TRUE(module->backgroundMusic());
    EXPECT_EQ(rec->playing(), file("music/majiang.wav"));
    EXPECT_TRUE(rec->looping());
    EXPECT_DOUBLE_EQ(rec->gain(), 1.0);
}

TEST_F(SoundModuleTest, ShutdownStopsTheCurrentSound) {
    module->startSound();
    module->shutdown();

    EXPECT_TRUE(rec->playing().isEmpty());
}

// --- Set volume ---

TEST_F(SoundModuleTest, SetVolumeOutsideItsRangeChangesNothing) {
    module->startSound();
    module->setVolume(1500);
    // A known level is set first so that before is a real gain; then failGain and the cleared
    // record would expose any call that reached the device.
    const double before = rec->gain();
    // Even a failing device is not touched: out-of-range levels never reach it.
    rec->failGain = true;
    rec->clearCalls();

    // Values just outside 0..3000 plus the int extremes; none may change the gain, record a call
    // or clear the switch.
    for (int level : {-1, 3001, -3000, 6000, INT_MIN, INT_MAX}) {
        module->setVolume(level);
        EXPECT_DOUBLE_EQ(rec->gain(), before) << "level " << level;
    }
    EXPECT_TRUE(rec->calls().empty());
    EXPECT_TRUE(module->functionSounds());
}

TEST_F(SoundModuleTest, SetVolumeIsHundredthsOfADecibelBelowFull) {
    struct Case {
        int level;
        double gain;
    } cases[] = {{3000, 1.0}, {1000, 0.1}, {0, 0.0316227766}, {2999, 0.998849}};
    module->startSound();
    for (const Case& c : cases) {
        module->setVolume(c.level);
        EXPECT_NEAR(rec->gain(), c.gain, 1e-6) << "level " << c.level;
    }
}

// --- missing or unusable wave files ---

class MissingFileTest : public SoundModuleTest,
                        public ::testing::WithParamInterface<const char*> {};

// A global, because a Qt message handler is a plain function with no context of its own.
QStringList gMessages;
void captureMessage(QtMsgType, const QMessageLogContext&, const QString& text) {
    gMessages << text;
}

TEST_P(MissingFileTest, PlaysNothingAndReportsNothing) {
    const QString raise = file("pk/sys020.wav");
    // Removes the raise sound, then puts a directory, an empty file or a text file at its path;
    // "missing" leaves nothing there.
    QFile::remove(raise);
    const std::string kind = GetParam();
    if (kind == "directory") {
        ASSERT_TRUE(QDir().mkpath(raise));
    } else if (kind != "missing") {
        QFile f(raise);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        if (kind == "text")
            f.write("this is not a wave file at all\n");
        // "empty" leaves it empty
    }
    module->startSound();

    gMessages.clear();
    // The handler is installed only around the event, so warnings from start-up about the broken
    // file do not count here.
    const QtMessageHandler previous = qInstallMessageHandler(captureMessage);
    module->cardRaised();
    qInstallMessageHandler(previous);

    // The tune was stopped before the file was tried; nothing sounds now.
    EXPECT_TRUE(rec->playing().isEmpty());
    EXPECT_TRUE(gMessages.isEmpty()) << gMessages.join('\n').toStdString();
    // A file is not the device: the function-sound switch stays on.
    EXPECT_TRUE(module->functionSounds());
    // One gain call in total, made when the tune started; the broken file never reached a gain
    // call.
    EXPECT_EQ(count(Op::Gain), 1); // only the tune's

    // The next good file plays normally.
    module->cardLowered();
    EXPECT_EQ(rec->playing(), file("pk/sys030.wav"));
}

INSTANTIATE_TEST_SUITE_P(Kinds, MissingFileTest,
                         ::testing::Values("missing", "directory", "empty", "text"));

TEST_F(SoundModuleTest, AMissingMediaFolderLeavesTheGameSilentButWorking) {
    // The root is changed before start-up, so every lookup points under a folder that does not
    // exist.
    module->setMediaRoot(media.path() + "/nowhere");
    module->startSound();
    module->cardRaised();
    module->countdownStep(3);

    EXPECT_TRUE(rec->started().isEmpty());
    EXPECT_TRUE(module->functionSounds());
}

// Messages written while start-up prepares the media set.
QStringList startUpMessages(SoundModule& module) {
    gMessages.clear();
    const QtMessageHandler previous = qInstallMessageHandler(captureMessage);
    module.startSound();
    qInstallMessageHandler(previous);
    return gMessages;
}

TEST_F(SoundModuleTest, ACompleteSetStartsWithoutAWord) {
    // The second call runs start-up again and happens only when the check fails, just to show the
    // messages.
    EXPECT_TRUE(startUpMessages(*module).isEmpty()) << startUpMessages(*module).join('\n').toStdString();
}

TEST_F(SoundModuleTest, StartUpNamesTheMissingAndUnusableFilesInOneWarning) {
    // Breaks two of the nine files in different ways: one is deleted and one is overwritten with
    // text.
    QFile::remove(file("pk/sys070.wav"));
    QFile text(file("voices/sys010.wav"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly | QIODevice::Truncate));
    text.write("not a wave\n");
    text.close();

    const QStringList messages = startUpMessages(*module);
    ASSERT_EQ(messages.size(), 1) << messages.join('\n').toStdString();
    EXPECT_TRUE(messages[0].contains(media.path()));
    EXPECT_TRUE(messages[0].contains("pk/sys070.wav"));
    EXPECT_TRUE(messages[0].contains("voices/sys010.wav"));
    EXPECT_FALSE(messages[0].contains("music/majiang.wav"));
}

// --- device failures ---

TEST_F(SoundModuleTest, NoDeviceClearsFunctionSoundsAndSkipsTheTuneButEffectsStillTry) {
    // With no device, start-up clears function sounds and skips the tune; the tick is then
    // silenced by its switch, while a system event still tries to play.
    rec->deviceAvailable = false;
    module->startSound();

    EXPECT_FALSE(module->functionSounds());
    EXPECT_TRUE(rec->started().isEmpty());

    module->countdownStep(2);
    EXPECT_TRUE(rec->started().isEmpty());

    module->turnShown();
    EXPECT_EQ(rec->started(), QStringList({file("pk/sys070.wav")}));
}

// flag is a pointer to a bool member of the recording backend, set through rec->*flag; act is a
// call that reaches the operation that flag makes fail.
struct FailureCase {
    const char* name;
    bool RecordingSoundBackend::*flag;
    std::function<void(SoundModule&)> act;
};

// cardRaised releases the tune, stopSound and music off stop it, and setVolume changes its gain.
const FailureCase kFailures[] = {
    {"Release", &RecordingSoundBackend::failRelease, [](SoundModule& m) { m.cardRaised(); }},
    {"Stop", &RecordingSoundBackend::failStop, [](SoundModule& m) { m.stopSound(); }},
    {"StopByMusicOff", &RecordingSoundBackend::failStop,
     [](SoundModule& m) { m.setBackgroundMusic(false); }},
    {"Volume", &RecordingSoundBackend::failGain, [](SoundModule& m) { m.setVolume(2000); }},
};

void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class DeviceFailureTest : public SoundModuleTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(DeviceFailureTest, ClearsTheFunctionSoundSwitch) {
    module->startSound();
    ASSERT_TRUE(module->functionSounds());
    rec->*(GetParam().flag) = true;

    GetParam().act(*module);

    EXPECT_FALSE(module->functionSounds());
    // With function sounds cleared the reminder no longer ticks.
    rec->clearCalls();
    // With one second left this would tick if function sounds were still on.
    module->countdownStep(1);
    EXPECT_TRUE(rec->started().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Failures, DeviceFailureTest, ::testing::ValuesIn(kFailures),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SoundModuleTest, AFailedReleaseEndsThePlayWithoutTryingTheNewFile) {
    module->startSound();
    rec->failRelease = true;
    rec->clearCalls();

    // The tune's release fails here, so the deal sound must not be loaded or started.
    module->handDealt();

    EXPECT_EQ(count(Op::Load), 0);
    EXPECT_EQ(rec->started().size(), 0);
    EXPECT_FALSE(module->functionSounds());
}

// Without startSound nothing is loaded, so stop, volume and shutdown make no backend calls even
// with failures armed.
TEST_F(SoundModuleTest, StopAndVolumeWithNothingLoadedNeverTouchTheDevice) {
    rec->failStop = true;
    rec->failGain = true;
    module->stopSound();
    module->setVolume(3000);
    module->shutdown();

    EXPECT_TRUE(rec->calls().empty());
    EXPECT_TRUE(module->functionSounds());
}

} // namespace
} // namespace brisvane
