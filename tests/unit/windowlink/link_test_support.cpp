/*
 * Implements the window-link test helpers. PrivateRuntimeDir points XDG_RUNTIME_DIR at an
 * owner-only temporary directory and restores the old value when it is destroyed. Receiver owns a
 * thread and a context object living on it. Every use of its server goes through run(), so the
 * server is created, serves and is deleted on that thread while the test thread blocks. Handled
 * records are stored under a mutex for the test thread to read. RawPeer drives a QLocalSocket with
 * blocking waits.
 */
#include "link_test_support.h"
#include "wait.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QtEndian>

#include <ostream>

namespace linktest {

void PrintTo(const Call& call, std::ostream* os) {
    *os << "{" << call.message << ", " << call.wParam << ", " << call.lParam << "}";
}

// `previous_` is read before the variable is overwritten. An empty value is later treated as
// unset.
PrivateRuntimeDir::PrivateRuntimeDir() : previous_(qgetenv("XDG_RUNTIME_DIR")) {
    EXPECT_TRUE(dir_.isValid());
    QFile::setPermissions(dir_.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", dir_.path().toLocal8Bit());
}

PrivateRuntimeDir::~PrivateRuntimeDir() {
    if (previous_.isEmpty())
        qunsetenv("XDG_RUNTIME_DIR");
    else
        qputenv("XDG_RUNTIME_DIR", previous_);
}

// `context_` has no parent so that it can be moved to `thread_`. The thread must run its event
// loop before run() can deliver anything.
Receiver::Receiver(const QString& title, Handler handler)
    : title_(title), handler_(std::move(handler)), context_(new QObject) {
    context_->moveToThread(&thread_);
    thread_.start();
}

// The server is deleted on its own thread before the loop quits; after quit(), a blocking queued
// call would never return.
Receiver::~Receiver() {
    run([this] {
        delete server_;
        server_ = nullptr;
    });
    thread_.quit();
    thread_.wait();
    delete context_;
}

// Stays Failed unless the call on the receiver's thread assigns the listen result.
platform::WindowLinkServer::ListenResult Receiver::listen(int idleTimeoutMs) {
    auto result = platform::WindowLinkServer::ListenResult::Failed;
    run([&] {
        server_ = new platform::WindowLinkServer(title_);
        server_->setIdleTimeout(idleTimeoutMs);
        server_->setProcedure([this](uint32_t message, uint32_t wParam, uint32_t lParam) {
            const Call call{message, wParam, lParam};
            {
                QMutexLocker lock(&mutex_);
                calls_.push_back(call);
            }
            // The handler runs outside the lock, so a handler that blocks does not block calls().
            // Without a handler every record answers 0.
            return handler_ ? handler_(call) : 0u;
        });
        result = server_->listen();
    });
    return result;
}

std::vector<Call> Receiver::calls() const {
    QMutexLocker lock(&mutex_);
    return calls_;
}

bool Receiver::waitForCalls(size_t count) const {
    return waitUntil([&] { return calls().size() >= count; }, 10000);
}

// Gives 0 once the server has been deleted.
int Receiver::connectionCount() {
    int count = -1;
    run([&] { count = server_ ? server_->connectionCount() : 0; });
    return count;
}

void Receiver::run(const std::function<void()>& f) {
    // Blocks until `f` has run on the receiver's thread, so it must not be called from that thread
    // itself.
    QMetaObject::invokeMethod(context_, f, Qt::BlockingQueuedConnection);
}

RawPeer::RawPeer(const QString& title) {
    socket_.connectToServer(platform::linkSocketPath(title));
    // The connect result is not checked here; connected() reports it.
    socket_.waitForConnected(5000);
}

void RawPeer::write(const QByteArray& bytes) {
    socket_.write(bytes);
    while (socket_.bytesToWrite() > 0 && socket_.waitForBytesWritten(5000)) {
    }
}

// Returns at most `count` bytes, fewer or none when the deadline passes or a wait fails.
QByteArray RawPeer::read(int count, int ms) {
    QDeadlineTimer deadline(ms);
    while (socket_.bytesAvailable() < count && !deadline.hasExpired()) {
        if (!socket_.waitForReadyRead(int(deadline.remainingTime())))
            break;
    }
    return socket_.read(count);
}

// A socket that is already unconnected counts as closed by the server.
bool RawPeer::waitForServerClose(int ms) {
    if (socket_.state() == QLocalSocket::UnconnectedState)
        return true;
    return socket_.waitForDisconnected(ms);
}

QByteArray record(uint32_t mode, uint32_t message, uint32_t wParam, uint32_t lParam) {
    return platform::encodeRecord({mode, message, wParam, lParam});
}

uint32_t le32(const QByteArray& bytes, int offset) {
    return qFromLittleEndian<uint32_t>(bytes.constData() + offset);
}

}  // namespace linktest
