#include "client.h"

#include <QApplication>
#include <QPixmapCache>
#include <QScreen>

int main(int argc, char** argv)
{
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
    const QSize screen = app.primaryScreen() ? app.primaryScreen()->size() : QSize(1024, 768);
    client.startUp(arguments, screen);
    return app.exec();
}
