// The small floating windows over the table: the score board, the hero
// board, the player information card, the illegal-play notice, the exit
// confirmation and the chat history. (The sound settings window is in
// settings_window.h.)
//
// Each window is "loaded" the first time it is shown after it was created or
// closed: that is when it places itself and sets up its controls. Hiding
// keeps a window's contents and place; closing unloads it.
#pragma once

#include "picture_button.h"

#include <QLabel>
#include <QListWidget>
#include <QWidget>

#include <array>

namespace client {

class TableWindow;

// Scales the place, size and text of each control inside `parent` by
// `factor` (windows of their own are left alone).
void scaleChildren(QWidget* parent, double factor);

// A borderless window drawn on its own background picture.
class FloatingWindow : public QWidget {
    Q_OBJECT
public:
    FloatingWindow(QWidget* owner, const QString& caption, const QSize& size, const QString& background);

    // Centres the window over the table surface of its owner (over the given
    // widget when the owner is not a table window).
    void centreOver(const QWidget* main);
    // The table surface in screen coordinates: what the window treats as the
    // main window.
    QRect mainRect() const;
    bool loaded() const { return loaded_; }
    // The window at `zoom` times its design size, its controls and their
    // text with it (the table's zoom on the current screen).
    void setZoom(double zoom);
    double zoom() const { return zoom_; }

protected:
    // Runs when the window is shown for the first time since it was created
    // or closed.
    virtual void load() {}
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    TableWindow* table() const;
    // Places a control by its rectangle in the window's design pixels.
    void placeDesigned(QWidget* control, int x, int y, int width, int height) const;
    int zoomed(int designPixels) const { return qRound(designPixels * zoom_); }
    QSize designSize() const { return designSize_; }

private:
    bool loaded_ = false;
    double zoom_ = 1.0;
    QSize designSize_;
    QString background_;
};

class ScoreBoard : public FloatingWindow {  // `Score`, "战绩板"
    Q_OBJECT
public:
    explicit ScoreBoard(QWidget* owner);
    std::array<QLabel*, 4> ID{};
    std::array<PictureBox*, 4> Tou{};
    std::array<QListWidget*, 8> State{};  // 0..3 the columns, 4..7 the checkout line under each
    PictureBox* Image1 = nullptr;         // close picture

protected:
    void load() override;
    // The board is dragged by any point of it.
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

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

protected:
    void load() override;
};

class InformationCard : public FloatingWindow {  // `Information`
    Q_OBJECT
public:
    static const std::array<QString, 9>& captions();
    explicit InformationCard(QWidget* owner);
    std::array<QLabel*, 9> Caption{};
    std::array<QLabel*, 9> Inf{};

    // Shows one player's values, in the order of the captions.
    void fill(const std::array<QString, 9>& values);
};

class ChuPaiNotice : public FloatingWindow {  // `ChuPai`, "出牌非法"
    Q_OBJECT
public:
    explicit ChuPaiNotice(QWidget* owner);
    QLabel* Label1 = nullptr;

protected:
    void load() override;
};

class ExitDialog : public FloatingWindow {  // `frmExit`, "退出"
    Q_OBJECT
public:
    explicit ExitDialog(QWidget* owner);
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;  // the running-away warning
    PictureBox* pbCloseMe = nullptr;
    PictureBox* pbCancel = nullptr;

signals:
    void confirmed();
    void cancelled();

protected:
    void load() override;
};

class TalkWindow : public FloatingWindow {  // `Talk`, the chat history
    Q_OBJECT
public:
    explicit TalkWindow(QWidget* owner);
    QListWidget* Text1 = nullptr;
    PictureLabel* Label1 = nullptr;  // close

    // Where the window goes on load and when Alt-C opens it: 0.66 of the
    // table's height, 0.3 of its width.
    void placeOnTable(double topFraction = 0.66, double leftFraction = 0.3);

protected:
    void load() override;
};

}  // namespace client
