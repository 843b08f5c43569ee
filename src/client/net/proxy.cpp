#include "proxy.h"

#include "command_line.h"
#include "lobby_link.h"
#include "program_life.h"
#include "pump.h"
#include "platform/services.h"
#include "socket_liveness.h"

#include <QList>
#include <QStringList>
#include <QUrl>

#include <array>
#include <vector>

namespace client {

namespace {

constexpr std::uint8_t kSocksVersion = 5;
constexpr std::uint8_t kMethodNone = 0, kMethodUserPassword = 2;
constexpr std::uint8_t kAuthVersion = 1, kAuthSuccess = 0;
constexpr std::uint8_t kCommandConnect = 1;
constexpr std::uint8_t kAddressIPv4 = 1, kAddressDomain = 3, kAddressIPv6 = 4;
constexpr std::uint8_t kReplySucceeded = 0;
// The four numbers of a dotted IPv4 address, or nullopt.
std::optional<std::array<std::uint8_t, 4>> dottedIPv4(const QString& host)
{
    const QStringList parts = host.trimmed().split(QLatin1Char('.'));
    if (parts.size() != 4)
        return std::nullopt;
    std::array<std::uint8_t, 4> out{};
    for (int i = 0; i < 4; ++i) {
        const QString& part = parts[i];
        if (part.isEmpty() || part.size() > 3)
            return std::nullopt;
        int value = 0;
        for (QChar ch : part) {
            if (ch < QLatin1Char('0') || ch > QLatin1Char('9'))
                return std::nullopt;
            value = value * 10 + (ch.unicode() - '0');
        }
        if (value > 255)
            return std::nullopt;
        out[i] = static_cast<std::uint8_t>(value);
    }
    return out;
}

// A host name in the form the proxy's resolver reads, or nullopt. tooLong is
// set when the only fault is a length of more than 255 bytes.
std::optional<QByteArray> hostName(const QString& host, bool* tooLong = nullptr)
{
    if (tooLong)
        *tooLong = false;
    const QString trimmed = host.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    bool ascii = true;
    for (QChar ch : trimmed)
        ascii = ascii && ch.unicode() < 0x80;
    // An international name travels in its ASCII ("xn--") form, which any
    // resolver reads; a name Qt cannot convert is no host name.
    const QByteArray name = ascii ? trimmed.toLatin1() : QUrl::toAce(trimmed);
    if (name.isEmpty())
        return std::nullopt;
    // A final dot only marks the name as fully qualified.
    const QByteArray labelsPart = name.endsWith('.') ? name.chopped(1) : name;
    const QList<QByteArray> labels = labelsPart.split('.');
    for (const QByteArray& label : labels) {
        if (label.isEmpty())
            return std::nullopt;
        for (char c : label) {
            const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
            const bool digit = c >= '0' && c <= '9';
            if (!letter && !digit && c != '-' && c != '_')
                return std::nullopt;
        }
    }
    // A last label that does not begin with a letter makes a numeric address
    // that is not a dotted quad ("10.1", "1.2.3.0x4", "1.2.3.0004"): resolvers
    // read those as other addresses than the one meant.
    const char first = labels.last().front();
    if (!((first >= 'a' && first <= 'z') || (first >= 'A' && first <= 'Z')))
        return std::nullopt;
    if (name.size() > Proxy::kMaxNameBytes) {
        if (tooLong)
            *tooLong = true;
        return std::nullopt;
    }
    return name;
}

// Overwrites a buffer that held a password before it is freed.
void wipe(QByteArray& bytes)
{
    bytes.fill('\0');
    bytes.clear();
}

}  // namespace

Proxy::Proxy(NetworkPump& pump, const ConnectParams& params, LobbyLink& lobby, platform::Services& services,
             ProgramLife& life)
    : pump_(pump), params_(params), lobby_(lobby), services_(services), life_(life)
{
    stepTimer_.setSingleShot(true);
    QObject::connect(&stepTimer_, &QTimer::timeout, this, [this] { onStepTimeout(); });
    QTcpSocket& socket = pump_.socket();
    QObject::connect(&socket, &QTcpSocket::connected, this, [this] { connectedToProxy(); });
    QObject::connect(&socket, &QTcpSocket::errorOccurred, this, [this] { onSocketError(); });
    pump_.setProxyReplyHandler([this] { return handleProxyReply(); });
}

QByteArray Proxy::greeting()
{
    // Version 5, two methods: none and user name with password.
    return QByteArray("\x05\x02\x00\x02", 4);
}

std::optional<QByteArray> Proxy::credentialBytes(const QString& text)
{
    if (!text.isValidUtf16())
        return std::nullopt;
    QByteArray bytes = text.toUtf8();
    if (bytes.size() > kMaxNameBytes) {
        wipe(bytes);
        return std::nullopt;
    }
    return bytes;
}

std::optional<QByteArray> Proxy::credentials(const QString& user, const QString& password)
{
    std::optional<QByteArray> u = credentialBytes(user);
    std::optional<QByteArray> p = credentialBytes(password);
    std::optional<QByteArray> out;
    if (u && p && !u->isEmpty()) {
        out.emplace();
        out->reserve(3 + u->size() + p->size());
        out->append(static_cast<char>(kAuthVersion));
        out->append(static_cast<char>(u->size()));
        out->append(*u);
        out->append(static_cast<char>(p->size()));
        out->append(*p);
    }
    if (p)
        wipe(*p);
    return out;
}

std::optional<QByteArray> Proxy::connectRequest(const QString& host, std::uint16_t port)
{
    QByteArray out;
    out.append(static_cast<char>(kSocksVersion));
    out.append(static_cast<char>(kCommandConnect));
    out.append('\0');
    if (const auto address = dottedIPv4(host)) {
        out.append(static_cast<char>(kAddressIPv4));
        for (std::uint8_t b : *address)
            out.append(static_cast<char>(b));
    } else if (const auto name = hostName(host)) {
        out.append(static_cast<char>(kAddressDomain));
        out.append(static_cast<char>(name->size()));
        out.append(*name);
    } else {
        return std::nullopt;
    }
    out.append(static_cast<char>(port / 256));
    out.append(static_cast<char>(port % 256));
    return out;
}

QString Proxy::serverAddressRefusal(const QString& host)
{
    if (dottedIPv4(host))
        return {};
    bool tooLong = false;
    if (hostName(host, &tooLong))
        return {};
    return tooLong ? kServerNameTooLong : kServerAddressInvalid;
}

int Proxy::connectReplyLength(const protocol::ProxyReplyRing& ring)
{
    // version, reply, reserved, address type, address, port (2 bytes)
    if (ring.waiting() < 4)
        return 0;
    switch (ring.peek(3)) {
    case kAddressIPv4:
        return 4 + 4 + 2;
    case kAddressIPv6:
        return 4 + 16 + 2;
    case kAddressDomain:
        if (ring.waiting() < 5)
            return 0;
        return 4 + 1 + ring.peek(4) + 2;
    default:
        return -1;
    }
}

void Proxy::startProxy()
{
    NetworkPump& pump = pump_;
    QTcpSocket& socket = pump.socket();

    // A reconnection may find the previous connection (or negotiation) still
    // open; dropping it is not a failure of the new one.
    endNegotiation();
    if (!pump.socketClosed())
        socket.abort();

    // No pump tick runs until the tunnel is open.
    pump.setBongEnabled(false);
    pump.inboundToInRing = false;
    state_ = Idle;
    pump.proxyRing.reset();
    const QString refusal = refusalBeforeConnecting();
    if (!refusal.isEmpty()) {
        // Connecting could only end in a refusal the player could not
        // explain (or at the wrong host): say what is wrong instead.
        pump.loggingIn = false;
        services_.messageBox(refusal, kClientTitle);
        return;
    }
    negotiating_ = true;
    stepTimer_.start(stepTimeoutMs_);
    const ConnectParams& p = params_;
    socket.connectToHost(p.proxyHost, p.proxyPort);
}

QString Proxy::refusalBeforeConnecting() const
{
    const ConnectParams& p = params_;
    if (!credentialBytes(p.proxyUser) || !credentialBytes(p.proxyPassword))
        return kCredentialsTooLong;
    return serverAddressRefusal(p.serverHost);
}

void Proxy::connectedToProxy()
{
    // The same socket carries direct connections too.
    if (!negotiating_ || state_ != Idle)
        return;
    NetworkPump& pump = pump_;
    // The tunnel runs on this connection: a proxy or server that dies
    // silently must make it fail, as a direct connection does.
    keepSocketAlive(pump.socket());
    pump.loggingIn = true;
    pump.proxyRing.reset();
    state_ = GreetingToSend;
    sendProxyRequest();
    if (negotiating_)
        pump.startJob(PumpJob::ConnectionCheck);  // runs once the pump timer runs
}

void Proxy::sendProxyRequest()
{
    NetworkPump& pump = pump_;
    const ConnectParams& p = params_;
    std::optional<QByteArray> message;
    switch (state_) {
    case GreetingToSend:
        message = greeting();
        state_ = GreetingSent;
        break;
    case CredentialsToSend:
        if (p.proxyUser.isEmpty()) {
            // An empty user name is no user name (RFC 1929 wants 1 to 255
            // bytes): the proxy could only refuse it.
            fail(kNoUserName);
            return;
        }
        message = credentials(p.proxyUser, p.proxyPassword);
        state_ = CredentialsSent;
        break;
    case ConnectToSend:
        message = connectRequest(p.serverHost, p.serverPort);
        state_ = ConnectSent;
        break;
    default:
        return;
    }
    if (!message) {
        // Nothing sound can be sent for this step (startProxy refuses such
        // parameters before connecting; this guards later changes).
        fail();
        return;
    }
    pump.proxyRing.reset();
    if (pump.socketConnected())
        pump.socket().write(*message);
    wipe(*message);
    stepTimer_.start(stepTimeoutMs_);
}

bool Proxy::handleProxyReply()
{
    protocol::ProxyReplyRing& ring = pump_.proxyRing;
    if (!negotiating_) {
        // Late bytes of a negotiation that is over answer nothing.
        ring.consume(ring.waiting());
        return false;
    }
    switch (state_) {
    case GreetingSent:
        if (ring.waiting() < 2)
            return true;
        // Only a method the greeting offered is acceptable.
        if (ring.peek(0) == kSocksVersion && (ring.peek(1) == kMethodNone || ring.peek(1) == kMethodUserPassword)) {
            state_ = ring.peek(1) == kMethodUserPassword ? CredentialsToSend : ConnectToSend;
            sendProxyRequest();
            return false;
        }
        fail();
        return false;
    case CredentialsSent:
        if (ring.waiting() < 2)
            return true;
        if (ring.peek(0) == kAuthVersion && ring.peek(1) == kAuthSuccess) {
            state_ = ConnectToSend;
            sendProxyRequest();
            return false;
        }
        fail();
        return false;
    case ConnectSent: {
        if (ring.waiting() < 2)
            return true;
        // A refusal is certain from the first two bytes.
        if (ring.peek(0) != kSocksVersion || ring.peek(1) != kReplySucceeded) {
            fail();
            return false;
        }
        const int length = connectReplyLength(ring);
        if (length < 0) {
            fail();
            return false;
        }
        if (length == 0 || ring.waiting() < std::size_t(length))
            return true;
        openTunnel(std::size_t(length));
        return false;
    }
    default:
        // Bytes before the greeting has gone out answer nothing.
        return true;
    }
}

void Proxy::openTunnel(std::size_t replyLength)
{
    NetworkPump& pump = pump_;
    protocol::ProxyReplyRing& ring = pump.proxyRing;
    ring.consume(replyLength);
    endNegotiation();
    state_ = Idle;

    pump.inboundToInRing = true;
    // Bytes behind the reply are the first bytes of the game stream.
    std::vector<std::uint8_t> rest(ring.waiting());
    for (std::size_t i = 0; i < rest.size(); ++i)
        rest[i] = ring.peek(i);
    ring.consume(rest.size());
    if (!rest.empty())
        pump.acceptBytes(rest);
    if (life_.ended())
        return;

    lobby_.postToLobby(MsgLeaveUnlessPlaying);
    emit tunnelOpen(kTunnelOpen);
    pump.sendDirect(pump.loginFrame());
    pump.setBongEnabled(true);
}

QString Proxy::failureText() const
{
    switch (state_) {
    case CredentialsToSend:
    case CredentialsSent:
        return kAuthFailed;
    case ConnectToSend:
    case ConnectSent:
        return kConnectFailed;
    default:
        return kRequestFailed;  // reaching the proxy, or its method choice
    }
}

void Proxy::endNegotiation()
{
    negotiating_ = false;
    stepTimer_.stop();
}

void Proxy::fail() { fail(failureText()); }

void Proxy::fail(const QString& text)
{
    if (!negotiating_)
        return;
    NetworkPump& pump = pump_;
    endNegotiation();
    // The client is no longer logging in: the lobby's leave request is
    // answered by leaving, not by "still logging in".
    pump.loggingIn = false;
    // Closed before the box: no more bytes of this proxy arrive while it is shown.
    pump.socket().abort();
    services_.messageBox(text, kClientTitle);
}

void Proxy::onSocketError()
{
    // The proxy refused the connection, closed it or went away mid-step.
    if (negotiating_)
        fail();
}

void Proxy::onStepTimeout()
{
    if (!negotiating_)
        return;
    if (pump_.socketClosed()) {
        // The client itself closed the connection (the table was left):
        // nothing failed.
        endNegotiation();
        return;
    }
    fail();
}

}  // namespace client
