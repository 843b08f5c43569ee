// The colour (and weight) of a label's text, set through its palette and
// font. A style sheet on each label would give every one of them a style
// object of its own, its sheet parsed when it is made and applied again when
// the table is first shown; the palette costs nothing and draws the same.
#pragma once

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QWidget>

namespace client {

inline void setTextColour(QWidget* w, const QColor& colour, bool bold = false)
{
    QPalette palette = w->palette();
    palette.setColor(QPalette::WindowText, colour);
    palette.setColor(QPalette::Text, colour);
    w->setPalette(palette);
    if (bold) {
        QFont f = w->font();
        f.setBold(true);
        w->setFont(f);
    }
}

}  // namespace client
