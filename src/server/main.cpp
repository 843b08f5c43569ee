// brisvane-server: the reference game server with bots. Headless; prints
// "listening ADDR:PORT" once it listens, and stops cleanly on SIGINT/SIGTERM.
#include "options.h"
#include "server.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <csignal>
#include <cstdio>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int signalPipe[2] = {-1, -1};

void onSignal(int)
{
    const char c = 1;
    [[maybe_unused]] auto n = ::write(signalPipe[1], &c, 1);
}

// Signals reach the event loop through a socket pair, so the server quits
// from its own thread and the log is closed properly.
void quitOnSignals(QCoreApplication& app)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe) != 0)
        return;
    auto* notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, &app);
    QObject::connect(notifier, &QSocketNotifier::activated, &app, [&app] { app.quit(); });
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments();
    args.removeFirst();
    const server::ParsedOptions parsed = server::parseServerOptions(args);
    if (parsed.help) {
        std::fputs(server::usageText().toLocal8Bit().constData(), stdout);
        return 0;
    }
    if (!parsed.options) {
        std::fprintf(stderr, "brisvane-server: %s\n%s", parsed.error.toLocal8Bit().constData(),
                     server::usageText().toLocal8Bit().constData());
        return 2;
    }
    server::Server srv(*parsed.options);
    QString error;
    if (!srv.start(error)) {
        std::fprintf(stderr, "brisvane-server: %s\n", error.toLocal8Bit().constData());
        return 1;
    }
    std::printf("listening %s:%u\n", srv.address().toString().toLocal8Bit().constData(), unsigned(srv.port()));
    std::fflush(stdout);
    quitOnSignals(app);
    return app.exec();
}
