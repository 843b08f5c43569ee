// A stand-in for the table client, started by the lobby under test. It
// records the arguments it was started with and then talks to the lobby as
// the environment tells it:
//   FAKE_CLIENT_OUT     file to write to: the argument count, each argument on
//                       its own line, then one line per action, then "done"
//   FAKE_CLIENT_ACTIONS comma-separated actions run in order:
//                       post:M[:W[:L]]  posts M to "Harrowmead"
//                       send:M[:W[:L]]  sends it and writes "send M -> R" (R "none" without answer)
//                       stay            listens as "Brisvane", writes "got M W L" for each message
//                                       and ends on WM_CLOSE

#include "platform/windowlink.h"

#include <QCoreApplication>
#include <QFile>
#include <QTimer>

namespace {

QFile out;

void writeLine(const QString& line) {
    out.write(line.toUtf8() + '\n');
    out.flush();
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    out.setFileName(qEnvironmentVariable("FAKE_CLIENT_OUT"));
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 2;
    const QStringList arguments = app.arguments().mid(1);
    writeLine(QString::number(arguments.size()));
    for (const QString& argument : arguments)
        writeLine(argument);

    bool stay = false;
    const QStringList actions = qEnvironmentVariable("FAKE_CLIENT_ACTIONS").split(',', Qt::SkipEmptyParts);
    for (const QString& action : actions) {
        const QStringList parts = action.split(':');
        const auto number = [&](int i) { return parts.size() > i ? parts[i].toUInt() : 0u; };
        if (parts[0] == "post") {
            writeLine(QStringLiteral("post %1 -> %2")
                          .arg(number(1))
                          .arg(platform::WindowLink::post("Harrowmead", number(1), number(2), number(3))));
        } else if (parts[0] == "send") {
            const auto result = platform::WindowLink::send("Harrowmead", number(1), number(2), number(3));
            writeLine(QStringLiteral("send %1 -> %2").arg(number(1)).arg(result ? QString::number(*result) : "none"));
        } else if (parts[0] == "stay") {
            stay = true;
        }
    }
    if (!stay) {
        writeLine("done");
        return 0;
    }

    platform::WindowLinkServer window("Brisvane");
    window.setProcedure([](uint32_t message, uint32_t wParam, uint32_t lParam) {
        writeLine(QStringLiteral("got %1 %2 %3").arg(message).arg(wParam).arg(lParam));
        if (message == platform::WM_CLOSE)
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        return 0u;
    });
    if (window.listen() != platform::WindowLinkServer::ListenResult::Listening)
        return 3;
    writeLine("listening");
    const int code = app.exec();
    writeLine("done");
    return code;
}
