// brisvane-art: draws every picture of the table client and writes them as
// PNG files, numbered pictures as "<number>.png" and window backgrounds as
// "<name>.png". With --qrc it also writes the Qt resource file that embeds
// them under the prefix "/pictures".
//
//   QT_QPA_PLATFORM=offscreen brisvane-art <output folder> [--qrc <file>] [--prune]
//
// --prune removes PNG files of the output folder that the tool did not write,
// so a picture dropped from the catalog does not linger in the resources.

#include "art.h"
#include "pictures/catalog.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QSaveFile>
#include <QTextStream>

#include <cstdio>
#include <functional>
#include <vector>

namespace {

using art::ButtonState;
using art::CardSize;
using art::Suit;

// Labels of the nine bottom-bar buttons in resource order: chat history,
// start, continue, sound settings, hide, score board, hero board, rules, exit.
const char* const kBarLabels[9] = {"聊天", "开始", "继续", "设置", "隐藏", "战绩", "英雄榜", "规则", "退出"};
// Confirm and cancel of the dialogs.
const char* const kDialogLabels[2] = {"确定", "取消"};
// The settings window's switch buttons: the label says what a press does
// (switch off, switch on), then the two table colours to change to.
struct SwitchLook {
    const char* label;
    art::ButtonTone tone;
};
const SwitchLook kSwitchLooks[4] = {
    {"关闭", art::ButtonTone::Wood},
    {"打开", art::ButtonTone::Wood},
    {"蓝色", art::ButtonTone::Blue},
    {"绿色", art::ButtonTone::Green},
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
        {3, 15, [](int n, int, int) { return art::drawCardFace(Suit::Diamonds, n, CardSize::Big); }},
        {16, 17, [](int n, int, int) { return art::drawJoker(n == 17, CardSize::Big); }},
        {18, 18, [](int, int w, int h) { return art::drawCardBack(w, h); }},
        {19, 63, [](int n, int, int) { return art::drawCardFace(Suit(n / 16), n % 16, CardSize::Big); }},
        {150, 151, [](int n, int w, int h) { return art::drawButton(w, h, u("发送"), pairState(n - 150)); }},
        {152, 169,
         [](int n, int w, int h) { return art::drawButton(w, h, u(kBarLabels[(n - 152) / 2]), pairState(n - 152)); }},
        {170, 173,
         [](int n, int w, int h) { return art::drawButton(w, h, u(kDialogLabels[(n - 170) / 2]), pairState(n - 170)); }},
        {174, 177,
         [](int n, int w, int h) {
             const SwitchLook& s = kSwitchLooks[n - 174];
             return art::drawButton(w, h, u(s.label), ButtonState::Normal, s.tone);
         }},
        {178, 186,
         [](int n, int w, int h) {
             const ButtonState states[3] = {ButtonState::Normal, ButtonState::Highlighted, ButtonState::Disabled};
             return art::drawButton(w, h, u(kTurnLabels[(n - 178) / 3]), states[(n - 178) % 3]);
         }},
        {187, 192,
         [](int n, int w, int h) {
             return art::drawButton(w, h, u(kHandLabels[(n - 187) / 2]),
                                    (n - 187) % 2 == 0 ? ButtonState::Normal : ButtonState::Grey);
         }},
        {240, 259, [](int n, int w, int h) { return art::drawPortrait(n - 240, w, h); }},
        {280, 282, [](int, int w, int h) { return art::drawReadyMarker(w, h); }},
        {283, 300,
         [](int n, int w, int h) { return art::drawButton(w, h, u(kBarLabels[(n - 283) / 2]), pairState(n - 283)); }},
        {301, 352,
         [](int n, int, int) {
             return art::drawCardFace(Suit((n - 301) / 13), smallFaceRank((n - 301) % 13), CardSize::Small);
         }},
        {353, 354, [](int n, int, int) { return art::drawJoker(n == 354, CardSize::Small); }},
        {360, 362, [](int n, int w, int h) { return art::drawPlaceBadge(n - 359, w, h); }},
        {400, 403, [](int n, int w, int h) { return art::drawDeckFrame(art::DeckSide::Left, n - 400, w, h); }},
        {410, 413, [](int n, int w, int h) { return art::drawDeckFrame(art::DeckSide::Top, n - 410, w, h); }},
        {420, 423, [](int n, int w, int h) { return art::drawDeckFrame(art::DeckSide::Right, n - 420, w, h); }},
    };
    return table;
}

QImage drawNumbered(int n, QSize size)
{
    for (const Maker& m : makers())
        if (n >= m.first && n <= m.last)
            return m.draw(n, size.width(), size.height());
    return QImage();
}

bool writePng(const QImage& image, QSize expected, const QString& path)
{
    if (image.size() != expected) {
        std::fprintf(stderr, "brisvane-art: %s drawn at %dx%d, listed as %dx%d\n", qPrintable(path),
                     image.width(), image.height(), expected.width(), expected.height());
        return false;
    }
    // Quality 0 asks for the strongest compression.
    if (!image.save(path, "PNG", 0)) {
        std::fprintf(stderr, "brisvane-art: cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

bool writeQrc(const QString& qrcPath, const QStringList& files)
{
    const QDir base = QFileInfo(qrcPath).absoluteDir();
    QSaveFile out(qrcPath);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Text))
        return false;
    QTextStream s(&out);
    s << "<!DOCTYPE RCC>\n<RCC version=\"1.0\">\n<qresource prefix=\"/pictures\">\n";
    for (const QString& f : files)
        s << "    <file alias=\"" << QFileInfo(f).fileName() << "\">" << base.relativeFilePath(f) << "</file>\n";
    s << "</qresource>\n</RCC>\n";
    s.flush();
    return out.commit();
}

bool pruneStrays(const QDir& dir, const QStringList& written)
{
    bool ok = true;
    for (const QString& name : dir.entryList({QStringLiteral("*.png")}, QDir::Files)) {
        const QString path = dir.absoluteFilePath(name);
        if (!written.contains(path) && !QFile::remove(path)) {
            std::fprintf(stderr, "brisvane-art: cannot remove %s\n", qPrintable(path));
            ok = false;
        }
    }
    return ok;
}

int usage()
{
    std::fprintf(stderr, "usage: brisvane-art <output folder> [--qrc <resource file>] [--prune]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    QString outDir, qrcPath;
    bool prune = false;
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--qrc") && i + 1 < args.size())
            qrcPath = args[++i];
        else if (args[i] == QLatin1String("--prune"))
            prune = true;
        else if (outDir.isEmpty() && !args[i].startsWith(QLatin1Char('-')))
            outDir = args[i];
        else
            return usage();
    }
    if (outDir.isEmpty())
        return usage();
    if (!art::checkFonts())
        return 1;
    QDir dir(outDir);
    if (!dir.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "brisvane-art: cannot create %s\n", qPrintable(outDir));
        return 1;
    }

    QStringList written;
    bool ok = true;
    for (int n : pictures::inventory()) {
        const QString path = dir.absoluteFilePath(pictures::pictureFileName(n));
        ok = writePng(drawNumbered(n, pictures::listedSize(n)), pictures::listedSize(n), path) && ok;
        written << path;
    }
    for (const pictures::BackgroundSpec& b : pictures::backgroundSpecs()) {
        const QString name = QString::fromLatin1(b.name);
        const QString path = dir.absoluteFilePath(pictures::backgroundFileName(name));
        ok = writePng(art::drawBackground(name, b.width, b.height), QSize(b.width, b.height), path) && ok;
        written << path;
    }
    if (prune)
        ok = pruneStrays(dir, written) && ok;
    if (!qrcPath.isEmpty() && !writeQrc(qrcPath, written)) {
        std::fprintf(stderr, "brisvane-art: cannot write %s\n", qPrintable(qrcPath));
        ok = false;
    }
    return ok ? 0 : 1;
}
