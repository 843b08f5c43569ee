// A picture box that acts as a button: it shows one numbered picture and
// reports clicks and the mouse entering it.
#pragma once

#include <QLabel>

namespace client {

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
    void mouseMoveEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;

private:
    int pictureNumber_ = -1;
};

}  // namespace client
