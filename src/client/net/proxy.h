// SOCKS5 proxy negotiation (RFC 1928, with the user name and password method
// of RFC 1929) on the pump's own socket, before any frame is exchanged.
//
// While the tunnel is negotiated, received bytes go to the ProxyReplyRing and
// the pump timer is off. Each reply is judged only once all of its bytes have
// arrived and is then consumed whole; once the proxy has connected to the
// game server, inbound bytes go to the InRing again (any game bytes that came
// behind the proxy's reply with them), the Login frame is sent and the pump
// started. Every step gives up after a time-out with that step's text.
//
// The game server goes to the proxy as a dotted IPv4 address when it is one,
// else as a host name that the proxy resolves. The user name and password
// are sent as their UTF-8 bytes: RFC 1929 leaves the byte string's encoding
// to the two ends, and today's proxies compare the bytes they were configured
// with, which on every current system are UTF-8. What cannot be sent as it
// is (a name or password of more than 255 bytes, an address no resolver
// would read as meant) is refused with a message before connecting.
#pragma once

#include "protocol/rings.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>

#include <cstdint>
#include <optional>

namespace platform {
class Services;
}

namespace client {

class LobbyLink;
class NetworkPump;
class ProgramLife;
struct ConnectParams;

class Proxy : public QObject {
    Q_OBJECT
public:
    // The proxy state byte.
    enum State : std::uint8_t {
        Idle = 0,
        GreetingToSend = 1,
        GreetingSent = 2,       // waiting for the method choice
        CredentialsToSend = 3,
        CredentialsSent = 4,    // waiting for the verdict on user name and password
        ConnectToSend = 5,
        ConnectSent = 6,        // waiting for the proxy's connection to the game server
    };

    static constexpr int kStepTimeoutMs = 10000;

    static inline const QString kRequestFailed = QStringLiteral("请求代理失败！");
    static inline const QString kAuthFailed = QStringLiteral("代理服务器用户验证失败！");
    static inline const QString kConnectFailed = QStringLiteral("通过代理连接主站失败！");
    static inline const QString kTunnelOpen = QStringLiteral("连接代理服务器成功！");
    static inline const QString kCredentialsTooLong = QStringLiteral("代理服务器用户名或密码过长！");
    static inline const QString kNoUserName = QStringLiteral("代理服务器要求验证用户名和密码，但没有设置用户名！");
    static inline const QString kServerNameTooLong = QStringLiteral("游戏服务器地址过长！");
    static inline const QString kServerAddressInvalid = QStringLiteral("游戏服务器地址无效！");

    // The longest user name, password or host name a length byte can announce.
    static constexpr int kMaxNameBytes = 255;

    Proxy(NetworkPump& pump, const ConnectParams& params, LobbyLink& lobby, platform::Services& services,
          ProgramLife& life);

    // Connects the pump's socket to the proxy; the greeting follows as soon
    // as the connection is up. Inbound bytes go to the ProxyReplyRing from
    // here on. A connection still open from before is dropped first. A user
    // name, password or server address that could not be sent is refused
    // with its message box, and nothing is connected.
    void startProxy();
    // The socket has connected to the proxy: the greeting goes out. Runs on
    // the socket's connected signal (public for fuzzing, which has no proxy).
    void connectedToProxy();
    // Sends the message of state 1, 3 or 5 and moves to 2, 4 or 6.
    void sendProxyRequest();
    // Judges the reply in the ProxyReplyRing. Returns true while the reply
    // is incomplete (more bytes are wanted), false once it has been taken:
    // then inbound bytes go to the InRing if the tunnel is open, and any
    // other byte of the same arrival is not a reply to anything sent.
    bool handleProxyReply();

    std::uint8_t state() const { return state_; }
    // From startProxy until the tunnel is open or the negotiation has failed
    // or been abandoned.
    bool negotiating() const { return negotiating_; }
    // Tests shorten the step time-out.
    void setStepTimeout(int ms) { stepTimeoutMs_ = ms; }

    // The messages, byte for byte.
    static QByteArray greeting();
    // The UTF-8 bytes of a user name or password; nullopt when they are more
    // than 255 or the text is not valid (a lone surrogate has no bytes).
    static std::optional<QByteArray> credentialBytes(const QString& text);
    // nullopt when the user name is empty (RFC 1929 wants 1 to 255 bytes) or
    // credentialBytes refuses either. An empty password still has its length byte.
    static std::optional<QByteArray> credentials(const QString& user, const QString& password);
    // Address type 1 for a dotted IPv4 address, else address type 3 with the
    // host name in its ASCII form (an international name as its "xn--"
    // form). nullopt for a name of more than 255 bytes and for what is
    // neither: a name whose last label does not begin with a letter (such as
    // "192.168.1" or "1.2.3.0x4", which a resolver would read as some other
    // address), an empty label, or a character no host name has.
    static std::optional<QByteArray> connectRequest(const QString& host, std::uint16_t port);
    // Why the proxy could not be asked for this server: the message text,
    // or an empty text when connectRequest would build the request.
    static QString serverAddressRefusal(const QString& host);
    // The length of a CONNECT reply by its address type: 0 while the bytes
    // that tell it have not all arrived, -1 for an unknown address type.
    static int connectReplyLength(const protocol::ProxyReplyRing& ring);

signals:
    // The tunnel is open; the Login frame goes out right after.
    void tunnelOpen(const QString& statusLine);

private:
    void onSocketError();
    void onStepTimeout();
    void openTunnel(std::size_t replyLength);
    // Shows the current step's failure text (or the given one) with the socket closed.
    void fail();
    void fail(const QString& text);
    // The message for parameters that cannot be sent, or an empty text.
    QString refusalBeforeConnecting() const;
    QString failureText() const;
    void endNegotiation();

    NetworkPump& pump_;
    const ConnectParams& params_;
    LobbyLink& lobby_;
    platform::Services& services_;
    ProgramLife& life_;
    std::uint8_t state_ = Idle;
    bool negotiating_ = false;
    int stepTimeoutMs_ = kStepTimeoutMs;
    QTimer stepTimer_;
};

}  // namespace client
