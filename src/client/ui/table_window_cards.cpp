// The table window's cards: the hand row, the played rows, the stacks and
// the place badges, with the geometry of the rows; the boards and clocks the
// game flow shows around a hand; and the presses on the hand and the table.
#include "table_window.h"

#include "pictures/picture_render.h"

#include <QMouseEvent>

#include <algorithm>
#include <set>
#include <vector>

namespace client {

namespace {

// Play anchors of the four positions and the top of the hand row, on the
// 1024 x 768 surface.
constexpr int kAnchorX[4] = {500, 250, 500, 774};
constexpr int kAnchorY[4] = {430, 310, 205, 310};
constexpr int kHandTop = 565;
// Card picture sizes on the 1024 x 768 surface: in the hand, on the table.
constexpr int kHandCardWidth = 90, kHandCardHeight = 120;
constexpr int kTableCardWidth = 80, kTableCardHeight = 108;

bool validPosition(int position) { return position >= 0 && position < 4; }
bool validSlot(int slot) { return slot >= 0 && slot < kCardSlots; }

// Takes mouse presses on the watched widgets: the hand's card pictures
// (property "handSlot"), the table surface and the cloth of the window around
// it. A press on a card picture is consumed there; a press reaches the
// surface or the window only when no picture, label or bar lies under it, so
// a right press on a button, a head or a name never counts as a press on the
// table. The second press of a double click is a press like any other here.
class PressFilter : public QObject {
public:
    PressFilter(QObject* parent, std::vector<QWidget*> bareAreas, std::function<void(Qt::MouseButton)> onTable,
                std::function<void(int, Qt::MouseButton)> onHandCard)
        : QObject(parent), bareAreas_(std::move(bareAreas)), onTable_(std::move(onTable)),
          onHandCard_(std::move(onHandCard))
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonDblClick)
            return false;
        const auto* press = static_cast<QMouseEvent*>(event);
        if (std::find(bareAreas_.begin(), bareAreas_.end(), watched) != bareAreas_.end()) {
            // A press that a child ignored travels on to its parent: only a
            // press on the bare area itself counts.
            if (!static_cast<QWidget*>(watched)->childAt(press->position().toPoint()))
                onTable_(press->button());
            return false;
        }
        const QVariant slot = watched->property("handSlot");
        if (!slot.isValid())
            return false;
        onHandCard_(slot.toInt(), press->button());
        return true;
    }

private:
    std::vector<QWidget*> bareAreas_;
    std::function<void(Qt::MouseButton)> onTable_;
    std::function<void(int, Qt::MouseButton)> onHandCard_;
};

}  // namespace

// --- Presses ---

void TableWindow::watchPresses()
{
    auto* filter = new PressFilter(
        this, {Pic1, this}, [this](Qt::MouseButton button) { emit bareTablePressed(button); },
        [this](int slot, Qt::MouseButton button) { emit handCardPressed(slot, button); });
    Pic1->installEventFilter(filter);
    installEventFilter(filter);
    for (int k = 0; k < kCardSlots; ++k) {
        cardImage[0][k]->setProperty("handSlot", k);
        cardImage[0][k]->installEventFilter(filter);
    }
    for (int i = 0; i < kActionButtons; ++i) {
        connect(Operation[i], &PictureBox::clicked, this, [this, i](Qt::MouseButton button) {
            if (button == Qt::LeftButton)
                emit actionClicked(i);
        });
    }
}

// --- Row geometry ---

QPoint TableWindow::rowAnchor(int position) const
{
    const int p = validPosition(position) ? position : 0;
    return {int(kAnchorX[p] * scale_.s()), int(kAnchorY[p] * scale_.s())};
}

int TableWindow::handTop() const { return int(kHandTop * scale_.s()); }

// Rows are centred on the position's anchor: each card overlaps the one
// before, leaving 22 % of a card width visible.
double TableWindow::rowLeft(int position, int count, int index, double width) const
{
    return rowAnchor(position).x() - (count * 0.11 + 0.39) * kHandCardWidth * scale_.s() + index * 0.22 * width;
}

QSize TableWindow::handCardSize() const
{
    return QSize(int(kHandCardWidth * scale_.s()), int(kHandCardHeight * scale_.s()));
}

void TableWindow::prepareCardFaces()
{
    facesAsked_ = true;
    // Drawn in the background after what the table shows now: a deal at a
    // size the embedded faces do not have then finds its 27 faces at hand.
    const qreal dpr = devicePixelRatioF();
    std::set<int> faces(pictureTables.cardFace.begin(), pictureTables.cardFace.end());
    for (int face : faces)
        if (face > 0)
            pictures::preparePicture(face, handCardSize(), dpr);
}

// --- TableView: cards ---

void TableWindow::clearTable()
{
    Speak[0]->hide();
    Speak[1]->hide();
    Talk->hide();
    for (int k = 0; k < kCardSlots; ++k) {
        cardImage[0][k]->hide();
        cardImage[0][k]->resize(handCardSize());
        for (int p = 1; p < 4; ++p)
            cardImage[p][k]->hide();
    }
    for (auto* stack : shanImage)
        stack->hide();
    for (auto* op : Operation)
        op->hide();
    hideClock();
    for (int p = 0; p < 4; ++p) {
        LblDefen[p]->setText(QStringLiteral("0"));
        LblDefen[p]->raise();
    }
    showTrickPointBadges(false);
    for (auto* badge : first)
        badge->hide();
}

bool TableWindow::showCardFace(int position, int slot, rules::CardValue value)
{
    if (!validSlot(slot))
        return true;
    return drawCard(position, slot, rules::faceCodeOf(value));
}

void TableWindow::layOutHand(const std::vector<HandPicture>& hand, bool forward)
{
    const int width = handCardSize().width(), height = handCardSize().height();
    const int count = int(hand.size());
    for (int j = 0; j < count; ++j) {
        if (!validSlot(hand[j].slot))
            continue;
        PictureBox* picture = cardImage[0][hand[j].slot];
        const int top = handTop() - (hand[j].raised ? height / 5 : 0);
        picture->setGeometry(int(rowLeft(0, count, j, width)), top, width, height);
        picture->show();
        if (forward)
            picture->raise();
    }
}

void TableWindow::showHand(const std::vector<HandPicture>& hand)
{
    layOutHand(hand, true);
    // A wide hand row would cover the room plate.
    if (hand.size() >= 15) {
        imgLocation->raise();
        Location->raise();
    }
}

void TableWindow::placeHand(const std::vector<HandPicture>& hand) { layOutHand(hand, false); }

bool TableWindow::showPlayedRow(int position, const std::vector<CardPicture>& row)
{
    if (!validPosition(position))
        return true;
    const int width = int(kTableCardWidth * scale_.s()), height = int(kTableCardHeight * scale_.s());
    const int count = int(row.size());
    const int top = rowAnchor(position).y();
    bool refused = false;
    for (int i = 0; i < count; ++i) {
        if (!validSlot(row[i].slot))
            continue;
        PictureBox* picture = cardImage[position][row[i].slot];
        refused |= !showCardFace(position, row[i].slot, row[i].value);
        picture->setGeometry(int(rowLeft(position, count, i, width)), top, width, height);
        picture->show();
        picture->raise();
    }
    return !refused;
}

void TableWindow::hideCards(int position, const std::vector<int>& pictures)
{
    if (!validPosition(position))
        return;
    for (int slot : pictures)
        if (validSlot(slot))
            cardImage[position][slot]->hide();
}

void TableWindow::showCards(int position, const std::vector<int>& pictures)
{
    if (!validPosition(position))
        return;
    for (int slot : pictures) {
        if (validSlot(slot)) {
            cardImage[position][slot]->show();
            cardImage[position][slot]->raise();
        }
    }
}

void TableWindow::hideStack(int position)
{
    if (position >= 1 && position <= 3)
        shanImage[position - 1]->hide();
}

void TableWindow::showPlaceBadge(int position, int place)
{
    if (!validPosition(position) || place < 0 || place >= int(pictureTables.placeBadge.size()))
        return;
    first[position]->setPictureNumber(pictureTables.placeBadge[place]);
    first[position]->raise();
    first[position]->show();
}

void TableWindow::clearStacksAndBadges()
{
    for (auto* stack : shanImage)
        stack->hide();
    for (auto* badge : first)
        badge->hide();
}

// --- TableView: around the hand ---

void TableWindow::showTrickPointBadges(bool shown)
{
    for (int p = 0; p < 4; ++p) {
        ImgDefen[p]->setVisible(shown);
        LblDefen[p]->setVisible(shown);
    }
}

void TableWindow::offerHandButtons()
{
    for (int i = OpSort; i <= OpRestore; ++i) {
        Operation[i]->show();
        Operation[i]->setEnabled(true);
    }
}

void TableWindow::withdrawTurnButtons()
{
    for (int i = OpPlay; i <= OpPass; ++i) {
        Operation[i]->hide();
        Operation[i]->setEnabled(false);
    }
}

void TableWindow::showReadyClock(int seconds)
{
    Number->setText(QString::number(seconds));
    Number->setStyleSheet(QStringLiteral("color: rgb(0, 255, 0);"));
    Number->show();
    Time_Img->show();
    Time_Img->raise();
    Number->raise();
    lblDifen->hide();
    lblBeishu->hide();
}

void TableWindow::startTrickPreview() { Timerformer->start(); }

void TableWindow::showIllegalPlayNotice()
{
    ChuPai->centreOver(this);
    ChuPai->show();
    ChuPai->raise();
}

void TableWindow::hideIllegalPlayNotice() { ChuPai->hide(); }

// --- TableView: settlement ---

void TableWindow::showScoreSheet(const ScoreSheet& sheet)
{
    for (int p = 0; p < 4; ++p) {
        Score->State[p]->clear();
        Score->State[p]->addItems(sheet.columns[p]);
        Score->State[p + 4]->clear();
        Score->State[p + 4]->addItems(sheet.checkout[p]);
    }
}

void TableWindow::addHeroRow(const QString& game, const std::array<QString, 4>& amounts)
{
    for (int p = 0; p < 4; ++p)
        Hero->Grade[p]->addItem(amounts[p]);
    Hero->Num->addItem(game);
}

void TableWindow::showCoins(int position, const QString& coins)
{
    if (validPosition(position))
        Cash[position]->setText(coins);
}

void TableWindow::showLevel(int position, const QString& level)
{
    if (!validPosition(position))
        return;
    Level[position]->setText(level);
    Level[position]->raise();
}

}  // namespace client
