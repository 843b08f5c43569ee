/*
 * Records every backend call as a Call with what it answered, and models the one voice: its loaded
 * file, whether it sounds, loops, and its gain. A load resets play and gain, a start sounds only
 * with a voice loaded, and a switched-on failure leaves that state untouched.
 */
#include "ui/sound_recording.h"

namespace brisvane {

void RecordingSoundBackend::openDevice(std::function<void(bool usable)> opened) {
    calls_.push_back({Op::Open, {}, false, 0, deviceAvailable});
    opened(deviceAvailable);
}

void RecordingSoundBackend::preload(const QString& path) {
    calls_.push_back({Op::Preload, path, false, 0, true});
}

bool RecordingSoundBackend::releaseVoice() {
    // The release is recorded with the voice it would drop, even when it fails.
    calls_.push_back({Op::Release, voice_, false, 0, !failRelease});
    if (failRelease)
        return false;
    voice_.clear();
    playing_ = false;
    return true;
}

bool RecordingSoundBackend::loadVoice(const QString& path) {
    const bool ok = waveFileUsable(path);
    calls_.push_back({Op::Load, path, false, 0, ok});
    // A refused file leaves no voice, so a later start answers false and stays silent.
    voice_ = ok ? path : QString();
    playing_ = false;
    gain_ = 1.0;
    return ok;
}

void RecordingSoundBackend::startVoice(bool loop) {
    calls_.push_back({Op::Start, voice_, loop, 0, !voice_.isEmpty()});
    playing_ = !voice_.isEmpty();
    loop_ = loop;
}

bool RecordingSoundBackend::stopVoice() {
    calls_.push_back({Op::Stop, voice_, false, 0, !failStop});
    if (failStop)
        return false;
    playing_ = false;
    return true;
}

bool RecordingSoundBackend::setVoiceGain(double gain) {
    calls_.push_back({Op::Gain, voice_, false, gain, !failGain});
    if (failGain)
        return false;
    gain_ = gain;
    return true;
}

QStringList RecordingSoundBackend::started() const {
    QStringList paths;
    for (const Call& call : calls_) {
        // Starts without a voice are left out.
        if (call.op == Op::Start && call.ok)
            paths << call.path;
    }
    return paths;
}

void RecordingSoundBackend::finishOnceVoice() {
    // A looping voice keeps sounding.
    if (playing_ && !loop_)
        playing_ = false;
}

} // namespace brisvane
