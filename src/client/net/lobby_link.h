// The link to the lobby's window: restoring and minimising it, posting the
// client's state to it, and handling its requests. Also the two operations
// that end the local player's presence at a table.
#pragma once

#include <cstdint>

namespace client {

class Client;

// Message numbers exchanged with the lobby.
enum LobbyMessage : std::uint32_t {
    MsgConnect = 22,            // to the client: connect again; to the lobby: connecting / login refused
    MsgLeaveUnlessPlaying = 771,  // to the client; to the lobby: connected / logged in
    MsgLeaveNow = 1024,         // to the client; to the lobby: the table has been left / no hand
    MsgQuery = 1125,            // to the client; to the lobby: a hand is in progress
    MsgLoggingIn = 1126,
    MsgHandStarted = 1127,
};

class LobbyLink {
public:
    explicit LobbyLink(Client& client) : client_(client) {}

    // Restore or minimise the lobby's window and wait for it. Without a lobby
    // window the program ends and false is returned.
    bool restoreLobby();
    bool minimizeLobby();
    void postToLobby(std::uint32_t message);
    bool lobbyExists();

    // The client window's procedure for the lobby's requests; every other
    // message goes to the default window procedure.
    std::uint32_t lobbyWindowProc(std::uint32_t message, std::uint32_t wParam, std::uint32_t lParam);

    // Tells the server that the local player leaves.
    void sendLeave();
    // Ends the table locally: timers and jobs off, socket closed, seats,
    // boards and rings emptied, window minimised.
    void leaveTable();
    // The table is over for the local player: minimise, restore the lobby,
    // leave the table and empty it for the next one.
    void endTable();
    // The exit dialog's confirmation.
    void confirmExit();

    // Blocks for the given seconds. What the player was just shown is
    // painted first, so it is visible during the wait.
    void sleepSeconds(double seconds);

private:
    bool sysCommandToLobby(std::uint32_t command);
    void reconnect();

    Client& client_;
};

}  // namespace client
