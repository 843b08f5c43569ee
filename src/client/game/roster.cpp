// The roster: players taking a seat, leaving it, and getting ready.
#include "game.h"

#include "game_parts.h"
#include "result_text.h"
#include "seat_pictures.h"

namespace client {

void Game::onPlayerJoined(const protocol::PlayerJoined& joined)
{
    TableState& table = table_;
    const QString& account = joined.info.accountName;

    // The first join fixes the local seat mask from the recipient mask, so the joiner's position
    // below is computed against it.
    if (table.localSeatMask() == 0)
        table.seats[0].seatMask = joined.recipientSeatMask;
    const int p = table.positionOfMask(joined.joinerSeatMask);
    // The local player's own arrival allows starting before the duplicate check runs.
    if (p == 0)
        allowStart();

    // An account that is already seated stops the join with a message box, before the seat count
    // grows.
    for (int q = 0; q < kPositions; ++q) {
        if (table.seatTaken(q) && table.seats[q].account == account) {
            services_.messageBox(QStringLiteral("出现相同的seatid"), kClientTitle);
            return;
        }
    }

    // The count grows before the seat is filled; if the lobby cannot be minimized, the join
    // returns here with the seat still empty.
    if (++table.seatedPlayers == kPositions) {
        // The table is full: the game window comes to the front.
        view_.comeForward();
        if (!lobby_.minimizeLobby())
            return;
        view_.takeFocus();
    }

    table.seats[p].taken = true;
    table.seats[p].account = account;
    // The local seat keeps the mask that was set from the recipient.
    if (p != 0)
        table.seats[p].seatMask = joined.joinerSeatMask;
    table.players[p] = joined.info;
    const PlayerInfo& player = table.players[p];

    if (joined.ready)
        setReady(p, true);
    if (table.othersReady())
        prepareNewGame();

    view_.showPlayer(p, {.nameLine = QStringLiteral("[") + player.tag + QStringLiteral("] ") + player.nickname,
                         .nickname = player.nickname,
                         .coins = plainNumber(player.coins) + QStringLiteral("金币"),
                         .level = player.levelTitle,
                         .portrait = avatarIndex(player.avatarCode),
                         .wealth = wealthClass(player.coins)});

    // With all seats filled and no new game prepared yet, one is prepared and the start notice is
    // shown.
    if (table.seatedPlayers == kPositions && !table.newGamePrepared) {
        prepareNewGame();
        view_.setStatusLine(QStringLiteral("游戏将在15秒内开始"));
    }
}

void Game::setReady(int p, bool ready)
{
    table_.ready[p] = ready;
    view_.showReady(p, ready);
}

// Reads the nickname before clearPlayer clears the player, and returns it for the status line.
QString Game::vacateSeat(int p)
{
    TableState& table = table_;
    table.newGamePrepared = false;
    --table.seatedPlayers;
    setReady(p, false);
    view_.clearSeat(p);
    const QString nickname = table.players[p].nickname;
    table.clearPlayer(p);
    return nickname;
}

void Game::onPlayerLeft(const QString& account)
{
    TableState& table = table_;
    // An empty account never matches a seat here.
    if (!account.isEmpty() && account == table.seats[0].account) {
        // The server has taken the local player off the table.
        life_.end();
        return;
    }
    // The ready countdown stops even when no seat matches, and a spectator's view ends on any
    // departure.
    pump_.stopJob(PumpJob::ReadyCountdown);
    for (int p = 1; p < kPositions && !account.isEmpty(); ++p) {
        if (table.seats[p].account != account)
            continue;
        view_.setStatusLine(vacateSeat(p) + QStringLiteral("退出了游戏 ") + plainClock());
    }
    if (params_.spectator)
        spectatorEnds();
}

void Game::onPlayerReady(const protocol::PlayerReady& ready)
{
    TableState& table = table_;
    // A not-ready report lowers no mark, but the others-ready check still runs.
    if (ready.ready) {
        for (int p = 0; p < kPositions; ++p) {
            if (table.seatTaken(p) && table.seats[p].account == ready.account)
                setReady(p, true);
        }
    }
    if (table.othersReady())
        prepareNewGame();
}

}  // namespace client
