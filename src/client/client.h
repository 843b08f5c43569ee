// The table client: one object that owns every part of the client and lets
// the parts reach each other. Everything runs on the GUI thread.
#pragma once

#include "game/game.h"
#include "game/table_state.h"
#include "net/command_line.h"
#include "net/dispatcher.h"
#include "net/lobby_link.h"
#include "net/program_life.h"
#include "net/proxy.h"
#include "net/pump.h"
#include "input/chat_input.h"
#include "input/table_controls.h"
#include "ui/sound.h"
#include "ui/table_window.h"

#include "platform/services.h"
#include "platform/windowlink.h"

#include <QObject>
#include <QStringList>

#include <memory>

namespace client {


// The program's parts, in the order they are built: each part takes the
// parts it uses, all declared above it, through its constructor, and no part
// holds the client itself.
class Client {
public:
    // Without a sound backend the client plays through Qt Multimedia.
    explicit Client(platform::Services& services, std::unique_ptr<brisvane::SoundBackend> soundBackend = {});

    // Start-up as the lobby starts the client: the arguments are joined by
    // single spaces into the command line. screen is the screen size the
    // table is laid out for.
    void startUp(const QStringList& arguments, const QSize& screen);

    // Ends the program through the platform; callers return right after.
    void endProgram() { life.end(); }
    bool ended() const { return life.ended(); }

    // The client window's procedure once start-up has run: the lobby's
    // requests, and the default handling of every other message.
    std::uint32_t windowProc(std::uint32_t message, std::uint32_t wParam, std::uint32_t lParam);

    platform::Services& services;
    ProgramLife life;
    brisvane::SoundModule sound;
    TableState table;
    ConnectParams params;
    TableWindow window;
    LobbyLink lobby{services, life};
    NetworkPump pump;
    Proxy proxy{pump, params, lobby, services, life};  // takes over the pump's socket for a tunnel
    Game game{table, window, pump, lobby, services, params, life};
    Dispatcher dispatcher{game};
    platform::WindowLinkServer linkServer{kClientTitle};
    TableControls controls{window, table, game, pump, lobby, services, params, life};  // bottom bar, hover, heads, dialogs
    ChatInput chatInput{window, table, controls, pump, lobby, params};  // chat box Enter, boss key F1, Escape, Alt-C

private:
    void shutDown();
};

}  // namespace client
