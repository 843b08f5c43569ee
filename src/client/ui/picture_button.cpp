#include "picture_button.h"

#include "pictures/picture_store.h"

#include <QMouseEvent>

namespace client {

ClickFilter* ClickFilter::attach(QWidget* widget)
{
    auto* filter = new ClickFilter(widget);
    widget->installEventFilter(filter);
    return filter;
}

bool ClickFilter::eventFilter(QObject* watched, QEvent* event)
{
    auto* widget = static_cast<QWidget*>(watched);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        gesture_.press(static_cast<QMouseEvent*>(event)->button());
        return true;
    case QEvent::MouseButtonDblClick:
        gesture_.cancel();
        return true;
    case QEvent::MouseButtonRelease: {
        const auto* release = static_cast<QMouseEvent*>(event);
        if (gesture_.release(release->button(), widget->rect().contains(release->position().toPoint())))
            emit clicked(release->button());
        return true;
    }
    default:
        return false;
    }
}

PictureBox::PictureBox(QWidget* parent) : QLabel(parent)
{
    setScaledContents(true);
    setMouseTracking(true);
}

void PictureBox::setPictureNumber(int number)
{
    QPixmap pixmap = pictures::picture(number);
    if (pixmap.isNull())
        return;
    setPixmap(pixmap);
    pictureNumber_ = number;
}

void PictureBox::clearPicture()
{
    clear();
    pictureNumber_ = -1;
}

// A press on a picture is taken here: it never falls through to the table
// surface behind, where a right press would play the raised cards.
void PictureBox::mousePressEvent(QMouseEvent* event)
{
    gesture_.press(event->button());
    event->accept();
}

void PictureBox::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    if (gesture_.release(event->button(), rect().contains(event->position().toPoint())))
        emit clicked(event->button());
}

void PictureBox::mouseDoubleClickEvent(QMouseEvent* event)
{
    gesture_.cancel();
    event->accept();
}

void PictureBox::mouseMoveEvent(QMouseEvent* event)
{
    emit hovered();
    QLabel::mouseMoveEvent(event);
}

void PictureBox::enterEvent(QEnterEvent* event)
{
    emit hovered();
    QLabel::enterEvent(event);
}

}  // namespace client
