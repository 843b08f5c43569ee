// The table client: builds the parts of the client in order and wires them
// together. Everything runs on the GUI thread.
#pragma once

#include "game/game.h"
#include "game/table_state.h"
#include "input/chat_input.h"
#include "input/table_controls.h"
#include "net/command_line.h"
#include "net/dispatcher.h"
#include "net/lobby_link.h"
#include "net/program_life.h"
#include "net/proxy.h"
#include "net/pump.h"
#include "ui/sound.h"
#include "ui/table_window.h"

#include "platform/services.h"
#include "platform/windowlink.h"

#include <QObject>
#include <QStringList>

#include <memory>

namespace client {

// The parts, built in stages. Each part takes the parts it uses through its
// constructor, and each stage adds one part to the stages below it, which
// are built first: a part can name only parts of the stages below, so a part
// moved above something it uses does not compile.
namespace stages {

// What needs nothing of the others.
struct Ground {
    Ground(platform::Services& s, std::function<void()> shutDown, std::unique_ptr<brisvane::SoundBackend> backend)
        : services(s), life(std::move(shutDown)), sound(std::move(backend))
    {
    }
    platform::Services& services;
    ProgramLife life;
    brisvane::SoundModule sound;
    TableState table;
    ConnectParams params;
    TableWindow window;
};

struct Lobby : Ground {
    using Ground::Ground;
    LobbyLink lobby{services, life};
};

struct Pump : Lobby {
    using Lobby::Lobby;
    NetworkPump pump{params, lobby, life,
                     TableFacts{[this] { return table.handInProgress; }, [this] { return table.localSeatMask(); }}};
};

struct Tunnel : Pump {
    using Pump::Pump;
    Proxy proxy{pump, params, lobby, services, life};  // takes over the pump's socket for a tunnel
};

struct Flow : Tunnel {
    using Tunnel::Tunnel;
    Game game{table, window, pump, lobby, services, params, life};
};

struct Dispatch : Flow {
    using Flow::Flow;
    Dispatcher dispatcher{game};
};

struct Controls : Dispatch {
    using Dispatch::Dispatch;
    TableControls controls{window, table, game, pump, lobby, services, params, life};  // bottom bar, hover, heads, dialogs
};

struct Input : Controls {
    using Controls::Controls;
    ChatInput chatInput{window, table, controls, pump, lobby, params};  // chat box Enter, boss key F1, Escape, Alt-C
};

}  // namespace stages

class Client : public stages::Input {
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

    platform::WindowLinkServer linkServer{kClientTitle};

    // The sound device, the media set and the start-up tune wait until the
    // table has been painted: the player sees the table first. A table that
    // is not painted by then (shown on a workspace nobody looks at) starts
    // its sound after this long.
    static constexpr int kSoundAtTheLatestMs = 1000;

private:
    void shutDown();
    // Once, after the first paint or at the latest time.
    void startSoundOnce();
    bool soundStarted_ = false;
};

}  // namespace client
