// The sound backend of the client, on Qt Multimedia. Each wave file gets one
// QSoundEffect, created the first time the file is used and kept for the run:
// Qt decodes it on its own loader thread, so playing a file again only starts
// an output stream. Exactly one effect sounds at a time; the module makes sure
// of that by releasing the current voice before loading the next.
#pragma once

#include "ui/sound.h"

#include <QHash>
#include <QObject>

class QMediaDevices;
class QSoundEffect;

namespace brisvane {

class QtSoundBackend final : public QObject, public SoundBackend {
    Q_OBJECT
public:
    explicit QtSoundBackend(QObject* parent = nullptr);
    ~QtSoundBackend() override;

    bool openDevice() override;
    void preload(const QString& path) override;
    bool releaseVoice() override;
    bool loadVoice(const QString& path) override;
    void startVoice(bool loop) override;
    bool stopVoice() override;
    bool setVoiceGain(double gain) override;

    // Whether the current voice is sounding (a once-effect stops by itself at its end).
    bool voicePlaying() const;
    // Whether every file prepared so far has finished loading (or failed).
    bool loadsSettled() const;
    // Whether an output device was there when opened and has not gone since.
    bool deviceUsable() const { return opened_ && !deviceLost_; }

private:
    QSoundEffect* effectFor(const QString& path);
    void watchOutputs();
    void outputsChanged();

    QMediaDevices* devices_ = nullptr;
    QHash<QString, QSoundEffect*> effects_;
    QSoundEffect* voice_ = nullptr;
    bool outputPresent_ = false;
    bool opened_ = false;
    bool deviceLost_ = false;
};

} // namespace brisvane
