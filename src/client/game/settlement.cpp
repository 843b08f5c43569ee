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
    view_.hideClock();
    pump_.stopJob(PumpJob::TurnCountdown);
    const QString unit = result.currency == 1 ? QStringLiteral("金币") : QStringLiteral("金条");

    view_.clearStacksAndBadges();

    const int revealed = table.positionOfMask(result.revealedSeatMask);
    if (revealed != 0)
        revealHand(revealed, result);

    ScoreSheet sheet = scoreSheet(result);

    for (int i = 0; i < protocol::kSeats; ++i) {
        const int p = table.positionOfMask(protocol::maskOfSeat(i));
        table.seats[p].settlement = result.settlements[i];
    }
    std::array<QString, kPositions> heroAmounts;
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

        QStringList& column = sheet.columns[p];
        column << QStringLiteral("   结算：") + plainNumber(settlement) + unit;
        sheet.checkout[p] << QStringLiteral(" 结帐：") + plainNumber(net) + unit;
        heroAmounts[p] = padRight(plainNumber(net) + unit, 13);
        column << QString();
        // The cap: a loser who paid less than the settlement asked.
        const bool capped = std::fabs(settlement) != std::fabs(net) && net < 0;
        column << (capped ? QStringLiteral("   封  顶") : QString());
        column << (net > 0 ? QStringLiteral("   扣税：3%") : QString());
    }
    view_.showScoreSheet(sheet);

    for (int i = 0; i < protocol::kSeats; ++i) {
        const QString name = levelName(result.levels[i]);
        if (name.isEmpty())
            continue;  // not a level: the label stays as it was
        view_.showLevel(table.positionOfMask(protocol::maskOfSeat(i)), name);
    }

    ++table.completedGames;
    view_.addHeroRow(padRight(QString::number(table.completedGames), 12), heroAmounts);
    for (int p = 0; p < kPositions; ++p)
        view_.showCoins(p, plainNumber(table.players[p].coins) + unit);

    if (!table.bossKey)
        showScoreBoard();
    view_.showTrickPointBadges(false);
    view_.setStatusLine(QStringLiteral("请点击【继续】按钮继续游戏！"));
    allowStart();
    table.handInProgress = false;
    table.startPressed = false;
    table.newGamePrepared = false;
    view_.setWelcomeLine(QStringLiteral("游戏将在15秒内开始"));

    if (!params_.spectator) {
        pump_.startJob(PumpJob::ReadyCountdown);
        table.countdown = kReadySeconds;
        view_.showReadyClock(kReadySeconds);
    }
    playEvent(table.netAmount[0] > 0 ? GameSound::Win : GameSound::Loss);
}

// The cards another player still held, face up in that player's row.
void Game::revealHand(int position, const HandResult& result)
{
    SeatSlot& seat = table_.seats[position];
    // The count read from the frame is already clamped to the 27 entries.
    seat.cardCount = result.revealedCount;
    for (int k = 0; k < seat.cardCount; ++k) {
        seat.cards[k].value = result.revealed[k];
        seat.cards[k].raised = false;
    }
    rules::arrangeStandard(seat.cards, seat.cardCount);

    // Without a deal there are no pictures: nothing is shown.
    std::vector<CardPicture> row;
    for (int i = 0; i < seat.cardCount; ++i)
        row.push_back({seat.pictureSlots[i], seat.cards[i].value});
    if (!view_.showPlayedRow(position, row))
        handTableBack();
}

// Every column of the score board from the top: stake, place, table points,
// unplayed points, score, deduction and difference, each followed by an
// empty line (onHandResult adds the settlement lines).
ScoreSheet Game::scoreSheet(const HandResult& result) const
{
    const TableState& table = table_;
    ScoreSheet sheet;
    std::array<int, kPositions> pos{};  // position of each seat
    std::array<int, kPositions> place{};  // place of each position
    for (int i = 0; i < protocol::kSeats; ++i)
        pos[i] = table.positionOfMask(protocol::maskOfSeat(i));
    auto add = [&sheet](int p, const QString& line) { sheet.columns[p] << line; };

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
    return sheet;
}

}  // namespace client

