#include "picture_button.h"

#include "pictures/picture_render.h"
#include "pictures/picture_store.h"

#include <QMouseEvent>
#include <QPainter>

namespace client {

ClickFilter* ClickFilter::attach(QWidget* widget)
{
    // Parented to the widget, so the filter is deleted along with it.
    auto* filter = new ClickFilter(widget);
    widget->installEventFilter(filter);
    return filter;
}

bool ClickFilter::eventFilter(QObject* watched, QEvent* event)
{
    auto* widget = static_cast<QWidget*>(watched);
    // Presses, releases and double-clicks are consumed, so the widget itself never sees them;
    // every other event passes through.
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        gesture_.press(static_cast<QMouseEvent*>(event)->button());
        return true;
    case QEvent::MouseButtonDblClick:
        gesture_.cancel();
        return true;
    case QEvent::MouseButtonRelease: {
        const auto* release = static_cast<QMouseEvent*>(event);
        // The gesture is told whether the release landed inside the widget, and it decides whether
        // that makes a click.
        if (gesture_.release(release->button(), widget->rect().contains(release->position().toPoint())))
            emit clicked(release->button());
        return true;
    }
    default:
        return false;
    }
}

PictureLabel::PictureLabel(QWidget* parent) : QLabel(parent)
{
    // A large picture drawn on a worker thread replaces its stand-in.
    connect(&pictures::PictureNotifier::instance(), &pictures::PictureNotifier::ready, this, [this] {
        if (showingStandIn_ && isVisible())
            update();
    });
}

void PictureLabel::setPictureNumber(int number)
{
    // An unknown number is ignored, and the current picture stays.
    if (!pictures::exists(number))
        return;
    pictureNumber_ = number;
    // A number and a background are kept exclusive; setting one clears the other.
    background_.clear();
    update();
}

void PictureLabel::setBackgroundPicture(const QString& name)
{
    if (!pictures::backgroundSize(name).isValid())
        return;
    background_ = name;
    pictureNumber_ = -1;
    update();
}

void PictureLabel::clearPicture()
{
    clear();
    pictureNumber_ = -1;
    background_.clear();
    update();
}

QPixmap PictureLabel::shownPixmap() const
{
    // A picture number takes precedence over a background.
    if (pictureNumber_ >= 0)
        return pictures::pictureFor(pictureNumber_, size(), devicePixelRatioF());
    if (!background_.isEmpty())
        return pictures::backgroundFor(background_, size(), devicePixelRatioF());
    return QPixmap();
}

void PictureLabel::paintEvent(QPaintEvent* event)
{
    if (!hasPicture()) {
        QLabel::paintEvent(event);
        return;
    }
    const QPixmap pixmap = shownPixmap();
    if (pixmap.isNull())
        return;
    const qreal dpr = devicePixelRatioF();
    showingStandIn_ = pixmap.size() != QSize(qMax(1, qRound(width() * dpr)), qMax(1, qRound(height() * dpr)));
    QPainter painter(this);
    // A stand-in (the listed picture while the drawn one is on its way) is
    // stretched smoothly.
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(rect(), pixmap);
}

PictureBox::PictureBox(QWidget* parent) : PictureLabel(parent) { setMouseTracking(true); }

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
    // The release is accepted before the click is emitted, whatever the gesture decides.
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
