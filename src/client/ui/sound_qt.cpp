#include "ui/sound_qt.h"

#include <QAudioDevice>
#include <QAudioSink>
#include <QFile>
#include <QMediaDevices>
#include <QMetaObject>

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>

namespace brisvane {

namespace {

quint16 le16(const char* p) {
    return quint16(quint8(p[0]) | quint8(p[1]) << 8);
}

quint32 le32(const char* p) {
    return quint32(le16(p)) | quint32(le16(p + 2)) << 16;
}

QAudioFormat::SampleFormat sampleFormatOf(quint16 encoding, quint16 bits) {
    constexpr quint16 kPcm = 1, kFloat = 3;
    if (encoding == kPcm && bits == 8)
        return QAudioFormat::UInt8;
    if (encoding == kPcm && bits == 16)
        return QAudioFormat::Int16;
    if (encoding == kPcm && bits == 32)
        return QAudioFormat::Int32;
    if (encoding == kFloat && bits == 32)
        return QAudioFormat::Float;
    return QAudioFormat::Unknown;
}

} // namespace

std::optional<Wave> decodeWave(const QByteArray& bytes) {
    if (bytes.size() < 12 || std::memcmp(bytes.constData(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.constData() + 8, "WAVE", 4) != 0)
        return std::nullopt;
    Wave wave;
    bool haveFormat = false;
    qsizetype pos = 12;
    while (pos + 8 <= bytes.size()) {
        const char* head = bytes.constData() + pos;
        const qsizetype available = bytes.size() - pos - 8;
        const qsizetype size = qsizetype(std::min<quint64>(le32(head + 4), quint64(available)));
        const char* body = head + 8;
        if (std::memcmp(head, "fmt ", 4) == 0) {
            if (size < 16)
                return std::nullopt;
            const quint16 channels = le16(body + 2);
            const quint32 rate = le32(body + 4);
            const QAudioFormat::SampleFormat sample = sampleFormatOf(le16(body), le16(body + 14));
            if (sample == QAudioFormat::Unknown || channels < 1 || channels > 8 || rate < 1000 ||
                rate > 384000)
                return std::nullopt;
            wave.format.setSampleFormat(sample);
            wave.format.setChannelCount(channels);
            wave.format.setSampleRate(int(rate));
            haveFormat = true;
        } else if (std::memcmp(head, "data", 4) == 0) {
            if (!haveFormat)
                return std::nullopt;
            // A data chunk cut short by the end of the file plays what is there,
            // in whole frames.
            const qsizetype frame = wave.format.bytesPerFrame();
            wave.pcm = bytes.mid(pos + 8, size - size % frame);
            return wave;
        }
        pos += 8 + size + (size & 1); // chunks are padded to an even length
    }
    return std::nullopt;
}

namespace {

// The samples of one wave, read from the start once or over and over.
class WaveReader : public QIODevice {
public:
    WaveReader(QByteArray pcm, bool loop) : pcm_(std::move(pcm)), loop_(loop) {
        open(QIODevice::ReadOnly);
    }

    // Every sample has been handed out (never, for a loop).
    bool finished() const { return !loop_ && pos_ >= pcm_.size(); }

    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override {
        return finished() ? 0 : std::numeric_limits<int>::max();
    }
    bool atEnd() const override { return finished(); }

protected:
    qint64 readData(char* data, qint64 max) override {
        qint64 done = 0;
        while (done < max && !pcm_.isEmpty()) {
            if (pos_ >= pcm_.size()) {
                if (!loop_)
                    break;
                pos_ = 0;
            }
            const qint64 n = std::min<qint64>(max - done, pcm_.size() - pos_);
            std::memcpy(data + done, pcm_.constData() + pos_, size_t(n));
            pos_ += n;
            done += n;
        }
        return done;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    const QByteArray pcm_;
    const bool loop_;
    qint64 pos_ = 0;
};

} // namespace

// Lives on the audio thread and owns everything of Qt Multimedia: the device
// watcher, the decoded waves, and the output stream of the current voice.
// Waves are decoded here, in order, by our own reader: Qt's shared sample
// loader can leave a file loading for ever when several are asked for in a
// row, and that sound would then never be heard.
class SoundWorker : public QObject {
public:
    explicit SoundWorker(QtSoundBackend* owner) : owner_(owner) {}

    bool open() {
        watchOutputs();
        opened_ = present();
        owner_->deviceLost_ = false;
        return opened_;
    }

    void preload(const QString& path) {
        watchOutputs();
        if (present())
            waveFor(path);
    }

    void release() {
        stopVoice();
        voice_.reset();
    }

    void load(const QString& path) {
        release();
        watchOutputs();
        // With no output at all there is nothing to play into: the effect
        // fails quietly instead of Qt complaining about the missing device.
        if (!present())
            return;
        voice_ = waveFor(path);
        // A fresh voice starts at full volume, whatever it was set to last time.
        gain_ = 1.0;
    }

    // Every start opens a stream of its own, from the beginning of the wave.
    void start(bool loop) {
        stopVoice();
        if (!voice_)
            return;
        reader_ = std::make_unique<WaveReader>(voice_->pcm, loop);
        sink_ = std::make_unique<QAudioSink>(QMediaDevices::defaultAudioOutput(), voice_->format);
        sink_->setVolume(gain_);
        QAudioSink* sink = sink_.get();
        connect(sink, &QAudioSink::stateChanged, this, [this, sink](QAudio::State state) {
            // A once-voice that has handed out its last sample ends when the
            // stream has played it. The stream is stopped after this signal
            // returns: the sink still reads from the wave once it has emitted it.
            if (state != QAudio::IdleState)
                return;
            QMetaObject::invokeMethod(this, [this, sink] {
                if (sink == sink_.get() && reader_->finished() && sink->state() == QAudio::IdleState)
                    sink->stop();
            }, Qt::QueuedConnection);
        });
        sink_->start(reader_.get());
    }

    // The stopped stream and its reader go with the next turn of the audio
    // thread's event loop: the sink may still have a read of the reader due.
    void stopVoice() {
        if (sink_) {
            sink_->stop();
            sink_.release()->deleteLater();
        }
        if (reader_)
            reader_.release()->deleteLater();
    }

    void setGain(double gain) {
        gain_ = gain;
        if (sink_)
            sink_->setVolume(gain);
    }

    bool playing() const { return sink_ && sink_->state() != QAudio::StoppedState; }

private:
    bool present() const { return owner_->output_ == QtSoundBackend::Present; }

    void watchOutputs() {
        if (devices_)
            return;
        devices_ = new QMediaDevices(this);
        connect(devices_, &QMediaDevices::audioOutputsChanged, this, &SoundWorker::outputsChanged);
        outputsChanged();
    }

    void outputsChanged() {
        const bool present = !QMediaDevices::defaultAudioOutput().isNull();
        owner_->output_ = present ? QtSoundBackend::Present : QtSoundBackend::Absent;
        // A device that was there at start-up and is gone now is a device
        // failure: the next stop, release or volume change reports it.
        owner_->deviceLost_ = opened_ && !present;
    }

    // The decoded wave of a file, decoded the first time it is asked for. A
    // copy shares the samples, and stays valid while later files are added.
    std::optional<Wave> waveFor(const QString& path) {
        if (const auto known = waves_.constFind(path); known != waves_.cend())
            return *known;
        QFile file(path);
        std::optional<Wave> wave;
        if (file.open(QIODevice::ReadOnly))
            wave = decodeWave(file.readAll());
        if (!wave) {
            // Refused on the GUI side from then on, so it is not tried at every event.
            QtSoundBackend* owner = owner_;
            QMetaObject::invokeMethod(owner, [owner, path] { owner->files_.insert(path, false); },
                                      Qt::QueuedConnection);
        }
        waves_.insert(path, wave);
        return wave;
    }

    QtSoundBackend* owner_;
    QMediaDevices* devices_ = nullptr;
    QHash<QString, std::optional<Wave>> waves_;
    std::optional<Wave> voice_;
    double gain_ = 1.0;
    std::unique_ptr<WaveReader> reader_;
    std::unique_ptr<QAudioSink> sink_;
    bool opened_ = false;
};

QtSoundBackend::QtSoundBackend(QObject* parent) : QObject(parent) {
    worker_ = new SoundWorker(this);
    worker_->moveToThread(&thread_);
    thread_.setObjectName(QStringLiteral("brisvane-sound"));
    thread_.start();
}

QtSoundBackend::~QtSoundBackend() {
    // The worker and its effects go on their own thread, then the thread ends.
    QMetaObject::invokeMethod(worker_, [worker = worker_] {
        worker->release();
        delete worker;
        QThread::currentThread()->quit();
    }, Qt::QueuedConnection);
    thread_.wait();
}

template <typename F> void QtSoundBackend::post(F&& command) {
    QMetaObject::invokeMethod(worker_, std::forward<F>(command), Qt::QueuedConnection);
}

template <typename F> void QtSoundBackend::ask(F&& query) const {
    QMetaObject::invokeMethod(worker_, std::forward<F>(query), Qt::BlockingQueuedConnection);
}

void QtSoundBackend::openDevice(std::function<void(bool usable)> opened) {
    post([this, opened = std::move(opened)] {
        const bool usable = worker_->open();
        // Told on the GUI thread; dropped with the backend if it has gone by then.
        QMetaObject::invokeMethod(this, [this, usable, opened] {
            opened_ = usable;
            opened(usable);
        }, Qt::QueuedConnection);
    });
}

bool QtSoundBackend::fileUsable(const QString& path) {
    const auto known = files_.constFind(path);
    if (known != files_.cend())
        return *known;
    // Only good files are remembered: a missing one is looked for again next time.
    if (!waveFileUsable(path))
        return false;
    files_.insert(path, true);
    return true;
}

void QtSoundBackend::preload(const QString& path) {
    if (fileUsable(path))
        post([worker = worker_, path] { worker->preload(path); });
}

bool QtSoundBackend::releaseVoice() {
    post([worker = worker_] { worker->release(); });
    return !deviceLost_;
}

bool QtSoundBackend::loadVoice(const QString& path) {
    if (output_ == Absent || !fileUsable(path)) {
        post([worker = worker_] { worker->release(); });
        return false;
    }
    post([worker = worker_, path] { worker->load(path); });
    return true;
}

void QtSoundBackend::startVoice(bool loop) {
    post([worker = worker_, loop] { worker->start(loop); });
}

bool QtSoundBackend::stopVoice() {
    post([worker = worker_] { worker->stopVoice(); });
    return !deviceLost_;
}

bool QtSoundBackend::setVoiceGain(double gain) {
    post([worker = worker_, gain] { worker->setGain(gain); });
    return !deviceLost_;
}

bool QtSoundBackend::voicePlaying() const {
    bool playing = false;
    ask([this, &playing] { playing = worker_->playing(); });
    return playing;
}

bool QtSoundBackend::loadsSettled() const {
    // Loads run in order on the audio thread: once it answers, every load
    // posted before has been decoded (or refused).
    bool settled = false;
    ask([&settled] { settled = true; });
    return settled;
}

} // namespace brisvane
