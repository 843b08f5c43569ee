// A private PulseAudio server with one null sink, for tests and benchmarks that
// play through the real Qt Multimedia output. The server lives in a temporary
// directory (its own runtime dir, state dir and socket), never touches a
// session's sound server, and is killed when the object goes.
//
// Point the process at it with usePulseServer() before Qt Multimedia first
// looks for audio devices.
#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace brisvane::test {

class PulseNullSink {
public:
    static constexpr const char* kSinkName = "brisvane_null";

    // Whether a pulseaudio binary is installed.
    static bool available();
    static QString pulseaudioPath();

    PulseNullSink();  // starts the server and waits until it answers
    ~PulseNullSink(); // kills it

    bool started() const { return started_; }
    QString error() const { return error_; }
    QString serverAddress() const; // "unix:<dir>/native"
    // Sets PULSE_SERVER for this process (and children) to the private server.
    void usePulseServer() const;

private:
    QTemporaryDir dir_;
    QProcess server_;
    bool started_ = false;
    QString error_;
};

// Records the null sink's monitor with parec (16-bit mono, 44.1 kHz) and keeps
// the loudest sample seen. Its waits let the Qt events run, so that both the
// recorder and Qt's audio output keep flowing.
class MonitorRecorder {
public:
    // Samples no louder than quietLevel count as silence.
    explicit MonitorRecorder(const PulseNullSink& sink, int quietLevel = 64);
    ~MonitorRecorder();

    bool started() const { return started_; }
    QString error() const { return error_; }

    // Waits (letting events run) until recorded audio has arrived, up to timeoutMs.
    bool waitForData(int timeoutMs);
    // Forgets what was recorded so far: the next waitForPeak looks only at
    // audio that arrives from now on.
    void mark();
    // Waits until a sample at least this loud has arrived since the last mark;
    // returns whether it did.
    bool waitForPeak(int level, int timeoutMs);
    // Waits until the last windowMs of recording were silent; returns whether
    // that happened within timeoutMs.
    bool waitForSilence(int windowMs, int timeoutMs);
    // Records for ms milliseconds and returns the loudest sample of that span
    // (-1 when nothing arrived).
    int peakOver(int ms);

private:
    void drain();

    QProcess parec_;
    bool started_ = false;
    QString error_;
    QByteArray pending_;
    int quietLevel_;
    qint64 samples_ = 0;
    qint64 quietRun_ = 0; // samples since the last loud one
    int peak_ = 0;
};

} // namespace brisvane::test
