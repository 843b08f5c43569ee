#include "table_window.h"

#include "elided_label.h"

#include "pictures/picture_store.h"

#include <QCloseEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>

#include <cmath>

namespace client {

namespace {

const QString kLightText = QStringLiteral("color: #fff1c8;");

QLabel* plainLabel(QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);  // names and notices come from other people
    return label;
}

QLabel* pictureLabel(QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setScaledContents(true);
    return label;
}

}  // namespace

TableWindow::TableWindow(QWidget* parent) : QWidget(parent)
{
    setWindowTitle(QStringLiteral("Brisvane"));
    setMouseTracking(true);
    build();
    // A window that start-up has not set up yet is still a whole table.
    setUpForScreen(QSize(kDesignWidth, kDesignHeight));
    fillPictureTables();
    layOutFirst();
    layOutSecond();
}

double TableWindow::scaleForScreen(const QSize& screen)
{
    return screen == QSize(kDesignWidth, kDesignHeight) ? 1.0 : kSmallScale;
}

QSize TableWindow::surfaceSize() const
{
    return QSize(qRound(kDesignWidth * scale_), qRound(kDesignHeight * scale_));
}

void TableWindow::place(QWidget* w, double x, double y, double width, double height) const
{
    w->setGeometry(qRound(sx(x)), qRound(sy(y)), qRound(sx(width)), qRound(sy(height)));
}

void TableWindow::setPlainPicture(QLabel* label, const QString& backgroundName)
{
    const QPixmap pixmap = pictures::background(backgroundName);
    if (!pixmap.isNull())
        label->setPixmap(pixmap);
}

void TableWindow::build()
{
    // The table surface. It draws nothing itself: the window paints the
    // table background behind it, across the whole window.
    Pic1 = new QLabel(this);
    Pic1->setMouseTracking(true);
    Pic1->installEventFilter(this);

    // Fixed pictures of the window definition, at the back.
    for (QLabel** l : {&imgDinglan, &imgDilan, &imgLocation, &imgDipai, &imgDifen, &imgBeishu, &Words, &Bird})
        *l = pictureLabel(Pic1);
    setPlainPicture(imgDinglan, QStringLiteral("imgDinglan"));
    setPlainPicture(imgDilan, QStringLiteral("imgDilan"));
    setPlainPicture(imgLocation, QStringLiteral("imgLocation"));
    setPlainPicture(imgDipai, QStringLiteral("imgDipai"));
    setPlainPicture(imgDifen, QStringLiteral("imgDifen"));
    setPlainPicture(imgBeishu, QStringLiteral("imgBeishu"));
    setPlainPicture(Bird, QStringLiteral("Bird"));
    for (QLabel* bar : {imgDinglan, imgDilan}) {
        bar->setMouseTracking(true);
        bar->installEventFilter(this);
    }
    // The set-aside cards and the word picture belong to no part of this
    // game; they exist, but nothing shows them.
    imgDipai->hide();
    Words->hide();

    lblDifen = plainLabel(Pic1);
    lblDifen->setText(QStringLiteral("10"));
    lblBeishu = plainLabel(Pic1);
    lblBeishu->setText(QStringLiteral("1"));
    for (QLabel* l : {lblDifen, lblBeishu}) {
        l->setAlignment(Qt::AlignCenter);
        l->setStyleSheet(QStringLiteral("color: #ffd75e; font-weight: bold;"));
    }

    for (auto*& list : Sysmsg) {
        list = new QListWidget(Pic1);
        list->setFrameShape(QFrame::NoFrame);
        list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        list->setFocusPolicy(Qt::NoFocus);
        list->setSelectionMode(QAbstractItemView::NoSelection);
        list->setStyleSheet(QStringLiteral("QListWidget { background: transparent; color: #ffe9a8; }"
                                           "QListWidget::item { padding: 0px; margin: 0px; }"));
    }
    Location = plainLabel(Pic1);
    Location->setStyleSheet(QStringLiteral("color: #ffe9a8; font-weight: bold;"));
    Location->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    Chat = new QLineEdit(Pic1);
    Chat->setMaxLength(200);
    Chat->setStyleSheet(QStringLiteral("QLineEdit { background: #2a1606; color: #fff1c8; border: 1px solid #c89a44;"
                                       " border-radius: 4px; padding: 0px 6px; selection-background-color: #8a5a24; }"));
    Lbchat = plainLabel(Pic1);
    Lbchat->setText(QStringLiteral("▲"));
    Lbchat->setAlignment(Qt::AlignCenter);
    Lbchat->setToolTip(QStringLiteral("聊天记录"));
    Lbchat->setCursor(Qt::PointingHandCursor);
    Lbchat->setStyleSheet(QStringLiteral("QLabel { background: #5e3410; color: #ffd75e; border: 1px solid #c89a44;"
                                         " border-radius: 4px; font-size: 11px; }"));
    connect(ClickFilter::attach(Lbchat), &ClickFilter::clicked, this, [this](Qt::MouseButton b) {
        if (b == Qt::LeftButton)
            emit chatHistoryClicked();
    });

    for (int p = 0; p < 4; ++p) {
        ImgDefen[p] = pictureLabel(Pic1);
        setPlainPicture(ImgDefen[p], QStringLiteral("ImgDefen"));
        ImgDefen[p]->hide();
        LblDefen[p] = plainLabel(Pic1);
        LblDefen[p]->setText(QStringLiteral("0"));
        LblDefen[p]->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        LblDefen[p]->setStyleSheet(QStringLiteral("color: #ffd75e; font-weight: bold;"));
        LblDefen[p]->hide();
    }
    // While the own score caption is up, the base-score and multiplier
    // plates (which it would cover) give way to it.
    ImgDefen[0]->installEventFilter(this);

    for (int p = 0; p < 4; ++p) {
        Tou[p] = new PictureBox(Pic1);
        connect(Tou[p], &PictureBox::hovered, this, [this, p] { emit headHovered(p); });
        Nid[p] = new ElidedLabel(Pic1);
        Cash[p] = plainLabel(Pic1);
        Level[p] = plainLabel(Pic1);
        Nid[p]->setStyleSheet(QStringLiteral("color: #fff1c8; font-weight: bold;"));
        Cash[p]->setStyleSheet(QStringLiteral("color: #ffd75e;"));
        Level[p]->setStyleSheet(kLightText);
        Speak[p] = new PictureBox(Pic1);
        Speak[p]->hide();
    }
    for (auto*& stack : shanImage) {
        stack = new PictureBox(Pic1);
        stack->hide();
    }
    for (int p = 0; p < 4; ++p) {
        for (auto*& slot : cardImage[p]) {
            slot = new PictureBox(Pic1);
            slot->hide();
        }
    }
    for (int p = 0; p < 4; ++p) {
        OK[p] = new PictureBox(Pic1);
        first[p] = new PictureBox(Pic1);
    }

    for (int i = 0; i < kBottomBarButtons; ++i) {
        AnNiu[i] = new PictureBox(Pic1);
        AnNiu[i]->setCursor(Qt::PointingHandCursor);
        connect(AnNiu[i], &PictureBox::clicked, this, [this, i](Qt::MouseButton b) {
            if (b == Qt::LeftButton)
                emit bottomBarClicked(i);
        });
        connect(AnNiu[i], &PictureBox::hovered, this, [this, i] { emit bottomBarHovered(i); });
    }
    for (int i = 0; i < kActionButtons; ++i) {
        Operation[i] = new PictureBox(Pic1);
        Operation[i]->setCursor(Qt::PointingHandCursor);
        connect(Operation[i], &PictureBox::hovered, this, [this, i] { emit actionHovered(i); });
    }

    Time_Img = pictureLabel(Pic1);
    setPlainPicture(Time_Img, QStringLiteral("Time_Img"));
    Number = plainLabel(Pic1);
    Number->setAlignment(Qt::AlignCenter);
    Number->setStyleSheet(QStringLiteral("color: rgb(0, 255, 0);"));

    WebBrowser1 = new AdvertisementView(Pic1);

    Timerformer = new QTimer(this);
    Timerformer->setSingleShot(true);
    Timerformer->setInterval(kPreviewMs);

    Score = new ScoreBoard(this);
    Hero = new HeroBoard(this);
    Information = new InformationCard(this);
    ChuPai = new ChuPaiNotice(this);
    frmExit = new ExitDialog(this);
    Talk = new TalkWindow(this);
    VosSet = new SoundSettings(this);
    watchPresses();
}

void TableWindow::setUpForScreen(const QSize& screen)
{
    scale_ = scaleForScreen(screen);
    setGeometry(0, 0, screen.width(), screen.height());
    placeSurface();
    paintTable(QStringLiteral("Pic2"));

    // The bars: full width of the surface; on the small surface 800 pixels
    // wide (unscaled) and 117 and 96 pixels high (scaled).
    const QSize surface = surfaceSize();
    if (smallSurface()) {
        imgDinglan->setGeometry(0, 0, 800, qRound(sy(96)));
        imgDilan->setGeometry(0, surface.height() - qRound(sy(117)), 800, qRound(sy(117)));
    } else {
        imgDinglan->setGeometry(0, 0, kDesignWidth, 90);
        imgDilan->setGeometry(0, surface.height() - 117, kDesignWidth, 117);
    }
    place(imgLocation, 685, 654, 340, 41);
    place(imgDipai, 352, 152, 73, 97);
    place(imgDifen, 8, 568, 80, 40);
    place(lblDifen, 40, 576, 36, 28);
    place(imgBeishu, 8, 608, 80, 40);
    place(lblBeishu, 48, 616, 33, 25);
    place(Words, 360, 56, 49, 49);

    // The score captions "当前分数" and their values.
    const double captionX[] = {8, 0, 344, 688};
    const double captionY[] = {615, 88, 88, 88};
    for (int p = 0; p < 4; ++p) {
        place(ImgDefen[p], captionX[p], captionY[p], 65, 20);
        LblDefen[p]->setGeometry(ImgDefen[p]->x() + ImgDefen[p]->width() + qRound(sx(4)), ImgDefen[p]->y(),
                                 qRound(sx(97)), ImgDefen[p]->height());
    }
    imgDinglan->lower();
    imgDilan->lower();
    applySurfaceFonts();
}

void TableWindow::applySurfaceFonts()
{
    // The main window's text size; the small surface gets smaller score
    // labels. (The system lists get theirs with their rows, in the second
    // layout routine; the player details in the first.)
    QFont base = font();
    base.setPointSize(10);
    setFont(base);
    for (int p = 0; p < 4; ++p) {
        for (QLabel* l : {ImgDefen[p], LblDefen[p]}) {
            QFont f = l->font();
            f.setPointSize(smallSurface() ? 8 : 10);
            l->setFont(f);
        }
    }
}

void TableWindow::fillPictureTables() { pictureTables = PictureTables::fill(smallSurface()); }

void TableWindow::placeSurface()
{
    // The surface of the chosen scale, centred; on a screen of exactly that
    // size it covers the whole window.
    const QSize surface = surfaceSize();
    Pic1->setGeometry((width() - surface.width()) / 2, (height() - surface.height()) / 2, surface.width(),
                      surface.height());
}

QRect TableWindow::mainRect() const
{
    return QRect(Pic1->mapToGlobal(QPoint(0, 0)), Pic1->size());
}

void TableWindow::centreOverTable(QWidget* floating) const
{
    const QRect r = mainRect();
    floating->move((r.width() - floating->width()) / 2 + r.x(), (r.height() - floating->height()) / 2 + r.y());
}

void TableWindow::paintTable(const QString& backgroundName)
{
    const QPixmap pixmap = pictures::background(backgroundName);
    if (pixmap.isNull())
        return;  // a missing picture leaves the table as it was
    tableBackground_ = backgroundName;
    tablePixmap_ = pixmap;
    // The cloth around a centred surface takes the table's own colours.
    feltCentre_ = pixmap.copy(pixmap.width() / 2, pixmap.height() / 5, 1, 1).toImage().pixelColor(0, 0);
    feltEdge_ = pixmap.copy(2, pixmap.height() / 2, 1, 1).toImage().pixelColor(0, 0);
    Pic1->lower();
    update();
}

void TableWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRect surface = Pic1->geometry();
    if (surface.contains(rect())) {
        if (tablePixmap_.isNull())
            painter.fillRect(rect(), feltEdge_);
        else
            painter.drawPixmap(surface, tablePixmap_);
        return;
    }
    // A larger screen: the rest of the window is the same cloth, darker
    // towards the screen edges, and the table surface sits on it in a
    // wooden rim, so the table reads as one piece in the middle.
    QRadialGradient cloth(QPointF(rect().center()), std::hypot(width() / 2.0, height() / 2.0));
    cloth.setColorAt(0.0, feltCentre_);
    cloth.setColorAt(0.6, feltEdge_);
    cloth.setColorAt(1.0, feltEdge_.darker(160));
    painter.fillRect(rect(), cloth);
    for (int i = 12; i > 0; --i)  // a soft shadow under the rim
        painter.fillRect(surface.adjusted(-i - 4, -i - 2, i + 4, i + 8), QColor(0, 0, 0, 10));
    painter.fillRect(surface.adjusted(-6, -6, 6, 6), QColor(0x4A, 0x2A, 0x10));
    painter.setPen(QPen(QColor(0xC8, 0x9A, 0x44), 1));
    painter.drawRect(surface.adjusted(-6, -6, 5, 5));
    painter.drawRect(surface.adjusted(-2, -2, 1, 1));
    if (tablePixmap_.isNull())
        painter.fillRect(surface, feltEdge_);
    else
        painter.drawPixmap(surface, tablePixmap_);
}

void TableWindow::setStatusLine(const QString& line)
{
    Sysmsg[0]->clear();
    Sysmsg[0]->addItem(line);
}

void TableWindow::addStatusLine(const QString& line) { Sysmsg[0]->addItem(line); }

void TableWindow::clearSystemLists()
{
    for (auto* list : Sysmsg)
        list->clear();
}

static QStringList listLines(const QListWidget* list)
{
    QStringList lines;
    for (int i = 0; i < list->count(); ++i)
        lines << list->item(i)->text();
    return lines;
}

QStringList TableWindow::statusLines() const { return listLines(Sysmsg[0]); }
QStringList TableWindow::welcomeLines() const { return listLines(Sysmsg[1]); }

void TableWindow::setBottomBarPicture(int button, int entry)
{
    if (button < 0 || button >= kBottomBarButtons || entry < 0 || entry >= int(pictureTables.bottomBar.size()))
        return;
    bottomBarEntry_[button] = entry;
    AnNiu[button]->setPictureNumber(pictureTables.bottomBar[entry]);
}

void TableWindow::setActionPicture(int button, int entry)
{
    if (button < 0 || button >= kActionButtons || entry < 0 || entry >= int(pictureTables.actionButton.size()))
        return;
    actionEntry_[button] = entry;
    Operation[button]->setPictureNumber(pictureTables.actionButton[entry]);
}

bool TableWindow::validFaceCode(int c)
{
    // Codes past the face table are refused as well: they name no picture.
    if (c < 0 || c >= int(std::tuple_size_v<decltype(PictureTables::cardFace)>))
        return false;
    const int suit = c / 16;
    if (c % 16 < 3 && (suit == 0 || suit == 2 || suit == 3))
        return false;
    return true;
}

bool TableWindow::drawCard(int position, int slot, int faceCode)
{
    if (!validFaceCode(faceCode))
        return false;
    if (position < 0 || position >= 4 || slot < 0 || slot >= kCardSlots)
        return true;
    const int number = pictureTables.cardFace[faceCode];
    if (number > 0)
        cardImage[position][slot]->setPictureNumber(number);
    return true;
}

const std::array<std::array<QSize, 4>, 3>& TableWindow::stackFrameSizes()
{
    static const std::array<std::array<QSize, 4>, 3> sizes = {{
        {QSize(108, 200), QSize(240, 200), QSize(240, 200), QSize(240, 200)},  // left
        {QSize(146, 126), QSize(220, 175), QSize(220, 175), QSize(220, 175)},  // top
        {QSize(216, 200), QSize(240, 200), QSize(240, 200), QSize(240, 200)},  // right
    }};
    return sizes;
}

void TableWindow::showStack(int position, int size)
{
    if (position < 1 || position > 3 || size < 0 || size > 3)
        return;
    PictureBox* stack = shanImage[position - 1];
    stack->setPictureNumber(pictureTables.deckAnimation[position - 1][size]);
    const QSize frame = stackFrameSizes()[position - 1][size];
    stack->resize(qRound(sx(frame.width())), qRound(sy(frame.height())));
    stack->raise();
    stack->show();
}

void TableWindow::showAdvertisementPage(const QString& address)
{
    showAdvertisement(AdvertisementView::addressOf(address));
}

void TableWindow::showAdvertisement(const QUrl& url)
{
    if (WebBrowser1->failed())
        return;
    // Parked outside the surface until the page has loaded.
    WebBrowser1->move(Pic1->width(), Pic1->height());
    WebBrowser1->show();
    WebBrowser1->raise();
    WebBrowser1->navigate(url);
}

void TableWindow::clearSeat(int position)
{
    if (position < 0 || position >= 4)
        return;
    Tou[position]->clearPicture();
    Nid[position]->clear();
    Cash[position]->clear();
    Level[position]->clear();
}

void TableWindow::showReady(int position, bool ready)
{
    if (position < 0 || position >= 4)
        return;
    OK[position]->setVisible(ready);
    if (ready)
        OK[position]->raise();
}

void TableWindow::toggleCloth()
{
    if (smallSurface())
        return;
    alternateCloth_ = !alternateCloth_;
    paintTable(alternateCloth_ ? QStringLiteral("pic4") : QStringLiteral("pic3"));
}

void TableWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeSurface();
    if (isVisible() && !isMinimized())
        emit resizedNormal();
}

void TableWindow::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange)
        return;
    // Coming back from the task bar counts as a resize of the window.
    const auto* change = static_cast<QWindowStateChangeEvent*>(event);
    if ((change->oldState() & Qt::WindowMinimized) && !isMinimized() && isVisible())
        emit resizedNormal();
}

void TableWindow::closeEvent(QCloseEvent* event)
{
    if (closeHandler_)
        closeHandler_();
    event->accept();
}

bool TableWindow::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate)
        emit activated();
    return QWidget::event(event);
}

bool TableWindow::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseMove: {
        // Only the bare table and the two bars count. A move over a button
        // or a bar that travels on to the surface is not a move onto the
        // bare table (the bars report their own moves).
        if (watched == Pic1) {
            const auto* move = static_cast<QMouseEvent*>(event);
            QWidget* under = Pic1->childAt(move->position().toPoint());
            if (!under)
                emit tableHovered();
        } else if (watched == imgDilan) {
            emit tableHovered();
        } else if (watched == imgDinglan) {
            emit topBarHovered();
        }
        break;
    }
    case QEvent::Show:
        if (watched == ImgDefen[0])
            for (QWidget* w : {static_cast<QWidget*>(imgDifen), static_cast<QWidget*>(lblDifen),
                               static_cast<QWidget*>(imgBeishu), static_cast<QWidget*>(lblBeishu)})
                w->hide();
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace client
