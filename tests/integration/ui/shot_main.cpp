// brisvane-shot: shows the table window full screen, filled by the table
// fixture, and saves a picture of the screen. Run under Xvfb, e.g.
//   xvfb-run -s "-screen 0 1024x768x24" brisvane-shot --scene hand --out hand.png
// Scenes: empty (nobody seated), seated (between games), hand (a hand in
// progress), dialogs (a hand with the score board, exit dialog, settings and
// information card open).
#include "table_fixture.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QScreen>
#include <QTimer>

#include <cstdio>

namespace {

void settle(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOption({QStringLiteral("scene"), QStringLiteral("empty, seated, hand or dialogs"), QStringLiteral("scene"),
                      QStringLiteral("hand")});
    parser.addOption({QStringLiteral("out"), QStringLiteral("PNG file to write"), QStringLiteral("file")});
    parser.process(app);
    const QString scene = parser.value(QStringLiteral("scene"));
    const QString out = parser.value(QStringLiteral("out"));
    if (out.isEmpty()) {
        std::fprintf(stderr, "brisvane-shot: --out is required\n");
        return 2;
    }

    QScreen* screen = app.primaryScreen();
    const QSize screenSize = screen ? screen->size() : QSize(1024, 768);
    client::TableWindow w;
    w.setUpForScreen(screenSize);
    w.fillPictureTables();
    w.layOutFirst();
    w.showFullScreen();
    w.layOutSecond();
    settle(300);

    if (scene != QLatin1String("empty"))
        fixture::seatPlayers(w);
    if (scene == QLatin1String("hand") || scene == QLatin1String("dialogs"))
        fixture::playHand(w);
    if (scene == QLatin1String("dialogs")) {
        w.Score->ID[0]->setText(QStringLiteral("晴川"));
        w.Score->ID[1]->setText(QStringLiteral("北风"));
        w.Score->ID[2]->setText(QStringLiteral("小燕子"));
        w.Score->ID[3]->setText(QStringLiteral("Marlowe"));
        const char* const lines[] = {"房间番数：100金币", "", "争游:第 1名", "", "桌面得分:35分", "", "得分:120分", "",
                                     "减20分", "", "差分:100分", "", "   结算：+300金币", "", "   扣税：3%"};
        for (int p = 0; p < 4; ++p) {
            for (const char* line : lines)
                w.Score->State[p]->addItem(QString::fromUtf8(line));
            w.Score->State[p + 4]->addItem(QStringLiteral(" 结帐：+291金币"));
        }
        w.Score->show();
        w.frmExit->Label2->setVisible(true);
        w.centreOverTable(w.frmExit);
        w.frmExit->move(w.frmExit->x(), w.mainRect().y() + 40);
        w.frmExit->show();
        const QRect main = w.mainRect();
        w.VosSet->move(main.x() + qRound(main.width() - 1.1 * w.VosSet->width()),
                       main.y() + qRound(main.height() - 1.35 * w.VosSet->height()));
        w.VosSet->show();
        w.Information->fill({QStringLiteral("北风"), QStringLiteral("男"), QStringLiteral("杭州"), QStringLiteral("1520"),
                             QStringLiteral("100"), QStringLiteral("321"), QStringLiteral("2"), QStringLiteral("150"),
                             QStringLiteral("97")});
        w.Information->move(main.x(), main.y() + qRound(0.11 * main.height()));
        w.Information->show();
    }
    settle(500);

    // The whole screen when there is one to grab (Xvfb); the window alone
    // on the offscreen platform.
    QPixmap shot;
    if (screen && QGuiApplication::platformName() == QLatin1String("xcb"))
        shot = screen->grabWindow(0);
    if (shot.isNull())
        shot = w.grab();
    if (!shot.save(out, "PNG")) {
        std::fprintf(stderr, "brisvane-shot: cannot write %s\n", qPrintable(out));
        return 1;
    }
    std::printf("%s: %dx%d, surface %dx%d\n", qPrintable(out), shot.width(), shot.height(), w.Pic1->width(),
                w.Pic1->height());
    return 0;
}
