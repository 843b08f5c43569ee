// harrowmead: the stand-in lobby. It seats the player by starting the client
// with the "$"-separated command line and speaks the window link with it.
//
// Exit codes: 0 normal end, 1 another lobby runs or the window link cannot be
// set up, 2 bad options or seat fields, 3 the client could not be started
// (--auto only).

#include "lobbywindow.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QSocketNotifier>
#include <QTimer>

#include <csignal>
#include <cstdio>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Both ends of a socket pair: the signal handler writes into [1] and the notifier reads [0]. Both
// stay -1 until quitOnTerminationSignals sets the pair up.
int signalPipe[2] = {-1, -1};

// Only writes one byte, which a signal handler may do. The quit itself happens later in the event
// loop, when the notifier sees the byte. The write's result is not used.
void onTerminationSignal(int) {
    const char byte = 1;
    [[maybe_unused]] auto written = ::write(signalPipe[1], &byte, 1);
}

// Ends the event loop on SIGINT and SIGTERM, so the lobby closes its window
// link and the client it started instead of leaving them behind.
void quitOnTerminationSignals() {
    // If the pair cannot be made, no handlers are installed, and both signals keep their default
    // action of ending the process at once.
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe) != 0)
        return;
    auto* notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, qApp);
    QObject::connect(notifier, &QSocketNotifier::activated, qApp, [] { QCoreApplication::quit(); });
    struct sigaction action {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    // SA_RESTART makes system calls that the signal interrupts resume instead of failing.
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

void fail(const QString& message) { std::fprintf(stderr, "harrowmead: %s\n", qPrintable(message)); }

// Leaves *value unchanged when the option is absent, so the caller's default stands. Any text that
// is not a whole number inside the range fails: --port 70000 prints "needs a whole number from 1
// to 65535" and returns false.
bool readNumber(const QCommandLineParser& parser, const QString& option, qint64 minimum, qint64 maximum,
                qint64* value) {
    if (!parser.isSet(option))
        return true;
    bool ok = false;
    const qint64 number = parser.value(option).toLongLong(&ok);
    if (!ok || number < minimum || number > maximum) {
        fail(QStringLiteral("--%1 needs a whole number from %2 to %3").arg(option).arg(minimum).arg(maximum));
        return false;
    }
    *value = number;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("harrowmead"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Stand-in lobby \"Harrowmead\": seats the player and starts the client."));
    const QCommandLineOption help = parser.addHelpOption();
    // With a value name the option takes a value; without one it is a plain switch such as --auto.
    const auto option = [&](const char* name, const char* help, const char* valueName = nullptr) {
        if (valueName)
            parser.addOption({QString::fromLatin1(name), QString::fromLatin1(help), QString::fromLatin1(valueName)});
        else
            parser.addOption({QString::fromLatin1(name), QString::fromLatin1(help)});
    };
    option("auto", "Sit down at once with the fields given as options.");
    option("client", "The client program (default: brisvane beside this program).", "PATH");
    option("log", "Append every message the lobby window receives as \"<message> <wParam> <lParam>\".", "FILE");
    option("account", "Account name.", "NAME");
    option("key", "Login key.", "KEY");
    option("host", "Game server address.", "HOST");
    option("port", "Game server port.", "PORT");
    option("location", "Location text shown at the table.", "TEXT");
    option("proxy-type", "0 connects directly, 5 through a SOCKS5 proxy.", "TYPE");
    option("proxy-host", "Proxy address.", "HOST");
    option("proxy-port", "Proxy port.", "PORT");
    option("proxy-user", "Proxy user name.", "USER");
    option("proxy-password", "Proxy password.", "PASSWORD");
    option("spectator-seat", "Watch the table as a spectator with this seat id.", "SEAT");
    if (!parser.parse(QCoreApplication::arguments())) {
        fail(parser.errorText());
        return 2;
    }
    // showHelp prints the help text and ends the process with exit code 0.
    if (parser.isSet(help))
        parser.showHelp(0);
    if (!parser.positionalArguments().isEmpty()) {
        fail(QStringLiteral("unexpected argument %1").arg(parser.positionalArguments().first()));
        return 2;
    }

    lobby::SeatFields fields;
    // Copies an option's text into a field only when the option is given, so unset fields keep the
    // SeatFields defaults.
    const auto text = [&](const char* name, QString* field) {
        if (parser.isSet(QString::fromLatin1(name)))
            *field = parser.value(QString::fromLatin1(name));
    };
    text("account", &fields.account);
    text("key", &fields.key);
    text("host", &fields.serverHost);
    text("location", &fields.location);
    text("proxy-host", &fields.proxyHost);
    text("proxy-user", &fields.proxyUser);
    text("proxy-password", &fields.proxyPassword);
    // seat starts at -1, below the accepted range 0 to 2147483647, so it marks "no spectator seat"
    // unless --spectator-seat is given.
    qint64 serverPort = fields.serverPort, proxyType = fields.proxyType, proxyPort = fields.proxyPort, seat = -1;
    if (!readNumber(parser, QStringLiteral("port"), 1, 65535, &serverPort) ||
        !readNumber(parser, QStringLiteral("proxy-type"), 0, 5, &proxyType) ||
        !readNumber(parser, QStringLiteral("proxy-port"), 0, 65535, &proxyPort) ||
        !readNumber(parser, QStringLiteral("spectator-seat"), 0, 2147483647, &seat))
        return 2;
    // The range check above lets 1 to 4 through; this check refuses them, for example --proxy-type
    // 3.
    if (proxyType != 0 && proxyType != 5) {
        fail(QStringLiteral("--proxy-type is 0 (direct) or 5 (SOCKS5)"));
        return 2;
    }
    fields.serverPort = int(serverPort);
    fields.proxyType = int(proxyType);
    fields.proxyPort = int(proxyPort);
    if (seat >= 0)
        fields.spectatorSeat = seat;

    const bool autoSit = parser.isSet(QStringLiteral("auto"));
    // Checked before any window exists, so bad fields with --auto end the program with exit code
    // 2.
    if (autoSit) {
        const lobby::SeatCommand command = lobby::buildSeatCommand(fields);
        if (!command.ok()) {
            fail(command.error);
            return 2;
        }
    }

    lobby::LobbyWindow window;
    window.setFields(fields);
    if (parser.isSet(QStringLiteral("client")))
        window.setClientProgram(parser.value(QStringLiteral("client")));
    if (parser.isSet(QStringLiteral("log"))) {
        QString error;
        if (!window.setLogFile(parser.value(QStringLiteral("log")), &error)) {
            fail(QStringLiteral("cannot open the log file: %1").arg(error));
            return 2;
        }
    }

    using ListenResult = platform::WindowLinkServer::ListenResult;
    switch (window.listen()) {
    case ListenResult::Listening:
        break;
    case ListenResult::AlreadyRunning:
        // Bring the lobby that runs to the front instead.
        fail(QStringLiteral("Harrowmead 已经在运行。"));
        // Asks the lobby that holds the title to restore its window before this process exits.
        platform::WindowLink::send(lobby::LobbyTitle, platform::WM_SYSCOMMAND, platform::SC_RESTORE);
        return 1;
    case ListenResult::Failed:
        fail(QStringLiteral("cannot listen at %1").arg(platform::linkSocketPath(lobby::LobbyTitle)));
        return 1;
    }

    // Installed only once the link listens. A signal after this point ends the event loop, and the
    // window's destructor then closes the link and stops the client.
    quitOnTerminationSignals();
    window.show();
    if (autoSit) {
        // Connected before sitDown runs, so a failed start ends the program with exit code 3.
        QObject::connect(&window, &lobby::LobbyWindow::clientFailedToStart, &app, [](const QString& reason) {
            fail(reason);
            QCoreApplication::exit(3);
        });
        // Deferred until the event loop runs, because QCoreApplication::exit does nothing before
        // exec starts. Without the deferral, an immediate failure would not reach exit code 3.
        QTimer::singleShot(0, &window, &lobby::LobbyWindow::sitDown);
    }
    return app.exec();
}
