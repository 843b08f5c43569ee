#include "table_window.h"

#include "picture_tables.h"
#include "pictures/picture_store.h"

#include <QCloseEvent>
#include <QResizeEvent>

namespace client {

namespace {

QLabel* plainLabel(QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);  // names and notices come from other people
    return label;
}

}  // namespace

TableWindow::TableWindow(QWidget* parent) : QWidget(parent)
{
    setWindowTitle(QStringLiteral("Brisvane"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(18, 70, 40));
    setPalette(pal);
    build();
    setUpForScreen(QSize(kDesignWidth, kDesignHeight));
}

double TableWindow::scaleForScreen(const QSize& screen)
{
    return screen == QSize(kDesignWidth, kDesignHeight) ? 1.0 : kSmallScale;
}

void TableWindow::build()
{
    Pic1 = new QLabel(this);
    static_cast<QLabel*>(Pic1)->setScaledContents(true);
    Pic1->setMouseTracking(true);

    for (auto*& list : Sysmsg) {
        list = new QListWidget(Pic1);
        list->setFrameShape(QFrame::NoFrame);
        list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        list->setFocusPolicy(Qt::NoFocus);
        list->setStyleSheet(QStringLiteral("QListWidget { background: transparent; color: #ffe9a8; }"));
    }
    Location = plainLabel(Pic1);
    Location->setStyleSheet(QStringLiteral("color: #fff6d0;"));
    Time_Img = new QLabel(Pic1);
    Time_Img->setScaledContents(true);
    Number = plainLabel(Pic1);
    Number->setAlignment(Qt::AlignCenter);
    Chat = new QLineEdit(Pic1);
    Chat->setMaxLength(200);

    for (int i = 0; i < kBottomBarButtons; ++i) {
        AnNiu[i] = new PictureBox(Pic1);
        connect(AnNiu[i], &PictureBox::clicked, this, [this, i](Qt::MouseButton b) {
            if (b == Qt::LeftButton)
                emit bottomBarClicked(i);
        });
    }
    for (auto*& op : Operation) {
        op = new PictureBox(Pic1);
        op->hide();
        op->setEnabled(false);
    }
    for (int p = 0; p < 4; ++p) {
        Tou[p] = new PictureBox(Pic1);
        Nid[p] = plainLabel(Pic1);
        Cash[p] = plainLabel(Pic1);
        Level[p] = plainLabel(Pic1);
        for (QLabel* l : {Nid[p], Cash[p], Level[p]})
            l->setStyleSheet(QStringLiteral("color: #fff6d0;"));
        OK[p] = new PictureBox(Pic1);
        OK[p]->hide();
        Speak[p] = new PictureBox(Pic1);
        Speak[p]->hide();
        ImgDefen[p] = plainLabel(Pic1);
        ImgDefen[p]->setText(QStringLiteral("当前分数"));
        ImgDefen[p]->hide();
        LblDefen[p] = plainLabel(Pic1);
        LblDefen[p]->setText(QStringLiteral("0"));
        LblDefen[p]->hide();
        first[p] = new PictureBox(Pic1);
        first[p]->hide();
        for (auto*& slot : cardImage[p]) {
            slot = new PictureBox(Pic1);
            slot->hide();
        }
    }
    for (auto*& stack : shanImage) {
        stack = new PictureBox(Pic1);
        stack->hide();
    }
    for (QLabel** l : {&Lbchat, &Bird, &WebBrowser1, &imgLocation, &imgDilan, &imgDinglan, &imgDipai, &imgDifen,
                       &imgBeishu, &Words}) {
        *l = new QLabel(Pic1);
        (*l)->setScaledContents(true);
    }
    WebBrowser1->hide();
    lblDifen = plainLabel(Pic1);
    lblDifen->setText(QStringLiteral("10"));
    lblBeishu = plainLabel(Pic1);
    lblBeishu->setText(QStringLiteral("1"));

    Score = new ScoreBoard(this);
    Hero = new HeroBoard(this);
    Information = new InformationCard(this);
    ChuPai = new ChuPaiNotice(this);
    frmExit = new ExitDialog(this);
    Talk = new TalkWindow(this);
    VosSet = new SoundSettings(this);
}

void TableWindow::setUpForScreen(const QSize& screen)
{
    scale_ = scaleForScreen(screen);
    pictureTables = PictureTables::fill(smallSurface());
    placeSurface();

    auto place = [this](QWidget* w, double x, double y, double width, double height) {
        w->setGeometry(int(sx(x)), int(sy(y)), int(sx(width)), int(sy(height)));
    };
    QPixmap table = pictures::background(QStringLiteral("Pic2"));
    if (!table.isNull())
        static_cast<QLabel*>(Pic1)->setPixmap(table);

    // Bottom bar: send, then chat and three more in a row, then a second row.
    place(AnNiu[0], 573, 730, 50, 30);
    place(AnNiu[1], 648, 699, 60, 30);
    for (int i = 2; i <= 4; ++i)
        place(AnNiu[i], 648 + 70 * (i - 1), 699, 60, 30);
    place(AnNiu[5], 648, 731, 60, 30);
    for (int i = 6; i <= 8; ++i)
        place(AnNiu[i], 648 + 70 * (i - 5), 731, 60, 30);
    for (int i = 0; i < kBottomBarButtons; ++i) {
        int entry = i <= 2 ? 2 * i : 2 * i + 2;
        setBottomBarPicture(i, entry);
        AnNiu[i]->show();
        AnNiu[i]->raise();
    }
    buttonState.fill(0);
    buttonState[BtnStart] = -1;

    place(Tou[0], 10, 668, 85, 90);
    const double headX[] = {7, 350, 693};
    for (int p = 1; p < 4; ++p)
        place(Tou[p], headX[p - 1], 15, 70, 62);

    const QSize surface = Pic1->size();
    const double W = surface.width(), H = surface.height();
    const double labelLeft[] = {0.173, 0.163, 0.5, 0.83};
    const double nidTop[] = {0.91, 0.02, 0.02, 0.02};
    const double cashTop[] = {0.941, 0.055, 0.055, 0.055};
    const double levelTop[] = {0.968, 0.08, 0.08, 0.08};
    for (int p = 0; p < 4; ++p) {
        Nid[p]->move(int(labelLeft[p] * W), int(nidTop[p] * H));
        Cash[p]->move(int(labelLeft[p] * W), int(cashTop[p] * H));
        Level[p]->move(int(labelLeft[p] * W), int(levelTop[p] * H));
        for (QLabel* l : {Nid[p], Cash[p], Level[p]})
            l->resize(int(sx(170)), int(sy(20)));
    }
    Location->setGeometry(int(0.742 * W), int(0.87 * H), int(sx(240)), int(sy(24)));

    const double markerX[] = {460, 60, 460, 900};
    const double markerY[] = {630, 280, 88, 280};
    for (int p = 0; p < 4; ++p)
        place(OK[p], markerX[p], markerY[p], 70, 29);

    const double captionX[] = {8, 0, 344, 688};
    const double captionY[] = {615, 88, 88, 88};
    for (int p = 0; p < 4; ++p) {
        place(ImgDefen[p], captionX[p], captionY[p], 65, 20);
        LblDefen[p]->setGeometry(ImgDefen[p]->x() + ImgDefen[p]->width() + 4, ImgDefen[p]->y(), int(sx(97)),
                                 ImgDefen[p]->height());
    }

    // The turn clock starts below the visible area.
    place(Time_Img, 920, 778, 81, 38);
    Number->setGeometry(Time_Img->x() + int(sx(48)), Time_Img->y() + int(sy(5)), int(sx(24)), int(sy(24)));

    const int listHeight = smallSurface() ? int((26 * scale_ + 4) / 2) : 13;
    const int listTop = smallSurface() ? int(696 * scale_ - 2) : 696;
    Sysmsg[0]->setGeometry(int(sx(312)), listTop, int(sx(281)), listHeight);
    Sysmsg[1]->setGeometry(int(sx(312)), listTop + listHeight, int(sx(281)), listHeight);
    QFont small = font();
    small.setPointSize(smallSurface() ? 8 : 9);
    for (auto* list : Sysmsg)
        list->setFont(small);
    place(Chat, 312, 732, 250, 33);
}

void TableWindow::placeSurface()
{
    const QSize surface(int(kDesignWidth * scale_), int(kDesignHeight * scale_));
    Pic1->setGeometry((width() - surface.width()) / 2, (height() - surface.height()) / 2, surface.width(),
                      surface.height());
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
    if (entry < 0 || entry >= int(pictureTables.bottomBar.size()))
        return;
    bottomBarEntry_[button] = entry;
    AnNiu[button]->setPictureNumber(pictureTables.bottomBar[entry]);
}

void TableWindow::clearSeat(int position)
{
    Tou[position]->clearPicture();
    Nid[position]->clear();
    Cash[position]->clear();
    Level[position]->clear();
}

void TableWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeSurface();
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

}  // namespace client
