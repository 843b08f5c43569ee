// The reference server under hostile load, measured from outside. Starts
// brisvane-server on loopback and seats a table of four bots (raw clients
// that play when they can and let the server's clock pass for them). It
// times their games with nothing else attached, then again while these are
// attached from 127.0.0.1:
//   1,000 idle connections (connected, never a byte),
//   50 clients sending one byte every 100 ms,
//   20 clients that log in and never read,
//   20 clients sending random bytes,
// each re-opened whenever the server closes it, so the load stays attached.
// It reports the games per second of both runs, the server's peak memory
// (VmHWM) and whether any of the four bots was disconnected.
//
//   bin/server_load [seconds per run = 20]
//
// 1,094 connections from one address exceed the server's default limits:
// the server is started with --max-connections 2000 --max-per-address 2000.
#include "raw_client.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <memory>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

using namespace testing_server;

namespace {

constexpr int kIdle = 1000;
constexpr int kSlow = 50;
constexpr int kNotReading = 20;
constexpr int kRandom = 20;
constexpr int kTurnTimeoutMs = 5;   // a pass costs this much of a game's time

// utime + stime of a process, in seconds.
double cpuSeconds(qint64 pid)
{
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray stat = f.readAll();
    // Fields after the command name (which may hold spaces) start at ") ".
    const QList<QByteArray> fields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
    return (fields.value(11).toDouble() + fields.value(12).toDouble()) / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

QByteArray statusField(qint64 pid, const char* name)
{
    QFile f(QStringLiteral("/proc/%1/status").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return "?";
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(name))
            return line.mid(qstrlen(name)).trimmed();
    return "?";
}

// Room for the connections of both ends (the server inherits the limit).
void raiseOpenFileLimit()
{
    rlimit r{};
    if (::getrlimit(RLIMIT_NOFILE, &r) == 0 && r.rlim_cur < r.rlim_max) {
        r.rlim_cur = r.rlim_max;
        ::setrlimit(RLIMIT_NOFILE, &r);
    }
}

// One kind of hostile client: `count` sockets kept open against the server,
// each re-opened when the server closes it, with something done to each
// every `everyMs`.
class Attackers {
public:
    using Prepare = std::function<void(QTcpSocket&)>;
    using Act = std::function<void(QTcpSocket&)>;

    Attackers(const char* name, int count, quint16 port, Prepare onConnected, int everyMs = 0, Act act = {})
        : name(name), port_(port), onConnected_(std::move(onConnected)), act_(std::move(act))
    {
        for (int i = 0; i < count; ++i)
            open(i);
        if (act_) {
            QObject::connect(&timer_, &QTimer::timeout, [this] {
                for (auto& s : sockets_)
                    if (s->state() == QAbstractSocket::ConnectedState)
                        act_(*s);
            });
            timer_.start(everyMs);
        }
    }

    int connected() const
    {
        return static_cast<int>(std::count_if(sockets_.begin(), sockets_.end(), [](const auto& s) {
            return s->state() == QAbstractSocket::ConnectedState;
        }));
    }
    void stop()
    {
        stopped_ = true;
        timer_.stop();
        sockets_.clear();
    }

    const char* name;
    int closedByServer = 0;

private:
    void open(std::size_t i)
    {
        if (i >= sockets_.size())
            sockets_.resize(i + 1);
        auto socket = std::make_unique<QTcpSocket>();
        QTcpSocket* s = socket.get();
        QObject::connect(s, &QTcpSocket::connected, [this, s] { onConnected_(*s); });
        // Closed by the server, or refused before it was connected: again,
        // shortly, and not from inside the socket's own signal.
        QObject::connect(s, &QTcpSocket::stateChanged, [this, s, i](QAbstractSocket::SocketState state) {
            if (state == QAbstractSocket::ConnectedState)
                s->setProperty("wasConnected", true);
            if (state != QAbstractSocket::UnconnectedState || stopped_)
                return;
            if (s->property("wasConnected").toBool())
                ++closedByServer;
            QTimer::singleShot(50, [this, i] {
                if (!stopped_)
                    open(i);
            });
        });
        s->connectToHost(QHostAddress::LocalHost, port_);
        if (sockets_[i])
            sockets_[i].release()->deleteLater();
        sockets_[i] = std::move(socket);
    }

    quint16 port_;
    Prepare onConnected_;
    Act act_;
    QTimer timer_;
    std::vector<std::unique_ptr<QTcpSocket>> sockets_;
    bool stopped_ = false;
};

struct Run {
    int games = 0;
    double seconds = 0;
    double serverCpu = 0;  // seconds of CPU the server used meanwhile
    double perSecond() const { return seconds > 0 ? games / seconds : 0; }
};

// The four bots' table: ready again after every result.
class BotTable {
public:
    explicit BotTable(quint16 port)
    {
        for (int i = 0; i < 4; ++i) {
            const QString name = QStringLiteral("loadbot%1").arg(i);
            auto p = std::make_unique<Player>(port, name);
            p->client.login(name);
            players_.push_back(std::move(p));
        }
        for (auto& p : players_) {
            p->client.waitFor(MessageType::PlayerJoined, 4);
            p->client.onFrame = [this, raw = p.get()](const Frame& f) {
                raw->onFrame(f);
                if (f.is(MessageType::HandResult)) {
                    if (raw == players_.front().get())
                        ++games;
                    raw->client.send(protocol::makeSeatStatus(raw->mask, protocol::SeatReady));
                }
            };
            p->client.send(protocol::makeSeatStatus(p->mask, protocol::SeatReady));
        }
        QObject::connect(&actTimer_, &QTimer::timeout, [this] {
            for (auto& p : players_)
                p->act();
        });
        actTimer_.start(1);
    }

    // Games finished within `ms` from now, and the CPU the server used.
    Run measure(int ms, qint64 serverPid)
    {
        const int before = games;
        const double cpuBefore = cpuSeconds(serverPid);
        QElapsedTimer t;
        t.start();
        waitUntil([] { return false; }, ms);
        return {games - before, t.elapsed() / 1000.0, cpuSeconds(serverPid) - cpuBefore};
    }
    bool seated() const
    {
        return std::all_of(players_.begin(), players_.end(),
                           [](const auto& p) { return p->client.connected && !p->client.closed; });
    }
    int games = 0;

private:
    std::vector<std::unique_ptr<Player>> players_;
    QTimer actTimer_;
};

}  // namespace

int main(int argc, char** argv)
{
    raiseOpenFileLimit();
    QCoreApplication app(argc, argv);
    const int seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;

    QTemporaryDir dir;
    QProcess server;
    server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const QStringList args = {QStringLiteral("--listen"), QStringLiteral("127.0.0.1:0"),
                              QStringLiteral("--max-connections"), QStringLiteral("2000"),
                              QStringLiteral("--max-per-address"), QStringLiteral("2000"),
                              QStringLiteral("--turn-timeout-ms"), QString::number(kTurnTimeoutMs),
                              QStringLiteral("--seed"), QStringLiteral("1"),
                              QStringLiteral("--accounts"), dir.filePath(QStringLiteral("accounts.txt")),
                              QStringLiteral("--log"), dir.filePath(QStringLiteral("server.log"))};
    std::printf("server: brisvane-server %s\n", qPrintable(args.join(' ')));
    std::printf("        (%d connections from 127.0.0.1 need more than the default limits of 512 in all, 16 per address)\n",
                4 + kIdle + kSlow + kNotReading + kRandom);
    server.start(QStringLiteral(BRISVANE_BIN_DIR "/brisvane-server"), args);
    QByteArray out;
    if (!server.waitForStarted(10000) ||
        !waitUntil([&] { return (out += server.readAllStandardOutput()).contains('\n'); }, 10000)) {
        std::fprintf(stderr, "server_load: the server did not start\n");
        return 1;
    }
    const quint16 port = out.mid(out.lastIndexOf(':') + 1).trimmed().toUShort();
    const qint64 pid = server.processId();

    BotTable table(port);
    if (!table.seated()) {
        std::fprintf(stderr, "server_load: the bots' table did not fill\n");
        return 1;
    }
    table.measure(2000, pid);  // the first games, not counted
    const Run quiet = table.measure(seconds * 1000, pid);
    const QByteArray quietPeak = statusField(pid, "VmHWM:");

    auto* random = QRandomGenerator::global();
    int loginSerial = 0;
    std::vector<std::unique_ptr<Attackers>> load;
    load.push_back(std::make_unique<Attackers>("idle", kIdle, port, [](QTcpSocket&) {}));
    load.push_back(std::make_unique<Attackers>("one byte / 100 ms", kSlow, port, [](QTcpSocket&) {}, 100,
                                               [](QTcpSocket& s) { s.write("x", 1); }));
    load.push_back(std::make_unique<Attackers>("never read", kNotReading, port, [&](QTcpSocket& s) {
        s.setReadBufferSize(1);  // Qt stops taking bytes from the kernel
        s.write(protocol::makeLoginFrame(QStringLiteral("deaf%1").arg(loginSerial++), QStringLiteral("k"))->toByteArray());
    }));
    load.push_back(std::make_unique<Attackers>("random bytes", kRandom, port, [](QTcpSocket&) {}, 50, [&](QTcpSocket& s) {
        QByteArray noise(64, '\0');
        random->fillRange(reinterpret_cast<quint32*>(noise.data()), noise.size() / 4);
        s.write(noise);
    }));
    const int wanted = kIdle + kSlow + kNotReading + kRandom;
    auto attached = [&] {
        int n = 0;
        for (auto& a : load)
            n += a->connected();
        return n;
    };
    waitUntil([&] { return attached() >= wanted; }, 30000);
    const int attachedAtStart = attached();
    int attachedLeast = attachedAtStart;
    QTimer sample;
    QObject::connect(&sample, &QTimer::timeout, [&] { attachedLeast = std::min(attachedLeast, attached()); });
    sample.start(500);
    const Run loaded = table.measure(seconds * 1000, pid);
    sample.stop();
    const bool honestKept = table.seated();
    const QByteArray peak = statusField(pid, "VmHWM:");

    for (auto& a : load)
        a->stop();
    server.terminate();
    server.waitForFinished(10000);

    const double ratio = quiet.perSecond() > 0 ? loaded.perSecond() / quiet.perSecond() : 0;
    std::printf("\n%-34s %12s %12s\n", "", "quiet", "under load");
    std::printf("%-34s %12.1f %12.1f\n", "seconds measured", quiet.seconds, loaded.seconds);
    std::printf("%-34s %12d %12d\n", "bots' games finished", quiet.games, loaded.games);
    std::printf("%-34s %12.2f %12.2f   (%.2f x, target >= 0.8 x)\n", "bots' games per second", quiet.perSecond(),
                loaded.perSecond(), ratio);
    std::printf("%-34s %11.0f%% %11.0f%%\n", "server CPU (of one core)", 100 * quiet.serverCpu / quiet.seconds,
                100 * loaded.serverCpu / loaded.seconds);
    std::printf("%-34s %12s %12s\n", "server peak memory (VmHWM)", quietPeak.constData(), peak.constData());
    std::printf("%-34s %12d %12d   (of %d; fewest seen while measuring: %d)\n", "hostile connections attached", 0,
                attachedAtStart, wanted, attachedLeast);
    for (auto& a : load)
        std::printf("  %-32s %12s %12d   closed by the server, re-opened\n", a->name, "", a->closedByServer);
    std::printf("%-34s %12s %12s\n", "honest clients disconnected", "none", honestKept ? "none" : "SOME");
    return honestKept ? 0 : 1;
}
