// The lobby port: restoring and minimising the lobby's window and posting
// the client's state to it. Without a lobby window the client cannot run,
// so a lobby that cannot be reached ends the program.
#pragma once

#include <QString>

#include <cstdint>

#include "program_life.h"

namespace platform {
class Services;
}

namespace client {

// The window titles the client and the lobby find each other by.
inline const QString kClientTitle = QStringLiteral("Brisvane");
inline const QString kLobbyTitle = QStringLiteral("Harrowmead");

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
    LobbyLink(platform::Services& services, ProgramLife& life) : services_(services), life_(life) {}

    // Restore or minimise the lobby's window and wait for it. Without a lobby
    // window the program ends and false is returned.
    bool restoreLobby();
    bool minimizeLobby();
    void postToLobby(std::uint32_t message);
    bool lobbyExists();

    // Blocks for the given seconds. What the player was just shown is
    // painted first, so it is visible during the wait.
    void sleepSeconds(double seconds);

private:
    bool sysCommandToLobby(std::uint32_t command);

    platform::Services& services_;
    ProgramLife& life_;
};

}  // namespace client
