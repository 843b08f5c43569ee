/*
 * Builds the client on top of its staged parts and wires them together. The constructor routes the
 * pump's, proxy's and window's signals into the game and the window, and maps the game's sound
 * events onto the sound module. startUp takes the single-instance lock, resets the table and
 * window, reads the command line and hands the login frame to the pump before connecting. Only
 * after that does the window procedure move from default handling to windowProc. Sound starts
 * exactly once, on the first paint or after a timeout, whichever comes first.
 */
#include "client.h"

#include "protocol/messages.h"
#include "ui/sound_qt.h"

#include <QTimer>

namespace client {

namespace {
// A null backend is replaced by the Qt one, so the base constructor always receives a backend.
std::unique_ptr<brisvane::SoundBackend> orQtBackend(std::unique_ptr<brisvane::SoundBackend> backend)
{
    return backend ? std::move(backend) : std::make_unique<brisvane::QtSoundBackend>();
}
}  // namespace

// shutDown becomes the action that ProgramLife is built with.
Client::Client(platform::Services& services_, std::unique_ptr<brisvane::SoundBackend> soundBackend)
    : stages::Input(services_, [this] { shutDown(); }, orQtBackend(std::move(soundBackend)))
{
    // What the pump and the proxy report goes to the game and the window.
    QObject::connect(&pump, &NetworkPump::frameReceived, &pump,
                     [this](const protocol::Frame& frame) { dispatcher.dispatchFrame(frame); });
    // Each connection uses its sender as the context object, so Qt removes the connection when
    // that part is destroyed.
    QObject::connect(&pump, &NetworkPump::tableClockDue, &pump, [this](PumpJob job) { game.onTableClock(job); });
    QObject::connect(&pump, &NetworkPump::lost, &pump, [this] { game.connectionLost(); });
    QObject::connect(&pump, &NetworkPump::leaveSent, &pump, [this] { window.showMinimized(); });
    QObject::connect(&pump, &NetworkPump::tunnelWanted, &pump, [this] { proxy.startProxy(); });
    QObject::connect(&proxy, &Proxy::tunnelOpen, &proxy, [this](const QString& line) { window.setStatusLine(line); });

    controls.attachSound(&sound);
    game.setSoundSink([this](GameSound event) {
        switch (event) {
        case GameSound::Deal: sound.handDealt(); break;
        case GameSound::Turn: sound.turnShown(); break;
        case GameSound::CardRaised: sound.cardRaised(); break;
        case GameSound::CardLowered: sound.cardLowered(); break;
        case GameSound::Hint: sound.hintPressed(); break;
        case GameSound::Win: sound.settlement(true); break;
        case GameSound::Loss: sound.settlement(false); break;
        // The reminder carries the seconds left, so the sound module can tell the last seconds
        // apart.
        case GameSound::Reminder: sound.countdownStep(table.countdown); break;
        }
    });
    // Until start-up has finished, the lobby's messages get the window's
    // default handling only.
    linkServer.setProcedure([this](std::uint32_t m, std::uint32_t w, std::uint32_t l) {
        // This procedure stays in place if startUp returns early on any failure.
        return platform::defaultWindowProc(&window, m, w, l);
    });
    window.setCloseHandler([this] { endProgram(); });
    // Card presses, right presses on the table and the action buttons.
    QObject::connect(&window, &TableWindow::handCardPressed, &window,
                     [this](int slot, Qt::MouseButton button) { game.handPicturePressed(slot, button); });
    QObject::connect(&window, &TableWindow::bareTablePressed, &window,
                     [this](Qt::MouseButton button) { game.tablePressed(button); });
    QObject::connect(&window, &TableWindow::actionClicked, &window, [this](int item) { game.operationClicked(item); });
    QObject::connect(&window, &TableWindow::activated, &window, [this] { window.Chat->setFocus(); });
}

// Stops the pump's periodic sends and the sound before the platform ends the program.
void Client::shutDown()
{
    pump.setBongEnabled(false);
    pump.setKeepAliveEnabled(false);
    sound.shutdown();
    services.endProgram();
}

void Client::startUp(const QStringList& arguments, const QSize& screen)
{
    // The listening window link doubles as the single-instance lock. Only
    // another client that answers is "already running"; any other failure
    // to listen is told as what it is.
    const auto listening = linkServer.listen();
    // Both failure kinds are reported in a message box before anything on the table is touched.
    if (listening != platform::WindowLinkServer::ListenResult::Listening) {
        const QString text = listening == platform::WindowLinkServer::ListenResult::AlreadyRunning
                                 ? QStringLiteral("Brisvane已经运行！")
                                 : QStringLiteral("Brisvane无法建立窗口连接：%1").arg(linkServer.failure());
        services.messageBox(text, QStringLiteral("警告"));
        // The program ends here only when the lobby is restored; otherwise startUp just returns.
        if (lobby.restoreLobby())
            endProgram();
        return;
    }
    if (!lobby.restoreLobby())
        return;

    // turnSecond reloads the countdown from this limit after each automatic play.
    table.turnTimeLimit = 10;
    table.away = false;
    table.bossKey = false;

    window.setUpForScreen(screen);
    // The pump's jobs are stopped before the table is reset, so no clock step runs during the
    // reset.
    pump.stopAllJobs();
    game.resetTable();
    window.fillPictureTables();
    window.layOutFirst();

    CommandLineResult parsed = parseCommandLine(arguments.join(QLatin1Char(' ')));
    if (!parsed.line) {
        // An empty command line means the client was not started by the lobby. Any other parse
        // error ends the program only if the lobby is restored.
        if (parsed.error == CommandLineError::Empty) {
            services.messageBox(QStringLiteral("本游戏需从游戏大厅中启动！"), QStringLiteral("警告"));
            endProgram();
        } else if (lobby.restoreLobby()) {
            endProgram();
        }
        return;
    }
    CommandLine line = std::move(*parsed.line);  // moved: the key is wiped below
    params = line.params;
    table.seats[0].account = line.account;
    // A spectator takes its seat id from the command line rather than from a seat of its own.
    if (params.spectator)
        table.players[0].seatId = line.seatId;
    if (line.location)
        window.setLocation(*line.location);

    window.setStatusLine(QStringLiteral("正在连接服务器..."));
    pump.setBongEnabled(false);
    pump.inboundToInRing = true;

    pump.setLoginFrame(*protocol::makeLoginFrame(line.account, line.loginKey));
    // The key is not needed again: every reconnection reuses the frame.
    line.loginKey.fill(QLatin1Char('\0'));
    // The characters are overwritten before the buffer is released, so the key does not linger in
    // freed memory.
    line.loginKey.clear();

    pump.connectToServer();

    // Whichever of the first paint and the timer comes first starts the sound. startSoundOnce
    // ignores the second one.
    QObject::connect(&window, &TableWindow::firstPainted, &window, [this] { startSoundOnce(); },
                     Qt::SingleShotConnection);
    QTimer::singleShot(kSoundAtTheLatestMs, &window, [this] { startSoundOnce(); });
    window.showFullScreen();
    window.layOutSecond();
    window.followScreen(window.screen());
    table.seats[0].seatMask = 0;

    // The lobby's requests are handled only from here on, once the connection has been started.
    linkServer.setProcedure([this](std::uint32_t m, std::uint32_t w, std::uint32_t l) {
        return windowProc(m, w, l);
    });
}

void Client::startSoundOnce()
{
    // The sound is not started after the program has ended.
    if (soundStarted_ || ended())
        return;
    soundStarted_ = true;
    sound.startSound();
}

std::uint32_t Client::windowProc(std::uint32_t message, std::uint32_t wParam, std::uint32_t lParam)
{
    // Requests the game handles are answered with 0 and never reach default handling.
    if (game.onLobbyRequest(message))
        return 0;
    // The table comes back as it always shows: full screen.
    const std::uint32_t command = wParam & 0xFFF0u;
    // The low four bits of a system command's wParam are not part of the command, which is why the
    // mask is applied. Restore and maximise bring the full-screen table forward instead of the
    // default action, and returning 0 keeps the default handler out.
    if (message == platform::WM_SYSCOMMAND && (command == platform::SC_RESTORE || command == platform::SC_MAXIMIZE)) {
        window.comeForward();
        window.raise();
        window.activateWindow();
        return 0;
    }
    return platform::defaultWindowProc(&window, message, wParam, lParam);
}

}  // namespace client
