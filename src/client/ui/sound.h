// The table's sound module: wave files from the media folder shared with the
// game hall's other games, exactly one playing sound at a time, and the three
// switches (background music, system sounds, function sounds) that decide
// which of the table's sound events play.
//
// The module is called from the GUI thread only. It owns a SoundBackend that
// does the actual output: the client uses the Qt Multimedia backend
// (sound_qt.h, which talks to the sound server on its own audio thread so that
// no event waits for it), tests use the recording backend (sound_recording.h)
// to see what played.
#pragma once

#include <QString>
#include <QStringView>

#include <functional>

#include <memory>
#include <utility>

namespace brisvane {

// One voice on an audio output: a wave file loaded, started once or looped,
// stopped, and its volume set. "Failed" results are failures of the output
// device, never of a file; a file that cannot be used is reported by
// loadVoice alone.
class SoundBackend {
public:
    virtual ~SoundBackend() = default;

    // Opens the default output device without making the caller wait for the
    // sound server: `opened` is told on the caller's thread whether there is
    // one usable, at once or later from the event loop. Commands given in the
    // meantime are carried out after the opening, in order.
    virtual void openDevice(std::function<void(bool usable)> opened) = 0;
    // Prepares a wave file ahead of time so that playing it later costs the
    // caller little. Missing files are ignored.
    virtual void preload(const QString& path) = 0;
    // Stops the current voice and lets go of it. False on a device failure.
    virtual bool releaseVoice() = 0;
    // Makes the wave file at path the current voice, at full volume and not
    // playing. False when the file is missing or unreadable, or there is no
    // output to play it on (no voice then).
    virtual bool loadVoice(const QString& path) = 0;
    // Starts the current voice from its beginning, looping or once.
    virtual void startVoice(bool loop) = 0;
    // Stops the current voice and rewinds it to its start. False on a device failure.
    virtual bool stopVoice() = 0;
    // Sets the current voice's linear gain, 0..1. False on a device failure.
    virtual bool setVoiceGain(double gain) = 0;
};

// Paths of the media set, relative to the media root.
namespace soundfile {
inline constexpr const char* kTune = "music/majiang.wav";     // background tune
inline constexpr const char* kReminder = "music/tishi.wav";   // last seconds of the turn
inline constexpr const char* kCardRaised = "pk/sys020.wav";
inline constexpr const char* kCardLowered = "pk/sys030.wav";
inline constexpr const char* kTurn = "pk/sys070.wav";
inline constexpr const char* kHint = "pk/sys110.wav";
inline constexpr const char* kWin = "pk/sys121.wav";
inline constexpr const char* kLoss = "pk/sys150.wav";
inline constexpr const char* kDeal = "voices/sys010.wav";
inline constexpr const char* kAll[] = {kTune, kReminder, kCardRaised, kCardLowered, kTurn,
                                       kHint, kWin, kLoss, kDeal};
} // namespace soundfile

class SoundModule {
public:
    // Full volume for Set volume; every event plays at this level.
    static constexpr int kFullVolume = 3000;
    // The turn countdown ticks the reminder while fewer than this many seconds are left.
    static constexpr int kReminderSeconds = 6;

    // mediaRoot is the folder holding music/, pk/ and voices/; by default
    // the installed set or the build tree's (defaultMediaRoot).
    explicit SoundModule(std::unique_ptr<SoundBackend> backend,
                         QString mediaRoot = defaultMediaRoot());
    ~SoundModule();
    SoundModule(const SoundModule&) = delete;
    SoundModule& operator=(const SoundModule&) = delete;

    // Relative to the folder of the executable (needs a QCoreApplication):
    // the installed set (../share/brisvane/sounds for the usual layout) when
    // it is there, else the build tree's ../common.
    static QString defaultMediaRoot();
    const QString& mediaRoot() const { return mediaRoot_; }
    void setMediaRoot(QString root) { mediaRoot_ = std::move(root); }
    // mediaRoot + "/" + relative, e.g. mediaPath(soundfile::kTune).
    QString mediaPath(QStringView relative) const;
    QString mediaPath(const char* relative) const;

    // --- The module's operations ---

    // Opens the audio device and prepares the media set, without waiting for
    // the device. A device that cannot be opened clears the function-sound
    // switch when the backend tells so. Files of the set that are missing or
    // unusable are named in one warning.
    void initialiseSound();
    // Stops and releases the current sound, then plays the wave file at path,
    // looping when loop is true. A missing or unreadable file leaves no sound
    // playing and reports nothing.
    void playSound(const QString& path, bool loop);
    // Stops the current sound and rewinds it.
    void stopSound();
    // Sets the current sound's volume: level 0..3000 is level - 3000 hundredths
    // of a decibel (3000 full, 0 is -30 dB). Other levels are ignored.
    void setVolume(int level);

    // --- Start-up and shutdown ---

    // Start-up: initialise sound and stop any sound, then start the background
    // tune looping, all while the function-sound switch is on.
    void startSound();
    // Main window unload: stops the current sound while the function-sound switch is on.
    void shutdown();

    // --- The three switches, all on at start-up, kept for the run ---

    bool backgroundMusic() const { return backgroundMusic_; }
    bool systemSounds() const { return systemSounds_; }
    // Also the audio-device-usable flag: any failure of the module clears it.
    bool functionSounds() const { return functionSounds_; }
    // The settings window's music button: on starts the tune looping at full
    // volume whatever the other switches say; off stops the current sound.
    void setBackgroundMusic(bool on);
    void setSystemSounds(bool on) { systemSounds_ = on; }
    void setFunctionSounds(bool on) { functionSounds_ = on; }

    // --- Sound events of the table (all at full volume) ---

    // Gated by the system-sound switch.
    void cardRaised();
    void cardLowered();
    void hintPressed();
    void handDealt();
    void turnShown();
    // won: the local position's settlement result is above 0.
    void settlement(bool won);
    // One step of the turn countdown left secondsLeft; below 6 the reminder
    // ticks. Gated by the function-sound switch, not by system sounds.
    void countdownStep(int secondsLeft);

    SoundBackend& backend() { return *backend_; }

private:
    void playEvent(const char* relative, bool loop);
    void systemEvent(const char* relative);
    void deviceFailed() { functionSounds_ = false; }

    std::unique_ptr<SoundBackend> backend_;
    QString mediaRoot_;
    bool hasVoice_ = false;
    bool backgroundMusic_ = true;
    bool systemSounds_ = true;
    bool functionSounds_ = true;
};

// Linear gain for a Set volume level: 10^((level - 3000) / 2000).
double gainForLevel(int level);

// Whether path names a readable file that starts as a RIFF/WAVE file. Backends
// use it to refuse missing or foreign files before handing them to the output.
bool waveFileUsable(const QString& path);

} // namespace brisvane
