// The roster: players taking a seat, leaving it, and getting ready.
#include "game.h"

#include "client.h"
#include "result_text.h"
#include "seat_pictures.h"

namespace client {

using protocol::Frame;

namespace {

bool readyMarksShown(const TableWindow& w)
{
    return !w.OK[1]->isHidden() && !w.OK[2]->isHidden() && !w.OK[3]->isHidden();
}

}  // namespace

void Game::applyPlayerJoined(const Frame& frame)
{
    TableState& table = client_.table;
    TableWindow& w = client_.window;
    protocol::PlayerJoined joined = protocol::readPlayerJoined(frame);
    const QString& account = joined.info.accountName;

    if (table.localSeatMask() == 0)
        table.seats[0].seatMask = joined.recipientSeatMask;
    const int p = table.positionOfMask(joined.joinerSeatMask);
    if (p == 0)
        allowStart();

    for (int q = 0; q < kPositions; ++q) {
        if (!w.Nid[q]->text().isEmpty() && table.seats[q].account == account) {
            client_.services.messageBox(QStringLiteral("出现相同的seatid"), kClientTitle);
            return;
        }
    }

    if (++table.seatedPlayers == kPositions) {
        // The table is full: the game window comes to the front.
        w.showMaximized();
        if (!client_.lobby.minimizeLobby())
            return;
        w.activateWindow();
        w.setFocus();
    }

    table.seats[p].account = account;
    if (p != 0)
        table.seats[p].seatMask = joined.joinerSeatMask;
    table.players[p] = std::move(joined.info);
    const PlayerInfo& player = table.players[p];

    w.OK[p]->setPictureNumber(w.pictureTables.readyMarker[wealthClass(player.coins)]);
    if (joined.ready) {
        w.OK[p]->show();
        w.OK[p]->raise();
    }
    if (readyMarksShown(w))
        prepareNewGame();

    const int portrait = w.pictureTables.portrait[avatarIndex(player.avatarCode)];
    w.Tou[p]->setPictureNumber(portrait);
    w.Nid[p]->setText(QStringLiteral("[") + player.tag + QStringLiteral("] ") + player.nickname);
    w.Cash[p]->setText(plainNumber(player.coins) + QStringLiteral("金币"));
    w.Level[p]->setText(player.levelTitle);
    for (QLabel* label : {w.Nid[p], w.Cash[p], w.Level[p]})
        label->raise();
    w.Score->ID[p]->setText(player.nickname);
    w.Score->Tou[p]->setPictureNumber(portrait);
    w.Hero->ID[p]->setText(player.nickname);
    w.Hero->Tou[p]->setPictureNumber(portrait);

    if (table.seatedPlayers == kPositions && !table.newGamePrepared) {
        prepareNewGame();
        w.setStatusLine(QStringLiteral("游戏将在15秒内开始"));
    }
}

QString Game::vacateSeat(int p)
{
    TableState& table = client_.table;
    TableWindow& w = client_.window;
    table.newGamePrepared = false;
    --table.seatedPlayers;
    w.OK[p]->hide();
    w.clearSeat(p);
    const QString nickname = table.players[p].nickname;
    table.clearPlayer(p);
    return nickname;
}

void Game::applyPlayerLeft(const Frame& frame)
{
    TableState& table = client_.table;
    TableWindow& w = client_.window;
    const QString account = protocol::readRosterAccount(frame);
    if (!account.isEmpty() && account == table.seats[0].account) {
        // The server has taken the local player off the table.
        client_.endProgram();
        return;
    }
    client_.pump.stopJob(PumpJob::ReadyCountdown);
    for (int p = 1; p < kPositions && !account.isEmpty(); ++p) {
        if (table.seats[p].account != account)
            continue;
        w.setStatusLine(vacateSeat(p) + QStringLiteral("退出了游戏 ") + plainClock());
    }
    if (client_.params.spectator) {
        client_.services.messageBox(QStringLiteral("有用户退出，旁观结束！"), kClientTitle);
        client_.endProgram();
    }
}

void Game::applyPlayerReady(const Frame& frame)
{
    TableState& table = client_.table;
    TableWindow& w = client_.window;
    const QString account = protocol::readRosterAccount(frame);
    if (protocol::isReadyMark(frame)) {
        for (int p = 0; p < kPositions; ++p) {
            if (!w.Nid[p]->text().isEmpty() && table.seats[p].account == account) {
                w.OK[p]->show();
                w.OK[p]->raise();
            }
        }
    }
    if (readyMarksShown(w))
        prepareNewGame();
}

}  // namespace client
