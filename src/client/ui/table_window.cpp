#include "table_window.h"

#include "elided_label.h"
#include "text_colour.h"

#include "pictures/picture_render.h"
#include "pictures/picture_store.h"

#include <QApplication>
#include <QCloseEvent>
#include <QPixmapCache>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QWindow>

#include <cmath>

namespace client {

namespace {

const QColor kLightText(0xff, 0xf1, 0xc8);
const QColor kGold(0xff, 0xd7, 0x5e);

QLabel* plainLabel(QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);  // names and notices come from other people
    return label;
}

PictureLabel* pictureLabel(QWidget* parent, const QString& backgroundName = {})
{
    auto* label = new PictureLabel(parent);
    if (!backgroundName.isEmpty())
        label->setBackgroundPicture(backgroundName);
    return label;
}

}  // namespace

TableWindow::TableWindow(QWidget* parent) : QWidget(parent)
{
    setWindowTitle(QStringLiteral("Brisvane"));
    // Room for the pictures drawn for a large screen (see picture_render.h).
    QPixmapCache::setCacheLimit(std::max(QPixmapCache::cacheLimit(), pictures::kPictureCacheKiB));
    // The table is the whole screen: no title bar or frame, also where a
    // window manager would give the window one when it leaves full screen.
    setWindowFlag(Qt::FramelessWindowHint);
    setMouseTracking(true);
    build();
    // A window that start-up has not set up yet is still a whole table.
    setUpForScreen(QSize(kDesignWidth, kDesignHeight));
    fillPictureTables();
    layOutFirst();
    layOutSecond();
}

TableWindow::~TableWindow() { pictures::stopDrawing(); }

void TableWindow::place(QWidget* w, double x, double y, double width, double height) const
{
    w->setGeometry(qRound(sx(x)), qRound(sy(y)), qRound(sx(width)), qRound(sy(height)));
}

void TableWindow::build()
{
    // The table surface. It draws nothing itself: the window paints the
    // table background behind it, across the whole window.
    Pic1 = new QLabel(this);
    Pic1->setMouseTracking(true);
    Pic1->installEventFilter(this);

    // Fixed pictures of the window definition, at the back.
    imgDinglan = pictureLabel(Pic1, QStringLiteral("imgDinglan"));
    imgDilan = pictureLabel(Pic1, QStringLiteral("imgDilan"));
    imgLocation = pictureLabel(Pic1, QStringLiteral("imgLocation"));
    imgDipai = pictureLabel(Pic1, QStringLiteral("imgDipai"));
    imgDifen = pictureLabel(Pic1, QStringLiteral("imgDifen"));
    imgBeishu = pictureLabel(Pic1, QStringLiteral("imgBeishu"));
    Words = pictureLabel(Pic1);
    Bird = pictureLabel(Pic1, QStringLiteral("Bird"));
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
        setTextColour(l, kGold);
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
    setTextColour(Location, QColor(0xff, 0xe9, 0xa8), true);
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
                                         " border-radius: 4px; }"));
    connect(ClickFilter::attach(Lbchat), &ClickFilter::clicked, this, [this](Qt::MouseButton b) {
        if (b == Qt::LeftButton)
            emit chatHistoryClicked();
    });

    for (int p = 0; p < 4; ++p) {
        ImgDefen[p] = pictureLabel(Pic1, QStringLiteral("ImgDefen"));
        ImgDefen[p]->hide();
        LblDefen[p] = plainLabel(Pic1);
        LblDefen[p]->setText(QStringLiteral("0"));
        LblDefen[p]->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        setTextColour(LblDefen[p], kGold, true);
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
        setTextColour(Nid[p], kLightText, true);
        setTextColour(Cash[p], kGold);
        setTextColour(Level[p], kLightText);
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

    Time_Img = pictureLabel(Pic1, QStringLiteral("Time_Img"));
    Number = plainLabel(Pic1);
    Number->setAlignment(Qt::AlignCenter);
    Number->setStyleSheet(QStringLiteral("color: rgb(0, 255, 0);"));

    WebBrowser1 = new AdvertisementView(Pic1);

    connect(&pictures::PictureNotifier::instance(), &pictures::PictureNotifier::ready, this, [this] {
        if (clothStandIn_)
            update();
    });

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
    scale_ = TableScale::forScreen(screen);
    setGeometry(0, 0, scale_.screen().width(), scale_.screen().height());
    placeSurface();
    paintTable(QStringLiteral("Pic2"));

    // The bars: full width of the surface; on the small surface 800 pixels
    // of its own wide and 117 and 96 table pixels high.
    const QSize surface = surfaceSize();
    if (smallSurface()) {
        imgDinglan->setGeometry(0, 0, px(800), qRound(sy(96)));
        imgDilan->setGeometry(0, surface.height() - qRound(sy(117)), px(800), qRound(sy(117)));
    } else {
        imgDinglan->setGeometry(0, 0, px(kDesignWidth), px(90));
        imgDilan->setGeometry(0, surface.height() - px(117), px(kDesignWidth), px(117));
    }
    // The plate is 340 wide from 685: its last column would lie past the
    // table's right edge, so only what lies on the table is placed.
    place(imgLocation, 685, 654, kDesignWidth - 685, 41);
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
    for (FloatingWindow* floating : floatingWindows())
        floating->setZoom(scale_.zoom());
}

void TableWindow::followScreen(QScreen* screen)
{
    if (!screen || screen == screen_)
        return;
    if (screen_)
        disconnect(screen_, nullptr, this, nullptr);
    screen_ = screen;
    connect(screen, &QScreen::geometryChanged, this, [this](const QRect& g) { scaleToScreen(g.size()); });
}

void TableWindow::scaleToScreen(const QSize& screen)
{
    // The design chosen at start stays: its pictures and the game's card
    // rows are in place. Only the size changes, by the ratio of the scales.
    const TableScale next = TableScale::forScreen(screen, smallSurface());
    if (next.screen() == scale_.screen())
        return;
    const double factor = next.zoom() / scale_.zoom();
    scale_ = next;
    setGeometry(0, 0, scale_.screen().width(), scale_.screen().height());
    placeSurface();
    scaleChildren(Pic1, factor);
    for (FloatingWindow* floating : floatingWindows())
        floating->setZoom(scale_.zoom());
    if (facesAsked_)
        prepareCardFaces();
    update();
}

void TableWindow::setLocation(const QString& location)
{
    Location->setText(location);
    QFont f = Location->font();
    int size = smallSurface() ? 10 : 12;
    if (location.size() > 10)
        size -= 2;
    f.setPointSizeF(points(size));
    Location->setFont(f);
}

void TableWindow::applySurfaceFonts()
{
    // The main window's text size; the small surface gets smaller score
    // labels. (The system lists get theirs with their rows, in the second
    // layout routine; the player details in the first.)
    QFont base = font();
    base.setPointSizeF(points(10));
    setFont(base);
    for (int p = 0; p < 4; ++p) {
        for (QLabel* l : {static_cast<QLabel*>(ImgDefen[p]), LblDefen[p]}) {
            QFont f = l->font();
            f.setPointSizeF(points(smallSurface() ? 8 : 10));
            l->setFont(f);
        }
    }
    QFont arrow = Lbchat->font();
    arrow.setPixelSize(px(11));
    Lbchat->setFont(arrow);
    // The base score and multiplier digits: the application's text size, in
    // bold, zoomed with the table.
    QFont digits = QApplication::font();
    digits.setBold(true);
    if (digits.pointSizeF() > 0)
        digits.setPointSizeF(digits.pointSizeF() * scale_.zoom());
    else
        digits.setPixelSize(qMax(1, qRound(digits.pixelSize() * scale_.zoom())));
    for (QLabel* l : {lblDifen, lblBeishu})
        l->setFont(digits);
}

void TableWindow::fillPictureTables() { pictureTables = PictureTables::fill(smallSurface()); }

void TableWindow::placeSurface()
{
    // The surface of the chosen scale, centred; it touches two opposite edges
    // of the window, or all four on a screen of the design's shape.
    const QSize surface = surfaceSize();
    Pic1->setGeometry((width() - surface.width()) / 2, (height() - surface.height()) / 2, surface.width(),
                      surface.height());
    update();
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
    if (!pictures::backgroundSize(backgroundName).isValid())
        return;  // a missing picture leaves the table as it was
    tableBackground_ = backgroundName;
    Pic1->lower();
    update();
}

void TableWindow::paintEvent(QPaintEvent*)
{
    if (!painted_) {
        painted_ = true;
        QMetaObject::invokeMethod(this, &TableWindow::firstPainted, Qt::QueuedConnection);
    }
    // The cloth is drawn once per window size, surface and density: the
    // table's picture where the surface is, running on to the window's edges.
    const QRect surface = Pic1->geometry();
    const QString key = QStringLiteral("%1 %2x%3 %4,%5,%6x%7 %8")
                            .arg(tableBackground_)
                            .arg(width())
                            .arg(height())
                            .arg(surface.x())
                            .arg(surface.y())
                            .arg(surface.width())
                            .arg(surface.height())
                            .arg(devicePixelRatioF());
    if (key != clothKey_ || clothStandIn_) {
        cloth_ = pictures::tableClothFor(tableBackground_, size(), surface, devicePixelRatioF(), &clothStandIn_);
        clothKey_ = key;
    }
    QPainter painter(this);
    if (cloth_.isNull() || clothStandIn_) {
        // Until the cloth for this window is drawn: the table's own picture
        // on the surface, the cloth's edge colour around it.
        painter.fillRect(rect(), QColor(0x0D, 0x3A, 0x1F));
        if (!cloth_.isNull()) {
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.drawPixmap(surface, cloth_);
        }
        return;
    }
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(rect(), cloth_);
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
    if (ready && !facesAsked_)
        prepareCardFaces();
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

void TableWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A move to another screen scales the table to that screen.
    if (QWindow* handle = windowHandle(); handle && handle != watchedHandle_) {
        watchedHandle_ = handle;
        connect(handle, &QWindow::screenChanged, this, [this](QScreen* screen) {
            if (!screen_ || !screen)
                return;
            followScreen(screen);
            scaleToScreen(screen->geometry().size());
        });
    }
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
