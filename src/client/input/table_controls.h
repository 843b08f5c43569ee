// What the table's own controls do: the nine bottom-bar buttons, the hover
// pictures of the bottom-bar and action buttons and their reset, the player
// heads and the information card, the chat-history opener, the exit dialog,
// the end of the previous-trick preview and the window's resize handler.
// (What the action buttons do when clicked belongs to the game flow.)
#pragma once

#include <QObject>
#include <QUrl>

namespace brisvane {
class SoundModule;
}

namespace platform {
class Services;
}

namespace client {

class Game;
class LobbyLink;
class FrameSink;
class ProgramLife;
class TableWindow;
struct ConnectParams;
struct TableState;

class TableControls : public QObject {
public:
    TableControls(TableWindow& window, TableState& table, Game& game, FrameSink& frames, LobbyLink& lobby,
                  platform::Services& services, const ConnectParams& params, ProgramLife& life);

    // The sound module whose switches the settings window changes.
    void attachSound(brisvane::SoundModule* sound);

    // `AnNiu` click (index 0..8).
    void clickBottomBar(int button);
    // `AnNiu` mouse move and `Operation` mouse move: the highlight picture,
    // loaded once per entry of the mouse.
    void hoverBottomBar(int button);
    void hoverAction(int button);
    // `Pic1` and `imgDilan` mouse move: every highlight back to normal and
    // the information card closed. `imgDinglan` mouse move: the card only.
    void resetHover();
    void closeInformation();
    // `Tou` mouse move: the information card of the player at a position.
    void hoverHead(int position);

    // The bottom-bar picture entries of button 2 by the start-or-continue
    // rule: start while no game has been completed and start has not been
    // pressed, continue afterwards.
    int startEntry(bool highlighted) const;

    // Bottom-bar button 1 and `Lbchat`: opens or closes the chat history.
    void toggleChatHistory();
    // Bottom-bar button 8 and the Escape key: opens or closes the exit dialog.
    void toggleExitDialog();
    // Bottom-bar button 3: opens or closes the settings window.
    void toggleSettings();
    // The exit dialog's buttons.
    void confirmExit();
    void cancelExit();

    // `Timerformer` tick: the previous trick goes, the current one returns.
    void endPreview();

    // The main window was resized or restored (not minimised).
    void windowResized();

    // http://<server host>/gameinfo/brisvane/index.php, or empty when the
    // host is not a usable host name.
    QUrl rulesPage() const;

private:
    void sendChatLine();
    void pressStart();
    void toggle(QWidget* window);

    TableWindow& window_;
    TableState& table_;
    Game& game_;
    FrameSink& frames_;
    LobbyLink& lobby_;
    platform::Services& services_;
    const ConnectParams& params_;
    ProgramLife& life_;
};

}  // namespace client
