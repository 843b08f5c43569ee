#include "table_fixture.h"

#include <QListWidget>

#include <vector>

namespace fixture {

using client::TableWindow;

namespace {

// Where each position plays its cards (centre and top of the row), design pixels.
constexpr int kAnchorX[4] = {500, 250, 500, 774};
constexpr int kAnchorY[4] = {430, 310, 205, 310};

// Lays a row of cards centred on a position's anchor, 22 % of a card visible
// under the next one, as the game shows hands and plays.
void layRow(TableWindow& w, int position, const std::vector<int>& faces, int firstSlot, int top,
            const std::vector<int>& raised = {})
{
    const int n = int(faces.size());
    for (int j = 0; j < n; ++j) {
        client::PictureBox* slot = w.cardImage[position][firstSlot + j];
        w.drawCard(position, firstSlot + j, faces[j]);
        if (position != 0 || top != qRound(565 * w.scaleY()))
            slot->resize(qRound(w.sx(80)), qRound(w.sy(108)));
        const double left = w.sx(kAnchorX[position]) - (n * 0.11 + 0.39) * 90 * w.scaleX() + j * 0.22 * slot->width();
        int y = top;
        for (int r : raised)
            if (r == j)
                y -= slot->height() / 5;
        slot->move(qRound(left), y);
        slot->show();
        slot->raise();
    }
}

}  // namespace

void layOut(TableWindow& w, const QSize& screen)
{
    w.setUpForScreen(screen);
    w.fillPictureTables();
    w.layOutFirst();
    w.layOutSecond();
}

void seatPlayers(TableWindow& w)
{
    struct Player {
        const char* name;
        const char* coins;
        const char* level;
        int portrait;
    };
    static const Player players[4] = {
        {"[新手] 晴川", "12800金币", "秀才", 3},
        {"[VIP] 北风", "563200金币", "举人", 11},
        {"[会员] 小燕子", "98000金币", "童生", 6},
        {"[新手] Marlowe", "7400金币", "白丁", 15},
    };
    for (int p = 0; p < 4; ++p) {
        w.Nid[p]->setText(QString::fromUtf8(players[p].name));
        w.Cash[p]->setText(QString::fromUtf8(players[p].coins));
        w.Level[p]->setText(QString::fromUtf8(players[p].level));
        w.Tou[p]->setPictureNumber(w.pictureTables.portrait[players[p].portrait]);
    }
    w.setLocation(QStringLiteral("休闲区 · 第8桌"));
    w.setStatusLine(QStringLiteral("连接服务器成功！"));
    w.Sysmsg[1]->addItem(QStringLiteral("欢迎进入Brisvane游戏大厅！"));
    for (int p : {1, 3})
        w.showReady(p, true);
}

void playHand(TableWindow& w)
{
    for (auto* mark : w.OK)
        mark->hide();
    // The own hand: 20 cards left, point cards first, two of them raised.
    const std::vector<int> hand = {
        face(3, 13), face(2, 13), face(0, 10), face(1, 10), face(2, 5),  face(3, 5),  17,           16,
        face(3, 15), face(0, 15), face(2, 14), face(1, 14), face(3, 12), face(0, 12), face(2, 11), face(1, 9),
        face(3, 8),  face(0, 7),  face(2, 6),  face(1, 3),
    };
    layRow(w, 0, hand, 0, qRound(565 * w.scaleY()), {10, 11});
    w.imgLocation->raise();
    w.Location->raise();

    // The current trick: each position's last play.
    layRow(w, 1, {face(1, 12), face(2, 12)}, 0, qRound(w.sy(kAnchorY[1])));
    layRow(w, 2, {face(0, 13), face(1, 13), face(3, 13)}, 0, qRound(w.sy(kAnchorY[2])));
    layRow(w, 3, {face(3, 6), face(2, 6)}, 0, qRound(w.sy(kAnchorY[3])));
    layRow(w, 0, {face(3, 4), face(1, 4)}, 20, qRound(w.sy(kAnchorY[0])));

    // The opponents' stacks: 21, 16 and 25 cards left.
    w.showStack(1, 3);
    w.showStack(2, 2);
    w.showStack(3, 3);
    for (int p = 1; p < 4; ++p)
        for (int k = 0; k < 3; ++k)
            w.cardImage[p][k]->raise();

    // Points taken so far, and the own turn with 8 seconds left.
    const char* const points[4] = {"35", "10", "0", "25"};
    for (int p = 0; p < 4; ++p) {
        w.ImgDefen[p]->show();
        w.LblDefen[p]->setText(QString::fromLatin1(points[p]));
        w.LblDefen[p]->show();
        w.LblDefen[p]->raise();
    }
    w.first[2]->setPictureNumber(w.pictureTables.placeBadge[0]);
    w.first[2]->hide();
    // The turn comes last, so its buttons lie on top of the trick.
    for (int i = 0; i < client::kActionButtons; ++i) {
        w.Operation[i]->show();
        w.Operation[i]->setEnabled(true);
        w.Operation[i]->raise();
    }
    w.placeTurnClock(0);
    w.Number->setText(QStringLiteral("8"));
    w.Number->setStyleSheet(QStringLiteral("color: rgb(0, 255, 0);"));
    w.Time_Img->show();
    w.Number->show();
    w.setStatusLine(QStringLiteral("轮到你出牌了"));
}

}  // namespace fixture
