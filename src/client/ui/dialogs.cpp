/*
 * Builds the small floating windows that sit over the table. FloatingWindow takes its design size
 * from its background picture's catalog size when the catalog knows it, paints that picture (or a
 * parchment fill), scales its controls when the zoom changes, and calls the derived window's
 * load() on the first show after creation or close. Each derived window lays out its controls in
 * design pixels in its constructor. Its load() then places the window, centred over the table
 * surface or at a fraction of it, and does any setup that needs the owning table. The helpers in
 * the anonymous namespace give labels and lists their shared plain-text, font and ink look.
 */
#include "dialogs.h"

#include "elided_label.h"
#include "text_colour.h"
#include "table_window.h"

#include "pictures/picture_render.h"
#include "pictures/picture_store.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QScrollBar>
#include <QWindow>

namespace client {

namespace {

// Ink colour shared by board lists, card values and the exit question, kept as a string so it can
// go into a style sheet as well as into QColor.
const QString kInk = QStringLiteral("#3b2410");

QLabel* plainLabel(QWidget* parent, const QString& text = {})
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);  // names and notices come from other people
    return label;
}

// Text of `pixelSize` design pixels; the window's zoom scales it with the
// control.
void setPixelFont(QWidget* w, int pixelSize, bool bold)
{
    // A pixel size leaves pixelSize() above zero, which is what makes scaleChildren scale this
    // font in pixels rather than in points.
    QFont f = w->font();
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    w->setFont(f);
}

// A list drawn straight onto the parchment of a board.
QListWidget* boardList(QWidget* parent, int pixelSize = 12)
{
    auto* list = new QListWidget(parent);
    list->setFrameShape(QFrame::NoFrame);
    list->setFocusPolicy(Qt::NoFocus);
    // No focus and no selection make the list display-only; the viewer can only scroll it.
    list->setSelectionMode(QAbstractItemView::NoSelection);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The transparent background lets the window's background picture show through behind the
    // lines, and zero item padding keeps the lines tight.
    list->setStyleSheet(QStringLiteral("QListWidget { background: transparent; color: %1; }"
                                       "QListWidget::item { padding: 0px; }")
                            .arg(kInk));
    setPixelFont(list, pixelSize, false);
    return list;
}

// A caption on the brown head row of a board column.
QLabel* asHeadCaption(QLabel* label)
{
    // Returns the same label, so it can wrap a `new` in one expression.
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    setTextColour(label, QColor(0xff, 0xf1, 0xc8));
    setPixelFont(label, 14, true);
    return label;
}

PictureBox* closePicture(QWidget* parent)
{
    // Only the picture, cursor and tooltip are set here; each caller connects clicked to whatever
    // closes its own window.
    auto* box = new PictureBox(parent);
    box->setBackgroundPicture(QStringLiteral("Close"));
    box->setCursor(Qt::PointingHandCursor);
    box->setToolTip(QStringLiteral("关闭"));
    return box;
}

QSize catalogSize(const QString& background, const QSize& fallback)
{
    // An unknown background gives an invalid size, and then the caller's fallback size is used.
    const QSize size = pictures::backgroundSize(background);
    return size.isValid() ? size : fallback;
}

}  // namespace

void scaleChildren(QWidget* parent, double factor)
{
    // Scaling each edge and rounding it, rather than scaling the width, keeps two controls that
    // touch before scaling touching afterwards.
    for (QWidget* child : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        // A child that is a window of its own is positioned in screen coordinates, so scaling its
        // geometry would move it across the screen.
        if (child->isWindow())
            continue;
        const QRect g = child->geometry();
        const int left = qRound(g.x() * factor), top = qRound(g.y() * factor);
        child->setGeometry(left, top, qRound((g.x() + g.width()) * factor) - left,
                           qRound((g.y() + g.height()) * factor) - top);
        QFont f = child->font();
        // Pixel-sized fonts scale in pixels and never drop below 1, for example 12 px at factor
        // 1.25 becomes 15 px. Point-sized fonts, such as the information card's values, scale in
        // points.
        if (f.pixelSize() > 0)
            f.setPixelSize(qMax(1, qRound(f.pixelSize() * factor)));
        else
            f.setPointSizeF(f.pointSizeF() * factor);
        child->setFont(f);
    }
}

// --- FloatingWindow ------------------------------------------------------------

FloatingWindow::FloatingWindow(QWidget* owner, const QString& caption, const QSize& size, const QString& background)
    : QWidget(owner, Qt::Tool | Qt::FramelessWindowHint)
{
    setWindowTitle(caption);
    // Without a catalog entry the window keeps the size it was given, and background_ stays empty,
    // so paintEvent draws the plain fill.
    designSize_ = catalogSize(background, size);
    setFixedSize(designSize_);
    if (pictures::backgroundSize(background).isValid())
        background_ = background;
    // Pictures finished later announce themselves through the notifier; only a visible window
    // needs to repaint for them.
    connect(&pictures::PictureNotifier::instance(), &pictures::PictureNotifier::ready, this, [this] {
        if (isVisible())
            update();
    });
}

void FloatingWindow::setZoom(double zoom)
{
    // A zoom of zero or below, or the current zoom, does nothing.
    if (zoom <= 0 || zoom == zoom_)
        return;
    // Children already stand at the old zoom, so they are scaled by the ratio. For example, going
    // from 1.5 to 2 scales them by 1.333, not by 2.
    const double factor = zoom / zoom_;
    zoom_ = zoom;
    setFixedSize(qRound(designSize_.width() * zoom), qRound(designSize_.height() * zoom));
    scaleChildren(this, factor);
}

void FloatingWindow::placeDesigned(QWidget* control, int x, int y, int width, int height) const
{
    // Uses the same edge rounding as scaleChildren at the current zoom_, so a control placed after
    // zooming lines up with one that was scaled.
    const int left = zoomed(x), top = zoomed(y);
    control->setGeometry(left, top, zoomed(x + width) - left, zoomed(y + height) - top);
}

void FloatingWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // With no background name, or no picture drawn for it, the window fills itself with the
    // parchment colour.
    const QPixmap bg = background_.isEmpty() ? QPixmap()
                                             : pictures::backgroundFor(background_, size(), devicePixelRatioF());
    if (bg.isNull())
        painter.fillRect(rect(), QColor(0xF3, 0xE6, 0xC4));
    else
        painter.drawPixmap(rect(), bg);
}

// Null when the owner is not a TableWindow.
TableWindow* FloatingWindow::table() const { return qobject_cast<TableWindow*>(parentWidget()); }

// Tries the table surface first, then the parent's frame, then the window's own size at the
// origin.
QRect FloatingWindow::mainRect() const
{
    if (TableWindow* t = table())
        return t->mainRect();
    if (parentWidget())
        return parentWidget()->frameGeometry();
    return QRect(QPoint(0, 0), size());
}

void FloatingWindow::centreOver(const QWidget* main)
{
    QRect r = mainRect();
    // An explicit widget that is not the parent overrides the table surface.
    if (main && main != parentWidget())
        r = main->frameGeometry();
    // Integer centring. For an 800x600 surface at (100,50) and a 320x180 window: x = 240+100 = 340
    // and y = 210+50 = 260.
    move((r.width() - width()) / 2 + r.x(), (r.height() - height()) / 2 + r.y());
}

void FloatingWindow::showEvent(QShowEvent* event)
{
    // load() runs before the base show handling, so the window is placed before it appears. The
    // flag keeps a window that is hidden and shown again where it was.
    if (!loaded_) {
        loaded_ = true;
        load();
    }
    QWidget::showEvent(event);
}

void FloatingWindow::closeEvent(QCloseEvent* event)
{
    // Only a close clears the flag; hide() does not reach this handler, so a hidden window keeps
    // its place and contents.
    loaded_ = false;
    QWidget::closeEvent(event);
}

// --- ScoreBoard ----------------------------------------------------------------

ScoreBoard::ScoreBoard(QWidget* owner)
    : FloatingWindow(owner, QStringLiteral("战绩板"), QSize(640, 480), QStringLiteral("Score"))
{
    // Four columns on the background: a head row with the name, the
    // column's lines, and the checkout line in the foot row.
    const double columnWidth = (width() - 14 - 40) / 4.0;
    // With a 640-wide design each column is (640-54)/4 = 146.5 wide, and column 1 starts at
    // int(15+154.5) = 169. The head picture sits 3 pixels in, and the name starts 32 pixels in.
    for (int i = 0; i < 4; ++i) {
        const int left = int(15 + i * (columnWidth + 8));
        const int w = int(columnWidth);
        Tou[i] = new PictureBox(this);
        Tou[i]->setGeometry(left + 3, 50, 28, 28);
        ID[i] = asHeadCaption(new ElidedLabel(this, QStringLiteral("玩家%1").arg(i)));
        ID[i]->setGeometry(left + 32, 48, w - 36, 32);
        State[i] = boardList(this);
        State[i]->setGeometry(left + 6, 84, w - 10, height() - 84 - 52);
        // Checkout rows are a fixed 30 pixels high in the foot, with no scroll bar.
        State[4 + i] = boardList(this);
        State[4 + i]->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        State[4 + i]->setGeometry(left + 4, height() - 47, w - 6, 30);
    }
    Image1 = closePicture(this);
    Image1->setGeometry(width() - 34, 9, 22, 22);
    // Hiding rather than closing keeps the board loaded, so it keeps its lines and its dragged
    // place.
    connect(Image1, &PictureBox::clicked, this, &QWidget::hide);
    // The open hand shows that the whole board can be dragged.
    setCursor(Qt::OpenHandCursor);
}

void ScoreBoard::load() { centreOver(nullptr); }

void ScoreBoard::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // The window system moves the window where it can; otherwise the board
    // follows the mouse itself.
    if (windowHandle() && windowHandle()->startSystemMove())
        return;
    dragging_ = true;
    // The offset between the press point and the window corner keeps the grab point under the
    // mouse while the board is dragged.
    dragOffset_ = event->globalPosition().toPoint() - pos();
}

void ScoreBoard::mouseMoveEvent(QMouseEvent* event)
{
    // Moves only after a press that fell back to this manual drag, and only while the left button
    // is still held.
    if (dragging_ && (event->buttons() & Qt::LeftButton))
        move(event->globalPosition().toPoint() - dragOffset_);
}

void ScoreBoard::mouseReleaseEvent(QMouseEvent*) { dragging_ = false; }

// --- HeroBoard -----------------------------------------------------------------

HeroBoard::HeroBoard(QWidget* owner)
    : FloatingWindow(owner, QStringLiteral("英雄榜"), QSize(650, 400), QStringLiteral("Hero"))
{
    // A narrow column of game numbers, then one column per player.
    const int top = 48, head = 32, firstWidth = 80;
    // With a 650-wide design each player column is (650-142)/4 = 127 wide, and the first one
    // starts at 15+80+8 = 103.
    const double columnWidth = (width() - 14 - 48 - firstWidth) / 4.0;
    Label1 = asHeadCaption(new QLabel(QStringLiteral("局 数"), this));
    Label1->setGeometry(15, top, firstWidth, head);
    Num = boardList(this);
    Num->setGeometry(19, top + head + 4, firstWidth - 6, height() - top - head - 24);
    for (int i = 0; i < 4; ++i) {
        const int left = int(15 + firstWidth + 8 + i * (columnWidth + 8));
        const int w = int(columnWidth);
        Tou[i] = new PictureBox(this);
        Tou[i]->setGeometry(left + 3, top + 2, 28, 28);
        ID[i] = asHeadCaption(new ElidedLabel(this, QStringLiteral("玩家%1").arg(i)));
        ID[i]->setGeometry(left + 32, top, w - 36, head);
        Grade[i] = boardList(this);
        Grade[i]->setGeometry(left + 6, top + head + 4, w - 10, height() - top - head - 24);
    }
    Image1 = closePicture(this);
    Image1->setGeometry(width() - 34, 9, 22, 22);
    connect(Image1, &PictureBox::clicked, this, &QWidget::hide);
}

void HeroBoard::load()
{
    centreOver(nullptr);
    // The newest games first in view: each non-empty list shows its last
    // line at the top.
    for (QListWidget* list : Grade) {
        // An empty list is skipped, since item(count()-1) would then ask for row -1.
        if (list->count() < 1)
            continue;
        // Lays out the items first, because lines added while the window was hidden may not be
        // laid out yet, and the scroll would use stale positions.
        list->doItemsLayout();
        list->scrollToItem(list->item(list->count() - 1), QAbstractItemView::PositionAtTop);
    }
}

// --- InformationCard -----------------------------------------------------------

const std::array<QString, 9>& InformationCard::captions()
{
    // Built once and shared by every card, and fill() expects its values in this order.
    static const std::array<QString, 9> texts = {
        QStringLiteral("玩家昵称"), QStringLiteral("性    别"), QStringLiteral("所 在 地"),
        QStringLiteral("积    分"), QStringLiteral("信 用 度"), QStringLiteral("登录次数"),
        QStringLiteral("掉线次数"), QStringLiteral("胜场次数"), QStringLiteral("败场次数"),
    };
    return texts;
}

InformationCard::InformationCard(QWidget* owner)
    : FloatingWindow(owner, QString(), QSize(220, 330), QStringLiteral("Information"))
{
    // Nine rows of 30 pixels under the header: caption left, value right.
    for (int row = 0; row < 9; ++row) {
        // Rows start at 38, 68, … 278; the last one ends at 305, inside the 330-high card.
        const int top = 38 + row * 30;
        Caption[row] = plainLabel(this, captions()[row]);
        Caption[row]->setGeometry(13, top, 74, 27);
        Caption[row]->setAlignment(Qt::AlignCenter);
        setTextColour(Caption[row], QColor(0x5a, 0x35, 0x12));
        setPixelFont(Caption[row], 12, true);
        Inf[row] = new ElidedLabel(this);
        Inf[row]->setGeometry(95, top, 110, 27);
        QFont f = Inf[row]->font();
        // A point size, so scaleChildren scales these values in points, not in pixels.
        f.setPointSize(12);
        Inf[row]->setFont(f);
        Inf[row]->setAttribute(Qt::WA_TranslucentBackground);
        setTextColour(Inf[row], QColor(kInk));
        Inf[row]->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    }
}

void InformationCard::fill(const std::array<QString, 9>& values)
{
    // Each value is sized to its own text every time: a label keeps the
    // width of the last text it was sized for, and a longer number shown in
    // it would lose its last digits. A text wider than the card ends in "…".
    for (std::size_t row = 0; row < Inf.size(); ++row) {
        QLabel* value = Inf[row];
        value->setText(values[row]);
        // The room runs from the label's left edge to 12 design pixels short of the card's right
        // edge, at the current zoom. At zoom 1 on a 220-wide card with x 95 that is 113. A
        // 140-wide text then gets 113 and is cut by ElidedLabel.
        const int room = width() - zoomed(12) - value->x();
        value->resize(std::min(value->sizeHint().width(), room), zoomed(27));
    }
}

// --- ChuPaiNotice --------------------------------------------------------------

ChuPaiNotice::ChuPaiNotice(QWidget* owner)
    : FloatingWindow(owner, QStringLiteral("出牌非法"), QSize(180, 64), QStringLiteral("ChuPai"))
{
    setWindowFlag(Qt::WindowStaysOnTopHint);
    Label1 = plainLabel(this, QStringLiteral("出牌非法！\n请重新选牌"));
    // The text starts 50 pixels in, leaving the left part of the background picture clear.
    Label1->setGeometry(50, 8, width() - 58, height() - 16);
    Label1->setAlignment(Qt::AlignCenter);
    setTextColour(Label1, QColor(0x8c, 0x14, 0x14));
    setPixelFont(Label1, 14, true);
    Label1->setCursor(Qt::PointingHandCursor);
    // A click on the text hides the notice.
    connect(ClickFilter::attach(Label1), &ClickFilter::clicked, this, &QWidget::hide);
}

void ChuPaiNotice::load() { centreOver(nullptr); }


// --- ExitDialog ----------------------------------------------------------------

ExitDialog::ExitDialog(QWidget* owner)
    : FloatingWindow(owner, QStringLiteral("退出"), QSize(320, 180), QStringLiteral("frmExit"))
{
    Label1 = plainLabel(this, QStringLiteral("您真的要退出吗？"));
    Label1->setGeometry(10, 52, width() - 20, 30);
    Label1->setAlignment(Qt::AlignCenter);
    setTextColour(Label1, QColor(kInk));
    setPixelFont(Label1, 18, true);
    Label2 = plainLabel(this, QStringLiteral("游戏正在进行，逃跑会扣分！"));
    Label2->setGeometry(10, 86, width() - 20, 24);
    Label2->setAlignment(Qt::AlignCenter);
    setTextColour(Label2, QColor(0xb0, 0x18, 0x18));
    setPixelFont(Label2, 14, false);
    pbCloseMe = new PictureBox(this);
    pbCancel = new PictureBox(this);
    for (PictureBox* b : {pbCloseMe, pbCancel})
        b->setCursor(Qt::PointingHandCursor);
    // Only left clicks emit. The dialog does not hide itself; whoever receives confirmed or
    // cancelled decides what happens next.
    connect(pbCloseMe, &PictureBox::clicked, this, [this](Qt::MouseButton b) {
        if (b == Qt::LeftButton)
            emit confirmed();
    });
    connect(pbCancel, &PictureBox::clicked, this, [this](Qt::MouseButton b) {
        if (b == Qt::LeftButton)
            emit cancelled();
    });
}

void ExitDialog::load()
{
    // Confirm and cancel, 65 x 30 with their pictures, side by side.
    placeDesigned(pbCloseMe, designSize().width() / 2 - 65 - 16, 126, 65, 30);
    placeDesigned(pbCancel, designSize().width() / 2 + 16, 126, 65, 30);
    // The button pictures come from the owning table's picture tables, so the buttons stay without
    // a picture when the owner is not a table.
    if (TableWindow* t = table()) {
        pbCloseMe->setPictureNumber(t->pictureTables.dialogButton[0]);
        pbCancel->setPictureNumber(t->pictureTables.dialogButton[2]);
    }
}

// --- TalkWindow ----------------------------------------------------------------

TalkWindow::TalkWindow(QWidget* owner)
    : FloatingWindow(owner, QStringLiteral("聊天记录"), QSize(340, 220), QStringLiteral("Talk"))
{
    setWindowFlag(Qt::WindowStaysOnTopHint);  // the history stays over the table while open
    Text1 = boardList(this, 12);
    // Unlike the other board lists, the history can take keyboard focus.
    Text1->setFocusPolicy(Qt::StrongFocus);
    Text1->setWordWrap(true);
    Text1->setGeometry(15, 38, width() - 30, height() - 38 - 15);
    Label1 = new PictureLabel(this);
    Label1->setBackgroundPicture(QStringLiteral("Close"));
    Label1->setGeometry(width() - 30, 5, 22, 22);
    Label1->setCursor(Qt::PointingHandCursor);
    Label1->setToolTip(QStringLiteral("关闭"));
    // A click on the close picture only hides the history, so its lines stay.
    connect(ClickFilter::attach(Label1), &ClickFilter::clicked, this, &QWidget::hide);
}

void TalkWindow::placeOnTable(double topFraction, double leftFraction)
{
    const QRect r = mainRect();
    // For a 1000x700 table surface at (0,0) the defaults give x = 300 and y = 462.
    move(r.x() + int(leftFraction * r.width()), r.y() + int(topFraction * r.height()));
}

void TalkWindow::load() { placeOnTable(); }


}  // namespace client
