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

namespace {

using art::ButtonState;
using art::CardSize;
using art::Suit;

// Labels of the nine bottom-bar buttons in resource order: chat history,
// start, continue, sound settings, hide, score board, hero board, rules, exit.
const char* const kBarLabels[9] = {"聊天", "开始", "继续", "设置", "隐藏", "战绩", "英雄榜", "规则", "退出"};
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

QImage drawNumbered(int n, QSize size)
{
    const int w = size.width(), h = size.height();
    if (n == 16 || n == 17)
        return art::drawJoker(n == 17, CardSize::Big);
    if (n == 18)
        return art::drawCardBack(w, h);
    if (n >= 3 && n <= 63)
        return art::drawCardFace(Suit(n / 16), n % 16, CardSize::Big);
    if (n == 150 || n == 151)
        return art::drawButton(w, h, u("发送"), n == 150 ? ButtonState::Normal : ButtonState::Highlighted);
    if (n >= 152 && n <= 169)
        return art::drawButton(w, h, u(kBarLabels[(n - 152) / 2]),
                               (n - 152) % 2 == 0 ? ButtonState::Normal : ButtonState::Highlighted);
    if (n >= 170 && n <= 173)
        return art::drawButton(w, h, n < 172 ? u("确定") : u("取消"),
                               (n - 170) % 2 == 0 ? ButtonState::Normal : ButtonState::Highlighted);
    if (n == 174)
        return art::drawButton(w, h, u("关闭"), ButtonState::Normal);
    if (n == 175)
        return art::drawButton(w, h, u("打开"), ButtonState::Normal);
    if (n == 176)
        return art::drawButton(w, h, u("蓝色"), ButtonState::Normal, art::ButtonTone::Blue);
    if (n == 177)
        return art::drawButton(w, h, u("绿色"), ButtonState::Normal, art::ButtonTone::Green);
    if (n >= 178 && n <= 186) {
        const ButtonState states[3] = {ButtonState::Normal, ButtonState::Highlighted, ButtonState::Disabled};
        return art::drawButton(w, h, u(kTurnLabels[(n - 178) / 3]), states[(n - 178) % 3]);
    }
    if (n >= 187 && n <= 192)
        return art::drawButton(w, h, u(kHandLabels[(n - 187) / 2]),
                               (n - 187) % 2 == 0 ? ButtonState::Normal : ButtonState::Grey);
    if (n >= 240 && n <= 259)
        return art::drawPortrait(n - 240, w, h);
    if (n >= 280 && n <= 282)
        return art::drawReadyMarker(w, h);
    if (n >= 283 && n <= 300)
        return art::drawButton(w, h, u(kBarLabels[(n - 283) / 2]),
                               (n - 283) % 2 == 0 ? ButtonState::Normal : ButtonState::Highlighted);
    if (n >= 301 && n <= 352)
        return art::drawCardFace(Suit((n - 301) / 13), smallFaceRank((n - 301) % 13), CardSize::Small);
    if (n == 353 || n == 354)
        return art::drawJoker(n == 354, CardSize::Small);
    if (n >= 360 && n <= 362)
        return art::drawPlaceBadge(n - 359, w, h);
    if (n >= 400 && n <= 403)
        return art::drawDeckFrame(art::DeckSide::Left, n - 400, w, h);
    if (n >= 410 && n <= 413)
        return art::drawDeckFrame(art::DeckSide::Top, n - 410, w, h);
    if (n >= 420 && n <= 423)
        return art::drawDeckFrame(art::DeckSide::Right, n - 420, w, h);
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
