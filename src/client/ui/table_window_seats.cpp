// The table window's side of the game flow's seat, clock, button, board and
// message-row intents (TableView), and the opponents' played cards, badges
// and stacks.
#include "table_window.h"

namespace client {

namespace {

bool validPosition(int position) { return position >= 0 && position < 4; }

const QString kRedDigits = QStringLiteral("color: rgb(255, 0, 0);");
const QString kGreenDigits = QStringLiteral("color: rgb(0, 255, 0);");

// Bottom-bar picture entries the game flow switches to.
constexpr int kStartEntry = 4, kContinueEntry = 6;
constexpr int kChatHistoryEntry = 2, kChatHistoryLitEntry = 3;

// The turn buttons: play, hint and pass.
constexpr int kTurnButtons = 3;

}  // namespace

// Sets the seat's ready marker, head, name line, coins and level at the table, and the same
// nickname and portrait on the score and hero boards, so both boards match the table for that
// position. The picture numbers are looked up in pictureTables, indexed by the player's wealth and
// portrait values.
void TableWindow::showPlayer(int position, const SeatPlayer& player)
{
    if (!validPosition(position))
        return;
    OK[position]->setPictureNumber(pictureTables.readyMarker[player.wealth]);
    const int portrait = pictureTables.portrait[player.portrait];
    Tou[position]->setPictureNumber(portrait);
    Nid[position]->setText(player.nameLine);
    Cash[position]->setText(player.coins);
    Level[position]->setText(player.level);
    // Raised above their sibling widgets so that no picture drawn at the seat covers the texts.
    for (QLabel* label : {Nid[position], Cash[position], Level[position]})
        label->raise();
    Score->ID[position]->setText(player.nickname);
    Score->Tou[position]->setPictureNumber(portrait);
    Hero->ID[position]->setText(player.nickname);
    Hero->Tou[position]->setPictureNumber(portrait);
}

void TableWindow::hideBubble(int position)
{
    if (validPosition(position))
        Speak[position]->hide();
}

void TableWindow::showTrickPoints(int position, int points)
{
    if (validPosition(position))
        LblDefen[position]->setText(QString::number(points));
}

// Full screen, not maximised: a maximised window gets the window manager's
// title bar and is fitted inside its panels, which cut the table's edges.
void TableWindow::comeForward() { showFullScreen(); }

void TableWindow::takeFocus()
{
    activateWindow();
    setFocus();
}

void TableWindow::makeWay() { showMinimized(); }

// Moves the clock to the position before showing it. A turn clock always starts red;
// showClockSeconds later switches it between red and green.
void TableWindow::showTurnClock(int position, int seconds)
{
    placeTurnClock(position);
    Number->setText(QString::number(seconds));
    Number->setStyleSheet(kRedDigits);
    Number->show();
    Time_Img->show();
    Time_Img->raise();
    Number->raise();
}

// Only the digits and their colour change here; where the clock sits and whether it is shown stay
// as they were.
void TableWindow::showClockSeconds(int seconds, bool lastSeconds)
{
    Number->setText(QString::number(seconds));
    Number->setStyleSheet(lastSeconds ? kRedDigits : kGreenDigits);
}

void TableWindow::hideClock()
{
    Time_Img->hide();
    Number->hide();
}

void TableWindow::offerTurnButtons()
{
    // Enables, raises and shows the first kTurnButtons entries of Operation. It then disables and
    // hides the pass button, so the turn is offered without pass.
    for (int i = 0; i < kTurnButtons; ++i) {
        Operation[i]->setEnabled(true);
        Operation[i]->raise();
        Operation[i]->show();
    }
    Operation[OpPass]->setEnabled(false);
    Operation[OpPass]->raise();
    Operation[OpPass]->hide();
}

void TableWindow::hideTurnButtons()
{
    for (int i = 0; i < kTurnButtons; ++i)
        Operation[i]->hide();
}

// Only the bottom bar's picture entry changes, chosen by whether the game is continuing.
void TableWindow::showStartButton(bool continuing)
{
    setBottomBarPicture(BtnStart, continuing ? kContinueEntry : kStartEntry);
}

void TableWindow::lightChatHistoryButton(bool lit)
{
    setBottomBarPicture(BtnChatHistory, lit ? kChatHistoryLitEntry : kChatHistoryEntry);
}

void TableWindow::showHeroBoard()
{
    Hero->centreOver(this);
    Hero->show();
}

void TableWindow::showScoreBoard()
{
    Score->centreOver(this);
    Score->show();
}

// Empties both boards for all four positions, including the score columns at p + 4 that
// showScoreSheet fills, and hides both boards. It also empties the chat history list.
void TableWindow::clearBoards()
{
    for (int p = 0; p < 4; ++p) {
        Hero->Tou[p]->clearPicture();
        Hero->ID[p]->clear();
        Hero->Grade[p]->clear();
        Score->Tou[p]->clearPicture();
        Score->ID[p]->clear();
        Score->State[p]->clear();
        Score->State[p + 4]->clear();
    }
    Hero->Num->clear();
    Hero->hide();
    Score->hide();
    Talk->Text1->clear();
}

void TableWindow::closeExitDialog()
{
    if (frmExit->isVisible())
        frmExit->hide();
}

void TableWindow::setWelcomeLine(const QString& line)
{
    Sysmsg[1]->clear();
    Sysmsg[1]->addItem(line);
}

// Keeps the last two lines across the two rows. The first line goes into row 0 and the second into
// row 1; each later line moves row 1's line up into row 0 and takes row 1. For example, after
// lines A, B and C the rows hold B and C. A line set by setWelcomeLine sits in row 1, so the next
// line pushes it up into row 0.
void TableWindow::showInMessageRows(const QString& line)
{
    auto put = [](QListWidget* row, const QString& text) {
        row->clear();
        row->addItem(text);
    };
    if (Sysmsg[1]->count() == 0) {
        put(Sysmsg[0]->count() == 0 ? Sysmsg[0] : Sysmsg[1], line);
        return;
    }
    put(Sysmsg[0], Sysmsg[1]->item(0)->text());
    put(Sysmsg[1], line);
}

void TableWindow::addToChatHistory(const QStringList& lines)
{
    QListWidget* history = Talk->Text1;
    history->addItems(lines);
    // The count check keeps item() from being asked for row -1 when both the history and the new
    // lines are empty. The newest line is scrolled to the top of the view.
    if (history->count() > 0)
        history->scrollToItem(history->item(history->count() - 1), QAbstractItemView::PositionAtTop);
}

// Rows are centred on the anchor: each card overlaps the one before, leaving
// 22 % of a card width visible.
}  // namespace client
