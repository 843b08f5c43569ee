// The game flow: the roster, the resets between games, the deal, the turns
// and plays of the table, the local player's selection and submission, the
// action buttons, the automatic play, the settlement and chat reception.
// The handlers write TableState and show it on the table window.
//
// The implementation is split by concern: roster.cpp, deal.cpp,
// table_events.cpp, hand_view.cpp, play.cpp, action_buttons.cpp,
// auto_play.cpp, settlement.cpp, chat.cpp and wiring.cpp.
#pragma once

#include "net/server_messages.h"
#include "protocol/frame.h"
#include "protocol/game_messages.h"
#include "rules/hint.h"

#include <QObject>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace rules {
struct ArrangeResult;
}

namespace platform {
class Services;
}

namespace client {

class LobbyLink;
enum class PumpJob;
class NetworkPump;
class ProgramLife;
class TableView;
struct ConnectParams;
struct HandPicture;
struct PlayedRow;
struct ScoreSheet;
struct TableState;

// The table's sound events, as the game flow raises them. Whoever owns the
// sound module maps them to its events (see setSoundSink).
enum class GameSound {
    Deal,         // a hand is dealt
    Turn,         // a play or turn message arrived
    CardRaised,   // a hand card raised by a click
    CardLowered,  // a hand card lowered by a click
    Hint,         // the hint button
    Win,          // settlement: the local player was credited
    Loss,         // settlement: anything else
    Reminder,     // one of the last seconds of the local turn
};

// The local time as "hour:minute:second", plain decimal numbers without
// leading zeros.
QString plainClock();

class Game : public ServerMessages {
public:
    // The operator's web address shown in the welcome line.
    static inline const QString kOperatorAddress = QStringLiteral("www.harrowmead.example");

    // Seconds of the pause between games.
    static constexpr int kReadySeconds = 15;

    Game(TableState& table, TableView& view, NetworkPump& pump, LobbyLink& lobby, platform::Services& services,
         const ConnectParams& params, ProgramLife& life);
    ~Game();


    // --- Resets between games ---------------------------------------
    // Empties the table's pictures and trick rows for the next game.
    void resetTable();
    // Empties the hands, counts and settlement figures. The byte rings
    // belong to the connection and are left alone: frames that have
    // arrived (another player's ready, even the next deal) and a frame
    // half received must survive the reset between two games.
    void resetHands();
    // resetTable, resetHands and the new-game-prepared flag.
    void prepareNewGame();
    // The local player is ready for the next game: the pause and its clock
    // end, the table is prepared for the deal unless it already is, and the
    // server is told.
    void getReady();

    // --- The lobby's requests and the table's end (leaving.cpp) --------
    // Handles a request the lobby sends the client's window; false for
    // messages that are not the lobby's.
    bool onLobbyRequest(std::uint32_t message);
    // Tells the server that the local player leaves.
    void sendLeave();
    // Ends the table locally: timers and jobs off, socket closed, seats,
    // boards and rings emptied, window minimised.
    void leaveTable();
    // The table is over for the local player: minimise, restore the lobby,
    // leave the table and empty it for the next one.
    void endTable();
    // The exit dialog's confirmation.
    void confirmExit();

    // A player other than the local one has gone from position p: the
    // next game is no longer prepared, the seat and its picture, name and
    // ready mark are emptied. Returns the nickname the seat had.
    QString vacateSeat(int position);
    // Sets the ready mark of a position and shows it.
    void setReady(int position, bool ready);

    // --- Server messages: all the steps of each message --------------
    void onNewHand(const protocol::DealtCards& cards) override;
    void onTableEvent(const protocol::TableEvent& event) override;
    void onHandResult(const protocol::HandResult& result) override;
    void onSeatStatus(const protocol::SeatStatusReport& report) override;
    void onLoginReply(const protocol::LoginReply& reply) override;
    void onChat(const protocol::ChatLine& chat) override;
    void onPlayerJoined(const protocol::PlayerJoined& joined) override;
    void onPlayerLeft(const QString& account) override;
    void onPlayerReady(const protocol::PlayerReady& ready) override;
    void onNotice(const QString& text) override;
    // The play a TableEvent carries: trick points, an opponent's row, its
    // stack and its finishing badge.
    void applyPlay(const protocol::TableEvent& event);

    // --- The local player's selection and play ------------------------
    // True when one of the hand's cards shows its picture in this slot.
    bool isHandPicture(int slot) const;
    // Raises a lowered hand card or lowers a raised one.
    void toggleRaised(int slot);
    // Plays the raised cards, or refuses them with the illegal-play notice.
    void submitRaisedCards();
    // Mouse entry points: a press on a hand card picture, and a right press
    // on the table surface.
    void handPicturePressed(int slot, Qt::MouseButton button);
    void tablePressed(Qt::MouseButton button);

    // --- Action buttons (play, hint, pass, sort, previous trick, restore)
    void operationClicked(int item);

    // --- The table's clocks, stepped by the pump (clocks.cpp) -----------
    void onTableClock(PumpJob job);
    // Flashes the chat-history button this many times.
    void startChatBlink(int blinks);
    int blinksLeft() const { return blinksLeft_; }
    // The server is gone: tell the player, restore the lobby, empty the table.
    void connectionLost();

    // --- Automatic play when the local turn has run out ----------------
    void autoPlay();
    // The last seconds of the local turn.
    void countdownReminder();

    // --- Sound ----------------------------------------------------------
    // Where the sound events go; without a sink they are dropped.
    void setSoundSink(std::function<void(GameSound)> sink) { soundSink_ = std::move(sink); }
    void playEvent(GameSound sound);

    // --- Boards and windows -----------------------------------------------
    // Empties the score and hero boards and the chat history.
    void clearBoards();
    // Shows the hero board or the score board, when the boss key has not
    // hidden the table.
    void showHeroBoard();
    void showScoreBoard();
    // Closes the exit confirmation window when it is open.
    void closeExitDialog();
    // The start/continue button's state and pictures after a game may start.
    void allowStart();

    // Shows a line in the two message rows under the table (`Sysmsg`): the
    // lower row moves up when both are taken.
    void showInMessageRows(const QString& line);

private:
    void clearHands();
    void dealHand(const protocol::DealtCards& cards);

    // session.cpp: the seat lost by a SeatStatus, and the table's end.
    void playerTakenOff(int position);
    void tooFewCoins(int position);
    void tableEnded();
    void reconnect();

    // clocks.cpp
    void blinkStep();
    void turnSecond();
    void readySecond();
    void showCountdown(bool withReminder);
    void spectatorEnds();

    // hand_view.cpp: pictures of the hand and of the played rows.
    // The local hand row as the table state holds it: shown (dealt or
    // rearranged), or its cards placed (raised, lowered, a gap closed).
    std::vector<HandPicture> handPictures() const;
    void showHand();
    void placeHand();
    bool showArrangedHand(const rules::ArrangeResult& result);
    void lowerAll();
    bool drawFace(int position, int slot, rules::CardValue value);
    void handTableBack();
    void hideRow(int position, const PlayedRow& row);
    void showRow(int position, const PlayedRow& row);
    void retireRow(int position);

    // action_buttons.cpp
    void hint();
    void toggleArrangement();
    void showPreviousTrick();

    // settlement.cpp
    void revealHand(int position, const protocol::HandResult& result);
    ScoreSheet scoreSheet(const protocol::HandResult& result) const;

    TableState& table_;
    TableView& view_;
    NetworkPump& pump_;
    LobbyLink& lobby_;
    platform::Services& services_;
    const ConnectParams& params_;
    ProgramLife& life_;
    int blinksLeft_ = 0;
    rules::HintSearch hint_;
    std::function<void(GameSound)> soundSink_;
    // The context of the window's connections to the game: they end with it.
};

}  // namespace client
