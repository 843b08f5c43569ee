#include "lobby_link.h"

#include "client.h"
#include "protocol/messages.h"

#include <QApplication>
#include <QListWidget>

#include <cmath>

namespace client {

bool LobbyLink::lobbyExists() { return client_.services.findWindow(kLobbyTitle); }

bool LobbyLink::sysCommandToLobby(std::uint32_t command)
{
    if (client_.services.sendMessage(kLobbyTitle, platform::WM_SYSCOMMAND, command, 0))
        return true;
    // A lobby that is busy for a moment still exists: its late answer is
    // simply not waited for. Only a lobby that cannot be reached at all
    // ends the client, which cannot run without it.
    if (lobbyExists())
        return true;
    client_.endProgram();
    return false;
}

bool LobbyLink::restoreLobby() { return sysCommandToLobby(platform::SC_RESTORE); }

bool LobbyLink::minimizeLobby() { return sysCommandToLobby(platform::SC_MINIMIZE); }

void LobbyLink::postToLobby(std::uint32_t message) { client_.services.postMessage(kLobbyTitle, message, 0, 0); }

std::uint32_t LobbyLink::lobbyWindowProc(std::uint32_t message, std::uint32_t wParam, std::uint32_t lParam)
{
    NetworkPump& pump = client_.pump;
    TableState& table = client_.table;
    switch (message) {
    case MsgQuery:
        if (lobbyExists())
            postToLobby(table.handInProgress ? MsgQuery : MsgLeaveNow);
        return 0;
    case MsgLeaveUnlessPlaying:
        if (!lobbyExists())
            return 0;
        if (pump.loggingIn) {
            postToLobby(MsgLoggingIn);
        } else if (table.handInProgress) {
            postToLobby(MsgQuery);
        } else {
            if (pump.socketConnected()) {
                pump.stopJob(PumpJob::ConnectionCheck);
                sendLeave();
            }
            leaveTable();
            postToLobby(MsgLeaveNow);
        }
        return 0;
    case MsgLeaveNow:
        if (pump.socketConnected()) {
            pump.stopJob(PumpJob::ConnectionCheck);
            sendLeave();
        }
        leaveTable();
        return 0;
    case MsgConnect:
        reconnect();
        return 0;
    default:
        return platform::defaultWindowProc(&client_.window, message, wParam, lParam);
    }
}

void LobbyLink::reconnect()
{
    NetworkPump& pump = client_.pump;
    TableWindow& w = client_.window;
    pump.inboundToInRing = true;
    if (client_.params.proxyType == ConnectParams::kDirect) {
        if (!pump.socketClosed())
            pump.socket().abort();
        pump.connectToServer();
    } else if (client_.params.proxyType == ConnectParams::kSocks5) {
        pump.connectToServer();
    }
    w.buttonState[BtnStart] = 0;
    w.setBottomBarPicture(BtnStart, 4);
    w.Time_Img->hide();
    w.Number->hide();
}

void LobbyLink::sendLeave()
{
    NetworkPump& pump = client_.pump;
    const auto leave = protocol::makeSeatStatus(client_.table.localSeatMask(), protocol::SeatLeave);
    pump.stopAllJobs();
    pump.setBongEnabled(false);
    pump.setKeepAliveEnabled(false);
    pump.sendDirect(leave);
    // The frame must be on the wire before the socket is closed.
    pump.flushSocket();
    sleepSeconds(0.2);
}

void LobbyLink::leaveTable()
{
    NetworkPump& pump = client_.pump;
    TableState& table = client_.table;
    TableWindow& w = client_.window;

    table.handInProgress = false;
    w.buttonState[BtnStart] = -1;
    pump.stopAllJobs();
    pump.setBongEnabled(false);
    pump.setKeepAliveEnabled(false);
    w.clearSystemLists();
    pump.loggingIn = false;
    pump.closeSocketAndWait();

    for (int p = 0; p < kPositions; ++p) {
        w.clearSeat(p);
        table.seats[p].seatMask = 0;
        table.clearPlayer(p);
        w.OK[p]->hide();
        w.Speak[p]->hide();
    }
    client_.game.clearBoards();

    pump.inRing.reset();
    pump.outRing.reset();
    table.seatedPlayers = 0;
    table.handInProgress = false;
    w.showMinimized();
}

void LobbyLink::endTable()
{
    client_.window.showMinimized();
    if (!restoreLobby())
        return;
    client_.table.newGamePrepared = false;
    leaveTable();
    client_.game.resetHands();
    client_.game.resetTable();
}

void LobbyLink::confirmExit()
{
    if (client_.pump.socketConnected()) {
        client_.pump.stopJob(PumpJob::ConnectionCheck);
        sendLeave();
    }
    client_.table.newGamePrepared = false;
    leaveTable();
    client_.game.resetHands();
    client_.game.resetTable();
    if (!lobbyExists()) {
        client_.endProgram();
        return;
    }
    client_.window.showMinimized();
    restoreLobby();
}

void LobbyLink::sleepSeconds(double seconds)
{
    // Paint what was just shown (a board, the status line) before the
    // thread stops handling events.
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->isVisible())
            top->repaint();
    client_.services.sleepMs(int(std::lround(seconds * 1000)));
}

}  // namespace client
