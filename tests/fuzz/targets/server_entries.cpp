#include "server_entries.h"

#include "fragmented_stream.h"

#include "protocol/messages.h"
#include "server/server.h"
#include "server/session.h"

#include <QCoreApplication>

namespace fuzz {
namespace {

// Flags of byte 0 (FragmentedStream): how the table stands when the stream
// begins.
constexpr std::uint8_t kBotsLow = 0x08;      // with kBotsHigh: 0..3 bots seated
constexpr std::uint8_t kBotsHigh = 0x10;
constexpr std::uint8_t kLoggedIn = 0x20;     // the session has logged in as "fuzz"
constexpr std::uint8_t kReady = 0x40;        // ... and is ready (with three bots the hand runs)
constexpr std::uint8_t kClocksAtOnce = 0x80; // a person's turn clock runs out at once

// How many event-loop rounds the table gets after each fragment and at the
// end: enough for bots and clocks to play on, bounded so an input ends.
constexpr int kRoundsPerFragment = 2;
constexpr int kRoundsAtEnd = 64;

// The connection under the session: counts what is sent and checks that
// the session says nothing once it has closed, and only whole frames.
class RecordingPeer : public server::Peer {
public:
    void send(const QByteArray& bytes) override
    {
        FUZZ_CHECK(!closed);
        FUZZ_CHECK(bytes.size() == qsizetype(protocol::kFrameSize));
        ++framesSent;
    }
    qint64 unsentBytes() const override { return 0; }
    void closeAfterSending() override { closed = true; }
    void cut() override { closed = true; }

    bool closed = false;
    int framesSent = 0;
};

void runEvents(int rounds)
{
    for (int i = 0; i < rounds; ++i)
        QCoreApplication::processEvents();
}

}  // namespace

void initializeServer(int*, char***)
{
    // Qt keeps a reference to argc: static storage, not libFuzzer's.
    static int argc = 1;
    static char name[] = "fuzz_server_session";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance())
        new QCoreApplication(argc, argv);
}

int serverSession(const std::uint8_t* data, std::size_t size)
{
    initializeServer(nullptr, nullptr);
    FragmentedStream stream(data, size);

    server::ServerOptions options;
    options.tables = 1;
    options.bots = (stream.flag(kBotsLow) ? 1 : 0) + (stream.flag(kBotsHigh) ? 2 : 0);
    options.botDelayMs = 0;
    options.turnTimeoutMs = stream.flag(kClocksAtOnce) ? 0 : 600000;
    options.seed = 1;
    options.chatLines = 3;
    server::Server srv(options);
    srv.log().discard();
    QString error;
    FUZZ_CHECK(srv.startUnlisted(error));

    RecordingPeer peer;
    {
        server::Session session(peer, srv, "fuzz:1");
        if (stream.flag(kLoggedIn)) {
            session.receive(protocol::makeLoginFrame(QStringLiteral("fuzz"), QStringLiteral("k"))->toByteArray());
            FUZZ_CHECK(!peer.closed);
            if (stream.flag(kReady))
                session.receive(protocol::makeSeatStatus(protocol::maskOfSeat(0), protocol::SeatReady).toByteArray());
        }
        for (Bytes fragment = stream.next(); !fragment.empty(); fragment = stream.next()) {
            session.receive(QByteArrayView(fragment.data(), qsizetype(fragment.size())));
            runEvents(kRoundsPerFragment);
        }
        runEvents(kRoundsAtEnd);
        session.peerGone();
        FUZZ_CHECK(session.closing());
    }
    // Whatever the stream did, the person's seat is free again and no hand
    // runs without a person.
    server::Table& table = srv.table(0);
    FUZZ_CHECK(table.freeSeat() == 0);
    FUZZ_CHECK(!table.hasAccount(QStringLiteral("fuzz")));
    FUZZ_CHECK(!table.handRunning());
    return 0;
}

}  // namespace fuzz
