#include "dialogs.h"

#include "pictures/picture_store.h"

#include <QMouseEvent>
#include <QPalette>

namespace client {

namespace {

QLabel* plainLabel(QWidget* parent, const QString& text = {})
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    return label;
}

}  // namespace

FloatingWindow::FloatingWindow(QWidget* owner, const QString& caption, const QSize& size, const QString& background)
    : QWidget(owner, Qt::Tool | Qt::FramelessWindowHint)
{
    setWindowTitle(caption);
    setFixedSize(size);
    QPixmap bg = pictures::background(background);
    if (!bg.isNull()) {
        QPalette pal = palette();
        pal.setBrush(QPalette::Window, bg.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        setPalette(pal);
        setAutoFillBackground(true);
    }
}

void FloatingWindow::centreOver(const QWidget* main)
{
    move((main->width() - width()) / 2 + main->x(), (main->height() - height()) / 2 + main->y());
}

ScoreBoard::ScoreBoard(QWidget* owner)
    : FloatingWindow(owner, QStringLiteral("战绩板"), QSize(640, 480), QStringLiteral("Score"))
{
    for (int i = 0; i < 4; ++i) {
        ID[i] = plainLabel(this, QStringLiteral("玩家%1").arg(i));
        Tou[i] = new PictureBox(this);
    }
    for (auto*& list : State)
        list = new QListWidget(this);
    Image1 = new PictureBox(this);
    connect(Image1, &PictureBox::clicked, this, &QWidget::hide);
}

void ScoreBoard::mousePressEvent(QMouseEvent* event)
{
    // The board can be dragged by any point of it.
    if (event->button() == Qt::LeftButton) {
        dragging_ = true;
        dragOffset_ = event->globalPosition().toPoint() - frameGeometry().topLeft();
    }
}

void ScoreBoard::mouseMoveEvent(QMouseEvent* event)
{
    if (dragging_ && (event->buttons() & Qt::LeftButton))
        move(event->globalPosition().toPoint() - dragOffset_);
    else
        dragging_ = false;
}

HeroBoard::HeroBoard(QWidget* owner)
    : FloatingWindow(owner, QStringLiteral("英雄榜"), QSize(650, 400), QStringLiteral("Hero"))
{
    Label1 = plainLabel(this, QStringLiteral("局 数"));
    Num = new QListWidget(this);
    for (int i = 0; i < 4; ++i) {
        Grade[i] = new QListWidget(this);
        ID[i] = plainLabel(this, QStringLiteral("玩家%1").arg(i));
        Tou[i] = new PictureBox(this);
    }
    Image1 = new PictureBox(this);
    connect(Image1, &PictureBox::clicked, this, &QWidget::hide);
}

InformationCard::InformationCard(QWidget* owner)
    : FloatingWindow(owner, QString(), QSize(220, 330), QStringLiteral("Information"))
{
    for (auto*& value : Inf)
        value = plainLabel(this);
}

ChuPaiNotice::ChuPaiNotice(QWidget* owner)
    : FloatingWindow(owner, QStringLiteral("出牌非法"), QSize(180, 64), QStringLiteral("ChuPai"))
{
    Label1 = plainLabel(this);
}

ExitDialog::ExitDialog(QWidget* owner)
    : FloatingWindow(owner, QStringLiteral("退出"), QSize(320, 180), QStringLiteral("frmExit"))
{
    Label1 = plainLabel(this, QStringLiteral("您真的要退出吗？"));
    Label2 = plainLabel(this, QStringLiteral("游戏正在进行，逃跑会扣分！"));
    pbCloseMe = new PictureBox(this);
    pbCancel = new PictureBox(this);
}

TalkWindow::TalkWindow(QWidget* owner)
    : FloatingWindow(owner, QString(), QSize(300, 180), QStringLiteral("Talk"))
{
    Text1 = new QListWidget(this);
    Label1 = plainLabel(this);
}

SoundSettings::SoundSettings(QWidget* owner)
    : FloatingWindow(owner, QStringLiteral("音效设置"), QSize(250, 310), QStringLiteral("VosSet"))
{
    for (int i = 0; i < 4; ++i) {
        Image1[i] = plainLabel(this);
        Command2[i] = new PictureBox(this);
    }
    for (auto*& button : Command1)
        button = new PictureBox(this);
}

}  // namespace client
