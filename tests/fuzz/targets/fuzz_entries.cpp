#include "fuzz_entries.h"
#include "fragmented_stream.h"

#include "client.h"
#include "net/command_line.h"
#include "platform/windowlink.h"
#include "protocol/messages.h"
#include "protocol/text.h"
#include "recording_services.h"

#include <QApplication>
#include <QNetworkProxyFactory>
#include <QTemporaryDir>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <vector>

namespace fuzz {

namespace {

const QString kStartLine = QStringLiteral("alice$key$127.0.0.1$6000$第一桌$7$$$$$");

// A client as start-up leaves it when the command line names no way to
// connect (proxy type 7), the desktop replaced by a recording seam and the
// pump driven tick by tick.
class FuzzClient {
public:
    FuzzClient()
    {
        client.pump.setManualTicks(true);
        client.startUp({kStartLine}, QSize(1024, 768));
        FUZZ_CHECK(!services.ended);
        startParams_ = client.params;
    }

    // Back to the state start-up left, with the client's own operations:
    // building a client costs far more than one input's work.
    void reset()
    {
        client.game.leaveTable();
        client.game.resetHands();
        client.game.resetTable();
        client::NetworkPump& pump = client.pump;
        pump.inRing.reset();
        pump.outRing.reset();
        pump.proxyRing.reset();
        pump.inboundToInRing = true;
        pump.loggingIn = false;
        client.table = client::TableState{};
        client.table.seats[0].account = QStringLiteral("alice");
        client.params = startParams_;
        client.window.setStatusLine(QStringLiteral("正在连接服务器..."));
        services.messageBoxes.clear();
        services.sleeps.clear();
        services.lobbyCalls.clear();
        services.openedUrls.clear();
    }

    bool ended() const { return services.ended; }

    void tick()
    {
        if (ended())
            return;
        client.pump.tick();
        checkRings();
    }
    // Ticks until every whole frame waiting in the InRing is dispatched.
    void drain()
    {
        for (std::size_t i = 0; i <= protocol::kFrameRingSize / protocol::kFrameSize && !ended(); ++i) {
            tick();
            if (!client.pump.inRing.hasFrame())
                break;
        }
    }
    void feed(Bytes bytes)
    {
        if (ended())
            return;
        client.pump.acceptBytes(bytes);
        checkRings();
        drain();
    }
    // Idle ticks, so the countdowns and the connection check get their turns.
    void idle(int n)
    {
        for (int i = 0; i < n && !ended(); ++i)
            tick();
    }

    // Frames are cut whole from the InRing: its read index moves by frames only.
    void checkRings() const
    {
        const auto& in = client.pump.inRing;
        FUZZ_CHECK(in.readIndex() % protocol::kFrameSize == 0);
        FUZZ_CHECK(in.waiting() < protocol::kFrameRingSize);
        FUZZ_CHECK(client.pump.outRing.waiting() % protocol::kFrameSize == 0);
    }

    RecordingServices services;
    client::Client client{services};

private:
    client::ConnectParams startParams_;
};

void deliverPostedEvents();

// The client for the next input: reset, or built anew once the last input
// ended the program (and every so often, so no state drifts for long).
FuzzClient& nextClient()
{
    static FuzzClient* shared = nullptr;  // never destroyed: it outlives the QApplication
    static unsigned uses = 0;
    if (!shared || shared->ended() || ++uses % 500 == 0) {
        delete shared;
        deliverPostedEvents();
        shared = new FuzzClient;
    } else {
        shared->reset();
    }
    return *shared;
}

// With no event loop running, the events the widgets post (updates, layout
// requests, deferred deletes) are delivered after each input, as the event
// loop would. Objects whose deleteLater() was called outside any event
// delivery are deleted only when deferred deletes are asked for by name.
void deliverPostedEvents()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

bool allZero(std::span<const std::uint8_t> bytes)
{
    return std::all_of(bytes.begin(), bytes.end(), [](std::uint8_t b) { return b == 0; });
}

void silentMessages(QtMsgType, const QMessageLogContext&, const QString&) {}

// Addresses in fuzzed frames (the advertisement page) must not reach the
// network: web requests go to a proxy nobody listens on, so nothing is looked
// up or fetched. Plain sockets are left alone.
class NoWebFactory : public QNetworkProxyFactory {
public:
    QList<QNetworkProxy> queryProxy(const QNetworkProxyQuery& query) override
    {
        if (query.queryType() == QNetworkProxyQuery::UrlRequest)
            return {QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("127.0.0.1"), 9)};
        return {QNetworkProxy(QNetworkProxy::NoProxy)};
    }
};

}  // namespace

void initialize(int* argc, char*** argv)
{
    static bool done = false;
    if (done)
        return;
    done = true;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QNetworkProxyFactory::setApplicationProxyFactory(new NoWebFactory);
    // Each client's window link listens in a runtime dir of its own.
    static QTemporaryDir runtimeDir;
    qputenv("XDG_RUNTIME_DIR", runtimeDir.path().toUtf8());
    if (!QCoreApplication::instance()) {
        // libFuzzer: the sockets' warnings about closed devices only slow it down.
        qInstallMessageHandler(silentMessages);
        static int qtArgc = 1;
        static char name[] = "brisvane-fuzz";
        static char* qtArgv[] = {name, nullptr};
        new QApplication(qtArgc, qtArgv);
    }
    (void)argc;
    (void)argv;
}

int dispatchStream(const std::uint8_t* data, std::size_t size)
{
    FragmentedStream stream(data, size);
    FuzzClient& fc = nextClient();
    fc.client.params.spectator = stream.flag(0x08);
    fc.client.table.away = stream.flag(0x10);
    for (Bytes fragment = stream.next(); !fragment.empty() && !fc.ended(); fragment = stream.next())
        fc.feed(fragment);
    fc.idle(2 * client::NetworkPump::kCountdownPeriod + 1);
    deliverPostedEvents();
    return 0;
}

int proxyReplies(const std::uint8_t* data, std::size_t size)
{
    FragmentedStream stream(data, size);
    {
        FuzzClient& fc = nextClient();
        client::Client& c = fc.client;
        client::ConnectParams& p = c.params;
        p.proxyType = client::ConnectParams::kSocks5;
        p.proxyHost = QStringLiteral("127.0.0.1");
        p.proxyPort = 9;
        p.proxyUser = stream.flag(0x20) ? QString() : QStringLiteral("user");
        p.proxyPassword = stream.flag(0x08) ? QString() : QStringLiteral("pass");
        p.serverHost = stream.flag(0x10) ? QStringLiteral("game.example.org") : QStringLiteral("192.168.1.20");
        p.serverPort = 6000;
        c.pump.connectToServer();
        // There is no proxy to reach: the greeting goes out as if there were.
        c.pump.socket().abort();
        c.proxy.connectedToProxy();
        FUZZ_CHECK(c.proxy.state() == client::Proxy::GreetingSent);

        for (Bytes fragment = stream.next(); !fragment.empty() && !fc.ended(); fragment = stream.next()) {
            const bool wasNegotiating = c.proxy.negotiating();
            const qsizetype boxes = fc.services.messageBoxes.size();
            fc.feed(fragment);
            if (fc.ended())
                break;
            // No reply is longer than a CONNECT reply naming a 255-byte host.
            FUZZ_CHECK(c.pump.proxyRing.waiting() <= 4 + 1 + 255 + 2);
            if (wasNegotiating && !c.proxy.negotiating() && !c.pump.inboundToInRing) {
                // A failure: told once, in one of the negotiation's own texts, the socket closed.
                FUZZ_CHECK(fc.services.messageBoxes.size() == boxes + 1);
                const QString& shown = fc.services.messageBoxes.back();
                FUZZ_CHECK(shown.endsWith(client::Proxy::kRequestFailed) || shown.endsWith(client::Proxy::kAuthFailed) ||
                           shown.endsWith(client::Proxy::kConnectFailed) || shown.endsWith(client::Proxy::kNoUserName));
                FUZZ_CHECK(c.pump.socketClosed());
            }
        }
        fc.idle(2);
    }
    deliverPostedEvents();
    return 0;
}

int commandLine(const std::uint8_t* data, std::size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const client::CommandLineResult r = client::parseCommandLine(text);
    if (!r.line) {
        FUZZ_CHECK((r.error == client::CommandLineError::Empty) == text.trimmed().isEmpty());
        return 0;
    }
    const client::CommandLine& l = *r.line;
    const client::ConnectParams& p = l.params;
    // What start-up builds from a line it accepted must always work.
    FUZZ_CHECK(protocol::makeLoginFrame(l.account, l.loginKey).has_value());
    FUZZ_CHECK(p.serverPort != 0);
    FUZZ_CHECK(p.proxyType != client::ConnectParams::kSocks5 || p.proxyPort != 0);
    // The proxy texts are sent as they are or refused whole, never mangled.
    const auto user = client::Proxy::credentialBytes(p.proxyUser);
    const auto password = client::Proxy::credentialBytes(p.proxyPassword);
    const auto credentials = client::Proxy::credentials(p.proxyUser, p.proxyPassword);
    FUZZ_CHECK(credentials.has_value() == (user && password && !user->isEmpty()));
    if (credentials) {
        FUZZ_CHECK(credentials->size() == 3 + user->size() + password->size());
        FUZZ_CHECK(QString::fromUtf8(*user) == p.proxyUser && QString::fromUtf8(*password) == p.proxyPassword);
    }
    // A server address is sent whole (IPv4, or a name of at most 255 bytes)
    // or refused with a message before connecting.
    const auto request = client::Proxy::connectRequest(p.serverHost, p.serverPort);
    FUZZ_CHECK(request.has_value() == client::Proxy::serverAddressRefusal(p.serverHost).isEmpty());
    if (request) {
        const auto type = std::uint8_t(request->at(3));
        FUZZ_CHECK(type == 1 || type == 3);
        FUZZ_CHECK(request->size() == (type == 1 ? 10 : 7 + std::uint8_t(request->at(4))));
        FUZZ_CHECK(type == 1 || std::uint8_t(request->at(4)) > 0);
    }
    return 0;
}

int linkRecords(const std::uint8_t* data, std::size_t size)
{
    FragmentedStream stream(data, size);
    platform::LinkRecordDecoder decoder;
    QByteArray all;
    std::size_t taken = 0;
    for (Bytes fragment = stream.next(); !fragment.empty(); fragment = stream.next()) {
        const QByteArray bytes(reinterpret_cast<const char*>(fragment.data()), qsizetype(fragment.size()));
        all += bytes;
        decoder.feed(bytes);
        while (const auto record = decoder.next()) {
            FUZZ_CHECK(record->mode == platform::LinkPosted || record->mode == platform::LinkSent);
            // Records come out whole, in order, exactly as they went in.
            FUZZ_CHECK(platform::encodeRecord(*record) == all.mid(qsizetype(taken * 16), 16));
            ++taken;
        }
        if (!decoder.broken()) {
            FUZZ_CHECK(decoder.pendingBytes() == all.size() - qsizetype(taken * 16));
            FUZZ_CHECK(decoder.pendingBytes() < platform::LinkRecordSize);
        } else {
            FUZZ_CHECK(!decoder.next().has_value());
        }
    }
    return 0;
}

int textDecoders(const std::uint8_t* data, std::size_t size)
{
    const Bytes range(data, size);
    namespace text = protocol::text;
    const QString single = text::decodeSingleByte(range);
    const QString pairs = text::decodeDoubleBytePairs(range);
    const QString aware = text::decodeDoubleByteAware(range);
    // One character at most per byte (a character may take two UTF-16 units).
    FUZZ_CHECK(std::size_t(single.toUcs4().size()) <= size);
    FUZZ_CHECK(std::size_t(pairs.toUcs4().size()) <= size);
    FUZZ_CHECK(std::size_t(aware.toUcs4().size()) <= size);

    // Encoding what was decoded never writes past its range.
    std::array<std::uint8_t, protocol::kFrameSize + 8> buffer{};
    const auto guard = std::span(buffer).subspan(protocol::kFrameSize);
    const auto frameBytes = std::span(buffer).first(protocol::kFrameSize);
    FUZZ_CHECK(text::encodeDoubleByteAware(aware, frameBytes.subspan(16, 200), 100) <= 200);
    FUZZ_CHECK(text::encodeDoubleBytePairs(pairs, frameBytes) <= protocol::kFrameSize);
    text::encodeSingleByte(single, frameBytes.subspan(16, 16));
    FUZZ_CHECK(allZero(guard));

    // A chat line from the decoded text: at most 100 characters, the rest zero.
    protocol::Frame chat = protocol::Frame::fromBytes(range);
    chat[3] = 19;
    protocol::writeChatText(chat, aware);
    FUZZ_CHECK(allZero(chat.range(216, 271)));
    // The notice text of a frame made of the input.
    const QString notice = protocol::readNoticeText(protocol::Frame::fromBytes(range));
    FUZZ_CHECK(notice.toUcs4().size() <= 200);
    return 0;
}

}  // namespace fuzz
