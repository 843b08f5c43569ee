// The lobby's requests to the client, and the ways a table ends for the
// local player: leaving it, being told it is over, the exit dialog.
#include "game.h"

#include "client.h"
#include "protocol/messages.h"

namespace client {

bool Game::onLobbyRequest(std::uint32_t message)
{
    NetworkPump& pump = client_.pump;
    TableState& table = client_.table;
    LobbyLink& lobby = client_.lobby;
    switch (message) {
    case MsgQuery:
        if (lobby.lobbyExists())
            lobby.postToLobby(table.handInProgress ? MsgQuery : MsgLeaveNow);
        return true;
    case MsgLeaveUnlessPlaying:
        if (!lobby.lobbyExists())
            return true;
        if (pump.loggingIn) {
            lobby.postToLobby(MsgLoggingIn);
        } else if (table.handInProgress) {
            lobby.postToLobby(MsgQuery);
        } else {
            if (pump.socketConnected()) {
                pump.stopJob(PumpJob::ConnectionCheck);
                sendLeave();
            }
            leaveTable();
            lobby.postToLobby(MsgLeaveNow);
        }
        return true;
    case MsgLeaveNow:
        if (pump.socketConnected()) {
            pump.stopJob(PumpJob::ConnectionCheck);
            sendLeave();
        }
        leaveTable();
        return true;
    case MsgConnect:
        reconnect();
        return true;
    default:
        return false;
    }
}

void Game::reconnect()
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
    client_.table.startAllowed = true;
    w.setBottomBarPicture(BtnStart, 4);
    w.Time_Img->hide();
    w.Number->hide();
}

void Game::sendLeave()
{
    NetworkPump& pump = client_.pump;
    const auto leave = protocol::makeSeatStatus(client_.table.localSeatMask(), protocol::SeatLeave);
    pump.stopAllJobs();
    pump.setBongEnabled(false);
    pump.setKeepAliveEnabled(false);
    pump.sendDirect(leave);
    // The frame must be on the wire before the socket is closed.
    pump.flushSocket();
    client_.lobby.sleepSeconds(0.2);
}

void Game::leaveTable()
{
    NetworkPump& pump = client_.pump;
    TableState& table = client_.table;
    TableWindow& w = client_.window;

    table.handInProgress = false;
    table.startAllowed = false;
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
        setReady(p, false);
        w.Speak[p]->hide();
    }
    clearBoards();

    pump.inRing.reset();
    pump.outRing.reset();
    table.seatedPlayers = 0;
    table.handInProgress = false;
    w.showMinimized();
}

void Game::endTable()
{
    client_.window.showMinimized();
    if (!client_.lobby.restoreLobby())
        return;
    client_.table.newGamePrepared = false;
    leaveTable();
    resetHands();
    resetTable();
}

void Game::confirmExit()
{
    if (client_.pump.socketConnected()) {
        client_.pump.stopJob(PumpJob::ConnectionCheck);
        sendLeave();
    }
    client_.table.newGamePrepared = false;
    leaveTable();
    resetHands();
    resetTable();
    if (!client_.lobby.lobbyExists()) {
        client_.endProgram();
        return;
    }
    client_.window.showMinimized();
    client_.lobby.restoreLobby();
}

}  // namespace client
