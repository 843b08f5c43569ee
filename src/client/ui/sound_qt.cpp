#include "ui/sound_qt.h"

#include <QAudioDevice>
#include <QMediaDevices>
#include <QMetaObject>
#include <QSoundEffect>
#include <QUrl>

namespace brisvane {

// Lives on the audio thread and owns everything of Qt Multimedia: the device
// watcher, one QSoundEffect per file, and which of them is the current voice.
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
            effectFor(path);
    }

    void release() {
        stopVoice();
        voice_ = nullptr;
    }

    void load(const QString& path) {
        release();
        watchOutputs();
        // With no output at all there is nothing to play into: the effect
        // fails quietly instead of Qt complaining about the missing device.
        if (!present())
            return;
        voice_ = effectFor(path);
        // A fresh voice starts at full volume, whatever it was set to last time.
        if (voice_)
            voice_->setVolume(1.0f);
    }

    void start(bool loop) {
        if (!voice_)
            return;
        voice_->setLoopCount(loop ? QSoundEffect::Infinite : 1);
        // While the file is still loading, Qt starts it as soon as it is ready.
        voice_->play();
    }

    // QSoundEffect::stop also rewinds: the next play starts from the beginning.
    void stopVoice() {
        if (voice_)
            voice_->stop();
    }

    void setGain(double gain) {
        if (voice_)
            voice_->setVolume(static_cast<float>(gain));
    }

    bool playing() const { return voice_ && voice_->isPlaying(); }

    bool settled() const {
        for (const QSoundEffect* effect : effects_) {
            if (effect->status() == QSoundEffect::Loading)
                return false;
        }
        return true;
    }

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

    QSoundEffect* effectFor(const QString& path) {
        if (QSoundEffect* known = effects_.value(path))
            return known->status() == QSoundEffect::Error ? nullptr : known;
        auto* effect = new QSoundEffect(this);
        // A file Qt cannot decode is refused on the GUI side from then on, so
        // Qt's warning about it comes once, not at every event.
        connect(effect, &QSoundEffect::statusChanged, this, [this, effect, path] {
            if (effect->status() == QSoundEffect::Error) {
                QtSoundBackend* owner = owner_;
                QMetaObject::invokeMethod(owner, [owner, path] { owner->files_.insert(path, false); },
                                          Qt::QueuedConnection);
            }
        });
        effect->setSource(QUrl::fromLocalFile(path));
        effects_.insert(path, effect);
        return effect;
    }

    QtSoundBackend* owner_;
    QMediaDevices* devices_ = nullptr;
    QHash<QString, QSoundEffect*> effects_;
    QSoundEffect* voice_ = nullptr;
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

bool QtSoundBackend::openDevice() {
    bool opened = false;
    ask([this, &opened] { opened = worker_->open(); });
    opened_ = opened;
    return opened;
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
    bool settled = false;
    ask([this, &settled] { settled = worker_->settled(); });
    return settled;
}

} // namespace brisvane
