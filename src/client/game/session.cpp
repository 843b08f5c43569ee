// The messages about the connection and the seat rather than the cards: the
// login reply, a player taken off the table or short of coins, and the
// notice that ends the table.
#include "game.h"

#include "client.h"
#include "protocol/messages.h"

#include <QTime>

namespace client {

QString plainClock()
{
    const QTime now = QTime::currentTime();
    return QStringLiteral("%1:%2:%3").arg(now.hour()).arg(now.minute()).arg(now.second());
}

void Game::onLoginReply(const protocol::LoginReply& reply)
{
    NetworkPump& pump = client_.pump;
    TableState& table = client_.table;
    TableWindow& w = client_.window;

    pump.setKeepAliveEnabled(true);
    pump.loggingIn = false;
    if (reply.status != protocol::LoginAccepted) {
        client_.lobby.postToLobby(MsgConnect);
        w.setStatusLine(reply.status == protocol::LoginNoSeat
                            ? QStringLiteral("启动游戏失败，请重新在大厅就座后进入游戏！")
                            : QStringLiteral("验证错误，请重新在大厅就座后进入游戏！"));
        if (client_.lobby.restoreLobby())
            client_.endProgram();
        return;
    }
    client_.lobby.postToLobby(MsgLeaveUnlessPlaying);
    w.clearSystemLists();
    w.addStatusLine(QStringLiteral("连接服务器成功！"));
    w.Sysmsg[1]->addItem(QStringLiteral("欢迎进入") + kOperatorAddress);
    table.turnTimeLimit = table.away ? 2 : reply.turnSeconds;
    if (!reply.adUrl.isEmpty())
        showAdvertisement(AdvertisementView::addressOf(reply.adUrl));
}

void Game::onSeatStatus(const protocol::SeatStatusReport& report)
{
    if (report.status == protocol::SeatLeave || report.status == protocol::SeatIgnored)
        return;
    if (report.status == protocol::SeatReady) {
        // Only a seat mask of one of the four seats names a player.
        if (report.seatMask >= 15)
            return;
        playerTakenOff(client_.table.positionOfMask(report.seatMask));
        return;
    }
    tooFewCoins(client_.table.positionOfMask(report.seatMask));
}

void Game::playerTakenOff(int p)
{
    NetworkPump& pump = client_.pump;
    TableState& table = client_.table;

    pump.stopJob(PumpJob::ReadyCountdown);
    table.handInProgress = false;
    if (p == 0) {
        // The server has taken the local player off the table.
        pump.socket().abort();
        client_.endProgram();
        return;
    }
    const QString nickname = vacateSeat(p);
    client_.window.setStatusLine(nickname + QStringLiteral("退出了游戏！ ") + plainClock());
    showHeroBoard();
    client_.lobby.sleepSeconds(2);
    client_.services.messageBox(QStringLiteral("玩家") + nickname + QStringLiteral("退出了游戏！游戏结束！"),
                                kClientTitle);
    tableEnded();
}

void Game::tooFewCoins(int p)
{
    NetworkPump& pump = client_.pump;
    TableState& table = client_.table;

    client_.window.setStatusLine(QStringLiteral("玩家") + table.players[p].nickname +
                                 QStringLiteral("金币不够，退出游戏！"));
    pump.stopJob(PumpJob::ReadyCountdown);
    table.handInProgress = false;
    if (p != 0) {
        const QString nickname = vacateSeat(p);
        pump.closeSocketAndWait();
        showScoreBoard();
        client_.lobby.sleepSeconds(2);
        client_.services.messageBox(
            QStringLiteral("玩家") + nickname + QStringLiteral("金币不够，退出游戏！游戏结束！"), kClientTitle);
    } else {
        showScoreBoard();
        client_.lobby.sleepSeconds(2);
        client_.services.messageBox(QStringLiteral("您的金币不够，请重新注册或充值后继续游戏！"), kClientTitle);
    }
    tableEnded();
}

void Game::tableEnded()
{
    endTable();
    if (client_.ended())
        return;
    if (client_.params.spectator)
        spectatorEnds();
}

void Game::onNotice(const QString& text)
{
    showHeroBoard();
    client_.lobby.sleepSeconds(2);
    client_.services.messageBox(text, kClientTitle);
    endTable();
}

void Game::spectatorEnds()
{
    client_.services.messageBox(QStringLiteral("有用户退出，旁观结束！"), kClientTitle);
    client_.endProgram();
}

}  // namespace client
