// Settlement: the HandResult that ends a game, its score board, hero board
// and the players' records.
#include "game.h"

#include "game_parts.h"
#include "result_text.h"
#include "rules/arrange.h"

#include <cmath>

namespace client {

using protocol::HandResult;

void Game::onHandResult(const HandResult& result)
{
    TableState& table = table_;
    TableWindow& w = window_;
    w.Time_Img->hide();
    w.Number->hide();
    pump_.stopJob(PumpJob::TurnCountdown);
    for (auto* list : w.Score->State)
        list->clear();
    const QString unit = result.currency == 1 ? QStringLiteral("金币") : QStringLiteral("金条");

    for (auto* stack : w.shanImage)
        stack->hide();
    for (auto* badge : w.first)
        badge->hide();

    const int revealed = table.positionOfMask(result.revealedSeatMask);
    if (revealed != 0)
        revealHand(revealed, result);

    writeScoreBoard(result);

    for (int i = 0; i < protocol::kSeats; ++i) {
        const int p = table.positionOfMask(protocol::maskOfSeat(i));
        table.seats[p].settlement = result.settlements[i];
    }
    for (int i = 0; i < protocol::kSeats; ++i) {
        const int p = table.positionOfMask(protocol::maskOfSeat(i));
        PlayerInfo& player = table.players[p];
        const double settlement = table.seats[p].settlement;
        const double net = result.credited[i];
        table.netAmount[p] = net;
        player.coins += net;
        if (player.coins < 0)
            player.coins = 0;
        if (settlement > 0)
            ++player.winCount;
        else if (settlement < 0)
            ++player.lossCount;
        player.points += net;
        if (player.points < 0)
            player.points = 1;

        w.Score->State[p]->addItem(QStringLiteral("   结算：") + plainNumber(settlement) + unit);
        w.Score->State[p + 4]->addItem(QStringLiteral(" 结帐：") + plainNumber(net) + unit);
        w.Hero->Grade[p]->addItem(padRight(plainNumber(net) + unit, 13));
        w.Score->State[p]->addItem(QString());
        // The cap: a loser who paid less than the settlement asked.
        const bool capped = std::fabs(settlement) != std::fabs(net) && net < 0;
        w.Score->State[p]->addItem(capped ? QStringLiteral("   封  顶") : QString());
        w.Score->State[p]->addItem(net > 0 ? QStringLiteral("   扣税：3%") : QString());
    }

    for (int i = 0; i < protocol::kSeats; ++i) {
        const QString name = levelName(result.levels[i]);
        if (name.isEmpty())
            continue;  // not a level: the label stays as it was
        const int p = table.positionOfMask(protocol::maskOfSeat(i));
        w.Level[p]->setText(name);
        w.Level[p]->raise();
    }

    ++table.completedGames;
    w.Hero->Num->addItem(padRight(QString::number(table.completedGames), 12));
    for (int p = 0; p < kPositions; ++p)
        w.Cash[p]->setText(plainNumber(table.players[p].coins) + unit);

    if (!table.bossKey)
        showScoreBoard();
    for (int p = 0; p < kPositions; ++p) {
        w.ImgDefen[p]->hide();
        w.LblDefen[p]->hide();
    }
    w.setStatusLine(QStringLiteral("请点击【继续】按钮继续游戏！"));
    allowStart();
    table.handInProgress = false;
    table.startPressed = false;
    table.newGamePrepared = false;
    w.Sysmsg[1]->clear();
    w.Sysmsg[1]->addItem(QStringLiteral("游戏将在15秒内开始"));

    if (!params_.spectator) {
        pump_.startJob(PumpJob::ReadyCountdown);
        table.countdown = kReadySeconds;
        w.Number->setText(QString::number(kReadySeconds));
        w.Number->setStyleSheet(QStringLiteral("color: rgb(0, 255, 0);"));
        w.Number->show();
        w.Time_Img->show();
        w.Time_Img->raise();
        w.Number->raise();
        w.lblDifen->hide();
        w.lblBeishu->hide();
    }
    playEvent(table.netAmount[0] > 0 ? GameSound::Win : GameSound::Loss);
}

// The cards another player still held, face up in that player's row.
void Game::revealHand(int position, const HandResult& result)
{
    TableWindow& w = window_;
    SeatSlot& seat = table_.seats[position];
    // The count read from the frame is already clamped to the 27 entries.
    seat.cardCount = result.revealedCount;
    for (int k = 0; k < seat.cardCount; ++k) {
        seat.cards[k].value = result.revealed[k];
        seat.cards[k].raised = false;
    }
    rules::arrangeStandard(seat.cards, seat.cardCount);

    bool refused = false;
    const double itemWidth = w.cardImage[position][0]->width();
    for (int i = 0; i < seat.cardCount; ++i) {
        const int slot = seat.pictureSlots[i];
        if (slot < 0 || slot >= kHandSlots)
            continue;  // no deal, no pictures
        PictureBox* picture = w.cardImage[position][slot];
        refused |= !drawFace(position, slot, seat.cards[i].value);
        picture->hide();
        picture->move(int(rowLeft(position, seat.cardCount, i, itemWidth)), seat.anchorY);
        picture->raise();
        picture->show();
    }
    if (refused)
        handTableBack();
}

// Every column of the score board from the top: stake, place, table points,
// unplayed points, score, deduction and difference, each followed by an
// empty line (the settlement lines follow in applyHandResult).
void Game::writeScoreBoard(const HandResult& result)
{
    const TableState& table = table_;
    ScoreBoard* board = window_.Score;
    std::array<int, kPositions> pos{};  // position of each seat
    std::array<int, kPositions> place{};  // place of each position
    for (int i = 0; i < protocol::kSeats; ++i)
        pos[i] = table.positionOfMask(protocol::maskOfSeat(i));
    auto add = [board](int p, const QString& line) { board->State[p]->addItem(line); };

    for (int p = 0; p < kPositions; ++p) {
        add(p, QStringLiteral("房间番数：") + QString::number(result.stake) + QStringLiteral("金币"));
        add(p, QString());
    }
    for (int i = 0; i < protocol::kSeats; ++i) {
        place[pos[i]] = result.places[i];
        add(pos[i], QStringLiteral("争游:第 ") + QString::number(result.places[i]) + QStringLiteral("名"));
        add(pos[i], QString());
    }
    for (int i = 0; i < protocol::kSeats; ++i) {
        add(pos[i], QStringLiteral("桌面得分:") + QString::number(result.tablePoints[i]) + QStringLiteral("分"));
        add(pos[i], QString());
    }

    // The points left unplayed are reported once: beside the player who held
    // them and beside the third place, who takes them.
    int holder = -1, taker = -1;
    for (int i = 0; i < protocol::kSeats && holder < 0; ++i) {
        if (result.unplayedPoints[i] > 0) {
            const QString u = QString::number(result.unplayedPoints[i]);
            holder = pos[i];
            add(holder, QStringLiteral("剩下的牌有") + u + QStringLiteral("分未出"));
            for (int p = 0; p < kPositions && taker < 0; ++p)
                if (place[p] == 3)
                    taker = p;
            if (taker >= 0)
                add(taker, QStringLiteral("吃第四名") + u + QStringLiteral("分"));
        }
    }
    for (int p = 0; p < kPositions; ++p)
        if (p != holder && p != taker)
            add(p, QString());

    for (int i = 0; i < protocol::kSeats; ++i) {
        add(pos[i], QStringLiteral("得分:") + QString::number(result.scores[i]) + QStringLiteral("分"));
        add(pos[i], QString());
    }
    for (int p = 0; p < kPositions; ++p) {
        add(p, QStringLiteral("减") + QString::number(place[p] * 20) + QStringLiteral("分"));
        add(p, QString());
    }
    for (int i = 0; i < protocol::kSeats; ++i) {
        add(pos[i], QStringLiteral("差分:") + QString::number(result.differences[i]) + QStringLiteral("分"));
        add(pos[i], QString());
    }
    for (int p = 0; p < kPositions; ++p)
        add(p, QString());
}

}  // namespace client

