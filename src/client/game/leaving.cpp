// The lobby's requests to the client, and the ways a table ends for the
// local player: leaving it, being told it is over, the exit dialog.
#include "game.h"

#include "game_parts.h"
#include "protocol/messages.h"

namespace client {

// Answers a lobby message and returns true for the four handled here, false for any other.
// MsgQuery is answered only when a lobby exists: MsgQuery while a hand is in progress, else
// MsgLeaveNow.
bool Game::onLobbyRequest(std::uint32_t message)
{
    NetworkPump& pump = pump_;
    TableState& table = table_;
    LobbyLink& lobby = lobby_;
    switch (message) {
    case MsgQuery:
        if (lobby.lobbyExists())
            lobby.postToLobby(table.handInProgress ? MsgQuery : MsgLeaveNow);
        return true;
    case MsgLeaveUnlessPlaying:
        if (!lobby.lobbyExists())
            return true;
        // Logging in is checked before a hand in progress, so a client still logging in answers
        // MsgLoggingIn even during a hand; only with neither does it leave and confirm with
        // MsgLeaveNow.
        if (pump.loggingIn) {
            lobby.postToLobby(MsgLoggingIn);
        } else if (table.handInProgress) {
            lobby.postToLobby(MsgQuery);
        } else {
            // The leave frame goes out only over a connected socket; the table is left either way.
            if (pump.socketConnected()) {
                pump.stopJob(PumpJob::ConnectionCheck);
                sendLeave();
            }
            leaveTable();
            lobby.postToLobby(MsgLeaveNow);
        }
        return true;
    // Unlike MsgLeaveUnlessPlaying, this leaves even during a hand or a login, and posts nothing
    // back to the lobby.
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
    NetworkPump& pump = pump_;
    // Only a direct connection aborts an open socket first; a SOCKS5 one connects at once, and any
    // other proxy type connects nowhere, though the start state below is reset in every case.
    pump.inboundToInRing = true;
    if (params_.proxyType == ConnectParams::kDirect) {
        if (!pump.socketClosed())
            pump.socket().abort();
        pump.connectToServer();
    } else if (params_.proxyType == ConnectParams::kSocks5) {
        pump.connectToServer();
    }
    table_.startAllowed = true;
    view_.showStartButton(false);
    view_.hideClock();
}

void Game::sendLeave()
{
    NetworkPump& pump = pump_;
    const auto leave = protocol::makeSeatStatus(table_.localSeatMask(), protocol::SeatLeave);
    // All jobs, the bong and the keep-alive are stopped first; the frame is then sent directly
    // rather than through the queue.
    pump.stopAllJobs();
    pump.setBongEnabled(false);
    pump.setKeepAliveEnabled(false);
    pump.sendDirect(leave);
    // The frame must be on the wire before the socket is closed.
    pump.flushSocket();
    lobby_.sleepSeconds(0.2);
}

void Game::leaveTable()
{
    NetworkPump& pump = pump_;
    TableState& table = table_;

    table.handInProgress = false;
    table.startAllowed = false;
    pump.stopAllJobs();
    pump.setBongEnabled(false);
    pump.setKeepAliveEnabled(false);
    view_.clearSystemLists();
    pump.loggingIn = false;
    // The socket is closed and awaited before the rings are emptied below.
    pump.closeSocketAndWait();

    for (int p = 0; p < kPositions; ++p) {
        view_.clearSeat(p);
        table.seats[p].seatMask = 0;
        table.clearPlayer(p);
        setReady(p, false);
        view_.hideBubble(p);
    }
    clearBoards();

    pump.inRing.reset();
    pump.outRing.reset();
    table.seatedPlayers = 0;
    table.handInProgress = false;
    view_.makeWay();
}

void Game::endTable()
{
    view_.makeWay();
    // When restoreLobby reports failure, only the view has made way and the table state is not
    // reset.
    if (!lobby_.restoreLobby())
        return;
    table_.newGamePrepared = false;
    leaveTable();
    resetHands();
    resetTable();
}

void Game::confirmExit()
{
    if (pump_.socketConnected()) {
        pump_.stopJob(PumpJob::ConnectionCheck);
        sendLeave();
    }
    table_.newGamePrepared = false;
    leaveTable();
    resetHands();
    resetTable();
    if (!lobby_.lobbyExists()) {
        life_.end();
        return;
    }
    view_.makeWay();
    lobby_.restoreLobby();
}

}  // namespace client
