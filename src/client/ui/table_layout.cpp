// The two layout routines of the table window and the turn clock placement.
// Every coordinate is a design pixel of the 1024 x 768 surface, multiplied by
// the table's scale; sizes in the chosen design's own pixels and text sizes
// are multiplied by its zoom (px, points).
#include "table_window.h"


namespace client {

void TableWindow::layOutFirst()
{
    // Heads: the own one in the bottom bar, the others in the top bar.
    place(Tou[0], 10, 668, 85, 90);
    const double headX[] = {7, 350, 693};
    for (int p = 1; p < 4; ++p)
        place(Tou[p], headX[p - 1], 15, 70, 62);
    for (PictureBox* head : Tou) {
        head->show();
        head->raise();
    }

    // Bottom bar: send beside the chat box, then two rows of four.
    place(AnNiu[BtnSend], 573, 730, 50, 30);
    for (int i = 1; i <= 8; ++i) {
        // Two rows of four from the chat history button at (648, 699): each
        // button 70 to the right of its left neighbour, the second row
        // (from 5) 32 under the first.
        const int column = (i - 1) % 4, row = (i - 1) / 4;
        place(AnNiu[i], 648 + 70 * column, 699 + 32 * row, 60, 30);
    }
    for (int i = 0; i < kBottomBarButtons; ++i) {
        // Button 2 starts with the start picture (entry 4); entry 6, the
        // continue picture, is skipped.
        setBottomBarPicture(i, i <= 2 ? 2 * i : 2 * i + 2);
        AnNiu[i]->show();
        AnNiu[i]->raise();
    }

    // Player labels by fractions of the surface. Labels of the own seat end
    // before the system lists; the others before the next head.
    const double W = Pic1->width(), H = Pic1->height();
    const double labelLeft[] = {0.173, 0.163, 0.5, 0.83};
    const double nidTop[] = {0.91, 0.02, 0.02, 0.02};
    const double cashTop[] = {0.941, 0.055, 0.055, 0.055};
    const double levelTop[] = {0.968, 0.08, 0.08, 0.08};
    for (int p = 0; p < 4; ++p) {
        const int width = qRound(sx(p == 0 ? 130 : 170));
        const int height = qRound(sy(20));
        Nid[p]->setGeometry(qRound(labelLeft[p] * W), qRound(nidTop[p] * H), width, height);
        Cash[p]->setGeometry(qRound(labelLeft[p] * W), qRound(cashTop[p] * H), width, height);
        Level[p]->setGeometry(qRound(labelLeft[p] * W), qRound(levelTop[p] * H), width, height);
        for (QLabel* l : {Nid[p], Cash[p], Level[p]}) {
            QFont f = l->font();  // the name keeps its weight
            f.setPointSizeF(points(10));
            if (smallSurface() && (l == Level[p] || (p > 0 && l == Cash[p])))
                f.setPointSizeF(points(8));
            l->setFont(f);
            l->show();
            l->raise();
        }
    }
    // The room name fills the plate's field up to the advertisement frame.
    Location->setGeometry(qRound(0.742 * W), qRound(0.87 * H), qRound(sx(170)), qRound(sy(24)));
    Location->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Location->raise();

    // Ready markers and place badges: 70 x 29 of the design's own pixels.
    const double markerX[] = {460, 60, 460, 900};
    const double markerY[] = {630, 280, 88, 280};
    for (int p = 0; p < 4; ++p) {
        OK[p]->setGeometry(qRound(sx(markerX[p])), qRound(sy(markerY[p])), px(70), px(29));
        OK[p]->setPictureNumber(pictureTables.readyMarker[p]);
        OK[p]->hide();
        first[p]->setGeometry(qRound(sx(markerX[p])), qRound(sy(markerY[p])), px(70), px(29));
        first[p]->hide();
    }

    bottomBarHover.fill(false);
    actionHover.fill(false);
}

void TableWindow::layOutSecond()
{
    // The turn clock waits below the visible area until a turn places it.
    place(Time_Img, 920, 668 + 90 + 20, 81, 38);
    Number->setGeometry(Time_Img->x() + qRound(sx(48)), Time_Img->y() + qRound(sy(5)), qRound(sx(24)),
                        qRound(sy(24)));
    QFont digits = font();
    digits.setPointSizeF(points(smallSurface() ? 12 : 14));
    digits.setBold(true);
    Number->setFont(digits);

    // Play, hint and pass in a row over the own hand.
    place(Operation[OpPlay], 400, 470, 60, 40);
    for (int i = OpHint; i <= OpPass; ++i)
        Operation[i]->setGeometry(Operation[i - 1]->x() + qRound(1.3 * Operation[OpPlay]->width()),
                                  Operation[OpPlay]->y(), Operation[OpPlay]->width(), Operation[OpPlay]->height());
    // Sort, previous trick and restore stacked at the right edge of the
    // surface (10 pixels of the design in), above the room plate.
    const int sideWidth = qRound(sx(62)), sideHeight = qRound(sy(25));
    for (int i = OpSort; i <= OpRestore; ++i)
        Operation[i]->setGeometry(Pic1->width() - sideWidth - px(10), imgLocation->y() - (i - 2) * sideHeight,
                                  sideWidth, sideHeight);
    for (int i = 0; i < kActionButtons; ++i) {
        setActionPicture(i, i <= OpPass ? 3 * i : 2 * i + 3);
        Operation[i]->hide();
        Operation[i]->setEnabled(false);
    }

    // 27 card slots per position; the game places them when it shows cards.
    for (int p = 0; p < 4; ++p) {
        for (PictureBox* slot : cardImage[p]) {
            if (p == 0)
                place(slot, 0, 0, 90, 120);
            else
                place(slot, 0, 0, 80, 108);
            slot->hide();
        }
    }

    // The opponents' face-down stacks.
    shanImage[0]->setGeometry(0, qRound(sy(240)), qRound(sx(200)), qRound(sy(200)));
    // The top stack sits just under the top bar (not at 65, where it would
    // cover the top player's labels).
    place(shanImage[1], 400, 92, 200, 200);
    place(shanImage[2], 804, 240, 200, 200);
    for (PictureBox* stack : shanImage)
        stack->hide();

    // Speech bubbles; the chat reception fills and shows them.
    const double bubbleX[] = {312, 8, 936, 616};
    const double bubbleY[] = {88, 280, 280, 88};
    for (int i = 0; i < 4; ++i) {
        place(Speak[i], bubbleX[i], bubbleY[i], 81, 81);
        if (!Speak[i]->hasPicture())
            Speak[i]->setBackgroundPicture(QStringLiteral("Speak"));
        Speak[i]->hide();
    }

    // Two system-message lines above the chat box.
    int listTop = qRound(sy(696)), listHeight = px(13);
    if (smallSurface()) {
        listHeight = qRound((26 * scaleY() + 4 * scale_.zoom()) / 2);
        listTop = qRound(696 * scaleY() - 2 * scale_.zoom());
    }
    Sysmsg[0]->setGeometry(qRound(sx(312)), listTop, qRound(sx(281)), listHeight);
    Sysmsg[1]->setGeometry(Sysmsg[0]->x(), listTop + listHeight, Sysmsg[0]->width(), listHeight);
    for (QListWidget* list : Sysmsg) {
        // The text size follows the row height (13 pixels, or 12 on the
        // small surface), so each list shows exactly one whole line.
        QFont f = list->font();
        f.setPixelSize(listHeight - px(2));
        list->setFont(f);
        list->show();
        list->raise();
    }

    place(Lbchat, 594, 695, 25, 33);
    place(Chat, 312, 732, 250, 33);
    Chat->show();
    Chat->raise();
    Lbchat->raise();

    // The advertisement panel inside its frame.
    place(Bird, 936, 680, 82, 80);
    Bird->raise();
    WebBrowser1->resize(Bird->width() - 4, Bird->height() - 4);
    WebBrowser1->setHome(QPoint(Bird->x() + 2, Bird->y() + 2));
    if (WebBrowser1->isVisible() && !WebBrowser1->failed())
        WebBrowser1->raise();

    for (PictureBox* button : AnNiu)
        button->raise();
}

void TableWindow::placeTurnClock(int position)
{
    double left = 0, top = 0;
    switch (position) {
    case 1:
        left = 0.2 * Time_Img->width();
        top = sy(210);
        break;
    case 2:
        left = ImgDefen[2]->x() + 1.5 * ImgDefen[2]->width();
        top = ImgDefen[2]->y();
        break;
    case 3:
        left = kDesignWidth * scaleX() - 1.2 * Time_Img->width();
        top = sy(210);
        break;
    default:
        left = sx(800);
        top = sy(550);
        break;
    }
    Time_Img->move(qRound(left), qRound(top));
    Number->move(Time_Img->x() + qRound(sx(48)), Time_Img->y() + qRound(sy(5)));
    if (position < 1 || position > 3) {
        Time_Img->raise();
        Number->raise();
    }
}

}  // namespace client
