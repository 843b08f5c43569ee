// Runs brisvane-server with tables of four bots that act without delay, for a
// given time, and reports the games finished per second, the CPU time the
// server used and its peak memory (from /proc).
//
//   bench_server [seconds=30] [tables=64]
#include "process_stats.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>
#include <unistd.h>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // A missing argument gives the default; a non-numeric or zero one reads as 0 from atoi and is
    // raised to 1.
    const int seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 30;
    const int tables = argc > 2 ? std::max(1, std::atoi(argv[2])) : 64;

    QTemporaryDir dir;
    const QString log = dir.filePath(QStringLiteral("bench.log"));
    QProcess server;
    // Only standard error is forwarded; standard output stays readable, which the start check
    // needs.
    server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    server.start(QStringLiteral(BRISVANE_BIN_DIR "/brisvane-server"),
                 {QStringLiteral("--listen"), QStringLiteral("127.0.0.1:0"), QStringLiteral("--bots"), QStringLiteral("4"),
                  QStringLiteral("--tables"), QString::number(tables), QStringLiteral("--bot-delay-ms"),
                  QStringLiteral("0"), QStringLiteral("--seed"), QStringLiteral("1"), QStringLiteral("--log"), log});
    // The first output on standard output is taken as the sign that the server is listening.
    if (!server.waitForStarted(10000) || !server.waitForReadyRead(10000)) {
        std::fprintf(stderr, "bench_server: the server did not start\n");
        return 1;
    }
    const qint64 pid = server.processId();
    QElapsedTimer wall;
    wall.start();
    QThread::sleep(static_cast<unsigned long>(seconds));
    const double elapsed = wall.elapsed() / 1000.0;
    // CPU and peak memory are read from /proc before terminate, while the process still exists.
    const double cpu = cpuSeconds(pid);
    const QByteArray peak = statusField(pid, "VmHWM:");
    server.terminate();
    server.waitForFinished(10000);

    // The log is read only after the server has finished, and every line starting with game-result
    // counts as one game.
    QFile f(log);
    f.open(QIODevice::ReadOnly);
    qint64 games = 0, lines = 0;
    while (!f.atEnd()) {
        const QByteArray line = f.readLine();
        ++lines;
        if (line.startsWith("game-result "))
            ++games;
    }
    std::printf("tables            %d (four bots each, no delay)\n", tables);
    std::printf("wall time         %.1f s\n", elapsed);
    std::printf("games finished    %lld\n", static_cast<long long>(games));
    // The measured elapsed time is used rather than seconds, since the sleep can run over.
    std::printf("games per second  %.1f\n", games / elapsed);
    std::printf("server CPU        %.1f s (%.0f %% of one core)\n", cpu, 100.0 * cpu / elapsed);
    // A CPU reading of zero reports 0 rather than dividing by it.
    std::printf("games per CPU s   %.1f\n", cpu > 0 ? games / cpu : 0.0);
    std::printf("peak memory       %s\n", peak.constData());
    std::printf("log lines         %lld\n", static_cast<long long>(lines));
    return 0;
}
