// Wiring of the table window to the game flow: presses on the hand's card
// pictures and on the bare table, and clicks on the action buttons. The
// window tells what was pressed; the game decides what it means.
#include "game.h"

#include "game_parts.h"

namespace client {

void Game::connectWindow()
{
    TableWindow& w = window_;
    wiring_ = std::make_unique<QObject>();
    QObject::connect(&w, &TableWindow::handCardPressed, wiring_.get(),
                     [this](int slot, Qt::MouseButton button) { handPicturePressed(slot, button); });
    QObject::connect(&w, &TableWindow::bareTablePressed, wiring_.get(),
                     [this](Qt::MouseButton button) { tablePressed(button); });
    QObject::connect(&w, &TableWindow::actionClicked, wiring_.get(), [this](int item) { operationClicked(item); });
}

}  // namespace client
