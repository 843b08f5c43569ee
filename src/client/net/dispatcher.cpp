#include "dispatcher.h"

#include "client.h"
#include "protocol/messages.h"
#include "ui/advertisement.h"

#include <QTime>
#include <QUrl>

namespace client {

using protocol::Frame;
using protocol::MessageType;

QString plainClock()
{
    const QTime now = QTime::currentTime();
    return QStringLiteral("%1:%2:%3").arg(now.hour()).arg(now.minute()).arg(now.second());
}

void Dispatcher::dispatchFrame(const Frame& frame)
{
    Game& game = client_.game;
    switch (static_cast<MessageType>(frame.type())) {
    case MessageType::NewHand:
        onNewHand(frame);
        break;
    case MessageType::TableEvent:
        game.applyTableEvent(frame);
        break;
    case MessageType::HandResult:
        onHandResult(frame);
        break;
    case MessageType::SeatStatus:
        onSeatStatus(frame);
        break;
    case MessageType::Login:
        onLoginReply(frame);
        break;
    case MessageType::Chat:
        game.applyChat(frame);
        break;
    case MessageType::PlayerJoined:
        game.applyPlayerJoined(frame);
        break;
    case MessageType::PlayerLeft:
        game.applyPlayerLeft(frame);
        break;
    case MessageType::PlayerReady:
        game.applyPlayerReady(frame);
        break;
    case MessageType::Notice:
        onNotice(frame);
        break;
    default:
        break;  // frames of other types are cut from the ring and ignored
    }
}

void Dispatcher::onNewHand(const Frame& frame)
{
    NetworkPump& pump = client_.pump;
    TableState& table = client_.table;
    TableWindow& w = client_.window;

    client_.lobby.postToLobby(MsgHandStarted);
    pump.setKeepAliveEnabled(false);
    client_.game.closeExitDialog();
    pump.stopJob(PumpJob::ReadyCountdown);
    pump.stopJob(PumpJob::TurnCountdown);
    w.buttonState[BtnStart] = -1;
    table.standardArrangement = true;
    for (auto* mark : w.OK)
        mark->hide();
    client_.game.applyNewHand(frame);
    table.handInProgress = true;
    table.previousTrickAvailable = true;
    for (int p = 0; p < kPositions; ++p) {
        w.ImgDefen[p]->show();
        w.LblDefen[p]->show();
    }
    for (int i = 3; i < 6; ++i) {
        w.Operation[i]->show();
        w.Operation[i]->setEnabled(true);
    }
}

void Dispatcher::onHandResult(const Frame& frame)
{
    NetworkPump& pump = client_.pump;
    client_.window.Time_Img->hide();
    client_.window.Number->hide();
    pump.stopJob(PumpJob::TurnCountdown);
    for (auto* list : client_.window.Score->State)
        list->clear();
    client_.game.applyHandResult(frame);
}

void Dispatcher::onLoginReply(const Frame& frame)
{
    NetworkPump& pump = client_.pump;
    TableState& table = client_.table;
    TableWindow& w = client_.window;
    const protocol::LoginReply reply = protocol::readLoginReply(frame);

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
        client_.game.showAdvertisement(AdvertisementView::addressOf(reply.adUrl));
}

void Dispatcher::onSeatStatus(const Frame& frame)
{
    const std::uint8_t status = frame.status();
    if (status == protocol::SeatLeave || status == protocol::SeatIgnored)
        return;
    if (status == protocol::SeatReady) {
        // Only a seat mask of one of the four seats names a player.
        if (frame[6] >= 15)
            return;
        onPlayerGone(client_.table.positionOfMask(frame[6]));
        return;
    }
    onTooFewCoins(frame);
}

void Dispatcher::onPlayerGone(int p)
{
    NetworkPump& pump = client_.pump;
    TableState& table = client_.table;
    TableWindow& w = client_.window;

    pump.stopJob(PumpJob::ReadyCountdown);
    table.handInProgress = false;
    if (p == 0) {
        // The server has taken the local player off the table.
        pump.socket().abort();
        client_.endProgram();
        return;
    }
    const QString nickname = client_.game.vacateSeat(p);
    w.setStatusLine(nickname + QStringLiteral("退出了游戏！ ") + plainClock());
    client_.game.showHeroBoard();
    client_.lobby.sleepSeconds(2);
    client_.services.messageBox(QStringLiteral("玩家") + nickname + QStringLiteral("退出了游戏！游戏结束！"),
                                kClientTitle);
    client_.lobby.endTable();
    if (client_.ended())
        return;
    if (client_.params.spectator)
        spectatorEnds();
}

void Dispatcher::onTooFewCoins(const Frame& frame)
{
    NetworkPump& pump = client_.pump;
    TableState& table = client_.table;
    TableWindow& w = client_.window;
    const int p = table.positionOfMask(frame[6]);

    w.setStatusLine(QStringLiteral("玩家") + table.players[p].nickname + QStringLiteral("金币不够，退出游戏！"));
    pump.stopJob(PumpJob::ReadyCountdown);
    table.handInProgress = false;
    if (p != 0) {
        const QString nickname = client_.game.vacateSeat(p);
        pump.closeSocketAndWait();
        client_.game.showScoreBoard();
        client_.lobby.sleepSeconds(2);
        client_.services.messageBox(
            QStringLiteral("玩家") + nickname + QStringLiteral("金币不够，退出游戏！游戏结束！"), kClientTitle);
    } else {
        client_.game.showScoreBoard();
        client_.lobby.sleepSeconds(2);
        client_.services.messageBox(QStringLiteral("您的金币不够，请重新注册或充值后继续游戏！"), kClientTitle);
    }
    client_.lobby.endTable();
    if (client_.ended())
        return;
    if (client_.params.spectator)
        spectatorEnds();
}

void Dispatcher::onNotice(const Frame& frame)
{
    client_.game.showHeroBoard();
    client_.lobby.sleepSeconds(2);
    client_.services.messageBox(protocol::readNoticeText(frame), kClientTitle);
    client_.lobby.endTable();
}

void Dispatcher::spectatorEnds()
{
    client_.services.messageBox(QStringLiteral("有用户退出，旁观结束！"), kClientTitle);
    client_.endProgram();
}

}  // namespace client
