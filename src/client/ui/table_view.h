// What the game flow asks of the table window, in the game's own terms:
// intents such as "show the turn clock at position p with n seconds" or
// "mark p ready", never widgets. The table window implements it; the game
// flow holds it, so its logic can be driven against a fake view.
#pragma once

#include <QPoint>
#include <QString>
#include <QStringList>
#include <QUrl>

namespace client {

class TableView {
public:
    // --- Seats, ready marks, clocks, turn buttons, boards, message rows ---
    // What a seat shows of the player sitting there, as the game words it.
    struct SeatPlayer {
        QString nameLine;  // "[tag] nickname", beside the portrait
        QString nickname;  // on the score and hero boards
        QString coins;     // the purse with its unit
        QString level;     // the level title
        int portrait = 0;  // 0 .. kPortraits - 1 (seat_pictures.h)
        int wealth = 0;    // the ready mark's class, 0 .. 2 (seat_pictures.h)
    };
    // A player sits at a position: the seat's portrait, name, coins and
    // level, the look of its ready mark, and the player's name and portrait
    // on the score and hero boards.
    virtual void showPlayer(int position, const SeatPlayer& player) = 0;
    // The seat's portrait, name, coins and level are emptied.
    virtual void clearSeat(int position) = 0;
    virtual void showReady(int position, bool ready) = 0;
    // Position's speech bubble goes away.
    virtual void hideBubble(int position) = 0;
    // The trick points a position has taken, in its score caption.
    virtual void showTrickPoints(int position, int points) = 0;

    // The table window fills the screen; takes the keyboard focus; makes
    // way for the lobby (minimised).
    virtual void comeForward() = 0;
    virtual void takeFocus() = 0;
    virtual void makeWay() = 0;

    // A turn begins at a position: its clock stands beside it and shows the
    // turn's seconds, in red.
    virtual void showTurnClock(int position, int seconds) = 0;
    // The running clock shows the seconds left: red in the last seconds,
    // green before.
    virtual void showClockSeconds(int seconds, bool lastSeconds) = 0;
    virtual void hideClock() = 0;

    // The local turn: the play and hint buttons are offered, the pass button
    // is not. Withdrawn, none of the three shows.
    virtual void offerTurnButtons() = 0;
    virtual void withdrawTurnButtons() = 0;

    // The start button reads "start" before the first game and "continue"
    // between games.
    virtual void showStartButton(bool continuing) = 0;
    // One step of the chat-history button's flashing: lit or plain.
    virtual void lightChatHistoryButton(bool lit) = 0;

    // The floating boards: shown centred over the table; emptied (with the
    // chat history) and hidden. The exit confirmation closes if open.
    virtual void showHeroBoard() = 0;
    virtual void showScoreBoard() = 0;
    virtual void clearBoards() = 0;
    virtual void closeExitDialog() = 0;

    // The two rows under the table: the status row alone, the welcome row
    // alone, both emptied; or a line said at the table, which takes the
    // first free row, and when both are taken the lower one moves up.
    virtual void setStatusLine(const QString& line) = 0;
    virtual void setWelcomeLine(const QString& line) = 0;
    virtual void clearSystemLists() = 0;
    virtual void showInMessageRows(const QString& line) = 0;
    // Lines said at the table go into the chat history, the last at the top
    // of its view.
    virtual void addToChatHistory(const QStringList& lines) = 0;
    // The advertisement page the login reply names.
    virtual void showAdvertisement(const QUrl& url) = 0;

    // An opponent's cards (declared here for the plays of table_events.cpp):
    // the picture in `slot` of a position shows a played card at table-card
    // size, as entry `index` of a row of `count` cards centred on `anchor`
    // (the position's place on the table), in front.
    virtual void showPlayedCard(int position, int slot, int index, int count, QPoint anchor) = 0;
    // The position has played out in finishing place `place` (0 first).
    virtual void showPlaceBadge(int position, int place) = 0;
    // An opponent's face-down stack at one of its four sizes, or gone.
    virtual void showStack(int position, int size) = 0;
    virtual void hideStack(int position) = 0;

    // --- Cards: the hands, the played rows, the stacks, the badges --------

protected:
    ~TableView() = default;
};

}  // namespace client
