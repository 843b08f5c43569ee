// The table client: one object that owns every part of the client and lets
// the parts reach each other. Everything runs on the GUI thread.
#pragma once

#include "game/game.h"
#include "game/table_state.h"
#include "net/command_line.h"
#include "net/dispatcher.h"
#include "net/lobby_link.h"
#include "net/proxy.h"
#include "net/pump.h"
#include "ui/chat_input.h"
#include "ui/table_controls.h"
#include "ui/sound.h"
#include "ui/table_window.h"

#include "platform/services.h"
#include "platform/windowlink.h"

#include <QObject>
#include <QStringList>

#include <memory>

namespace client {

inline const QString kClientTitle = QStringLiteral("Brisvane");

class Client {
public:
    // Without a sound backend the client plays through Qt Multimedia.
    explicit Client(platform::Services& services, std::unique_ptr<brisvane::SoundBackend> soundBackend = {});

    // Start-up as the lobby starts the client: the arguments are joined by
    // single spaces into the command line. screen is the screen size the
    // table is laid out for.
    void startUp(const QStringList& arguments, const QSize& screen);

    // Ends the program through the platform; callers return right after.
    void endProgram();

    // The client window's procedure once start-up has run: the lobby's
    // requests, and the default handling of every other message.
    std::uint32_t windowProc(std::uint32_t message, std::uint32_t wParam, std::uint32_t lParam);
    bool ended() const { return ended_; }

    platform::Services& services;
    brisvane::SoundModule sound;
    TableState table;
    ConnectParams params;
    TableWindow window;
    NetworkPump pump;
    LobbyLink lobby;
    Game game;
    Dispatcher dispatcher{game};
    platform::WindowLinkServer linkServer;
    TableControls controls;  // bottom bar, hover, heads, dialogs, resize handler
    Proxy proxy{*this};  // after the pump: it takes over the pump's socket for a tunnel
    ChatInput chatInput{*this};  // chat box Enter, boss key F1, Escape, Alt-C

private:
    bool ended_ = false;
};

}  // namespace client
