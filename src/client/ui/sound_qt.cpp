#include "ui/sound_qt.h"

#include <QAudioDevice>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QUrl>

namespace brisvane {

QtSoundBackend::QtSoundBackend(QObject* parent) : QObject(parent) {}

QtSoundBackend::~QtSoundBackend() {
    // The effects are children of this object; stop the voice before they go.
    if (voice_)
        voice_->stop();
}

void QtSoundBackend::watchOutputs() {
    if (devices_)
        return;
    devices_ = new QMediaDevices(this);
    connect(devices_, &QMediaDevices::audioOutputsChanged, this, &QtSoundBackend::outputsChanged);
    outputPresent_ = !QMediaDevices::defaultAudioOutput().isNull();
}

bool QtSoundBackend::openDevice() {
    watchOutputs();
    outputPresent_ = !QMediaDevices::defaultAudioOutput().isNull();
    opened_ = outputPresent_;
    deviceLost_ = false;
    return opened_;
}

void QtSoundBackend::outputsChanged() {
    outputPresent_ = !QMediaDevices::defaultAudioOutput().isNull();
    // A device that was there at start-up and is gone now is a device failure:
    // the next stop, release or volume change reports it.
    deviceLost_ = opened_ && !outputPresent_;
}

void QtSoundBackend::preload(const QString& path) {
    effectFor(path);
}

QSoundEffect* QtSoundBackend::effectFor(const QString& path) {
    auto it = effects_.find(path);
    if (it != effects_.end()) {
        if ((*it)->status() != QSoundEffect::Error)
            return *it;
        // A file that failed to decode (or found no device) gets a fresh
        // attempt; the decoded samples are cached by Qt, so this is cheap.
        if (*it == voice_)
            voice_ = nullptr;
        (*it)->deleteLater();
        effects_.erase(it);
    }
    if (!waveFileUsable(path))
        return nullptr;
    auto* effect = new QSoundEffect(this);
    effect->setSource(QUrl::fromLocalFile(path));
    effects_.insert(path, effect);
    return effect;
}

bool QtSoundBackend::releaseVoice() {
    if (voice_)
        voice_->stop();
    if (deviceLost_)
        return false;
    voice_ = nullptr;
    return true;
}

bool QtSoundBackend::loadVoice(const QString& path) {
    if (voice_)
        voice_->stop();
    voice_ = effectFor(path);
    if (!voice_)
        return false;
    // A fresh voice starts at full volume, whatever it was set to last time.
    voice_->setVolume(1.0f);
    return true;
}

void QtSoundBackend::startVoice(bool loop) {
    if (!voice_)
        return;
    // With no output at all there is nothing to play into: fail quietly
    // rather than have Qt complain about the missing device on every effect.
    watchOutputs();
    if (!outputPresent_)
        return;
    voice_->setLoopCount(loop ? QSoundEffect::Infinite : 1);
    // While the file is still loading, Qt starts it as soon as it is ready.
    voice_->play();
}

bool QtSoundBackend::stopVoice() {
    // QSoundEffect::stop also rewinds: the next play starts from the beginning.
    if (voice_)
        voice_->stop();
    return !deviceLost_;
}

bool QtSoundBackend::setVoiceGain(double gain) {
    if (voice_)
        voice_->setVolume(static_cast<float>(gain));
    return !deviceLost_;
}

bool QtSoundBackend::voicePlaying() const {
    return voice_ && voice_->isPlaying();
}

bool QtSoundBackend::loadsSettled() const {
    for (const QSoundEffect* effect : effects_) {
        if (effect->status() == QSoundEffect::Loading)
            return false;
    }
    return true;
}

} // namespace brisvane
