// The messages about the connection and the seat rather than the cards: the
// login reply, a player taken off the table or short of coins, and the
// notice that ends the table.
#include "game.h"

#include "game_parts.h"
#include "protocol/messages.h"

#include <QTime>

namespace client {

// The fields are not zero-padded, so 9:05:07 reads "9:5:7".
QString plainClock()
{
    const QTime now = QTime::currentTime();
    return QStringLiteral("%1:%2:%3").arg(now.hour()).arg(now.minute()).arg(now.second());
}

void Game::onLoginReply(const protocol::LoginReply& reply)
{
    NetworkPump& pump = pump_;
    TableState& table = table_;

    // Keep-alive is enabled and logging in ends, whatever the status.
    pump.setKeepAliveEnabled(true);
    pump.loggingIn = false;
    // A refused login asks the lobby to connect again, picks either the no-seat text or the
    // verification text, and ends the program only when the lobby is restored.
    if (reply.status != protocol::LoginAccepted) {
        lobby_.postToLobby(MsgConnect);
        view_.setStatusLine(reply.status == protocol::LoginNoSeat
                                ? QStringLiteral("启动游戏失败，请重新在大厅就座后进入游戏！")
                                : QStringLiteral("验证错误，请重新在大厅就座后进入游戏！"));
        if (lobby_.restoreLobby())
            life_.end();
        return;
    }
    lobby_.postToLobby(MsgLeaveUnlessPlaying);
    view_.setStatusLine(QStringLiteral("连接服务器成功！"));
    view_.setWelcomeLine(QStringLiteral("欢迎进入") + kOperatorAddress);
    // An away player gets a 2-second turn limit instead of the server's.
    table.turnTimeLimit = table.away ? 2 : reply.turnSeconds;
    if (!reply.adUrl.isEmpty())
        view_.showAdvertisementPage(reply.adUrl);
}

void Game::onSeatStatus(const protocol::SeatStatusReport& report)
{
    // Leave and ignored reports are dropped, a ready report means a player was taken off, and any
    // other status means too few coins.
    if (report.status == protocol::SeatLeave || report.status == protocol::SeatIgnored)
        return;
    if (report.status == protocol::SeatReady) {
        // Only a seat mask of one of the four seats names a player.
        if (report.seatMask >= 15)
            return;
        playerTakenOff(table_.positionOfMask(report.seatMask));
        return;
    }
    tooFewCoins(table_.positionOfMask(report.seatMask));
}

void Game::playerTakenOff(int p)
{
    NetworkPump& pump = pump_;
    TableState& table = table_;

    // The ready countdown stops and the hand ends before the local case is checked; that case
    // aborts the socket and ends the program.
    pump.stopJob(PumpJob::ReadyCountdown);
    table.handInProgress = false;
    if (p == 0) {
        // The server has taken the local player off the table.
        pump.socket().abort();
        life_.end();
        return;
    }
    const QString nickname = vacateSeat(p);
    view_.setStatusLine(nickname + QStringLiteral("退出了游戏！ ") + plainClock());
    // For another player, the hero board shows, two seconds pass, and then the message box appears
    // before the table ends.
    showHeroBoard();
    lobby_.sleepSeconds(2);
    services_.messageBox(QStringLiteral("玩家") + nickname + QStringLiteral("退出了游戏！游戏结束！"),
                                kClientTitle);
    tableEnded();
}

void Game::tooFewCoins(int p)
{
    NetworkPump& pump = pump_;
    TableState& table = table_;

    // The nickname is read for the status line while the seat is still filled.
    view_.setStatusLine(QStringLiteral("玩家") + table.players[p].nickname +
                        QStringLiteral("金币不够，退出游戏！"));
    pump.stopJob(PumpJob::ReadyCountdown);
    table.handInProgress = false;
    // Only when another player runs short is the socket closed here; in the local case it is left
    // to endTable.
    if (p != 0) {
        const QString nickname = vacateSeat(p);
        pump.closeSocketAndWait();
        showScoreBoard();
        lobby_.sleepSeconds(2);
        services_.messageBox(
            QStringLiteral("玩家") + nickname + QStringLiteral("金币不够，退出游戏！游戏结束！"), kClientTitle);
    } else {
        showScoreBoard();
        lobby_.sleepSeconds(2);
        services_.messageBox(QStringLiteral("您的金币不够，请重新注册或充值后继续游戏！"), kClientTitle);
    }
    tableEnded();
}

void Game::tableEnded()
{
    endTable();
    // When the program has already ended along the way, the spectator message is skipped.
    if (life_.ended())
        return;
    if (params_.spectator)
        spectatorEnds();
}

void Game::onNotice(const QString& text)
{
    showHeroBoard();
    lobby_.sleepSeconds(2);
    services_.messageBox(text, kClientTitle);
    // Unlike tableEnded, a notice never runs the spectator ending.
    endTable();
}

void Game::spectatorEnds()
{
    services_.messageBox(QStringLiteral("有用户退出，旁观结束！"), kClientTitle);
    life_.end();
}

}  // namespace client
