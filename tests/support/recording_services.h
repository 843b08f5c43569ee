// A platform seam that records what the client asked of the desktop instead
// of doing it: no message box blocks, no sleep waits, the program does not end.
#pragma once

#include "platform/services.h"
#include "platform/windowlink.h"

#include <QStringList>

#include <functional>

#include <vector>

struct LobbyCall {
    enum Kind { Post, Send } kind;
    std::uint32_t message, wParam, lParam;
};

class RecordingServices : public platform::Services {
public:
    bool lobbyPresent = true;
    bool lobbyAnswers = true;
    bool ended = false;
    QStringList messageBoxes;      // "title|text"
    std::vector<int> sleeps;
    std::vector<LobbyCall> lobbyCalls;
    std::vector<QUrl> openedUrls;

    void endProgram() override { ended = true; }
    std::function<void()> onMessageBox;  // runs while the box would be on screen

    void messageBox(const QString& text, const QString& title) override
    {
        messageBoxes << title + "|" + text;
        if (onMessageBox)
            onMessageBox();
    }
    void sleepMs(int ms) override { sleeps.push_back(ms); }
    bool findWindow(const QString& title) override { return title == QStringLiteral("Harrowmead") && lobbyPresent; }
    bool postMessage(const QString& title, std::uint32_t m, std::uint32_t w, std::uint32_t l) override
    {
        if (!findWindow(title))
            return false;
        lobbyCalls.push_back({LobbyCall::Post, m, w, l});
        return true;
    }
    std::optional<std::uint32_t> sendMessage(const QString& title, std::uint32_t m, std::uint32_t w,
                                             std::uint32_t l) override
    {
        if (!findWindow(title))
            return std::nullopt;
        lobbyCalls.push_back({LobbyCall::Send, m, w, l});
        if (!lobbyAnswers)
            return std::nullopt;  // too busy to answer in time
        return 0u;
    }
    void openUrl(const QUrl& url) override { openedUrls.push_back(url); }

    std::vector<std::uint32_t> posted() const
    {
        std::vector<std::uint32_t> out;
        for (const auto& c : lobbyCalls)
            if (c.kind == LobbyCall::Post)
                out.push_back(c.message);
        return out;
    }
    int sysCommands(std::uint32_t command) const
    {
        int n = 0;
        for (const auto& c : lobbyCalls)
            n += c.kind == LobbyCall::Send && c.message == platform::WM_SYSCOMMAND && c.wParam == command;
        return n;
    }
};
