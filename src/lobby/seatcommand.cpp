/*
 * Checks the seat fields and turns them into the "$"-separated command line the client gets, and
 * gives readable names to the window messages in each direction. buildSeatCommand joins the fields
 * only when checkFields reports no error. maskedSeatCommand joins the same fields without checking
 * them, with the two secrets replaced. The two naming functions map message numbers to display
 * texts.
 */
#include "seatcommand.h"

#include "platform/windowlink.h"

#include <QStringList>

namespace lobby {

namespace {

// The largest signed 32-bit integer.
constexpr qint64 MaxSeatId = 2147483647;

// Empty text yields false, so empty fields pass here; the required ones are checked separately
// afterwards.
bool hasBlankOrDollar(const QString& text) {
    for (QChar c : text) {
        if (c.isSpace() || c == QLatin1Char('$'))
            return true;
    }
    return false;
}

// Returns the message for the first broken rule, or an empty string. Forbidden characters are
// checked in every text field before any empty-field, port or proxy rule, so those errors come
// first.
QString checkFields(const SeatFields& f) {
    const std::pair<const QString*, const char*> texts[] = {
        {&f.account, "帐号"},         {&f.key, "登录密钥"},       {&f.serverHost, "服务器地址"},
        {&f.location, "位置"},        {&f.proxyHost, "代理地址"}, {&f.proxyUser, "代理用户名"},
        {&f.proxyPassword, "代理密码"},
    };
    for (const auto& [text, name] : texts) {
        if (hasBlankOrDollar(*text))
            return QStringLiteral("%1不能含有空格或“$”。").arg(QString::fromUtf8(name));
    }
    if (f.account.isEmpty())
        return QStringLiteral("帐号不能为空。");
    if (f.serverHost.isEmpty())
        return QStringLiteral("服务器地址不能为空。");
    if (f.serverPort < 1 || f.serverPort > 65535)
        return QStringLiteral("服务器端口须在 1 到 65535 之间。");
    if (f.spectatorSeat) {
        if (*f.spectatorSeat < 0 || *f.spectatorSeat > MaxSeatId)
            return QStringLiteral("旁观座位号须是 0 到 %1 之间的整数。").arg(MaxSeatId);
        // A spectator's command line ends with the seat id, so there is no
        // room for the proxy fields.
        if (f.proxyType != 0)
            return QStringLiteral("旁观时不能使用代理。");
    }
    if (f.proxyType != 0 && f.proxyType != 5)
        return QStringLiteral("代理类型只能是 0（直连）或 5（SOCKS5）。");
    if (f.proxyType == 5) {
        if (f.proxyHost.isEmpty())
            return QStringLiteral("使用代理时须填写代理地址。");
        if (f.proxyPort < 1 || f.proxyPort > 65535)
            return QStringLiteral("代理端口须在 1 到 65535 之间。");
    } else if (f.proxyPort < 0 || f.proxyPort > 65535) {
        return QStringLiteral("代理端口须在 0 到 65535 之间。");
    }
    return {};
}

// Takes the key and password separately so the masked line is built by the same code. Example:
// account "a", key "k", host "h", port 6000 and all else default gives "a$k$h$6000$$0$$0$$$";
// spectator seat 7 gives "a$k$h$6000$$7".
QString joinFields(const SeatFields& f, const QString& key, const QString& proxyPassword) {
    QStringList fields = {f.account, key, f.serverHost, QString::number(f.serverPort), f.location};
    if (f.spectatorSeat)
        return fields.join(QLatin1Char('$')) + QLatin1Char('$') + QString::number(*f.spectatorSeat);
    fields << QString::number(f.proxyType) << f.proxyHost << QString::number(f.proxyPort) << f.proxyUser
           << proxyPassword;
    return fields.join(QLatin1Char('$')) + QLatin1Char('$');
}

// An empty secret stays empty, so the log still shows that none was given.
QString hidden(const QString& secret) { return secret.isEmpty() ? QString() : QStringLiteral("***"); }

}  // namespace

SeatCommand buildSeatCommand(const SeatFields& fields) {
    const QString error = checkFields(fields);
    if (!error.isEmpty())
        return {QString(), error};
    return {joinFields(fields, fields.key, fields.proxyPassword), QString()};
}

QString maskedSeatCommand(const SeatFields& fields) {
    return joinFields(fields, hidden(fields.key), hidden(fields.proxyPassword));
}

QString receivedMessageName(uint32_t message, uint32_t wParam) {
    switch (message) {
    case 22:
        return QStringLiteral("正在连接服务器（或登录被拒）");
    case 771:
        return QStringLiteral("已连接服务器");
    case 1024:
        return QStringLiteral("已离开牌桌");
    case 1125:
        return QStringLiteral("牌局进行中");
    case 1126:
        return QStringLiteral("正在登录");
    case 1127:
        return QStringLiteral("新一局开始");
    case platform::WM_CLOSE:
        return QStringLiteral("关闭大厅窗口");
    case platform::WM_SYSCOMMAND:
        switch (wParam & 0xFFF0u) {
        case platform::SC_RESTORE:
            return QStringLiteral("还原大厅窗口");
        case platform::SC_MINIMIZE:
            return QStringLiteral("最小化大厅窗口");
        case platform::SC_MAXIMIZE:
            return QStringLiteral("最大化大厅窗口");
        default:
            // Prints the unmasked wParam as at least four hex digits.
            return QStringLiteral("系统命令 0x%1").arg(wParam, 4, 16, QLatin1Char('0'));
        }
    default:
        return QStringLiteral("未知消息");
    }
}

QString requestName(uint32_t message) {
    switch (message) {
    // These numbers equal received messages 22, 771, 1024 and 1125, so a number's name depends on
    // the direction it travels.
    case ReconnectRequest:
        return QStringLiteral("重新连接");
    case LeaveUnlessPlayingRequest:
        return QStringLiteral("离开牌桌（牌局中除外）");
    case LeaveNowRequest:
        return QStringLiteral("立即离开牌桌");
    case QueryRequest:
        return QStringLiteral("查询牌局状态");
    default:
        return QStringLiteral("未知请求");
    }
}

}  // namespace lobby
