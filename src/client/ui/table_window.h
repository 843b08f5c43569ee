// The table window: a full-screen window titled "Brisvane" whose table
// surface `Pic1` is drawn for 1024 x 768 and scaled to 800 x 600 on every
// other screen size, centred in the window.
#pragma once

#include "dialogs.h"
#include "picture_button.h"
#include "picture_tables.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QWidget>

#include <array>
#include <functional>

namespace client {

inline constexpr int kBottomBarButtons = 9;
inline constexpr int kActionButtons = 6;

// Indices of the bottom-bar buttons `AnNiu`.
enum BottomBarButton { BtnSend = 0, BtnChatHistory, BtnStart, BtnSettings, BtnHide, BtnScore, BtnHero, BtnRules, BtnExit };

class TableWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr int kDesignWidth = 1024;
    static constexpr int kDesignHeight = 768;
    static constexpr double kSmallScale = 0.78125;

    explicit TableWindow(QWidget* parent = nullptr);

    // 1.0 on a 1024 x 768 screen, 0.78125 on any other.
    static double scaleForScreen(const QSize& screen);
    void setUpForScreen(const QSize& screen);
    double scaleX() const { return scale_; }
    double scaleY() const { return scale_; }
    bool smallSurface() const { return scale_ != 1.0; }
    // A design coordinate on the current surface.
    double sx(double designX) const { return designX * scale_; }
    double sy(double designY) const { return designY * scale_; }

    // The status list (`Sysmsg` 0) and the welcome list (`Sysmsg` 1).
    void setStatusLine(const QString& line);
    void addStatusLine(const QString& line);
    void clearSystemLists();
    QStringList statusLines() const;
    QStringList welcomeLines() const;

    // Bottom-bar button pictures by entry of the bottom-bar button table.
    void setBottomBarPicture(int button, int entry);
    int bottomBarEntry(int button) const { return bottomBarEntry_[button]; }

    // The seat labels, portrait and ready mark of one position.
    void clearSeat(int position);

    PictureTables pictureTables;

    QWidget* Pic1 = nullptr;
    std::array<QListWidget*, 2> Sysmsg{};
    QLabel* Location = nullptr;
    QLabel* Time_Img = nullptr;
    QLabel* Number = nullptr;
    QLineEdit* Chat = nullptr;
    std::array<PictureBox*, kBottomBarButtons> AnNiu{};
    std::array<short, kBottomBarButtons> buttonState{};  // element 2 guards start/continue
    std::array<PictureBox*, kActionButtons> Operation{};
    std::array<PictureBox*, 4> Tou{};
    std::array<QLabel*, 4> Nid{};
    std::array<QLabel*, 4> Cash{};
    std::array<QLabel*, 4> Level{};
    std::array<PictureBox*, 4> OK{};
    std::array<PictureBox*, 4> Speak{};
    std::array<QLabel*, 4> ImgDefen{};
    std::array<QLabel*, 4> LblDefen{};
    std::array<PictureBox*, 4> first{};                               // place badges
    std::array<std::array<PictureBox*, 27>, 4> cardImage{};           // cardImage0..cardImage3
    std::array<PictureBox*, 3> shanImage{};                           // opponents' stacks
    QLabel* Lbchat = nullptr;
    QLabel* Bird = nullptr;         // advertisement frame
    QLabel* WebBrowser1 = nullptr;  // advertisement page
    QLabel* imgLocation = nullptr;
    QLabel* imgDilan = nullptr;
    QLabel* imgDinglan = nullptr;
    QLabel* imgDipai = nullptr;
    QLabel* imgDifen = nullptr;
    QLabel* lblDifen = nullptr;
    QLabel* imgBeishu = nullptr;
    QLabel* lblBeishu = nullptr;
    QLabel* Words = nullptr;

    // The floating windows.
    ScoreBoard* Score = nullptr;
    HeroBoard* Hero = nullptr;
    InformationCard* Information = nullptr;
    ChuPaiNotice* ChuPai = nullptr;
    ExitDialog* frmExit = nullptr;
    TalkWindow* Talk = nullptr;
    SoundSettings* VosSet = nullptr;

    // Who handles the window's lobby-link messages is decided by start-up.
    void setCloseHandler(std::function<void()> handler) { closeHandler_ = std::move(handler); }

signals:
    void bottomBarClicked(int button);
    void activated();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;

private:
    void build();
    void placeSurface();

    double scale_ = 1.0;
    std::array<int, kBottomBarButtons> bottomBarEntry_{};
    std::function<void()> closeHandler_;
};

}  // namespace client
