#include "command_line.h"

#include "protocol/messages.h"

#include <QStringList>

namespace client {
namespace {

constexpr int kMaxFields = 10;

std::optional<int> integerField(const QString& field, int min, int max)
{
    bool ok = false;
    int v = field.trimmed().toInt(&ok);
    if (!ok || v < min || v > max)
        return std::nullopt;
    return v;
}

CommandLineResult malformed() { return {std::nullopt, CommandLineError::Malformed}; }

}  // namespace

CommandLineResult parseCommandLine(const QString& text)
{
    const QString line = text.trimmed();
    if (line.isEmpty())
        return {std::nullopt, CommandLineError::Empty};

    CommandLine cl;
    cl.params.spectator = !line.endsWith(QLatin1Char('$'));

    QStringList fields;
    qsizetype pos = 0;
    std::optional<QString> seatText;
    while (fields.size() < kMaxFields) {
        qsizetype end = line.indexOf(QLatin1Char('$'), pos);
        if (end < 0)
            break;
        fields << line.mid(pos, end - pos);
        pos = end + 1;
        if (cl.params.spectator && fields.size() == 5) {
            seatText = line.mid(pos);  // the seat identifier closes a spectator line
            break;
        }
    }

    // Without host and port there is nothing to connect to.
    if (fields.size() < 4)
        return malformed();

    cl.account = fields[0];
    cl.loginKey = fields[1];
    if (!protocol::makeLoginFrame(cl.account, cl.loginKey))
        return malformed();

    cl.params.serverHost = fields[2];
    auto port = integerField(fields[3], 1, 65535);
    if (!port)
        return malformed();
    cl.params.serverPort = static_cast<std::uint16_t>(*port);

    if (fields.size() >= 5)
        cl.location = fields[4];

    if (seatText) {
        bool ok = false;
        cl.seatId = seatText->trimmed().toDouble(&ok);
        if (!ok)
            return malformed();
    }

    if (fields.size() >= 6) {
        auto type = integerField(fields[5], -32768, 32767);
        if (!type)
            return malformed();
        cl.params.proxyType = *type;
    }
    if (fields.size() >= 7)
        cl.params.proxyHost = fields[6];
    if (fields.size() >= 8) {
        // Only a proxy needs a real port; without one the lobby sends 0 or nothing.
        const bool viaProxy = cl.params.proxyType == ConnectParams::kSocks5;
        if (viaProxy || !fields[7].trimmed().isEmpty()) {
            auto proxyPort = integerField(fields[7], viaProxy ? 1 : 0, 65535);
            if (!proxyPort)
                return malformed();
            cl.params.proxyPort = static_cast<std::uint16_t>(*proxyPort);
        }
    }
    if (fields.size() >= 9)
        cl.params.proxyUser = fields[8];
    if (fields.size() >= 10)
        cl.params.proxyPassword = fields[9];
    // The proxy user name and password are not judged here: their limit is
    // 255 bytes in the encoding they are sent in, and the proxy negotiation
    // refuses longer ones with a message that says so, before connecting.
    if (cl.params.proxyType == ConnectParams::kSocks5 && cl.params.proxyPort == 0)
        return malformed();

    return {std::move(cl), CommandLineError::Malformed};
}

}  // namespace client
