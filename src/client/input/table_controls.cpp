/*
 * Connects the table window's signals for the bottom bar, the action buttons, hovering, resizing,
 * the preview timer and the exit dialog to handlers that toggle floating windows, swap button
 * pictures, send chat, press start and end the previous-trick preview. It shares TableState with
 * the game flow and ChatInput, reading and writing startAllowed, startEverPressed, the boss-key
 * and away fields, turnTimeLimit and the played rows. Each hover handler sets a per-button flag in
 * the window. resetHover, reached by hovering the bare table, restores the normal picture only for
 * flagged buttons and closes the information card. When Timerformer fires, endPreview hides the
 * previous rows and brings back the current rows still on the table.
 */
#include "table_controls.h"

#include "game/game.h"
#include "game/table_state.h"
#include "net/command_line.h"
#include "net/lobby_link.h"
#include "net/program_life.h"
#include "net/frame_sink.h"
#include "platform/services.h"
#include "ui/table_window.h"
#include "protocol/messages.h"

#include <algorithm>

namespace client {

namespace {

// Bottom-bar picture entries (normal, highlighted) of every button but 2.
constexpr int kNormalEntry[kBottomBarButtons] = {0, 2, 4, 8, 10, 12, 14, 16, 18};

// Action-button picture entries: normal and highlighted. The pass button has
// no highlight.
int actionNormalEntry(int i) { return i <= OpPass ? 3 * i : 2 * i + 3; }
// Buttons up to OpPass take entries with a stride of 3, later ones with a stride of 2 offset by 3;
// for example, button 0 is normal 0 and highlighted 1.
int actionHighlightEntry(int i) { return i <= OpPass ? 3 * i + 1 : 2 * i + 4; }

// Prints up to 15 significant digits with trailing zeros dropped, so 1234.50 shows as "1234.5";
// 'g' switches to exponent form once the exponent reaches 15.
QString numberText(double v) { return QString::number(v, 'g', 15); }

}  // namespace

TableControls::TableControls(TableWindow& window, TableState& table, Game& game, FrameSink& frames, LobbyLink& lobby,
                             platform::Services& services, const ConnectParams& params, ProgramLife& life)
    : window_(window), table_(table), game_(game), frames_(frames), lobby_(lobby), services_(services), params_(params),
      life_(life)
{
    TableWindow& w = window_;
    connect(&w, &TableWindow::bottomBarClicked, this, &TableControls::clickBottomBar);
    connect(&w, &TableWindow::bottomBarHovered, this, &TableControls::hoverBottomBar);
    connect(&w, &TableWindow::actionHovered, this, &TableControls::hoverAction);
    connect(&w, &TableWindow::tableHovered, this, &TableControls::resetHover);
    connect(&w, &TableWindow::topBarHovered, this, &TableControls::closeInformation);
    connect(&w, &TableWindow::headHovered, this, &TableControls::hoverHead);
    connect(&w, &TableWindow::chatHistoryClicked, this, &TableControls::toggleChatHistory);
    connect(&w, &TableWindow::resizedNormal, this, &TableControls::windowResized);
    connect(w.Timerformer, &QTimer::timeout, this, &TableControls::endPreview);
    connect(w.frmExit, &ExitDialog::confirmed, this, &TableControls::confirmExit);
    connect(w.frmExit, &ExitDialog::cancelled, this, &TableControls::cancelExit);
}

void TableControls::attachSound(brisvane::SoundModule* sound) { window_.VosSet->setSoundModule(sound); }

// Before any completed game and any press of start, the button uses entries 4/5, otherwise 6/7;
// for example, no games, never pressed and highlighted gives 5.
int TableControls::startEntry(bool highlighted) const
{
    const bool start = table_.completedGames < 1 && !table_.startEverPressed;
    return (start ? 4 : 6) + (highlighted ? 1 : 0);
}

// Button ids outside the listed cases are ignored. Hiding minimises the table without touching
// away mode, unlike the boss key.
void TableControls::clickBottomBar(int button)
{
    TableWindow& w = window_;
    switch (button) {
    case BtnSend:
        sendChatLine();
        break;
    case BtnChatHistory:
        toggleChatHistory();
        break;
    case BtnStart:
        pressStart();
        break;
    case BtnSettings:
        toggleSettings();
        break;
    case BtnHide:
        w.showMinimized();
        for (QWidget* floating : {static_cast<QWidget*>(w.Hero), static_cast<QWidget*>(w.Score),
                                  static_cast<QWidget*>(w.Talk), static_cast<QWidget*>(w.VosSet)})
            floating->hide();
        break;
    case BtnScore:
        toggle(w.Score);
        break;
    case BtnHero:
        toggle(w.Hero);
        break;
    case BtnRules:
        // The rules page opens only when rulesPage could build a valid address.
        if (const QUrl page = rulesPage(); page.isValid())
            services_.openUrl(page);
        break;
    case BtnExit:
        toggleExitDialog();
        break;
    default:
        break;
    }
}

void TableControls::toggle(QWidget* window)
{
    window->setVisible(!window->isVisible());
}

void TableControls::sendChatLine()
{
    // The send button skips the flood gate and the word check of the
    // Enter key: the line goes as typed.
    TableWindow& w = window_;
    const QString line = w.Chat->text();
    w.Chat->clear();
    frames_.queueChatLine(table_.localSeatMask(), line);
}

// startEverPressed is set before the startAllowed check, so even a refused press switches later
// hover pictures to entries 6/7. The local ready mark is set before getReady runs.
void TableControls::pressStart()
{
    TableWindow& w = window_;
    TableState& table = table_;
    table.startEverPressed = true;
    if (!table.startAllowed)
        return;  // already pressed, or the game flow does not allow it yet
    w.setBottomBarPicture(BtnStart, 6);
    game_.setReady(0, true);
    table.startPressed = true;
    table.startAllowed = false;
    game_.getReady();
}

void TableControls::toggleChatHistory()
{
    TableWindow& w = window_;
    TalkWindow* talk = w.Talk;
    if (talk->isVisible()) {
        talk->hide();
        return;
    }
    talk->show();
    talk->raise();
    // A small surface places the history window a little further up and to the left.
    if (w.smallSurface())
        talk->placeOnTable(0.6, 0.27);
    else
        talk->placeOnTable(0.66, 0.3);
}

void TableControls::toggleSettings()
{
    TableWindow& w = window_;
    SoundSettings* settings = w.VosSet;
    if (settings->isVisible()) {
        settings->hide();
        return;
    }
    const QRect main = w.mainRect();
    // Puts the settings panel in the lower right of the main area, for example with a main width
    // of 800 and a panel width of 200 its x is main.x + 800 - 220 = 580.
    settings->move(main.x() + qRound(main.width() - 1.1 * settings->width()),
                   main.y() + qRound(main.height() - 1.35 * settings->height()));
    settings->show();
    settings->raise();
}

void TableControls::toggleExitDialog()
{
    TableWindow& w = window_;
    ExitDialog* exit = w.frmExit;
    if (exit->isVisible()) {
        exit->hide();
        return;
    }
    w.centreOverTable(exit);
    // Running away from a hand in progress costs points; a spectator has
    // nothing to lose.
    exit->Label2->setVisible(table_.handInProgress && !params_.spectator);
    exit->show();
    exit->raise();
}

// Once Game::confirmExit has ended the program, the dialog is left untouched.
void TableControls::confirmExit()
{
    game_.confirmExit();
    if (life_.ended())
        return;
    window_.frmExit->close();
}

void TableControls::cancelExit() { window_.frmExit->close(); }

void TableControls::hoverBottomBar(int button)
{
    TableWindow& w = window_;
    // The hover flag makes repeated moves over the same button set its picture only once; the
    // highlight is the normal entry plus one, so button 1 goes from 2 to 3.
    if (button < 0 || button >= kBottomBarButtons || w.bottomBarHover[button])
        return;
    w.bottomBarHover[button] = true;
    w.setBottomBarPicture(button, button == BtnStart ? startEntry(true) : kNormalEntry[button] + 1);
}

void TableControls::hoverAction(int button)
{
    TableWindow& w = window_;
    // OpPass has no highlight picture, so hovering it changes nothing.
    if (button < 0 || button >= kActionButtons || button == OpPass || w.actionHover[button])
        return;
    w.actionHover[button] = true;
    w.setActionPicture(button, actionHighlightEntry(button));
}

void TableControls::resetHover()
{
    TableWindow& w = window_;
    for (int i = 0; i < kBottomBarButtons; ++i) {
        if (!w.bottomBarHover[i])
            continue;
        w.bottomBarHover[i] = false;
        w.setBottomBarPicture(i, i == BtnStart ? startEntry(false) : kNormalEntry[i]);
    }
    for (int i = 0; i < kActionButtons; ++i) {
        if (!w.actionHover[i])
            continue;
        w.actionHover[i] = false;
        w.setActionPicture(i, actionNormalEntry(i));
    }
    closeInformation();
}

void TableControls::closeInformation()
{
    if (window_.Information->isVisible())
        window_.Information->hide();
}

// Positions 1 to 3 split the top of the main area into thirds at 11% of its height; for a width of
// 900, position 3 gets left = 600. The local player's card sits at the left edge, lower down.
void TableControls::hoverHead(int p)
{
    TableWindow& w = window_;
    InformationCard* card = w.Information;
    if (p < 0 || p > 3 || card->isVisible())
        return;
    const PlayerInfo& info = table_.players[p];
    if (info.nickname.isEmpty())
        return;  // nobody sits there

    const QRect main = w.mainRect();
    int left = 0, top = 0;
    if (p >= 1) {
        top = qRound(0.11 * main.height());
        left = ((p - 1) * main.width()) / 3;
    } else {
        top = qRound((w.smallSurface() ? 0.3 : 0.42) * main.height());
    }
    card->move(main.x() + left, main.y() + top);

    // The gender text depends only on isMale being nonzero; the points and credit values go
    // through numberText.
    card->fill({info.nickname, info.isMale != 0 ? QStringLiteral("男") : QStringLiteral("女"), info.location,
                numberText(info.points), numberText(info.credit), QString::number(info.loginCount),
                QString::number(info.dropCount), QString::number(info.winCount), QString::number(info.lossCount)});
    card->show();
    card->raise();
}

// Counts and slot numbers are kept within 0..kCardSlots before indexing cardImage. Previous rows
// are hidden for every position, but only rows flagged in rowOnTable come back.
void TableControls::endPreview()
{
    TableWindow& w = window_;
    TableState& table = table_;
    w.Timerformer->stop();
    auto slotsOf = [](const PlayedRow& row, auto&& each) {
        const int count = std::clamp<int>(row.count(), 0, kCardSlots);
        for (int k = 0; k < count; ++k) {
            const int slot = row.entries[k];
            if (slot >= 0 && slot < kCardSlots)
                each(slot);
        }
    };
    for (int p = 0; p < kPositions; ++p) {
        slotsOf(table.previousRows[p], [&](int slot) { w.cardImage[p][slot]->hide(); });
        // A row of a trick that has ended since the preview began stays off the table.
        if (!table.rowOnTable[p])
            continue;
        slotsOf(table.playedRows[p], [&](int slot) {
            w.cardImage[p][slot]->show();
            w.cardImage[p][slot]->raise();
        });
    }
    // Marks the previous-trick preview as available again now that the timer has ended it.
    table.previousTrickAvailable = true;
}

// Runs when the window returns to normal size. Restoring after the boss key resets the turn limit
// to 10, the same value the hidden chat word restores.
void TableControls::windowResized()
{
    TableWindow& w = window_;
    // Above every other window, then back in the normal band.
    w.raise();
    if (!lobby_.minimizeLobby())
        return;  // no lobby: the program has ended
    if (table_.bossKey) {
        // Back from the boss key: away mode ends.
        table_.turnTimeLimit = 10;
        table_.away = false;
        table_.bossKey = false;
    }
}

// The host comes from the trimmed serverHost and is parsed strictly. A malformed or empty host
// yields an empty QUrl, which clickBottomBar skips because it is invalid.
QUrl TableControls::rulesPage() const
{
    QUrl url;
    url.setScheme(QStringLiteral("http"));
    url.setHost(params_.serverHost.trimmed(), QUrl::StrictMode);
    url.setPath(QStringLiteral("/gameinfo/brisvane/index.php"));
    if (!url.isValid() || url.host().isEmpty())
        return QUrl();
    return url;
}

}  // namespace client
