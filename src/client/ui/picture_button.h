// A picture box that acts as a button: it shows one numbered picture and
// reports clicks and the mouse entering it. Also the click rule shared by
// every button-like widget of the table and its dialogs.
#pragma once

#include <QLabel>

namespace client {

// A click is a press and a release of the same button over the widget it was
// pressed on, as with any desktop button: a press dragged off the widget does
// nothing, and the second press of a double click starts no second click.
class ClickGesture {
public:
    void press(Qt::MouseButton button) { pressed_ = button; }
    void cancel() { pressed_ = Qt::NoButton; }
    // True when this release completes a click.
    bool release(Qt::MouseButton button, bool overWidget)
    {
        const bool click = button != Qt::NoButton && button == pressed_ && overWidget;
        pressed_ = Qt::NoButton;
        return click;
    }

private:
    Qt::MouseButton pressed_ = Qt::NoButton;
};

// Gives a plain widget (a text label used as a button) the same clicks. The
// watched widget's presses are consumed, so they never reach the table
// behind it.
class ClickFilter : public QObject {
    Q_OBJECT
public:
    static ClickFilter* attach(QWidget* widget);

signals:
    void clicked(Qt::MouseButton button);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using QObject::QObject;
    ClickGesture gesture_;
};

class PictureBox : public QLabel {
    Q_OBJECT
public:
    explicit PictureBox(QWidget* parent = nullptr);

    // Shows the numbered picture stretched to the box; a picture that cannot
    // be loaded leaves the box as it was.
    void setPictureNumber(int number);
    int pictureNumber() const { return pictureNumber_; }
    void clearPicture();

signals:
    void clicked(Qt::MouseButton button);
    void hovered();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;

private:
    int pictureNumber_ = -1;
    ClickGesture gesture_;
};

}  // namespace client
