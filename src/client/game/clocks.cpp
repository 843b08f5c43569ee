// The table's clocks, stepped by the pump: the chat-history button's
// blinking, the local turn's countdown and the pause between games; and
// what the table does when the connection is lost.
#include "game_parts.h"

namespace client {

void Game::onTableClock(PumpJob job)
{
    switch (job) {
    case PumpJob::Blink:
        blinkStep();
        break;
    case PumpJob::TurnCountdown:
        turnSecond();
        break;
    case PumpJob::ReadyCountdown:
        readySecond();
        break;
    default:
        break;  // the connection's own jobs
    }
}

void Game::startChatBlink(int blinks)
{
    blinksLeft_ = blinks;
    pump_.startJob(PumpJob::Blink);
}

void Game::blinkStep()
{
    if (blinksLeft_ < 1) {
        view_.lightChatHistoryButton(false);
        pump_.stopJob(PumpJob::Blink);
        return;
    }
    view_.lightChatHistoryButton(blinksLeft_ % 2 == 0);
    --blinksLeft_;
}

void Game::showCountdown(bool withReminder)
{
    const int value = table_.countdown;
    const bool last = value < 6;
    view_.showClockSeconds(value, last);
    if (last && withReminder)
        countdownReminder();
}

void Game::turnSecond()
{
    TableState& table = table_;
    if (table.countdown < 1) {
        // The turn has run out: hide the turn buttons, then let the
        // automatic play through the turn check.
        view_.hideTurnButtons();
        table.turnFlag = true;
        if (table.ownTurn)
            autoPlay();
        if (life_.ended())
            return;
        view_.hideClock();
        table.countdown = table.turnTimeLimit;
        pump_.stopJob(PumpJob::TurnCountdown);
    } else {
        --table.countdown;
        if (table.countdown >= 0)
            showCountdown(true);
    }
}

void Game::readySecond()
{
    TableState& table = table_;
    if (table.countdown > 0) {
        --table.countdown;
        if (table.countdown >= 0)
            showCountdown(false);
    } else {
        // The pause is over. A table the roster has not prepared yet still
        // has its start button: it becomes continue and waits.
        if (!table.newGamePrepared) {
            view_.showStartButton(true);
            table.startAllowed = false;
        }
        getReady();
    }
}

void Game::connectionLost()
{
    if (!lobby_.lobbyExists()) {
        life_.end();
        return;
    }
    const QString line = QStringLiteral("已经与服务器断开连接，请重新入座！");
    view_.setStatusLine(line);
    endTable();
    if (life_.ended())
        return;
    // Leaving the table empties the system lists; the reason stays on show
    // for when the player comes back to the window.
    view_.setStatusLine(line);
}

}  // namespace client
