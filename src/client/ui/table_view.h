// What the game flow asks of the table window, in the game's own terms:
// intents such as "show the turn clock at position p with n seconds" or
// "mark p ready", never widgets. The table window implements it; the game
// flow holds it, so its logic can be driven against a fake view.
#pragma once

#include <QString>
#include <QStringList>
#include "rules/cards.h"

#include <QString>
#include <QStringList>

#include <array>
#include <vector>

namespace client {

// A card the table shows face up: the picture slot of its position that
// shows it, and its value.
struct CardPicture {
    int slot = -1;
    rules::CardValue value = 0;
};

// A card of the local hand row, in hand order: the picture slot that shows it
// and whether it stands raised out of the row.
struct HandPicture {
    int slot = -1;
    bool raised = false;
};

// The score board of a finished game, by position: the lines of each column
// and the checkout lines under it.
struct ScoreSheet {
    std::array<QStringList, 4> columns;
    std::array<QStringList, 4> checkout;
};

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

    // The table window fills the screen (full screen, never a decorated
    // window); takes the keyboard focus; makes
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
    // is not. Hidden, none of the three shows (they stay enabled).
    virtual void offerTurnButtons() = 0;
    virtual void hideTurnButtons() = 0;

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
    // The advertisement page the login reply names, written as the reply
    // writes it.
    virtual void showAdvertisementPage(const QString& address) = 0;

    // --- Cards: the hands, the played rows, the stacks, the badges --------
    // Empties the table for the next game: no cards, stacks or place badges,
    // the hand's pictures at the hand card size, no action buttons, no turn
    // clock, every trick-points badge back to 0 and hidden, the own and the
    // left speech bubbles and the chat history window closed.
    virtual void clearTable() = 0;

    // Draws a card face into a picture slot of a position. False when the
    // value names no face: the picture keeps what it showed.
    virtual bool showCardFace(int position, int slot, rules::CardValue value) = 0;
    // The local hand row as it is now, dealt or rearranged: every card at
    // its place in the row, centred under the table at the hand card size, a
    // raised card a fifth of its height above the others; shown and brought
    // to the front, later cards over earlier ones. A wide row stays under the
    // room plate.
    virtual void showHand(const std::vector<HandPicture>& hand) = 0;
    // The hand's cards move to their places as showHand puts them (a card
    // raised or lowered, the gap of a play closed), without coming forward.
    virtual void placeHand(const std::vector<HandPicture>& hand) = 0;
    // A position's cards face up in its row on the table, centred on the
    // position's place, at the table card size. False when a card named no
    // face (the others are shown all the same).
    virtual bool showPlayedRow(int position, const std::vector<CardPicture>& row) = 0;
    // Pictures of a position leave the table, or come back over the others.
    virtual void hideCards(int position, const std::vector<int>& pictures) = 0;
    virtual void showCards(int position, const std::vector<int>& pictures) = 0;
    // The face-down stack of an opponent (position 1..3) at one of its four
    // sizes, 0 smallest .. 3 a full hand.
    virtual void showStack(int position, int size) = 0;
    virtual void hideStack(int position) = 0;
    // The badge of a finishing place (0 first .. 2 third) beside a position.
    virtual void showPlaceBadge(int position, int place) = 0;
    // The hand is over: the stacks and the place badges leave the table.
    virtual void clearStacksAndBadges() = 0;

    // The trick points of every position, shown during a hand.
    virtual void showTrickPointBadges(bool shown) = 0;
    // The sort, previous-trick and restore buttons, offered for the hand.
    virtual void offerHandButtons() = 0;
    // The play, hint and pass buttons are withdrawn: the turn is over.
    virtual void withdrawTurnButtons() = 0;
    // The pause clock between games, counting from `seconds`, where the turn
    // clock last stood; the stake figures make way for it.
    virtual void showReadyClock(int seconds) = 0;
    // The previous trick is on the table for a while; when the while is
    // over, the table controls bring the current trick back.
    virtual void startTrickPreview() = 0;
    // The notice that the raised cards make no legal play, over the table;
    // and its closing.
    virtual void showIllegalPlayNotice() = 0;
    virtual void hideIllegalPlayNotice() = 0;

    // Settlement: the score board's lines (the board is not shown), a row of
    // the hero board, a seat's coins and level (the status and welcome lines
    // are setStatusLine and setWelcomeLine above).
    virtual void showScoreSheet(const ScoreSheet& sheet) = 0;
    virtual void addHeroRow(const QString& game, const std::array<QString, 4>& amounts) = 0;
    virtual void showCoins(int position, const QString& coins) = 0;
    virtual void showLevel(int position, const QString& level) = 0;

protected:
    ~TableView() = default;
};

}  // namespace client
