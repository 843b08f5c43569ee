// The small floating windows over the table: the score board, the hero
// board, the player information card, the illegal-play notice, the exit
// confirmation, the chat history and the sound settings.
#pragma once

#include "picture_button.h"

#include <QLabel>
#include <QListWidget>
#include <QWidget>

#include <array>

namespace client {

// A borderless window drawn on its own background picture.
class FloatingWindow : public QWidget {
    Q_OBJECT
public:
    FloatingWindow(QWidget* owner, const QString& caption, const QSize& size, const QString& background);
    // Centres the window over the given window.
    void centreOver(const QWidget* main);
};

class ScoreBoard : public FloatingWindow {  // `Score`, "战绩板"
    Q_OBJECT
public:
    explicit ScoreBoard(QWidget* owner);
    std::array<QLabel*, 4> ID{};
    std::array<PictureBox*, 4> Tou{};
    std::array<QListWidget*, 8> State{};  // 0..3 the upper lists, 4..7 the lower ones
    PictureBox* Image1 = nullptr;         // close picture

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    QPoint dragOffset_;
    bool dragging_ = false;
};

class HeroBoard : public FloatingWindow {  // `Hero`, "英雄榜"
    Q_OBJECT
public:
    explicit HeroBoard(QWidget* owner);
    QLabel* Label1 = nullptr;
    QListWidget* Num = nullptr;
    std::array<QListWidget*, 4> Grade{};
    std::array<QLabel*, 4> ID{};
    std::array<PictureBox*, 4> Tou{};
    PictureBox* Image1 = nullptr;
};

class InformationCard : public FloatingWindow {  // `Information`
    Q_OBJECT
public:
    explicit InformationCard(QWidget* owner);
    std::array<QLabel*, 9> Inf{};
};

class ChuPaiNotice : public FloatingWindow {  // `ChuPai`, "出牌非法"
    Q_OBJECT
public:
    explicit ChuPaiNotice(QWidget* owner);
    QLabel* Label1 = nullptr;
};

class ExitDialog : public FloatingWindow {  // `frmExit`, "退出"
    Q_OBJECT
public:
    explicit ExitDialog(QWidget* owner);
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;  // the running-away warning
    PictureBox* pbCloseMe = nullptr;
    PictureBox* pbCancel = nullptr;
};

class TalkWindow : public FloatingWindow {  // `Talk`, the chat history
    Q_OBJECT
public:
    explicit TalkWindow(QWidget* owner);
    QListWidget* Text1 = nullptr;
    QLabel* Label1 = nullptr;  // close
};

class SoundSettings : public FloatingWindow {  // `VosSet`, "音效设置"
    Q_OBJECT
public:
    explicit SoundSettings(QWidget* owner);
    std::array<QLabel*, 4> Image1{};           // row captions
    std::array<PictureBox*, 4> Command2{};     // row buttons
    std::array<PictureBox*, 2> Command1{};     // confirm, cancel
    std::array<bool, 4> changed{};             // rows pressed an odd number of times
};

}  // namespace client
