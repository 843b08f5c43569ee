/*
 * Draws a plain-text label cut with "…" at its right end to fit its contents rectangle, while
 * text() keeps the whole string.
 */
#include "elided_label.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOption>

namespace client {

ElidedLabel::ElidedLabel(QWidget* parent, const QString& text)
    : QLabel(text, parent)
{
    setTextFormat(Qt::PlainText);
}

void ElidedLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QStyleOption option;
    option.initFrom(this);
    const QRect area = contentsRect();
    // Cuts to the contents width, so margins and frames are respected.
    const QString shown = fontMetrics().elidedText(text(), Qt::ElideRight, area.width());
    style()->drawItemText(&painter, area, int(alignment()), option.palette, isEnabled(), shown, foregroundRole());
}

}  // namespace client
