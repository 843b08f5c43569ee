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

// A label that shows one picture of the set, a numbered one or a named
// background, filling the label. The picture is drawn for the label's size
// and the screen's density each time that changes, so it stays sharp at any
// scale.
class PictureLabel : public QLabel {
    Q_OBJECT
public:
    explicit PictureLabel(QWidget* parent = nullptr);

    // A picture that is not part of the set leaves the label as it was.
    void setPictureNumber(int number);
    void setBackgroundPicture(const QString& name);
    int pictureNumber() const { return pictureNumber_; }
    const QString& backgroundPicture() const { return background_; }
    bool hasPicture() const { return pictureNumber_ >= 0 || !background_.isEmpty(); }
    void clearPicture();
    // What the label paints at its current size (null without a picture).
    QPixmap shownPixmap() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int pictureNumber_ = -1;
    QString background_;
    // The last paint showed the listed picture while the drawn one is on its way.
    bool showingStandIn_ = false;
};

class PictureBox : public PictureLabel {
    Q_OBJECT
public:
    explicit PictureBox(QWidget* parent = nullptr);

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
    ClickGesture gesture_;
};

}  // namespace client
