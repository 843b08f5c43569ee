// What the client asks of the desktop it runs on: ending the program, modal
// message boxes, blocking waits, the window link to other programs' windows,
// and opening web pages. Tests replace it to see what happened without
// blocking or exiting.
#pragma once

#include <QString>
#include <QUrl>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace platform {

class Services {
public:
    virtual ~Services() = default;

    // Ends the program. In the real program this never returns; callers still
    // return right after it, because a test's Services only records the call.
    virtual void endProgram() = 0;
    // A modal message box with one OK button.
    virtual void messageBox(const QString& text, const QString& title) = 0;
    // Blocks the thread; no event of this program runs meanwhile.
    virtual void sleepMs(int ms) = 0;

    virtual bool findWindow(const QString& title) = 0;
    virtual bool postMessage(const QString& title, std::uint32_t message, std::uint32_t wParam = 0,
                             std::uint32_t lParam = 0) = 0;
    virtual std::optional<std::uint32_t> sendMessage(const QString& title, std::uint32_t message,
                                                     std::uint32_t wParam = 0, std::uint32_t lParam = 0) = 0;

    virtual void openUrl(const QUrl& url) = 0;
};

// The real desktop: QMessageBox, the window link, QDesktopServices.
class DesktopServices : public Services {
public:
    // Runs before the program ends (closing listening sockets, stopping sound).
    void addEndHook(std::function<void()> hook) { endHooks_.push_back(std::move(hook)); }

    void endProgram() override;
    void messageBox(const QString& text, const QString& title) override;
    void sleepMs(int ms) override;
    bool findWindow(const QString& title) override;
    bool postMessage(const QString& title, std::uint32_t message, std::uint32_t wParam,
                     std::uint32_t lParam) override;
    std::optional<std::uint32_t> sendMessage(const QString& title, std::uint32_t message, std::uint32_t wParam,
                                             std::uint32_t lParam) override;
    void openUrl(const QUrl& url) override;

private:
    std::vector<std::function<void()>> endHooks_;
};

}  // namespace platform
