// The chat box and the table's keys: Enter sends the typed line through an
// 800 ms flood gate, F1 is the boss key that hides the whole game and puts
// the player into away mode, Escape opens and closes the exit dialog, and
// Alt then C opens the chat history from the table and closes it again from
// the history list. One hidden word typed into the chat box ends away mode.
//
// The class watches the table window's widgets through an event filter, so
// the window itself only lays out and draws:
//   - `Chat`: every key press; text composed by the desktop's input method
//     goes to the box untouched.
//   - `Pic1`, the table surface: key presses, and a press of the mouse on
//     the bare surface, which gives it the keyboard.
//   - the window around the surface (the background): the boss key only.
//   - `Text1` of the `Talk` window: the Alt-then-C sequence.
#pragma once

#include <QObject>
#include <QString>

class QKeyEvent;
class QTimer;

namespace client {

class LobbyLink;
class FrameSink;
class TableControls;
class TableWindow;
struct ConnectParams;
struct TableState;

class ChatInput : public QObject {
public:
    static constexpr int kFloodGateMs = 800;   // TimerChat
    static constexpr int kHistoryLimit = 100;  // more lines than this are cleared at the next key
    static inline const QString kHiddenWord = QStringLiteral("tovinhalje");
    static inline const QString kSleepyLine = QStringLiteral("想睡觉啦! Zzz...");
    static inline const QString kTooFastLine = QStringLiteral("（发送消息太快！）");

    ChatInput(TableWindow& window, TableState& table, TableControls& controls, FrameSink& frames, LobbyLink& lobby,
              const ConnectParams& params);

    // `Chat` key press of a character (Enter is '\r').
    void chatCharacter(QChar c);
    // `Pic1` key down; `key` is a Qt key code.
    void tableKeyDown(int key);
    // The window background's key down: only the boss key.
    void backgroundKeyDown(int key);
    // `Text1` key down in the chat history: the Alt-then-C sequence closes it.
    void historyKeyDown(int key);

    // F1: closes the floating windows, enters away mode with a 0-second turn
    // limit and minimises the table and the lobby. Restoring the table later
    // ends away mode (TableControls::windowResized).
    void bossKey();

    // `TimerChat` tick: the flood gate opens again.
    void timerChatTick();

    bool floodGateOpen() const { return floodGateOpen_; }
    bool altSeen() const { return altSeen_; }
    bool cSeen() const { return cSeen_; }

    QTimer* TimerChat = nullptr;  // one shot, 800 ms after a line was sent

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool chatKeyPress(QKeyEvent* key);
    // One step of the key sequence shared by the table and the history
    // list; true when Alt and C have both been seen (the state is reset).
    bool sequenceStep(int key);
    void openHistory();
    // A history list past the limit is emptied.
    void limitHistory();

    TableWindow& window_;
    TableState& table_;
    TableControls& controls_;
    FrameSink& frames_;
    LobbyLink& lobby_;
    const ConnectParams& params_;
    bool floodGateOpen_ = true;
    bool altSeen_ = false;
    bool cSeen_ = false;
};

}  // namespace client
