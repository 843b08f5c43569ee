// A sound backend that plays nothing and records what it was asked to do, so
// tests of the table can see which sounds played, looping or not, at which
// volume. Files are judged like the real backend judges them (a readable
// RIFF/WAVE file loads, anything else does not). Device failures can be
// switched on to exercise the failure rule.
#pragma once

#include "ui/sound.h"

#include <QStringList>

#include <vector>

namespace brisvane {

class RecordingSoundBackend : public SoundBackend {
public:
    enum class Op { Open, Preload, Release, Load, Start, Stop, Gain };
    struct Call {
        Op op;
        QString path;     // Preload, Load
        bool loop = false; // Start
        double gain = 0;  // Gain
        bool ok = true;   // what the backend answered
    };

    // Outcomes the next calls give; all succeed by default.
    bool deviceAvailable = true;
    bool failRelease = false;
    bool failStop = false;
    bool failGain = false;

    // Tells `opened` at once whether deviceAvailable.
    void openDevice(std::function<void(bool usable)> opened) override;
    void preload(const QString& path) override;
    bool releaseVoice() override;
    bool loadVoice(const QString& path) override;
    void startVoice(bool loop) override;
    bool stopVoice() override;
    bool setVoiceGain(double gain) override;

    const std::vector<Call>& calls() const { return calls_; }
    void clearCalls() { calls_.clear(); }
    // Files started, in order (with the media root still on them).
    QStringList started() const;

    // The file that is sounding now, empty when silent.
    QString playing() const { return playing_ ? voice_ : QString(); }
    bool looping() const { return playing_ && loop_; }
    // Gain of the current voice (1 after a load).
    double gain() const { return gain_; }

    // Lets a once-voice reach its end, as time would on a real device.
    void finishOnceVoice();

private:
    std::vector<Call> calls_;
    QString voice_;
    bool playing_ = false;
    bool loop_ = false;
    double gain_ = 1.0;
};

} // namespace brisvane
