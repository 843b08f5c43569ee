#include "game.h"

#include "game_parts.h"

namespace client {

Game::Game(TableState& table, TableWindow& window, NetworkPump& pump, LobbyLink& lobby, platform::Services& services,
           const ConnectParams& params, ProgramLife& life)
    : table_(table), window_(window), view_(window), pump_(pump), lobby_(lobby), services_(services), params_(params), life_(life)
{
}

Game::~Game() = default;

void Game::playEvent(GameSound sound)
{
    if (soundSink_)
        soundSink_(sound);
}

void Game::countdownReminder() { playEvent(GameSound::Reminder); }

void Game::allowStart() { table_.startAllowed = true; }

void Game::clearBoards()
{
    TableWindow& w = window_;
    for (int p = 0; p < kPositions; ++p) {
        w.Hero->Tou[p]->clearPicture();
        w.Hero->ID[p]->clear();
        w.Hero->Grade[p]->clear();
        w.Score->Tou[p]->clearPicture();
        w.Score->ID[p]->clear();
        w.Score->State[p]->clear();
        w.Score->State[p + 4]->clear();
    }
    w.Hero->Num->clear();
    w.Hero->hide();
    w.Score->hide();
    w.Talk->Text1->clear();
}

void Game::showHeroBoard()
{
    if (table_.bossKey)
        return;
    window_.Hero->centreOver(&window_);
    window_.Hero->show();
}

void Game::showScoreBoard()
{
    window_.Score->centreOver(&window_);
    window_.Score->show();
}

void Game::closeExitDialog()
{
    if (window_.frmExit->isVisible())
        window_.frmExit->hide();
}

void Game::showAdvertisement(const QUrl& url) { window_.showAdvertisement(url); }

}  // namespace client
