/*
 * Test support that runs a private PulseAudio server with a null sink and records whatever is
 * played into that sink. PulseNullSink starts pulseaudio in a temporary directory, with its own
 * environment and a unix socket. It waits until pactl can reach the server, or, when pactl cannot
 * start, until the socket exists, and it stops the process on destruction. usePulseServer points
 * the test process's clients at the server. MonitorRecorder runs parec on the sink's monitor,
 * producing raw mono 16-bit little-endian samples. Its wait and peak methods pull that output
 * through drain, which tracks the peak level and how many samples in a row stayed at or below the
 * quiet level.
 */
#include "pulse_null_sink.h"
#include "wait.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QThread>

#include <cstdlib>

namespace brisvane::test {

namespace {
constexpr qint64 kRate = 44100; // what parec is asked to record
}

// The fixed system path is preferred, then PATH is searched; an empty result means pulseaudio was
// not found, which available() reports as false.
QString PulseNullSink::pulseaudioPath() {
    if (QFileInfo::exists(QStringLiteral("/usr/bin/pulseaudio")))
        return QStringLiteral("/usr/bin/pulseaudio");
    return QStandardPaths::findExecutable(QStringLiteral("pulseaudio"));
}

bool PulseNullSink::available() {
    return !pulseaudioPath().isEmpty();
}

// Names the socket file native in the temporary directory, the same path the constructor hands to
// the native protocol module.
QString PulseNullSink::serverAddress() const {
    return QStringLiteral("unix:") + dir_.filePath(QStringLiteral("native"));
}

void PulseNullSink::usePulseServer() const {
    // Sets PULSE_SERVER for the whole test process, so PulseAudio clients created after this call
    // connect to this server.
    qputenv("PULSE_SERVER", serverAddress().toLocal8Bit());
}

PulseNullSink::PulseNullSink() {
    // Without a temporary directory nothing can be placed, so error_ is set and no server is
    // started.
    if (!dir_.isValid()) {
        error_ = QStringLiteral("cannot create a temporary directory");
        return;
    }
    // These three directories back HOME, XDG_RUNTIME_DIR and PULSE_STATE_PATH below.
    for (const char* sub : {"run", "home", "state"})
        QDir(dir_.path()).mkpath(QString::fromLatin1(sub));

    // A clean environment: no session bus, no display, no session sound server.
    QProcessEnvironment env;
    // PATH is the only value taken from the parent environment, with a fallback when it is unset.
    env.insert(QStringLiteral("PATH"), qEnvironmentVariable("PATH", QStringLiteral("/usr/bin:/bin")));
    env.insert(QStringLiteral("HOME"), dir_.filePath(QStringLiteral("home")));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir_.filePath(QStringLiteral("run")));
    env.insert(QStringLiteral("PULSE_RUNTIME_PATH"), dir_.filePath(QStringLiteral("run/pulse")));
    env.insert(QStringLiteral("PULSE_STATE_PATH"), dir_.filePath(QStringLiteral("state")));
    server_.setProcessEnvironment(env);
    // Merged channels let readAll return the server's log, which goes to stderr, for the error
    // messages below.
    server_.setProcessChannelMode(QProcess::MergedChannels);
    server_.setWorkingDirectory(dir_.path());

    const QString socket = dir_.filePath(QStringLiteral("native"));
    // Running in the foreground with no PID file and no idle exit keeps the server under QProcess
    // for the test's lifetime; the two -L modules load the null sink named kSinkName and an
    // anonymous native socket at the path above.
    server_.start(pulseaudioPath(),
                  {QStringLiteral("--system=false"), QStringLiteral("--exit-idle-time=-1"),
                   QStringLiteral("-n"), QStringLiteral("--daemonize=no"),
                   QStringLiteral("--use-pid-file=no"), QStringLiteral("--log-target=stderr"),
                   QStringLiteral("-L"), QStringLiteral("module-null-sink sink_name=%1").arg(QLatin1String(kSinkName)),
                   QStringLiteral("-L"),
                   QStringLiteral("module-native-protocol-unix socket=%1 auth-anonymous=1").arg(socket)});
    if (!server_.waitForStarted(5000)) {
        error_ = QStringLiteral("pulseaudio did not start: ") + server_.errorString();
        return;
    }

    // Ready once pactl can talk to it.
    QDeadlineTimer deadline(15000);
    // Polls every 50 ms for up to 15 s.
    while (!deadline.hasExpired()) {
        // A server that exits during startup is reported together with its merged output.
        if (server_.state() != QProcess::Running) {
            error_ = QStringLiteral("pulseaudio exited: ") + QString::fromLocal8Bit(server_.readAll());
            return;
        }
        if (QFileInfo::exists(socket)) {
            QProcess pactl;
            // pactl gets the full system environment with only PULSE_SERVER overridden, so it
            // queries this server.
            QProcessEnvironment clientEnv = QProcessEnvironment::systemEnvironment();
            clientEnv.insert(QStringLiteral("PULSE_SERVER"), serverAddress());
            pactl.setProcessEnvironment(clientEnv);
            pactl.start(QStringLiteral("pactl"), {QStringLiteral("info")});
            if (!pactl.waitForStarted(2000)) {
                // Without pactl the socket's presence has to do.
                started_ = true;
                return;
            }
            // A pactl run that times out or fails simply leads to another poll until the deadline.
            pactl.waitForFinished(5000);
            if (pactl.exitStatus() == QProcess::NormalExit && pactl.exitCode() == 0) {
                started_ = true;
                return;
            }
        }
        QThread::msleep(50);
    }
    error_ = QStringLiteral("pulseaudio did not answer in time: ") + QString::fromLocal8Bit(server_.readAll());
}

PulseNullSink::~PulseNullSink() {
    if (server_.state() == QProcess::NotRunning)
        return;
    // terminate asks the process to exit; kill follows only if it is still running after 3 s, and
    // the final wait is bounded too.
    server_.terminate();
    if (!server_.waitForFinished(3000)) {
        server_.kill();
        server_.waitForFinished(3000);
    }
}

// quietLevel_ is the largest absolute sample level that still counts as silence.
MonitorRecorder::MonitorRecorder(const PulseNullSink& sink, int quietLevel) : quietLevel_(quietLevel) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PULSE_SERVER"), sink.serverAddress());
    parec_.setProcessEnvironment(env);
    // The monitor source is the sink name plus .monitor; mono s16le at kRate matches what drain
    // decodes and how waitForSilence turns milliseconds into samples.
    parec_.start(QStringLiteral("parec"),
                 {QStringLiteral("--device=%1.monitor").arg(QLatin1String(PulseNullSink::kSinkName)),
                  QStringLiteral("--raw"), QStringLiteral("--format=s16le"), QStringLiteral("--rate=%1").arg(kRate),
                  QStringLiteral("--channels=1"), QStringLiteral("--latency-msec=20")});
    if (!parec_.waitForStarted(5000)) {
        error_ = QStringLiteral("parec (pulseaudio-utils) did not start: ") + parec_.errorString();
        return;
    }
    started_ = true;
}

MonitorRecorder::~MonitorRecorder() {
    if (parec_.state() == QProcess::NotRunning)
        return;
    // Stops parec the same way the sink stops its server: first terminate, then kill after 3 s.
    parec_.terminate();
    if (!parec_.waitForFinished(3000)) {
        parec_.kill();
        parec_.waitForFinished(3000);
    }
}

void MonitorRecorder::drain() {
    pending_ += parec_.readAllStandardOutput();
    // Only whole two-byte samples are decoded; an odd trailing byte stays in pending_ until its
    // partner arrives.
    const qsizetype whole = pending_.size() & ~qsizetype(1);
    for (qsizetype i = 0; i < whole; i += 2) {
        // Low byte first, then the high byte shifted in, read as signed 16-bit: bytes 0x00 0x80
        // give -32768, a level of 32768.
        const auto s = static_cast<qint16>(quint8(pending_[i]) | (quint8(pending_[i + 1]) << 8));
        const int level = std::abs(int(s));
        peak_ = std::max(peak_, level);
        // Any sample above quietLevel_ restarts the quiet run; a quiet sample extends it by one.
        quietRun_ = level > quietLevel_ ? 0 : quietRun_ + 1;
    }
    samples_ += whole / 2;
    pending_.remove(0, whole);
}

// Succeeds once at least one sample has been decoded since construction, draining on each check.
bool MonitorRecorder::waitForData(int timeoutMs) {
    return waitUntil([this] {
        drain();
        return samples_ > 0;
    }, timeoutMs);
}

// Draining first lets sound that is already buffered count toward the old peak before the peak
// restarts from 0.
void MonitorRecorder::mark() {
    drain();
    peak_ = 0;
}

bool MonitorRecorder::waitForPeak(int level, int timeoutMs) {
    return waitUntil([this, level] {
        drain();
        return peak_ >= level;
    }, timeoutMs);
}

bool MonitorRecorder::waitForSilence(int windowMs, int timeoutMs) {
    // Converts the window to a sample count at kRate, for example 200 ms gives 200 * 44100 / 1000
    // = 8820 consecutive quiet samples.
    const qint64 window = qint64(windowMs) * kRate / 1000;
    return waitUntil([this, window] {
        drain();
        return quietRun_ >= window;
    }, timeoutMs);
}

// Returns the peak over roughly ms of event processing, or -1 if no new sample arrived, which sets
// a stalled stream apart from one delivering only silence.
int MonitorRecorder::peakOver(int ms) {
    mark();
    const qint64 before = samples_;
    letEventsRun(ms);
    drain();
    return samples_ > before ? peak_ : -1;
}

} // namespace brisvane::test
