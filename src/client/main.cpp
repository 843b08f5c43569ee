#include "client.h"

#include <QApplication>
#include <QPixmapCache>
#include <QScreen>

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// --help alone on the command line; never part of a lobby's seat line,
// whose fields end at "$".
bool wantsHelp(int argc, char** argv)
{
    return argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0);
}

const char kUsage[] =
    "usage: brisvane LINE\n"
    "The table client. A lobby program starts it and passes the seat as one\n"
    "\"$\"-separated line (the arguments joined by single spaces):\n"
    "  account$key$server-host$server-port$location$proxy-type$proxy-host$proxy-port$proxy-user$proxy-password$\n"
    "Without the final \"$\", a spectator, whose seat identifier follows the location:\n"
    "  account$key$server-host$server-port$location$seat-id\n"
    "Proxy type 0 connects directly, 5 through a SOCKS5 proxy.\n"
    "  -h, --help  show this help and exit\n"
    "To play against bots on this computer, run brisvane-practice.\n";

// The login key (field 2) and the proxy password (field 10) must not stay
// readable in /proc/<pid>/cmdline once start-up has read them. The command
// line is the arguments joined by single spaces, its fields end at "$"; the
// bytes of both fields are cut out of the argument memory, each argument
// keeping its place and ending in zero bytes.
void hideSecretArguments(int argc, char** argv)
{
    struct Byte {
        int arg;
        std::size_t at;
    };
    std::vector<Byte> joined;  // one entry per byte of the joined line; arg -1 for a joining space
    for (int i = 1; i < argc; ++i) {
        if (i > 1)
            joined.push_back({-1, 0});
        for (std::size_t k = 0, n = std::strlen(argv[i]); k < n; ++k)
            joined.push_back({i, k});
    }
    std::vector<std::size_t> dollars;
    for (std::size_t j = 0; j < joined.size(); ++j)
        if (joined[j].arg >= 0 && argv[joined[j].arg][joined[j].at] == '$')
            dollars.push_back(j);

    std::vector<std::vector<bool>> cut(argc);
    for (int i = 1; i < argc; ++i)
        cut[i].assign(std::strlen(argv[i]), false);
    // Field f lies between the (f-1)th and the f-th "$".
    for (std::size_t field : {2u, 10u}) {
        if (dollars.size() < field)
            continue;
        for (std::size_t j = dollars[field - 2] + 1; j < dollars[field - 1]; ++j)
            if (joined[j].arg >= 0)
                cut[joined[j].arg][joined[j].at] = true;
    }
    for (int i = 1; i < argc; ++i) {
        char* a = argv[i];
        const std::size_t n = cut[i].size();
        std::size_t out = 0;
        for (std::size_t k = 0; k < n; ++k)
            if (!cut[i][k])
                a[out++] = a[k];
        std::memset(a + out, 0, n - out);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    if (wantsHelp(argc, argv)) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("Brisvane"));
    app.setQuitOnLastWindowClosed(false);
    // Every picture of the table decoded once comes to about 18 MB; keep them
    // all so that none is decoded twice.
    QPixmapCache::setCacheLimit(32 * 1024);

    platform::DesktopServices services;
    client::Client client(services);
    services.addEndHook([&client] { client.linkServer.close(); });

    QStringList arguments = QCoreApplication::arguments();
    arguments.removeFirst();
    hideSecretArguments(argc, argv);
    const QSize screen = app.primaryScreen() ? app.primaryScreen()->size() : QSize(1024, 768);
    client.startUp(arguments, screen);
    for (QString& a : arguments)
        a.fill(QLatin1Char('\0'));  // the key was in there too
    arguments.clear();
    return app.exec();
}
