// brisvane-art: draws every picture of the table client and writes them as
// PNG files, numbered pictures as "<number>.png" and window backgrounds as
// "<name>.png". With --qrc it also writes the Qt resource file that embeds
// them under the prefix "/pictures".
//
//   QT_QPA_PLATFORM=offscreen brisvane-art <output folder> [--qrc <file>] [--prune]
//   QT_QPA_PLATFORM=offscreen brisvane-art --icons <folder> <name>
//
// --prune removes PNG files of the output folder that the tool did not write,
// so a picture dropped from the catalog does not linger in the resources.
// --icons writes the program's icon as <folder>/<n>x<n>/apps/<name>.png at
// every size desktops use.

#include "art.h"
#include "icon.h"
#include "pictures/catalog.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QSaveFile>
#include <QTextStream>

#include <cstdio>

namespace {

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
    std::fprintf(stderr, "usage: brisvane-art <output folder> [--qrc <resource file>] [--prune]\n"
                         "       brisvane-art --icons <folder> <name>\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (!args.isEmpty() && args[0] == QLatin1String("--icons"))
        return args.size() == 3 ? (art::writeAppIcons(args[1], args[2]) ? 0 : 1) : usage();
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
        ok = writePng(art::drawNumbered(n, pictures::listedSize(n)), pictures::listedSize(n), path) && ok;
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
