#include "game.h"

#include "client.h"

namespace client {

Game::Game(Client& client) : client_(client) {}

Game::~Game() = default;

void Game::playEvent(GameSound sound)
{
    if (soundSink_)
        soundSink_(sound);
}

void Game::countdownReminder() { playEvent(GameSound::Reminder); }

void Game::allowStart() { client_.table.startAllowed = true; }

void Game::clearBoards()
{
    TableWindow& w = client_.window;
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
    if (client_.table.bossKey)
        return;
    client_.window.Hero->centreOver(&client_.window);
    client_.window.Hero->show();
}

void Game::showScoreBoard()
{
    client_.window.Score->centreOver(&client_.window);
    client_.window.Score->show();
}

void Game::closeExitDialog()
{
    if (client_.window.frmExit->isVisible())
        client_.window.frmExit->hide();
}

void Game::showAdvertisement(const QUrl& url) { client_.window.showAdvertisement(url); }

}  // namespace client
