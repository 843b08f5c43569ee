#include "services.h"

#include "platform/windowlink.h"

#include <QDesktopServices>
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
