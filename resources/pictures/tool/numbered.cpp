// Which drawing makes each numbered picture of the catalog.

#include "art.h"

#include <functional>
#include <vector>

namespace art {

namespace {

// Labels of the nine bottom-bar buttons in resource order: chat history,
// start, continue, sound settings, hide, score board, hero board, rules, exit.
const char* const kBarLabels[9] = {"聊天", "开始", "继续", "设置", "隐藏", "战绩", "英雄榜", "规则", "退出"};
// Confirm and cancel of the dialogs.
const char* const kDialogLabels[2] = {"确定", "取消"};
// The settings window's switch buttons: the label says what a press does
// (switch off, switch on), then the two table colours to change to.
struct SwitchLook {
    const char* label;
    ButtonTone tone;
};
const SwitchLook kSwitchLooks[4] = {
    {"关闭", ButtonTone::Wood},
    {"打开", ButtonTone::Wood},
    {"蓝色", ButtonTone::Blue},
    {"绿色", ButtonTone::Green},
};
// Play, hint, pass.
const char* const kTurnLabels[3] = {"出牌", "提示", "不出"};
// Sort, previous trick, restore the selection.
const char* const kHandLabels[3] = {"理牌", "上一轮", "重选"};

QString u(const char* text)
{
    return QString::fromUtf8(text);
}

// The small face set holds each suit as A, 2, 3..K.
int smallFaceRank(int offsetInSuit)
{
    return offsetInSuit == 0 ? 14 : offsetInSuit == 1 ? 15 : offsetInSuit + 1;
}

ButtonState pairState(int offset)
{
    return offset % 2 == 0 ? ButtonState::Normal : ButtonState::Highlighted;
}

// Which drawing makes each run of picture numbers. n is the picture number,
// w and h its listed size.
struct Maker {
    int first, last;
    std::function<QImage(int n, int w, int h)> draw;
};

const std::vector<Maker>& makers()
{
    static const std::vector<Maker> table = {
        {3, 15, [](int n, int, int) { return drawCardFace(Suit::Diamonds, n, CardSize::Big); }},
        {16, 17, [](int n, int, int) { return drawJoker(n == 17, CardSize::Big); }},
        {18, 18, [](int, int w, int h) { return drawCardBack(w, h); }},
        {19, 63, [](int n, int, int) { return drawCardFace(Suit(n / 16), n % 16, CardSize::Big); }},
        {150, 151, [](int n, int w, int h) { return drawButton(w, h, u("发送"), pairState(n - 150)); }},
        {152, 169,
         [](int n, int w, int h) { return drawButton(w, h, u(kBarLabels[(n - 152) / 2]), pairState(n - 152)); }},
        {170, 173,
         [](int n, int w, int h) { return drawButton(w, h, u(kDialogLabels[(n - 170) / 2]), pairState(n - 170)); }},
        {174, 177,
         [](int n, int w, int h) {
             const SwitchLook& s = kSwitchLooks[n - 174];
             return drawButton(w, h, u(s.label), ButtonState::Normal, s.tone);
         }},
        {178, 186,
         [](int n, int w, int h) {
             const ButtonState states[3] = {ButtonState::Normal, ButtonState::Highlighted, ButtonState::Disabled};
             return drawButton(w, h, u(kTurnLabels[(n - 178) / 3]), states[(n - 178) % 3]);
         }},
        {187, 192,
         [](int n, int w, int h) {
             return drawButton(w, h, u(kHandLabels[(n - 187) / 2]),
                                    (n - 187) % 2 == 0 ? ButtonState::Normal : ButtonState::Grey);
         }},
        {240, 259, [](int n, int w, int h) { return drawPortrait(n - 240, w, h); }},
        {280, 282, [](int, int w, int h) { return drawReadyMarker(w, h); }},
        {283, 300,
         [](int n, int w, int h) { return drawButton(w, h, u(kBarLabels[(n - 283) / 2]), pairState(n - 283)); }},
        {301, 352,
         [](int n, int, int) {
             return drawCardFace(Suit((n - 301) / 13), smallFaceRank((n - 301) % 13), CardSize::Small);
         }},
        {353, 354, [](int n, int, int) { return drawJoker(n == 354, CardSize::Small); }},
        {360, 362, [](int n, int w, int h) { return drawPlaceBadge(n - 359, w, h); }},
        {400, 403, [](int n, int w, int h) { return drawDeckFrame(DeckSide::Left, n - 400, w, h); }},
        {410, 413, [](int n, int w, int h) { return drawDeckFrame(DeckSide::Top, n - 410, w, h); }},
        {420, 423, [](int n, int w, int h) { return drawDeckFrame(DeckSide::Right, n - 420, w, h); }},
    };
    return table;
}

}  // namespace

QImage drawNumbered(int number, QSize size)
{
    for (const Maker& m : makers())
        if (number >= m.first && number <= m.last)
            return m.draw(number, size.width(), size.height());
    return QImage();
}

}  // namespace art
