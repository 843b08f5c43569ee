#include "client.h"

#include "protocol/messages.h"

namespace client {

Client::Client(platform::Services& services_)
    : services(services_), pump(*this), dispatcher(*this), lobby(*this), game(*this), linkServer(kClientTitle)
{
    // Until start-up has finished, the lobby's messages get the window's
    // default handling only.
    linkServer.setProcedure([this](std::uint32_t m, std::uint32_t w, std::uint32_t l) {
        return platform::defaultWindowProc(&window, m, w, l);
    });
    window.setCloseHandler([this] { endProgram(); });
    QObject::connect(&window, &TableWindow::activated, &window, [this] { window.Chat->setFocus(); });
}

void Client::endProgram()
{
    if (ended_)
        return;
    ended_ = true;
    pump.setBongEnabled(false);
    pump.setKeepAliveEnabled(false);
    services.endProgram();
}

void Client::startUp(const QStringList& arguments, const QSize& screen)
{
    // The listening window link doubles as the single-instance lock.
    if (linkServer.listen() != platform::WindowLinkServer::ListenResult::Listening) {
        services.messageBox(QStringLiteral("Brisvane已经运行！"), QStringLiteral("警告"));
        if (lobby.restoreLobby())
            endProgram();
        return;
    }
    if (!lobby.restoreLobby())
        return;

    table.turnTimeLimit = 10;
    table.away = false;
    table.bossKey = false;

    window.setGeometry(0, 0, screen.width(), screen.height());
    window.setUpForScreen(screen);
    pump.stopAllJobs();
    game.resetTable();

    const CommandLineResult parsed = parseCommandLine(arguments.join(QLatin1Char(' ')));
    if (!parsed.line) {
        if (parsed.error == CommandLineError::Empty) {
            services.messageBox(QStringLiteral("本游戏需从游戏大厅中启动！"), QStringLiteral("警告"));
            endProgram();
        } else if (lobby.restoreLobby()) {
            endProgram();
        }
        return;
    }
    CommandLine line = *parsed.line;
    params = line.params;
    table.seats[0].account = line.account;
    if (params.spectator)
        table.players[0].seatId = line.seatId;
    if (line.location) {
        window.Location->setText(*line.location);
        QFont f = window.Location->font();
        int size = window.smallSurface() ? 10 : 12;
        if (line.location->size() > 10)
            size -= 2;
        f.setPointSize(size);
        window.Location->setFont(f);
    }

    window.setStatusLine(QStringLiteral("正在连接服务器..."));
    pump.setBongEnabled(false);
    pump.inboundToInRing = true;

    pump.setLoginFrame(*protocol::makeLoginFrame(line.account, line.loginKey));
    // The key is not needed again: every reconnection reuses the frame.
    line.loginKey.fill(QLatin1Char('\0'));
    line.loginKey.clear();

    pump.connectToServer();

    window.showFullScreen();
    window.setUpForScreen(screen);
    table.seats[0].seatMask = 0;

    linkServer.setProcedure([this](std::uint32_t m, std::uint32_t w, std::uint32_t l) {
        return lobby.lobbyWindowProc(m, w, l);
    });
}

}  // namespace client
