// Mouse wiring of the table window to the game flow: presses on the hand's
// card pictures and on the table surface, and clicks on the action buttons.
#include "game.h"

#include "client.h"

#include <QEvent>
#include <QMouseEvent>

namespace client {

namespace {

// Takes mouse presses on the watched widgets: cardImage0 items (property
// "handSlot") and the table surface. A press on a card picture is consumed
// there, so it does not reach the surface a second time.
class PressFilter : public QObject {
public:
    PressFilter(Game& game, QWidget* surface) : game_(game), surface_(surface) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::MouseButtonPress)
            return false;
        const Qt::MouseButton button = static_cast<QMouseEvent*>(event)->button();
        if (watched == surface_) {
            game_.tablePressed(button);
            return false;
        }
        const QVariant slot = watched->property("handSlot");
        if (!slot.isValid())
            return false;
        game_.handPicturePressed(slot.toInt(), button);
        return true;
    }

private:
    Game& game_;
    QWidget* surface_;
};

}  // namespace

void Game::connectWindow()
{
    TableWindow& w = client_.window;
    auto filter = std::make_unique<PressFilter>(*this, w.Pic1);
    w.Pic1->installEventFilter(filter.get());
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
