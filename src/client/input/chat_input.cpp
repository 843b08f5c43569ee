#include "chat_input.h"

#include "game/table_state.h"
#include "net/command_line.h"
#include "net/lobby_link.h"
#include "net/frame_sink.h"
#include "table_controls.h"
#include "ui/table_window.h"
#include "protocol/frame.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QListWidget>
#include <QMouseEvent>
#include <QTimer>

namespace client {

ChatInput::ChatInput(TableWindow& window, TableState& table, TableControls& controls, FrameSink& frames,
                     LobbyLink& lobby, const ConnectParams& params)
    : window_(window), table_(table), controls_(controls), frames_(frames), lobby_(lobby), params_(params)
{
    TimerChat = new QTimer(this);
    TimerChat->setSingleShot(true);
    TimerChat->setInterval(kFloodGateMs);
    connect(TimerChat, &QTimer::timeout, this, &ChatInput::timerChatTick);

    TableWindow& w = window_;
    w.Chat->installEventFilter(this);
    w.Pic1->installEventFilter(this);
    w.installEventFilter(this);
    w.Talk->Text1->installEventFilter(this);
}

bool ChatInput::eventFilter(QObject* watched, QEvent* event)
{
    TableWindow& w = window_;
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        if (watched == w.Chat)
            return chatKeyPress(key);
        if (watched == w.Pic1) {
            // The surface takes every key: none travels on to the background.
            tableKeyDown(key->key());
            return true;
        }
        if (watched == &w) {
            backgroundKeyDown(key->key());
            return key->key() == Qt::Key_F1;
        }
        if (watched == w.Talk->Text1) {
            historyKeyDown(key->key());
            return false;  // the list still moves with its keys
        }
        return false;
    }
    case QEvent::InputMethod:
        // A line composed through the input method arrives as one commit.
        // It is a key press of the box like a typed character, and the box
        // must still get it.
        if (watched == w.Chat && !static_cast<QInputMethodEvent*>(event)->commitString().isEmpty())
            limitHistory();
        return false;
    case QEvent::MouseButtonPress:
        // A press on the bare surface gives it the keyboard, so Escape and
        // Alt-C reach it. A press on a button or a card that travels on to
        // the surface does not: clicking "send" leaves the keyboard in the
        // chat box.
        if (watched == w.Pic1
            && !w.Pic1->childAt(static_cast<QMouseEvent*>(event)->position().toPoint()))
            w.Pic1->setFocus(Qt::MouseFocusReason);
        return false;
    default:
        return false;
    }
}

bool ChatInput::chatKeyPress(QKeyEvent* key)
{
    if (key->key() == Qt::Key_F1) {
        bossKey();
        return true;
    }
    const QString text = key->text();
    if (!text.isEmpty()) {
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        chatCharacter(enter ? QChar(u'\r') : text.front());
        if (enter)
            return true;  // the box has no use for Enter itself
    }
    // Every other key is the box's own. It is handed to the box here and
    // then stopped, so that a key the box does not use (Escape, Alt) does not
    // travel on to the table surface behind it: the table's keys are the
    // table's only while the table has the keyboard.
    static_cast<QObject*>(window_.Chat)->event(key);
    key->accept();
    return true;
}

void ChatInput::chatCharacter(QChar c)
{
    limitHistory();
    if (c != u'\r' || params_.spectator)
        return;

    TableWindow& w = window_;
    if (floodGateOpen_) {
        floodGateOpen_ = false;
        TimerChat->start();
        QString line = w.Chat->text();
        if (line == kHiddenWord) {
            // Back at the table: away mode ends, and the others see why.
            table_.away = false;
            table_.turnTimeLimit = 10;
            line = kSleepyLine;
        }
        w.Chat->clear();
        frames_.queueChatLine(table_.localSeatMask(), line);
        return;
    }
    if (w.Chat->text().isEmpty())
        return;
    // Too fast: the typed line is dropped and the history says so.
    QListWidget* history = w.Talk->Text1;
    history->addItem(kTooFastLine);
    w.Chat->clear();
    if (history->count() > 0)
        history->scrollToItem(history->item(history->count() - 1), QAbstractItemView::PositionAtTop);
}

void ChatInput::timerChatTick()
{
    TimerChat->stop();
    floodGateOpen_ = true;
}

void ChatInput::limitHistory()
{
    QListWidget* history = window_.Talk->Text1;
    if (history->count() > kHistoryLimit)
        history->clear();
}

void ChatInput::tableKeyDown(int key)
{
    if (key == Qt::Key_Escape)
        controls_.toggleExitDialog();
    else if (key == Qt::Key_F1)
        bossKey();
    // Escape and F1 are "other keys" of the sequence as well.
    if (sequenceStep(key))
        openHistory();
}

void ChatInput::backgroundKeyDown(int key)
{
    if (key == Qt::Key_F1)
        bossKey();
}

void ChatInput::historyKeyDown(int key)
{
    if (sequenceStep(key))
        window_.Talk->hide();
}

bool ChatInput::sequenceStep(int key)
{
    if (key == Qt::Key_Alt) {
        altSeen_ = true;
    } else if (key == Qt::Key_C) {
        cSeen_ = true;
    } else {
        altSeen_ = false;
        cSeen_ = false;
    }
    if (!(altSeen_ && cSeen_))
        return false;
    altSeen_ = false;
    cSeen_ = false;
    return true;
}

void ChatInput::openHistory()
{
    TalkWindow* talk = window_.Talk;
    talk->show();
    talk->raise();  // the window stays on top of the table while open
    talk->placeOnTable(0.66, 0.3);
}

void ChatInput::bossKey()
{
    TableWindow& w = window_;
    // Closing a window that is not open is harmless; every step runs.
    for (QWidget* floating : {static_cast<QWidget*>(w.Information), static_cast<QWidget*>(w.Talk),
                              static_cast<QWidget*>(w.VosSet), static_cast<QWidget*>(w.frmExit),
                              static_cast<QWidget*>(w.Hero), static_cast<QWidget*>(w.Score),
                              static_cast<QWidget*>(w.ChuPai)}) {
        if (floating)
            floating->close();
    }
    // Away: a turn of the local player runs out at the first countdown
    // step and is played automatically.
    table_.away = true;
    table_.turnTimeLimit = 0;
    table_.bossKey = true;
    w.showMinimized();
    lobby_.minimizeLobby();  // without a lobby the program ends here
}

}  // namespace client
