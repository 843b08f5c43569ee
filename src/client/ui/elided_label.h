#pragma once

#include <QLabel>

namespace client {

// A one-line label for a player's name: a name longer than the label is cut
// with "…" where it is drawn instead of running out of its place. text()
// keeps the whole name. Plain text only (names come from other people).
class ElidedLabel : public QLabel {
    Q_OBJECT
public:
    explicit ElidedLabel(QWidget* parent, const QString& text = {});

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace client
