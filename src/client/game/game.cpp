/*
 * Builds the game flow over references to the shared table state, view, pump, lobby, services and
 * life. It also holds the small methods that forward to the view or to the sound sink.
 */
#include "game.h"

#include "game_parts.h"

namespace client {

Game::Game(TableState& table, TableView& view, NetworkPump& pump, LobbyLink& lobby, platform::Services& services,
           const ConnectParams& params, ProgramLife& life)
    : table_(table), view_(view), pump_(pump), lobby_(lobby), services_(services), params_(params), life_(life)
{
}

Game::~Game() = default;

void Game::playEvent(GameSound sound)
{
    // Without a sink set, the event is dropped silently.
    if (soundSink_)
        soundSink_(sound);
}

void Game::countdownReminder() { playEvent(GameSound::Reminder); }

void Game::allowStart() { table_.startAllowed = true; }

void Game::clearBoards() { view_.clearBoards(); }

void Game::showHeroBoard()
{
    // While the boss key is on, the hero board stays hidden.
    if (table_.bossKey)
        return;
    view_.showHeroBoard();
}

void Game::showScoreBoard() { view_.showScoreBoard(); }

void Game::closeExitDialog() { view_.closeExitDialog(); }


}  // namespace client
