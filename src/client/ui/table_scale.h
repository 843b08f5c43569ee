// How the table fills a screen. The table is designed for 1024 x 768; screens
// smaller than that get the table's 800 x 600 design (the same table at
// 0.78125 with its own pictures and text sizes). The chosen design is scaled
// uniformly to the largest size that fits the screen and centred on it.
//
// Every coordinate of the table is a design pixel of the 1024 x 768 table
// times s(). Sizes the 800 x 600 design gives in its own pixels (and every
// text size) are multiplied by zoom(), the factor from the chosen design to
// the screen: 1 on a screen of exactly the design's size.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

#include <algorithm>
#include <cmath>

namespace client {

class TableScale {
public:
    static constexpr int kDesignWidth = 1024;
    static constexpr int kDesignHeight = 768;
    static constexpr int kSmallWidth = 800;
    static constexpr int kSmallHeight = 600;
    static constexpr double kSmallScale = 0.78125;  // 800 / 1024

    static TableScale forScreen(const QSize& screen)
    {
        return forScreen(screen, screen.width() < kDesignWidth || screen.height() < kDesignHeight);
    }
    // The given design on a screen (a screen that changes size later keeps
    // the design the table was laid out in).
    static TableScale forScreen(const QSize& screen, bool smallDesign)
    {
        TableScale t;
        t.screen_ = screen.isValid() && !screen.isEmpty() ? screen : QSize(kDesignWidth, kDesignHeight);
        t.small_ = smallDesign;
        const double designWidth = t.small_ ? kSmallWidth : kDesignWidth;
        const double designHeight = t.small_ ? kSmallHeight : kDesignHeight;
        t.zoom_ = std::min(t.screen_.width() / designWidth, t.screen_.height() / designHeight);
        t.s_ = t.zoom_ * (t.small_ ? kSmallScale : 1.0);
        return t;
    }

    // True when the 800 x 600 design is in use.
    bool smallDesign() const { return small_; }
    double s() const { return s_; }
    double zoom() const { return zoom_; }
    QSize screen() const { return screen_; }
    // The table surface and where it lies on the screen (centred).
    QSize surface() const
    {
        return QSize(int(std::lround(kDesignWidth * s_)), int(std::lround(kDesignHeight * s_)));
    }
    QRect surfaceRect() const
    {
        const QSize size = surface();
        return QRect(QPoint((screen_.width() - size.width()) / 2, (screen_.height() - size.height()) / 2), size);
    }

private:
    QSize screen_{kDesignWidth, kDesignHeight};
    bool small_ = false;
    double s_ = 1.0;
    double zoom_ = 1.0;
};

}  // namespace client
