/*
 * Tests the window link from both sides. It covers record framing and the incremental decoder, and
 * where a window's socket lives. It checks that only one listener holds a title, and that posted
 * and sent records are delivered and answered in order. It also covers timeouts, malformed or
 * partial streams, idle connections, and procedures that re-enter an event loop or close the
 * server. Last come the default window procedure's effects on a QWidget. Fixture tests get a fresh
 * runtime dir each, so socket files never carry over between tests. Receivers answer on their own
 * thread, so a blocking send from the test thread can complete.
 */
#include "link_test_support.h"
#include "wait.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QSemaphore>
#include <QTimer>
#include <QWidget>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <random>

using namespace platform;
using linktest::Call;
using linktest::RawPeer;
using linktest::Receiver;
using linktest::record;
using ListenResult = WindowLinkServer::ListenResult;

namespace {

// Every test of this fixture gets its own XDG_RUNTIME_DIR, which is restored afterwards.
class WindowLinkTest : public ::testing::Test {
protected:
    linktest::PrivateRuntimeDir runtime;
};

// A Unix socket bound at `path`; with listen it takes connections into its
// backlog but never accepts or answers them, without it the file is stale.
int bindUnixSocket(const QString& path, bool listening) {
    // The socket file stays after the descriptor is closed, which is how the stale-file test
    // creates one. The caller owns and closes the returned descriptor.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray name = path.toLocal8Bit();
    std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
    // A failed bind is reported, but the descriptor is still returned.
    EXPECT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    if (listening) {
        EXPECT_EQ(::listen(fd, 8), 0);
    }
    return fd;
}

}  // namespace

// ---- record framing -------------------------------------------------------

TEST(LinkRecord, EncodesFourLittleEndianNumbers) {
    // Four 32-bit little-endian numbers in the order mode, message, wParam, lParam, 16 bytes in
    // all; for example, 0x01020304 becomes 04030201.
    EXPECT_EQ(encodeRecord({LinkSent, WM_SYSCOMMAND, SC_RESTORE, 0x01020304}).toHex(),
              QByteArray("02000000" "12010000" "20f10000" "04030201"));
}

// Three 16-byte records make a 48-byte stream. The piece sizes cover single bytes, just below, at
// and above one record (15, 16, 17), and the whole stream, so records split across feeds at every
// kind of boundary.
TEST(LinkRecordDecoder, GivesTheSameRecordsWhateverThePieces) {
    const std::vector<LinkRecord> sent = {{1, 22, 0, 0}, {2, WM_SYSCOMMAND, SC_MINIMIZE, 7}, {1, 1127, 0xFFFFFFFF, 1}};
    QByteArray stream;
    for (const auto& r : sent)
        stream += encodeRecord(r);

    for (int piece : {1, 3, 5, 15, 16, 17, 48}) {
        LinkRecordDecoder decoder;
        std::vector<LinkRecord> got;
        for (int at = 0; at < stream.size(); at += piece) {
            decoder.feed(stream.mid(at, piece));
            // Drained after every feed, since one feed can complete several records or none.
            while (auto r = decoder.next())
                got.push_back(*r);
        }
        EXPECT_EQ(got, sent) << "pieces of " << piece;
        EXPECT_EQ(decoder.pendingBytes(), 0);
        EXPECT_FALSE(decoder.broken());
    }
}

TEST(LinkRecordDecoder, KeepsAPartialRecordPending) {
    LinkRecordDecoder decoder;
    // 16 bytes make one whole record; the 10 bytes after it stay pending, not discarded.
    decoder.feed(encodeRecord({1, 771, 0, 0}) + QByteArray(10, '\1'));
    EXPECT_EQ(decoder.next(), (LinkRecord{1, 771, 0, 0}));
    EXPECT_EQ(decoder.next(), std::nullopt);
    EXPECT_EQ(decoder.pendingBytes(), 10);
}

TEST(LinkRecordDecoder, AModeOtherThanPostedOrSentBreaksTheStream) {
    // Mode 1 is posted and mode 2 is sent; any other value stops decoding. The decoder stays
    // broken, so even a good record fed later is not returned.
    for (uint32_t mode : {0u, 3u, 0x01000000u, 0xFFFFFFFFu}) {
        LinkRecordDecoder decoder;
        decoder.feed(encodeRecord({1, 10, 0, 0}) + encodeRecord({mode, 11, 0, 0}) + encodeRecord({1, 12, 0, 0}));
        EXPECT_EQ(decoder.next(), (LinkRecord{1, 10, 0, 0}));
        EXPECT_EQ(decoder.next(), std::nullopt) << "mode " << mode;
        EXPECT_TRUE(decoder.broken());
        decoder.feed(encodeRecord({1, 13, 0, 0}));
        EXPECT_EQ(decoder.next(), std::nullopt) << "nothing after a bad record is taken";
    }
}

// ---- where a window listens -------------------------------------------------

TEST_F(WindowLinkTest, SocketPathIsTheTitleInTheRuntimeDir) {
    // The path is the runtime dir, a slash and the title. An empty title, one containing a slash,
    // or "." or ".." gives an empty path.
    EXPECT_EQ(linkSocketPath("Brisvane"), runtime.path() + "/Brisvane");
    EXPECT_EQ(linkSocketPath("Harrowmead"), runtime.path() + "/Harrowmead");
    EXPECT_TRUE(linkSocketPath("").isEmpty());
    for (const char* notAName : {"../Brisvane", "a/b", ".", ".."})
        EXPECT_TRUE(linkSocketPath(notAName).isEmpty()) << notAName;
}

TEST_F(WindowLinkTest, AWindowNobodyListensForIsNotFound) {
    // With no path or no listener, all three calls fail; send reports this as nullopt rather than
    // a zero result.
    for (const QString& title : {QString("Absent"), QString(), QString("a/b")}) {
        EXPECT_FALSE(WindowLink::findWindow(title)) << title.toStdString();
        EXPECT_FALSE(WindowLink::post(title, 22)) << title.toStdString();
        EXPECT_EQ(WindowLink::send(title, 22), std::nullopt) << title.toStdString();
    }
}

TEST_F(WindowLinkTest, SocketIsUserOnly) {
    WindowLinkServer server("Private");
    ASSERT_EQ(server.listen(), ListenResult::Listening);
    struct stat info {};
    ASSERT_EQ(::stat(linkSocketPath("Private").toLocal8Bit().constData(), &info), 0);
    EXPECT_TRUE(S_ISSOCK(info.st_mode));
    // No group or other permission bits may be set on the socket.
    EXPECT_EQ(info.st_mode & 077, 0u) << std::oct << info.st_mode;
    EXPECT_EQ(info.st_uid, ::getuid());
    // Nothing else is left behind in the runtime dir (no lock, no scratch dir).
    EXPECT_EQ(QDir(runtime.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System),
              QStringList{"Private"});
}

TEST_F(WindowLinkTest, SecondListenerSeesAlreadyRunningAndLeavesTheFirstAlone) {
    Receiver first("Solo");
    ASSERT_EQ(first.listen(), ListenResult::Listening);

    // The second server reports AlreadyRunning without touching the first one's socket, so a post
    // still reaches the first.
    WindowLinkServer second("Solo");
    EXPECT_EQ(second.listen(), ListenResult::AlreadyRunning);
    EXPECT_FALSE(second.isListening());

    EXPECT_TRUE(WindowLink::post("Solo", 5));
    ASSERT_TRUE(first.waitForCalls(1));
    EXPECT_EQ(first.calls(), (std::vector<Call>{{5, 0, 0}}));
}

TEST_F(WindowLinkTest, StaleSocketFileIsRemovedAndListenedOnAgain) {
    const QString path = linkSocketPath("Stale");
    ::close(bindUnixSocket(path, false));
    ASSERT_TRUE(QFileInfo::exists(path));
    ASSERT_FALSE(WindowLink::findWindow("Stale"));

    Receiver receiver("Stale");
    ASSERT_EQ(receiver.listen(), ListenResult::Listening);
    EXPECT_TRUE(WindowLink::post("Stale", 771));
    ASSERT_TRUE(receiver.waitForCalls(1));
    EXPECT_EQ(receiver.calls(), (std::vector<Call>{{771, 0, 0}}));
}

TEST_F(WindowLinkTest, CloseRemovesTheWindowAndItCanListenAgain) {
    WindowLinkServer server("Again");
    ASSERT_EQ(server.listen(), ListenResult::Listening);
    EXPECT_TRUE(WindowLink::findWindow("Again"));
    // close() removes the socket file, and the same object can listen again afterwards.
    server.close();
    EXPECT_FALSE(WindowLink::findWindow("Again"));
    EXPECT_FALSE(QFileInfo::exists(linkSocketPath("Again")));
    EXPECT_EQ(server.listen(), ListenResult::Listening);
    EXPECT_TRUE(WindowLink::findWindow("Again"));
}

// ---- posted and sent records -------------------------------------------------

TEST_F(WindowLinkTest, RecordsOfOneConnectionAreHandledInOrderHoweverTheyArrive) {
    Receiver receiver("Order");
    ASSERT_EQ(receiver.listen(), ListenResult::Listening);

    // Many records in one write.
    RawPeer batch("Order");
    // Three records in a single write must still be handled one by one.
    batch.write(record(1, 1) + record(1, 2, 20) + record(1, 3, 30, 300));
    ASSERT_TRUE(receiver.waitForCalls(3));

    // Records cut at every odd place, each piece its own write.
    std::vector<Call> expected = {{1, 0, 0}, {2, 20, 0}, {3, 30, 300}};
    QByteArray stream;
    for (uint32_t i = 0; i < 200; ++i) {
        // 200 records of 16 bytes, 3200 bytes in all. Using ~i makes lParam differ from wParam in
        // every record.
        stream += record(1, 1000 + i, i, ~i);
        expected.push_back({1000 + i, i, ~i});
    }
    RawPeer pieces("Order");
    // A fixed seed gives the same cut points on every run. Pieces are 1 to 40 bytes, so records
    // are split at varied offsets.
    std::mt19937 random(7);
    for (int at = 0; at < stream.size();) {
        const int length = 1 + int(random() % 40);
        pieces.write(stream.mid(at, length));
        at += length;
    }
    // Closing right after the last write must not lose records that were already written.
    pieces.close();
    ASSERT_TRUE(receiver.waitForCalls(expected.size()));
    EXPECT_EQ(receiver.calls(), expected);
}

TEST_F(WindowLinkTest, OneSendersPostsAreHandledInTheOrderTheyWerePosted) {
    Receiver receiver("Posts");
    ASSERT_EQ(receiver.listen(), ListenResult::Listening);
    std::vector<Call> expected;
    for (uint32_t i = 0; i < 300; ++i) {
        // 300 posts from one thread, checked for exact order at the receiver.
        ASSERT_TRUE(WindowLink::post("Posts", i, i + 1, i + 2));
        expected.push_back({i, i + 1, i + 2});
    }
    ASSERT_TRUE(receiver.waitForCalls(expected.size()));
    EXPECT_EQ(receiver.calls(), expected);
}

TEST_F(WindowLinkTest, PostReachesTheReceiverAndSendGetsTheProcedureResult) {
    // The answer is message × 3 + wParam + lParam. For example, (7, 1, 2) gives 21 + 1 + 2 = 24,
    // and 0x40000000 × 3 = 0xC0000000 still fits in 32 bits.
    Receiver receiver("Answer", [](const Call& c) { return c.message * 3 + c.wParam + c.lParam; });
    ASSERT_EQ(receiver.listen(), ListenResult::Listening);

    EXPECT_TRUE(WindowLink::findWindow("Answer"));
    EXPECT_TRUE(WindowLink::post("Answer", 1125));
    struct Case {
        uint32_t message, wParam, lParam, result;
    };
    for (const Case& c : {Case{WM_SYSCOMMAND, SC_RESTORE, 0, 0x112 * 3 + 0xF120}, Case{7, 1, 2, 24},
                          Case{0x40000000, 0, 0, 0xC0000000}}) {
        EXPECT_EQ(WindowLink::send("Answer", c.message, c.wParam, c.lParam), c.result) << c.message;
    }
    ASSERT_TRUE(receiver.waitForCalls(4));
    // The post comes first in the calls even though its result is never returned to the sender.
    EXPECT_EQ(receiver.calls(),
              (std::vector<Call>{{1125, 0, 0}, {WM_SYSCOMMAND, SC_RESTORE, 0}, {7, 1, 2}, {0x40000000, 0, 0}}));
}

TEST_F(WindowLinkTest, SentRecordsOnOneConnectionAreAnsweredInOrderAndPostedOnesAreNot) {
    Receiver receiver("Many", [](const Call& c) { return c.message + 100; });
    ASSERT_EQ(receiver.listen(), ListenResult::Listening);
    RawPeer peer("Many");
    // Sent, posted, sent: only the two sent records get a 4-byte answer each, 1 + 100 and 3 + 100.
    // Nothing more arrives within 200 ms.
    peer.write(record(2, 1) + record(1, 2) + record(2, 3));
    const QByteArray answers = peer.read(8);
    ASSERT_EQ(answers.size(), 8);
    EXPECT_EQ(linktest::le32(answers, 0), 101u);
    EXPECT_EQ(linktest::le32(answers, 4), 103u);
    ASSERT_TRUE(receiver.waitForCalls(3));
    EXPECT_TRUE(peer.read(1, 200).isEmpty()) << "the posted record got no answer";
}

TEST_F(WindowLinkTest, SendGivesUpWhenTheReceiverDoesNotAnswerInTime) {
    QSemaphore release;
    // For message 99 the handler blocks on the semaphore for up to 10 s, longer than the 300 ms
    // the sender waits.
    Receiver receiver("Slow", [&](const Call& c) {
        if (c.message == 99)
            release.tryAcquire(1, 10000);  // a window procedure that hangs
        return 5u;
    });
    ASSERT_EQ(receiver.listen(), ListenResult::Listening);

    EXPECT_EQ(WindowLink::send("Slow", 99, 0, 0, 300), std::nullopt);
    // Releasing the handler lets the receiver finish the abandoned record. The next send then gets
    // its own answer, 5, and both calls are recorded in order.
    release.release();
    // The receiver got over the sender that stopped waiting.
    EXPECT_EQ(WindowLink::send("Slow", 1), 5u);
    EXPECT_EQ(receiver.calls(), (std::vector<Call>{{99, 0, 0}, {1, 0, 0}}));
}

TEST_F(WindowLinkTest, SendGivesUpOnAListenerThatNeverAccepts) {
    // The listen backlog accepts the connection, so findWindow reports a window, but nothing ever
    // answers and send gives up after 300 ms.
    const int fd = bindUnixSocket(linkSocketPath("Deaf"), true);
    EXPECT_TRUE(WindowLink::findWindow("Deaf"));
    EXPECT_EQ(WindowLink::send("Deaf", 22, 0, 0, 300), std::nullopt);
    ::close(fd);
}

TEST_F(WindowLinkTest, SendAndPostRunNoEventLoopOfTheSender) {
    Receiver receiver("Quiet", [](const Call&) { return 1u; });
    ASSERT_EQ(receiver.listen(), ListenResult::Listening);

    bool timerRan = false;
    // This zero-delay timer runs only when the test thread's events are processed. If send, post
    // or findWindow spun that loop, timerRan would already be true before processEvents.
    QTimer::singleShot(0, [&] { timerRan = true; });
    EXPECT_EQ(WindowLink::send("Quiet", 1), 1u);
    EXPECT_TRUE(WindowLink::post("Quiet", 2));
    EXPECT_TRUE(WindowLink::findWindow("Quiet"));
    EXPECT_FALSE(timerRan);
    QCoreApplication::processEvents();
    EXPECT_TRUE(timerRan);
}

// ---- what is not a whole record ----------------------------------------------

TEST_F(WindowLinkTest, APartialRecordAtTheEndIsDropped) {
    Receiver receiver("Partial");
    ASSERT_EQ(receiver.listen(), ListenResult::Listening);
    {
        RawPeer peer("Partial");
        // One whole record and 10 bytes of the next, then close. The fragment must be dropped, and
        // the receiver must go on to handle later connections.
        peer.write(record(1, 40) + record(1, 41).left(10));
        peer.close();
    }
    EXPECT_TRUE(WindowLink::post("Partial", 42));
    ASSERT_TRUE(receiver.waitForCalls(2));
    EXPECT_EQ(receiver.calls(), (std::vector<Call>{{40, 0, 0}, {42, 0, 0}}));
    // The closed connection must also be released, bringing the count to 0.
    EXPECT_TRUE(waitUntil([&] { return receiver.connectionCount() == 0; }, 10000));
}

TEST_F(WindowLinkTest, ABadModeClosesTheConnectionAndDropsTheRest) {
    for (uint32_t mode : {0u, 3u, 0xFFFFFFFFu}) {
        // A fresh receiver per mode, so each run starts with no calls. The server closes the
        // connection at the bad record, so record 52 behind it is never handled, yet a new
        // connection still gets through.
        Receiver receiver("BadMode");
        ASSERT_EQ(receiver.listen(), ListenResult::Listening);
        RawPeer peer("BadMode");
        peer.write(record(1, 50) + record(mode, 51) + record(1, 52));
        EXPECT_TRUE(peer.waitForServerClose()) << "mode " << mode;
        EXPECT_TRUE(WindowLink::post("BadMode", 53));
        ASSERT_TRUE(receiver.waitForCalls(2));
        EXPECT_EQ(receiver.calls(), (std::vector<Call>{{50, 0, 0}, {53, 0, 0}})) << "mode " << mode;
    }
}

TEST_F(WindowLinkTest, SilentConnectionsAreClosedAndNoneAreLeftOver) {
    Receiver receiver("Idle");
    // A 200 ms idle timeout. A peer that writes nothing, and one that writes 8 of a record's 16
    // bytes, must both be closed.
    ASSERT_EQ(receiver.listen(200), ListenResult::Listening);

    RawPeer silent("Idle");
    RawPeer halfRecord("Idle");
    halfRecord.write(record(1, 60).left(8));
    EXPECT_TRUE(silent.waitForServerClose());
    EXPECT_TRUE(halfRecord.waitForServerClose());

    // Each findWindow probe opens a connection. Once they time out none may remain, and no record
    // is handled from any of them.
    for (int i = 0; i < 20; ++i)
        EXPECT_TRUE(WindowLink::findWindow("Idle"));
    EXPECT_TRUE(waitUntil([&] { return receiver.connectionCount() == 0; }, 10000));
    EXPECT_TRUE(receiver.calls().empty());
}

// ---- procedures that do more than return ------------------------------------

TEST_F(WindowLinkTest, ALocalEventLoopInTheProcedureKeepsTheConnectionsRecordsInOrder) {
    std::atomic<bool> proceed = false;
    QMutex mutex;
    std::vector<std::string> events;
    auto log = [&](std::string e) {
        QMutexLocker lock(&mutex);
        events.push_back(std::move(e));
    };
    Receiver receiver("Nested", [&](const Call& c) {
        log("begin " + std::to_string(c.message));
        if (c.message == 70) {
            // Like a wait that lets other events run until the socket is ready.
            QEventLoop loop;
            QTimer poll;
            QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
                if (proceed)
                    loop.quit();
            });
            poll.start(5);
            QTimer::singleShot(10000, &loop, &QEventLoop::quit);
            loop.exec();
        }
        log("end " + std::to_string(c.message));
        return 0u;
    });
    ASSERT_EQ(receiver.listen(), ListenResult::Listening);

    RawPeer peer("Nested");
    peer.write(record(1, 70));
    // Waiting until 70 is inside the handler before writing 71 and 72 ensures those two arrive
    // while the nested loop is running.
    ASSERT_TRUE(receiver.waitForCalls(1));
    peer.write(record(1, 71) + record(2, 72));
    // Another window's message is handled inside the wait, as it would be.
    EXPECT_TRUE(WindowLink::post("Nested", 80));
    ASSERT_TRUE(receiver.waitForCalls(2));
    // Set only after 80 has been handled, so the nested loop is known to have served it.
    proceed = true;
    // The only sent record is 72, so its 4-byte answer arrives after all the others have run.
    EXPECT_EQ(peer.read(4).size(), 4) << "the sent record after the wait is answered";
    QMutexLocker lock(&mutex);
    EXPECT_EQ(events, (std::vector<std::string>{"begin 70", "begin 80", "end 80", "end 70", "begin 71", "end 71",
                                                "begin 72", "end 72"}));
}

// Run once closing and once deleting the server from inside the procedure at record 91. Either way
// record 92 is never handled, the peer sees the close and the window is gone.
TEST_F(WindowLinkTest, AProcedureThatClosesOrDeletesTheServerStopsTheConnection) {
    for (bool deleteServer : {false, true}) {
        Receiver* self = nullptr;
        Receiver receiver("Closing", [&](const Call& c) {
            if (c.message == 91) {
                if (deleteServer)
                    delete std::exchange(self->server(), nullptr);
                else
                    self->server()->close();
            }
            return 0u;
        });
        // Assigned after construction because the handler captures `self` by reference and runs
        // only after listen().
        self = &receiver;
        ASSERT_EQ(receiver.listen(), ListenResult::Listening);
        RawPeer peer("Closing");
        peer.write(record(1, 90) + record(1, 91) + record(1, 92));
        EXPECT_TRUE(peer.waitForServerClose());
        EXPECT_FALSE(WindowLink::findWindow("Closing"));
        EXPECT_EQ(receiver.calls(), (std::vector<Call>{{90, 0, 0}, {91, 0, 0}})) << "delete " << deleteServer;
    }
}

// ---- the default window procedure ---------------------------------------------

TEST(DefaultWindowProc, ActsOnTheWindowAsTheSystemCommandsSay) {
    struct Case {
        const char* name;
        uint32_t message, wParam;
        Qt::WindowStates expected;
    };
    // Each case starts minimized. Only the minimize, maximize and restore system commands change
    // the state, and extra low bits in wParam still count as minimize; the other command and the
    // other message leave the window minimized.
    const Case cases[] = {
        {"minimize", WM_SYSCOMMAND, SC_MINIMIZE, Qt::WindowMinimized},
        {"minimize, low bits set", WM_SYSCOMMAND, SC_MINIMIZE | 0x3, Qt::WindowMinimized},
        {"maximize", WM_SYSCOMMAND, SC_MAXIMIZE, Qt::WindowMaximized},
        {"restore", WM_SYSCOMMAND, SC_RESTORE, Qt::WindowNoState},
        {"other system command", WM_SYSCOMMAND, 0xF060, Qt::WindowMinimized},
        {"other message", 0x000F, SC_RESTORE, Qt::WindowMinimized},
    };
    for (const Case& c : cases) {
        QWidget window;
        window.showMinimized();
        EXPECT_EQ(defaultWindowProc(&window, c.message, c.wParam, 0), 0u) << c.name;
        // The mask keeps only the minimized and maximized bits, so other state flags do not affect
        // the comparison.
        EXPECT_EQ(window.windowState() & (Qt::WindowMinimized | Qt::WindowMaximized), c.expected) << c.name;
        EXPECT_TRUE(window.isVisible()) << c.name;
    }
}

TEST(DefaultWindowProc, CloseHidesTheWindowAndNoWindowIsHarmless) {
    QWidget window;
    window.show();
    // WM_CLOSE hides the window, and a null window gives 0 like every other call.
    EXPECT_EQ(defaultWindowProc(&window, WM_CLOSE, 0, 0), 0u);
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(defaultWindowProc(nullptr, WM_SYSCOMMAND, SC_RESTORE, 0), 0u);
}
