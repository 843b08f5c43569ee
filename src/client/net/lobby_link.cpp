#include "lobby_link.h"

#include "platform/services.h"
#include "platform/windowlink.h"

#include <QApplication>
#include <QWidget>

#include <cmath>

namespace client {

bool LobbyLink::lobbyExists() { return services_.findWindow(kLobbyTitle); }

bool LobbyLink::sysCommandToLobby(std::uint32_t command)
{
    if (services_.sendMessage(kLobbyTitle, platform::WM_SYSCOMMAND, command, 0))
        return true;
    // A lobby that is busy for a moment still exists: its late answer is
    // simply not waited for. Only a lobby that cannot be reached at all
    // ends the client, which cannot run without it.
    if (lobbyExists())
        return true;
    life_.end();
    return false;
}

bool LobbyLink::restoreLobby() { return sysCommandToLobby(platform::SC_RESTORE); }

bool LobbyLink::minimizeLobby() { return sysCommandToLobby(platform::SC_MINIMIZE); }

void LobbyLink::postToLobby(std::uint32_t message) { services_.postMessage(kLobbyTitle, message, 0, 0); }

void LobbyLink::sleepSeconds(double seconds)
{
    // Paint what was just shown (a board, the status line) before the
    // thread stops handling events.
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->isVisible())
            top->repaint();
    services_.sleepMs(int(std::lround(seconds * 1000)));
}

}  // namespace client
