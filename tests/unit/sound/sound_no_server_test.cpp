// The sound module on the real Qt Multimedia backend with no sound server at
// all: start-up clears the function-sound switch, the tune does not start, and
// every event of the table runs quietly without hanging or crashing.

#include "ui/sound.h"
#include "ui/sound_qt.h"
#include "wait.h"

#include <QCoreApplication>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace brisvane {
namespace {

QStringList gMessages;
void captureMessage(QtMsgType, const QMessageLogContext&, const QString& text) {
    gMessages << text;
}

TEST(NoSoundServer, TheClientRunsSilentlyWithFunctionSoundsCleared) {
    auto owned = std::make_unique<QtSoundBackend>();
    QtSoundBackend& backend = *owned;
    SoundModule module(std::move(owned)); // the generated set in <bin>/../common

    module.startSound();

    // The device is opened on the audio thread; the answer comes through the event loop.
    EXPECT_TRUE(waitUntil([&] { return !module.functionSounds(); }, 10000));
    EXPECT_FALSE(backend.deviceUsable());
    EXPECT_FALSE(backend.voicePlaying()) << "the start-up tune must not start";

    // Effects still try to play through the missing device and fail quietly.
    gMessages.clear();
    const QtMessageHandler previous = qInstallMessageHandler(captureMessage);
    module.cardRaised();
    module.cardLowered();
    module.hintPressed();
    module.handDealt();
    module.turnShown();
    module.settlement(true);
    module.settlement(false);
    module.countdownStep(3);
    module.setBackgroundMusic(false);
    module.setBackgroundMusic(true);
    module.setVolume(1200);
    module.stopSound();
    letEventsRun(500);
    module.shutdown();
    qInstallMessageHandler(previous);

    EXPECT_TRUE(gMessages.isEmpty()) << gMessages.join('\n').toStdString();
    EXPECT_FALSE(module.functionSounds());
    EXPECT_TRUE(module.systemSounds());
}

} // namespace
} // namespace brisvane

int main(int argc, char** argv) {
    // A server address that cannot exist: no session server is found and
    // none is started on demand.
    QTemporaryDir nowhere;
    qputenv("PULSE_SERVER", ("unix:" + nowhere.path() + "/absent/native").toLocal8Bit());
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
