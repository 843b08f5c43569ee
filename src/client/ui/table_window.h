// The table window: a full-screen window titled "Brisvane". Its table surface
// `Pic1` is the 1024 x 768 table (or its 800 x 600 design on a smaller
// screen) scaled to fill the screen (table_scale.h). The surface is centred in
// the window and the table cloth runs on to the window's edges, so every
// widget keeps its place relative to the table on any screen size.
//
// The window only lays out and draws. What a click or a hover does is
// decided by TableControls (table_controls.h), which knows the client.
#pragma once

#include "advertisement.h"
#include "dialogs.h"
#include "picture_button.h"
#include "picture_tables.h"
#include "settings_window.h"
#include "table_scale.h"
#include "table_view.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScreen>
#include <QWindow>
#include <QTimer>
#include <QUrl>
#include <QPointer>
#include <QWidget>

#include <array>
#include <functional>

namespace client {

inline constexpr int kBottomBarButtons = 9;
inline constexpr int kActionButtons = 6;
inline constexpr int kCardSlots = 27;

// Indices of the bottom-bar buttons `AnNiu`.
enum BottomBarButton { BtnSend = 0, BtnChatHistory, BtnStart, BtnSettings, BtnHide, BtnScore, BtnHero, BtnRules, BtnExit };

// Indices of the action buttons `Operation`.
enum ActionButton { OpPlay = 0, OpHint, OpPass, OpSort, OpPrevious, OpRestore };

class TableWindow : public QWidget, public TableView {
    Q_OBJECT
public:
    static constexpr int kDesignWidth = TableScale::kDesignWidth;
    static constexpr int kDesignHeight = TableScale::kDesignHeight;
    static constexpr int kPreviewMs = 3000;  // Timerformer

    explicit TableWindow(QWidget* parent = nullptr);
    ~TableWindow() override;

    const TableScale& scale() const { return scale_; }
    double scaleX() const { return scale_.s(); }
    double scaleY() const { return scale_.s(); }
    // The 800 x 600 design is in use (a screen smaller than 1024 x 768).
    bool smallSurface() const { return scale_.smallDesign(); }
    // A design coordinate on the current surface.
    double sx(double designX) const { return designX * scale_.s(); }
    double sy(double designY) const { return designY * scale_.s(); }
    // A size in the chosen design's own pixels, and a text size in points,
    // on the current surface.
    int px(double designPixels) const { return qRound(designPixels * scale_.zoom()); }
    double points(double designPoints) const { return designPoints * scale_.zoom(); }
    QSize surfaceSize() const { return scale_.surface(); }

    // --- Start-up, in this order ---

    // Window set-up: the window covers the screen at (0, 0), the scale is
    // chosen, the surface is centred and painted with the table background,
    // the bars and the plates are placed, and the fonts get their sizes.
    void setUpForScreen(const QSize& screen);
    // From now on a change of this screen's size, or a move of the window to
    // another screen, scales the laid-out table to the new size (start-up
    // chose the scale with setUpForScreen).
    void followScreen(QScreen* screen);
    // A screen of another size: everything laid out, shown or not, is scaled
    // to it in the design the table was laid out in.
    void scaleToScreen(const QSize& screen);
    // The picture tables for the surface in use.
    void fillPictureTables();
    // First layout routine (before the window is shown): heads, bottom-bar
    // buttons, player labels, location, ready markers, place badges.
    void layOutFirst();
    // Second layout routine (right after the window is shown): turn clock,
    // action buttons, card slots, stacks, speech bubbles, system lists, chat
    // box and advertisement panel.
    void layOutSecond();

    // Moves the turn clock and its digits beside a position (0 own seat,
    // 1 left, 2 top, 3 right; any other value counts as 0).
    void placeTurnClock(int position);

    // The room name in the location plate; a long name gets a smaller font.
    void setLocation(const QString& location);

    // The rectangle, in screen coordinates, that the floating windows treat
    // as the main window: the table surface.
    QRect mainRect() const;
    // Centres a floating window over the table surface.
    void centreOverTable(QWidget* floating) const;

    // --- The status list (`Sysmsg` 0) and the welcome list (`Sysmsg` 1) ---
    void addStatusLine(const QString& line);
    QStringList statusLines() const;
    QStringList welcomeLines() const;

    // --- Pictures ---

    // Bottom-bar button pictures by entry of the bottom-bar button table.
    void setBottomBarPicture(int button, int entry);
    int bottomBarEntry(int button) const { return bottomBarEntry_[button]; }
    // Action-button pictures by entry of the action-button table.
    void setActionPicture(int button, int entry);
    int actionEntry(int button) const { return actionEntry_[button]; }

    // Draws a card face into slot k of a position's card pictures. A FaceCode
    // that names no card (rank part 0..2 in suits 0, 2, 3, or beyond the
    // face table) draws nothing and gives false; the caller then hands the
    // table back to the lobby.
    bool drawCard(int position, int slot, int faceCode);
    static bool validFaceCode(int faceCode);

    // Frame sizes of the stacks in unscaled pixels: [left, top, right][size].
    static const std::array<std::array<QSize, 4>, 3>& stackFrameSizes();

    // The table background: "Pic2" at start, "pic3" / "pic4" by the table
    // colour switch. Painted over the whole window, drawn for its size.
    void paintTable(const QString& backgroundName);
    const QString& tableBackground() const { return tableBackground_; }

    // --- TableView ---
    void showReady(int position, bool ready) override;

    // --- TableView: seats, clocks, turn buttons, boards, message rows ---
    // (table_window_seats.cpp, unless said otherwise)
    void showPlayer(int position, const SeatPlayer& player) override;
    // The seat labels and portrait of one position (table_window.cpp).
    void clearSeat(int position) override;
    void hideBubble(int position) override;
    void showTrickPoints(int position, int points) override;
    void comeForward() override;
    void takeFocus() override;
    void makeWay() override;
    void showTurnClock(int position, int seconds) override;
    void showClockSeconds(int seconds, bool lastSeconds) override;
    void hideClock() override;
    void offerTurnButtons() override;
    void hideTurnButtons() override;
    void showStartButton(bool continuing) override;
    void lightChatHistoryButton(bool lit) override;
    void showHeroBoard() override;
    void showScoreBoard() override;
    void clearBoards() override;
    void closeExitDialog() override;
    // The status list alone; both lists emptied (table_window.cpp).
    void setStatusLine(const QString& line) override;
    void clearSystemLists() override;
    void setWelcomeLine(const QString& line) override;
    void showInMessageRows(const QString& line) override;
    void addToChatHistory(const QStringList& lines) override;
    // The browser is parked off the table and shown; it moves onto the table
    // when the page has loaded and is hidden for good after a navigation
    // error (table_window.cpp).
    void showAdvertisement(const QUrl& url);
    void showAdvertisementPage(const QString& address) override;
    // --- TableView: cards (table_window_cards.cpp) ---
    void clearTable() override;
    bool showCardFace(int position, int slot, rules::CardValue value) override;
    void showHand(const std::vector<HandPicture>& hand) override;
    void placeHand(const std::vector<HandPicture>& hand) override;
    bool showPlayedRow(int position, const std::vector<CardPicture>& row) override;
    void hideCards(int position, const std::vector<int>& pictures) override;
    void showCards(int position, const std::vector<int>& pictures) override;
    // The stack's picture, its stored frame size scaled, shown and brought to
    // front. Out-of-range arguments do nothing (table_window.cpp).
    void showStack(int position, int size) override;
    void hideStack(int position) override;
    void showPlaceBadge(int position, int place) override;
    void clearStacksAndBadges() override;
    void showTrickPointBadges(bool shown) override;
    void offerHandButtons() override;
    void withdrawTurnButtons() override;
    void showReadyClock(int seconds) override;
    void startTrickPreview() override;
    void showIllegalPlayNotice() override;
    void hideIllegalPlayNotice() override;
    void showScoreSheet(const ScoreSheet& sheet) override;
    void addHeroRow(const QString& game, const std::array<QString, 4>& amounts) override;
    void showCoins(int position, const QString& coins) override;
    void showLevel(int position, const QString& level) override;

    // The card rows on the current surface: a position's play anchor (its
    // rows are centred on x, its played cards stand at y), the top of the
    // hand row, and the left edge of card `index` of a row of `count` cards
    // each `width` wide.
    QPoint rowAnchor(int position) const;
    int handTop() const;
    QSize handCardSize() const;
    // Has the faces of the own hand drawn in the background for the current
    // size, where the embedded ones do not fit it, so that a deal does not
    // hold its paint up drawing them. The first ready marker asks for them (a
    // deal comes only to a table of ready players), and a new screen size
    // asks again once they were asked for. The empty table goes without:
    // drawing them costs about 3 MB at 1024 x 768, fonts included. (The
    // floating windows' backgrounds are drawn when first shown, for the same
    // reason.)
    void prepareCardFaces();
    double rowLeft(int position, int count, int index, double width) const;

    // The cloth the table is painted with: false the usual one (pic3), true
    // the other one (pic4). The switch repaints the 1024 x 768 surface only.
    bool alternateCloth() const { return alternateCloth_; }
    void toggleCloth();

    PictureTables pictureTables;

    QLabel* Pic1 = nullptr;
    std::array<QListWidget*, 2> Sysmsg{};
    QLabel* Location = nullptr;
    PictureLabel* Time_Img = nullptr;
    QLabel* Number = nullptr;
    QLineEdit* Chat = nullptr;
    std::array<PictureBox*, kBottomBarButtons> AnNiu{};
    std::array<PictureBox*, kActionButtons> Operation{};
    std::array<PictureBox*, 4> Tou{};
    std::array<QLabel*, 4> Nid{};
    std::array<QLabel*, 4> Cash{};
    std::array<QLabel*, 4> Level{};
    std::array<PictureBox*, 4> OK{};
    std::array<PictureBox*, 4> Speak{};
    std::array<PictureLabel*, 4> ImgDefen{};
    std::array<QLabel*, 4> LblDefen{};
    std::array<PictureBox*, 4> first{};                               // place badges
    std::array<std::array<PictureBox*, kCardSlots>, 4> cardImage{};   // cardImage0..cardImage3
    std::array<PictureBox*, 3> shanImage{};                           // opponents' stacks
    QLabel* Lbchat = nullptr;
    PictureLabel* Bird = nullptr;              // advertisement frame
    AdvertisementView* WebBrowser1 = nullptr;  // advertisement page
    PictureLabel* imgLocation = nullptr;
    PictureLabel* imgDilan = nullptr;
    PictureLabel* imgDinglan = nullptr;
    PictureLabel* imgDipai = nullptr;
    PictureLabel* imgDifen = nullptr;
    QLabel* lblDifen = nullptr;
    PictureLabel* imgBeishu = nullptr;
    QLabel* lblBeishu = nullptr;
    PictureLabel* Words = nullptr;

    // Ends the preview of the previous trick (one shot, 3000 ms).
    QTimer* Timerformer = nullptr;

    // Hover flags: true while a button shows its highlighted picture.
    std::array<bool, kBottomBarButtons> bottomBarHover{};
    std::array<bool, kActionButtons> actionHover{};

    // The floating windows.
    ScoreBoard* Score = nullptr;
    HeroBoard* Hero = nullptr;
    InformationCard* Information = nullptr;
    ChuPaiNotice* ChuPai = nullptr;
    ExitDialog* frmExit = nullptr;
    TalkWindow* Talk = nullptr;
    SoundSettings* VosSet = nullptr;

    // What closing the window means is decided by start-up.
    void setCloseHandler(std::function<void()> handler) { closeHandler_ = std::move(handler); }

signals:
    void bottomBarClicked(int button);
    void bottomBarHovered(int button);
    void actionHovered(int button);
    void headHovered(int position);
    void chatHistoryClicked();  // `Lbchat`
    // The mouse moved over the bare table or the bottom bar (hover reset),
    // or over the top bar (only closes the information card).
    void tableHovered();
    void topBarHovered();
    // The window was resized or restored and is not minimised.
    void resizedNormal();
    void activated();
    // A press on a picture of the local hand (its slot), a press on the bare
    // table (no picture, label or bar under it), a left click on an action
    // button.
    void handCardPressed(int slot, Qt::MouseButton button);
    void bareTablePressed(Qt::MouseButton button);
    void actionClicked(int button);
    // The window has been painted for the first time; sent from the event
    // loop after the paint, so the table is on the screen by then.
    void firstPainted();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    std::array<FloatingWindow*, 7> floatingWindows() const { return {Score, Hero, Information, ChuPai, frmExit, Talk, VosSet}; }
    void placeSurface();
    void place(QWidget* w, double x, double y, double width, double height) const;
    void applySurfaceFonts();
    // Turns presses on the hand's pictures and the bare table, and clicks on
    // the action buttons, into the signals above.
    void watchPresses();
    // Places the hand's pictures; `forward` brings them to the front.
    void layOutHand(const std::vector<HandPicture>& hand, bool forward);

    TableScale scale_;
    bool alternateCloth_ = false;
    QString tableBackground_;
    // The cloth drawn for the window's current size, surface and density.
    QPixmap cloth_;
    QString clothKey_;
    bool clothStandIn_ = false;  // the cloth is still being drawn
    bool painted_ = false;
    bool facesAsked_ = false;
    QPointer<QScreen> screen_;
    QPointer<QWindow> watchedHandle_;
    std::array<int, kBottomBarButtons> bottomBarEntry_{};
    std::array<int, kActionButtons> actionEntry_{};
    std::function<void()> closeHandler_;
};

}  // namespace client
