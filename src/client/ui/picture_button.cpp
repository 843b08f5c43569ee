#include "picture_button.h"

#include "pictures/picture_store.h"

#include <QMouseEvent>

namespace client {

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

void PictureBox::mousePressEvent(QMouseEvent* event)
{
    emit clicked(event->button());
    QLabel::mousePressEvent(event);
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
