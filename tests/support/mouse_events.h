// Mouse input delivered to a widget the way a window system delivers it to
// a Qt widget: a click is a press and a release; in a double click the
// second press arrives as a double-click event.
#pragma once

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

namespace mouse {

inline void send(QWidget* widget, QEvent::Type type, Qt::MouseButton button, QPoint at)
{
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent event(type, QPointF(at), QPointF(widget->mapToGlobal(at)), button, held, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

inline QPoint middle(const QWidget* widget) { return widget->rect().center(); }

inline void press(QWidget* widget, Qt::MouseButton button = Qt::LeftButton) { send(widget, QEvent::MouseButtonPress, button, middle(widget)); }

inline void click(QWidget* widget, Qt::MouseButton button = Qt::LeftButton, QPoint at = {-1, -1})
{
    if (at == QPoint(-1, -1))
        at = middle(widget);
    send(widget, QEvent::MouseButtonPress, button, at);
    send(widget, QEvent::MouseButtonRelease, button, at);
}

inline void doubleClick(QWidget* widget, Qt::MouseButton button = Qt::LeftButton)
{
    const QPoint at = middle(widget);
    send(widget, QEvent::MouseButtonPress, button, at);
    send(widget, QEvent::MouseButtonRelease, button, at);
    send(widget, QEvent::MouseButtonDblClick, button, at);
    send(widget, QEvent::MouseButtonRelease, button, at);
}

// Pressed on the widget, then dragged off it and released there.
inline void pressAndDragOff(QWidget* widget, Qt::MouseButton button = Qt::LeftButton)
{
    send(widget, QEvent::MouseButtonPress, button, middle(widget));
    send(widget, QEvent::MouseButtonRelease, button, QPoint(widget->width() + 20, widget->height() + 20));
}

}  // namespace mouse
