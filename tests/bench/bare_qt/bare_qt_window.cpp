// The yardstick of bench/startup: what any Qt Widgets program pays to show a
// table-like window. One full-screen window with a 1024 x 768 picture
// stretched over it, 200 small picture labels and one line of Chinese text,
// all shown at once; nothing else.
//
//   bare_qt_window <1024 x 768 picture> <small picture>
#include <QApplication>
#include <QLabel>
#include <QPixmap>
#include <QScreen>
#include <QWidget>

#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: bare_qt_window <1024 x 768 picture> <small picture>\n");
        return 2;
    }
    QWidget window;
    window.setWindowTitle(QStringLiteral("bare"));
    auto* background = new QLabel(&window);
    background->setScaledContents(true);
    background->setPixmap(QPixmap(QString::fromLocal8Bit(argv[1])));
    const QPixmap small(QString::fromLocal8Bit(argv[2]));
    for (int i = 0; i < 200; ++i) {
        auto* label = new QLabel(&window);
        label->setPixmap(small);
        label->setGeometry(10 + (i % 20) * 48, 10 + (i / 20) * 64, 45, 60);
        label->setScaledContents(true);
    }
    auto* text = new QLabel(QStringLiteral("欢迎进入游戏大厅！轮到你出牌了"), &window);
    text->setGeometry(312, 700, 400, 24);
    const QSize screen = app.primaryScreen()->size();
    background->setGeometry(0, 0, screen.width(), screen.height());
    background->lower();
    window.showFullScreen();
    return app.exec();
}
