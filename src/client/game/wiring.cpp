// Mouse wiring of the table window to the game flow: presses on the hand's
// card pictures and on the table surface, and clicks on the action buttons.
#include "game.h"

#include "game_parts.h"

#include <QEvent>
#include <QMouseEvent>

#include <algorithm>
#include <vector>

namespace client {

namespace {

// Takes mouse presses on the watched widgets: cardImage0 items (property
// "handSlot"), the table surface and the cloth of the window around it. A
// press on a card picture is consumed there; a press reaches the surface or
// the window only when no picture, label or bar lies under it, so a right
// press on a button, a head or a name never plays the raised cards. The
// second press of a double click is a press like any other here: every
// press on a card raises or lowers it.
class PressFilter : public QObject {
public:
    PressFilter(Game& game, std::initializer_list<QWidget*> bareAreas) : game_(game), bareAreas_(bareAreas) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonDblClick)
            return false;
        const auto* press = static_cast<QMouseEvent*>(event);
        if (std::find(bareAreas_.begin(), bareAreas_.end(), watched) != bareAreas_.end()) {
            // A press that a child ignored travels on to its parent: only a
            // press on the bare area itself counts.
            if (!static_cast<QWidget*>(watched)->childAt(press->position().toPoint()))
                game_.tablePressed(press->button());
            return false;
        }
        const QVariant slot = watched->property("handSlot");
        if (!slot.isValid())
            return false;
        game_.handPicturePressed(slot.toInt(), press->button());
        return true;
    }

private:
    Game& game_;
    std::vector<QWidget*> bareAreas_;
};

}  // namespace

void Game::connectWindow()
{
    TableWindow& w = window_;
    auto filter = std::make_unique<PressFilter>(*this, std::initializer_list<QWidget*>{w.Pic1, &w});
    w.Pic1->installEventFilter(filter.get());
    w.installEventFilter(filter.get());
    for (int k = 0; k < kHandSlots; ++k) {
        w.cardImage[0][k]->setProperty("handSlot", k);
        w.cardImage[0][k]->installEventFilter(filter.get());
    }
    for (int i = 0; i < kActionButtons; ++i) {
        QObject::connect(w.Operation[i], &PictureBox::clicked, filter.get(), [this, i](Qt::MouseButton button) {
            if (button == Qt::LeftButton)
                operationClicked(i);
        });
    }
    filters_ = std::move(filter);
}

}  // namespace client
