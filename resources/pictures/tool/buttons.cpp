// Picture buttons: a rounded, glossy plate with a Chinese label.

#include "art.h"

#include <QLinearGradient>

#include <algorithm>

namespace art {

namespace {

struct ButtonLook {
    QColor top, bottom, border, text, textShadow;
};

ButtonLook toneLook(ButtonTone tone)
{
    switch (tone) {
    case ButtonTone::Gold:
        return {QColor(0xF6, 0xD2, 0x6A), QColor(0xB9, 0x80, 0x1C), QColor(0xFF, 0xF0, 0xB8),
                QColor(0x45, 0x26, 0x02), QColor(255, 245, 210, 150)};
    case ButtonTone::Blue:
        return {QColor(0x58, 0x8C, 0xDA), QColor(0x1C, 0x44, 0x8E), QColor(0xC9, 0xDC, 0xFF),
                Qt::white, QColor(0, 0, 0, 150)};
    case ButtonTone::Green:
        return {QColor(0x4F, 0xB0, 0x62), QColor(0x1A, 0x66, 0x2C), QColor(0xCD, 0xF0, 0xC8),
                Qt::white, QColor(0, 0, 0, 150)};
    case ButtonTone::Red:
        return {QColor(0xD8, 0x52, 0x4E), QColor(0x8A, 0x1C, 0x1E), QColor(0xF8, 0xC8, 0xB8),
                Qt::white, QColor(0, 0, 0, 150)};
    case ButtonTone::Wood:
    default:
        return {QColor(0xA5, 0x6B, 0x3A), QColor(0x57, 0x30, 0x12), QColor(0xDD, 0xB2, 0x5C),
                colour::cream, QColor(0x20, 0x0E, 0x02, 200)};
    }
}

ButtonLook stateLook(ButtonState state, ButtonTone tone)
{
    switch (state) {
    case ButtonState::Highlighted:
        if (tone == ButtonTone::Wood)
            return toneLook(ButtonTone::Gold);
        {
            ButtonLook l = toneLook(tone);
            l.top = l.top.lighter(130);
            l.bottom = l.bottom.lighter(135);
            l.border = colour::goldLight;
            return l;
        }
    case ButtonState::Disabled:
        return {QColor(0x9C, 0x98, 0x92), QColor(0x66, 0x62, 0x5E), QColor(0xB8, 0xB4, 0xAE),
                QColor(0xDA, 0xD6, 0xD0), QColor(0, 0, 0, 60)};
    case ButtonState::Grey:
        // The second picture of the hand buttons: a light silver plate, so the
        // button reads as lit up rather than switched off.
        return {QColor(0xF4, 0xF4, 0xF2), QColor(0xB4, 0xB8, 0xC0), Qt::white, QColor(0x2A, 0x2E, 0x36),
                QColor(255, 255, 255, 160)};
    case ButtonState::Normal:
    default:
        return toneLook(tone);
    }
}

}  // namespace

QImage drawButton(int width, int height, const QString& label, ButtonState state, ButtonTone tone)
{
    QImage img = canvas(width, height);
    QPainter p(&img);
    setupPainter(p);
    const ButtonLook look = stateLook(state, tone);

    const QRectF r(0.5, 0.5, width - 1.0, height - 1.0);
    const qreal radius = std::min<qreal>(height * 0.32, 9);

    // Dark rim, then the plate with its vertical gradient.
    p.setPen(QPen(QColor(0x1E, 0x10, 0x04, 220), 1));
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0.0, look.top);
    g.setColorAt(1.0, look.bottom);
    p.setBrush(g);
    p.drawRoundedRect(r, radius, radius);
    // Inner border: gold on wood, light on the coloured tones.
    p.setPen(QPen(look.border, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(r.adjusted(1.2, 1.2, -1.2, -1.2), radius - 1, radius - 1);
    // Gloss over the upper half.
    QPainterPath gloss;
    const QRectF top = r.adjusted(2.2, 2.2, -2.2, -r.height() * 0.52);
    gloss.addRoundedRect(top, radius - 2, radius - 2);
    QLinearGradient gg(top.topLeft(), top.bottomLeft());
    gg.setColorAt(0.0, QColor(255, 255, 255, state == ButtonState::Disabled ? 40 : 95));
    gg.setColorAt(1.0, QColor(255, 255, 255, 10));
    p.setPen(Qt::NoPen);
    p.setBrush(gg);
    p.drawPath(gloss);

    // The label, as large as the plate allows.
    const int chars = std::max<int>(1, int(label.size()));
    const qreal px = std::min<qreal>({height * 0.52, (width - 9.0) / chars, 16.0});
    QFont font = cjkFont(px, true);
    // Two-character labels on the wider plates breathe a little; the extra
    // space after the last character is taken back by shifting the box.
    qreal spacing = 0;
    if (chars == 2 && width >= 48) {
        spacing = px * 0.18;
        font.setLetterSpacing(QFont::AbsoluteSpacing, spacing);
    }
    drawShadowText(p, QRectF(spacing / 2, 0, width, height - 0.5), label, font, look.text, look.textShadow);
    return img;
}

}  // namespace art
