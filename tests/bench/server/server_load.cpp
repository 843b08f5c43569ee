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
// (VmHWM) and CPU, and whether any of the four bots was disconnected. The
// hostile clients run in a second process (this program with --attack), so
// that they do not slow the bots' own event loop.
//
//   bin/server_load [seconds per run = 20]
//
// 1,094 connections from one address exceed the server's default limits:
// the server is started with --max-connections 2000 --max-per-address 2000.
#include "process_stats.h"
#include "raw_client.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QSocketNotifier>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <memory>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

using namespace testing_server;

namespace {

// The hostile clients, in the order the attacking process reports them.
struct Kind {
    const char* name;
    int count;
};
constexpr Kind kKinds[] = {{"idle", 1000}, {"one byte / 100 ms", 50}, {"never read", 20}, {"random bytes", 20}};
constexpr int kHostile = [] {
    int n = 0;
    for (const Kind& k : kKinds)
        n += k.count;
    return n;
}();
constexpr int kTurnTimeoutMs = 5;   // a pass costs this much of a game's time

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

// Every hostile client, kept attached.
class HostileLoad {
public:
    explicit HostileLoad(quint16 port)
    {
        auto* random = QRandomGenerator::global();
        attackers_.push_back(std::make_unique<Attackers>(kKinds[0].name, kKinds[0].count, port, [](QTcpSocket&) {}));
        attackers_.push_back(std::make_unique<Attackers>(kKinds[1].name, kKinds[1].count, port, [](QTcpSocket&) {},
                                                         100, [](QTcpSocket& s) { s.write("x", 1); }));
        attackers_.push_back(std::make_unique<Attackers>(kKinds[2].name, kKinds[2].count, port, [this](QTcpSocket& s) {
            s.setReadBufferSize(1);  // Qt stops taking bytes from the kernel
            s.write(protocol::makeLoginFrame(QStringLiteral("deaf%1").arg(logins_++), QStringLiteral("k"))->toByteArray());
        }));
        attackers_.push_back(std::make_unique<Attackers>(kKinds[3].name, kKinds[3].count, port, [](QTcpSocket&) {}, 50,
                                                         [random](QTcpSocket& s) {
                                                             QByteArray noise(64, '\0');
                                                             random->fillRange(reinterpret_cast<quint32*>(noise.data()),
                                                                               noise.size() / 4);
                                                             s.write(noise);
                                                         }));
    }
    int attached() const
    {
        int n = 0;
        for (const auto& a : attackers_)
            n += a->connected();
        return n;
    }
    QByteArray closedCounts() const
    {
        QByteArray out;
        for (const auto& a : attackers_)
            out += ' ' + QByteArray::number(a->closedByServer);
        return out.mid(1);
    }
    void stop()
    {
        for (auto& a : attackers_)
            a->stop();
    }

private:
    std::vector<std::unique_ptr<Attackers>> attackers_;
    int logins_ = 0;
};

// The attacking process (server_load --attack PORT): its own event loop, so
// the bots' reactions are not slowed by the attackers' sockets. Reports
// "attached N" twice a second; when its standard input closes, prints
// "closed a b c d" (per kind, as kKinds) and ends.
int attack(quint16 port)
{
    HostileLoad load(port);
    QTimer report;
    QObject::connect(&report, &QTimer::timeout, [&] {
        std::printf("attached %d\n", load.attached());
        std::fflush(stdout);
    });
    report.start(500);
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char buffer[64];
        if (::read(STDIN_FILENO, buffer, sizeof buffer) > 0)
            return;
        input.setEnabled(false);
        std::printf("closed %s\n", load.closedCounts().constData());
        std::fflush(stdout);
        load.stop();
        QCoreApplication::quit();
    });
    return QCoreApplication::exec();
}

}  // namespace

int main(int argc, char** argv)
{
    raiseOpenFileLimit();
    QCoreApplication app(argc, argv);
    if (argc > 2 && qstrcmp(argv[1], "--attack") == 0)
        return attack(static_cast<quint16>(std::atoi(argv[2])));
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
                4 + kHostile);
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

    QProcess attacker;
    attacker.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    int attached = 0;
    QByteArray closed;
    QByteArray pendingLines;
    QObject::connect(&attacker, &QProcess::readyReadStandardOutput, [&] {
        pendingLines += attacker.readAllStandardOutput();
        for (qsizetype nl; (nl = pendingLines.indexOf('\n')) >= 0; pendingLines.remove(0, nl + 1)) {
            const QByteArray line = pendingLines.left(nl);
            if (line.startsWith("attached "))
                attached = line.mid(9).toInt();
            else if (line.startsWith("closed "))
                closed = line.mid(7);
        }
    });
    attacker.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--attack"), QString::number(port)});
    waitUntil([&] { return attached >= kHostile; }, 30000);
    const int attachedAtStart = attached;
    int attachedLeast = attachedAtStart;
    QTimer sample;
    QObject::connect(&sample, &QTimer::timeout, [&] { attachedLeast = std::min(attachedLeast, attached); });
    sample.start(500);
    const Run loaded = table.measure(seconds * 1000, pid);
    sample.stop();
    const bool honestKept = table.seated();
    const QByteArray peak = statusField(pid, "VmHWM:");

    attacker.closeWriteChannel();
    waitUntil([&] { return !closed.isEmpty(); }, 10000);
    attacker.waitForFinished(10000);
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
                attachedAtStart, kHostile, attachedLeast);
    const QList<QByteArray> counts = closed.split(' ');
    for (std::size_t k = 0; k < std::size(kKinds); ++k)
        std::printf("  %-32s %12s %12s   closed by the server, re-opened\n", kKinds[k].name, "",
                    counts.value(qsizetype(k), "?").constData());
    std::printf("%-34s %12s %12s\n", "honest clients disconnected", "none", honestKept ? "none" : "SOME");
    return honestKept ? 0 : 1;
}
