// The game flow: the resets between games and the handlers of the server's
// game messages. They write TableState and show it on the table window.
#pragma once

#include "protocol/frame.h"

#include <QUrl>

namespace client {

class Client;

class Game {
public:
    explicit Game(Client& client) : client_(client) {}

    // Empties the table's pictures and trick rows for the next game.
    void resetTable();
    // Empties the hands, counts and settlement figures, and the rings.
    void resetHands();
    // The same without touching the rings.
    void resetHandsKeepRings();
    // resetTable, resetHands and the new-game-prepared flag.
    void prepareNewGame();

    void applyNewHand(const protocol::Frame& frame);
    void applyTableEvent(const protocol::Frame& frame);
    void applyHandResult(const protocol::Frame& frame);
    void applyChat(const protocol::Frame& frame);
    void applyPlayerJoined(const protocol::Frame& frame);
    void applyPlayerLeft(const protocol::Frame& frame);
    void applyPlayerReady(const protocol::Frame& frame);

    // The turn ran out while it was the local player's: play for him.
    void autoPlay();
    // Empties the score and hero boards and the chat history.
    void clearBoards();
    // Shows the hero board or the score board, when the boss key has not
    // hidden the table.
    void showHeroBoard();
    void showScoreBoard();
    // Closes the exit confirmation window when it is open.
    void closeExitDialog();
    // The advertisement page the login reply names.
    void showAdvertisement(const QUrl& url);
    // The last seconds of the local turn.
    void countdownReminder();
    // The start/continue button's state and pictures after a game may start.
    void allowStart();

private:
    void clearHands();

    Client& client_;
};

}  // namespace client
