#include "services.h"

#include "platform/windowlink.h"

#include <QDesktopServices>
#include <QFile>
#include <QMessageBox>
#include <QThread>

#include <cstdio>
#include <cstdlib>

namespace platform {

void DesktopServices::endProgram()
{
    for (auto& hook : endHooks_)
        hook();
    std::fflush(nullptr);
    // Nothing may run after this point: the rest of the handler that asked
    // for the end must not act on a table that no longer exists.
    std::_Exit(0);
}

void DesktopServices::messageBox(const QString& text, const QString& title)
{
    // Unattended runs (tests, the demo under a robot) name a file that takes
    // the boxes instead of a person clicking OK.
    const QString log = qEnvironmentVariable("BRISVANE_MESSAGE_LOG");
    if (!log.isEmpty()) {
        QFile file(log);
        if (file.open(QIODevice::Append | QIODevice::Text)) {
            QString line = title + QLatin1Char('|') + text;
            line.replace(QLatin1Char('\n'), QLatin1Char(' '));
            file.write(line.toUtf8() + '\n');
        }
        return;
    }
    QMessageBox box(QMessageBox::NoIcon, title, text, QMessageBox::Ok);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

void DesktopServices::sleepMs(int ms)
{
    if (ms > 0)
        QThread::msleep(static_cast<unsigned long>(ms));
}

bool DesktopServices::findWindow(const QString& title) { return WindowLink::findWindow(title); }

bool DesktopServices::postMessage(const QString& title, std::uint32_t message, std::uint32_t wParam,
                                  std::uint32_t lParam)
{
    return WindowLink::post(title, message, wParam, lParam);
}

std::optional<std::uint32_t> DesktopServices::sendMessage(const QString& title, std::uint32_t message,
                                                          std::uint32_t wParam, std::uint32_t lParam)
{
    return WindowLink::send(title, message, wParam, lParam);
}

void DesktopServices::openUrl(const QUrl& url) { QDesktopServices::openUrl(url); }

}  // namespace platform
