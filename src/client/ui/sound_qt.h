// The sound backend of the client, on Qt Multimedia.
//
// Each wave file is decoded once, the first time it is used, and kept for the
// run; each play opens an output stream (QAudioSink) for the current voice.
// Opening a stream talks to the sound server and waits for its answer (long
// when the server has to wake a suspended device), so decoding and every
// stream live on one audio thread owned by this backend. The GUI thread only checks the
// file and posts the command: a table event never waits for the sound server.
// Commands keep their order, so exactly one effect sounds at a time.
#pragma once

#include "ui/sound.h"

#include <QAudioFormat>
#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QThread>

#include <atomic>
#include <optional>

namespace brisvane {

// The samples of a wave file and their format.
struct Wave {
    QAudioFormat format;
    QByteArray pcm; // whole frames only
};

// Reads a RIFF/WAVE file: PCM of 8, 16 or 32 bits or 32-bit float, 1 to 8
// channels. Nothing for any other encoding or a file without format or data.
std::optional<Wave> decodeWave(const QByteArray& bytes);

class SoundWorker;

class QtSoundBackend final : public QObject, public SoundBackend {
    Q_OBJECT
public:
    explicit QtSoundBackend(QObject* parent = nullptr);
    ~QtSoundBackend() override;

    // The audio thread opens the device and answers through the event loop.
    void openDevice(std::function<void(bool usable)> opened) override;
    void preload(const QString& path) override;
    bool releaseVoice() override;
    bool loadVoice(const QString& path) override;
    void startVoice(bool loop) override;
    bool stopVoice() override;
    bool setVoiceGain(double gain) override;

    // Diagnostics for tests and benchmarks; each waits for the audio thread.
    // Whether the current voice is sounding (a once-effect stops by itself at its end).
    bool voicePlaying() const;
    // Whether every file prepared so far has been decoded (or refused).
    bool loadsSettled() const;

    // Whether an output device was there when opened and has not gone since.
    bool deviceUsable() const { return opened_ && !deviceLost_.load(); }

    // What the audio thread knows about the output; written there, read here.
    enum Output { Unknown, Present, Absent };

private:
    bool fileUsable(const QString& path);
    template <typename F> void post(F&& command);
    template <typename F> void ask(F&& query) const;

    QThread thread_;
    SoundWorker* worker_ = nullptr;
    std::atomic<int> output_{Unknown};
    std::atomic<bool> deviceLost_{false};
    bool opened_ = false;
    // Files found usable, or refused for the run after Qt failed to decode them.
    QHash<QString, bool> files_;

    friend class SoundWorker;
};

} // namespace brisvane
