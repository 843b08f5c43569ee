/*
 * Exercises the functions that turn a seat's fields into the client's single $-separated argument.
 * buildSeatCommand returns either a line or an error, never both. maskedSeatCommand gives a
 * loggable copy with the secrets replaced. receivedMessageName gives the text logged for each
 * message the lobby receives. Each table case starts from one valid seat and changes a single
 * thing, so a failure points at one rule.
 */
#include "seatcommand.h"

#include "platform/windowlink.h"

#include <gtest/gtest.h>

using lobby::SeatFields;

namespace {

// A valid seat with every server field set. The proxy and spectator fields stay at their defaults,
// which build as proxy type 0 with no spectator seat.
SeatFields seat() {
    SeatFields f;
    f.account = "alice";
    f.key = "k3y";
    f.serverHost = "10.0.0.2";
    f.serverPort = 40000;
    f.location = "北京";
    return f;
}

}  // namespace

// The fields are ordered account, key, host, port, location, proxy type, proxy host, proxy port,
// proxy user and proxy password, each closed by $.
TEST(SeatCommand, BuildsTheDollarSeparatedCommandLine) {
    struct Case {
        const char* name;
        std::function<void(SeatFields&)> change;
        const char* line;
    };
    // For a direct seat, "…$北京$0$$0$$$" is type 0, an empty proxy host, port 0, and an empty user
    // and password. A spectator seat of 37 keeps only the first five fields, then appends "37"
    // with no closing $. Seat 0 builds the same way.
    const Case cases[] = {
        {"direct: ten fields each closed by $", [](SeatFields&) {}, "alice$k3y$10.0.0.2$40000$北京$0$$0$$$"},
        {"empty key and location stay empty fields",
         [](SeatFields& f) {
             f.key.clear();
             f.location.clear();
         },
         "alice$$10.0.0.2$40000$$0$$0$$$"},
        {"SOCKS5 proxy",
         [](SeatFields& f) {
             f.proxyType = 5;
             f.proxyHost = "10.0.0.9";
             f.proxyPort = 1080;
             f.proxyUser = "pu";
             f.proxyPassword = "pp";
         },
         "alice$k3y$10.0.0.2$40000$北京$5$10.0.0.9$1080$pu$pp$"},
        {"spectator: five fields and the seat id without a closing $",
         [](SeatFields& f) { f.spectatorSeat = 37; }, "alice$k3y$10.0.0.2$40000$北京$37"},
        {"spectator seat 0", [](SeatFields& f) { f.spectatorSeat = 0; }, "alice$k3y$10.0.0.2$40000$北京$0"},
    };
    for (const Case& c : cases) {
        SeatFields f = seat();
        c.change(f);
        const auto command = lobby::buildSeatCommand(f);
        EXPECT_TRUE(command.ok()) << c.name << ": " << command.error.toStdString();
        EXPECT_EQ(command.line.toStdString(), c.line) << c.name;
    }
}

// Text fields may hold no $ and no blank, where a blank includes a tab and an ideographic space.
// The account and host may not be empty, and the port must lie in 1–65535. Proxy type 5 needs both
// a proxy host and a proxy port. A spectator seat may not be negative and may not be combined with
// a proxy.
TEST(SeatCommand, RefusesFieldsTheCommandLineCannotCarry) {
    struct Case {
        std::function<void(SeatFields&)> change;
        const char* mentions;
    };
    const Case cases[] = {
        {[](SeatFields& f) { f.account = "al ice"; }, "帐号"},
        {[](SeatFields& f) { f.key = "se$cret"; }, "登录密钥"},
        {[](SeatFields& f) { f.serverHost = "10.0.0.2 "; }, "服务器地址"},
        {[](SeatFields& f) { f.location = "北\t京"; }, "位置"},
        {[](SeatFields& f) { f.location = "北　京"; }, "位置"},  // an ideographic space
        {[](SeatFields& f) { f.proxyUser = "p$u"; }, "代理用户名"},
        {[](SeatFields& f) { f.proxyPassword = "p w"; }, "代理密码"},
        {[](SeatFields& f) { f.account.clear(); }, "帐号不能为空"},
        {[](SeatFields& f) { f.serverHost.clear(); }, "服务器地址不能为空"},
        {[](SeatFields& f) { f.serverPort = 0; }, "服务器端口"},
        {[](SeatFields& f) { f.serverPort = 65536; }, "服务器端口"},
        {[](SeatFields& f) { f.proxyType = 4; }, "代理类型"},
        {[](SeatFields& f) { f.proxyType = 5; f.proxyPort = 1080; }, "代理地址"},
        {[](SeatFields& f) { f.proxyType = 5; f.proxyHost = "h"; }, "代理端口"},
        {[](SeatFields& f) { f.spectatorSeat = -1; }, "旁观座位号"},
        {[](SeatFields& f) { f.spectatorSeat = 1; f.proxyType = 5; f.proxyHost = "h"; f.proxyPort = 1; }, "旁观时不能使用代理"},
    };
    for (const Case& c : cases) {
        SeatFields f = seat();
        c.change(f);
        const auto command = lobby::buildSeatCommand(f);
        EXPECT_FALSE(command.ok()) << c.mentions;
        // A refusal leaves the line empty, so a half-built command can never be used.
        EXPECT_TRUE(command.line.isEmpty()) << c.mentions;
        EXPECT_TRUE(command.error.contains(QString::fromUtf8(c.mentions))) << command.error.toStdString();
        // Error texts name the field, never its value.
        EXPECT_FALSE(command.error.contains("se$cret") || command.error.contains("p w")) << "no secret in the message";
    }
}

TEST(SeatCommand, MaskedLineHidesTheKeyAndTheProxyPassword) {
    SeatFields f = seat();
    f.proxyType = 5;
    f.proxyHost = "h";
    f.proxyPort = 1080;
    f.proxyUser = "pu";
    f.proxyPassword = "pp";
    EXPECT_EQ(lobby::maskedSeatCommand(f).toStdString(), "alice$***$10.0.0.2$40000$北京$5$h$1080$pu$***$");
}

// A system command with an unknown wParam is named by its value in lowercase hex. Any other
// unknown message gets a generic name.
TEST(SeatCommand, MessagesHaveReadableNames) {
    struct Case {
        uint32_t message, wParam;
        const char* name;
    };
    const Case cases[] = {
        {22, 0, "正在连接服务器（或登录被拒）"},
        {771, 0, "已连接服务器"},
        {1024, 0, "已离开牌桌"},
        {1125, 0, "牌局进行中"},
        {1126, 0, "正在登录"},
        {1127, 0, "新一局开始"},
        {platform::WM_SYSCOMMAND, platform::SC_RESTORE, "还原大厅窗口"},
        {platform::WM_SYSCOMMAND, platform::SC_MINIMIZE, "最小化大厅窗口"},
        {platform::WM_SYSCOMMAND, platform::SC_MAXIMIZE, "最大化大厅窗口"},
        {platform::WM_SYSCOMMAND, 0xF060, "系统命令 0xf060"},
        {platform::WM_CLOSE, 0, "关闭大厅窗口"},
        {999, 0, "未知消息"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(lobby::receivedMessageName(c.message, c.wParam).toStdString(), c.name) << c.message;
}
