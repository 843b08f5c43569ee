#include "ui/sound.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QtDebug>

#include <cmath>
#include <cstring>
#include <utility>

namespace brisvane {

double gainForLevel(int level) {
    // level - 3000 is in hundredths of a decibel; gain = 10^(dB / 20).
    return std::pow(10.0, (level - SoundModule::kFullVolume) / 2000.0);
}

bool waveFileUsable(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    char head[12];
    if (file.read(head, sizeof head) != sizeof head)
        return false;
    return std::memcmp(head, "RIFF", 4) == 0 && std::memcmp(head + 8, "WAVE", 4) == 0;
}

SoundModule::SoundModule(std::unique_ptr<SoundBackend> backend, QString mediaRoot)
    : backend_(std::move(backend)), mediaRoot_(std::move(mediaRoot)) {}

SoundModule::~SoundModule() = default;

QString SoundModule::defaultMediaRoot() {
    // An installed client finds the set in the data folder, a built one in
    // <build>/common; both relative to the program, so a prefix can move.
    const QDir programDir(QCoreApplication::applicationDirPath());
    const QString installed = QDir::cleanPath(programDir.filePath(QStringLiteral(BRISVANE_SOUNDS_FROM_BIN)));
    if (QFileInfo(installed).isDir())
        return installed;
    return QDir::cleanPath(programDir.filePath(QStringLiteral("../common")));
}

QString SoundModule::mediaPath(QStringView relative) const {
    return mediaRoot_ + u'/' + relative.toString();
}

QString SoundModule::mediaPath(const char* relative) const {
    return mediaPath(QString::fromLatin1(relative));
}

void SoundModule::initialiseSound() {
    backend_->openDevice([this](bool usable) {
        if (!usable)
            deviceFailed();
    });
    // Decoding happens now, off the path of the events; effects still try to
    // play through a missing device, so they are prepared either way.
    QStringList missing;
    for (const char* relative : soundfile::kAll) {
        backend_->preload(mediaPath(relative));
        if (!waveFileUsable(mediaPath(relative)))
            missing << QString::fromLatin1(relative);
    }
    // The table plays on in silence; the note tells whoever installed it why.
    if (!missing.isEmpty())
        qWarning().noquote() << QStringLiteral("Brisvane: sound files missing or unusable under %1: %2")
                                    .arg(mediaRoot_, missing.join(QStringLiteral(", ")));
}

void SoundModule::playSound(const QString& path, bool loop) {
    // Only one sound at a time: whatever plays now (the tune included) stops
    // for good; nothing brings it back by itself.
    if (hasVoice_) {
        if (!backend_->releaseVoice()) {
            deviceFailed();
            return;
        }
        hasVoice_ = false;
    }
    // From here on a failure only means silence.
    if (!backend_->loadVoice(path))
        return;
    hasVoice_ = true;
    backend_->startVoice(loop);
}

void SoundModule::stopSound() {
    if (hasVoice_ && !backend_->stopVoice())
        deviceFailed();
}

void SoundModule::setVolume(int level) {
    if (level < 0 || level > kFullVolume)
        return;
    if (hasVoice_ && !backend_->setVoiceGain(gainForLevel(level)))
        deviceFailed();
}

void SoundModule::startSound() {
    if (functionSounds_)
        initialiseSound();
    stopSound();
    if (functionSounds_)
        playEvent(soundfile::kTune, true);
}

void SoundModule::shutdown() {
    if (functionSounds_)
        stopSound();
}

void SoundModule::setBackgroundMusic(bool on) {
    backgroundMusic_ = on;
    if (on)
        playEvent(soundfile::kTune, true);
    else
        stopSound();
}

void SoundModule::cardRaised() { systemEvent(soundfile::kCardRaised); }
void SoundModule::cardLowered() { systemEvent(soundfile::kCardLowered); }
void SoundModule::hintPressed() { systemEvent(soundfile::kHint); }
void SoundModule::handDealt() { systemEvent(soundfile::kDeal); }
void SoundModule::turnShown() { systemEvent(soundfile::kTurn); }

void SoundModule::settlement(bool won) {
    systemEvent(won ? soundfile::kWin : soundfile::kLoss);
}

void SoundModule::countdownStep(int secondsLeft) {
    if (secondsLeft < kReminderSeconds && functionSounds_)
        playEvent(soundfile::kReminder, false);
}

void SoundModule::playEvent(const char* relative, bool loop) {
    playSound(mediaPath(relative), loop);
    setVolume(kFullVolume);
}

void SoundModule::systemEvent(const char* relative) {
    if (systemSounds_)
        playEvent(relative, false);
}

} // namespace brisvane
