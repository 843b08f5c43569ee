#include "windowlink.h"

#include <QDeadlineTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QPointer>
#include <QStandardPaths>
#include <QTimer>
#include <QWidget>
#include <QtEndian>

#include <sys/socket.h>
#include <unistd.h>

namespace platform {

namespace {

// A peer may not pile up more than this while a record is being handled, nor
// leave more than this of answers unread; past it the connection is dropped.
constexpr qsizetype MaxBufferedBytes = 64 * 1024;

uint32_t readLE(const char* p) { return qFromLittleEndian<uint32_t>(p); }

QByteArray encodeResult(uint32_t result) {
    QByteArray bytes(LinkResultSize, '\0');
    qToLittleEndian(result, bytes.data());
    return bytes;
}

}  // namespace

bool peerIsSameUser(qintptr descriptor) {
    if (descriptor < 0)
        return false;
    ucred peer{};
    socklen_t length = sizeof peer;
    if (::getsockopt(int(descriptor), SOL_SOCKET, SO_PEERCRED, &peer, &length) != 0 || length != sizeof peer)
        return false;
    return peer.uid == ::geteuid();
}

QString linkSocketPath(const QString& title) {
    if (title.isEmpty() || title == QLatin1String(".") || title == QLatin1String("..") ||
        title.contains(QLatin1Char('/')))
        return {};
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty())
        return {};
    return dir + QLatin1Char('/') + title;
}

QByteArray encodeRecord(const LinkRecord& record) {
    QByteArray bytes(LinkRecordSize, '\0');
    char* p = bytes.data();
    qToLittleEndian(record.mode, p);
    qToLittleEndian(record.message, p + 4);
    qToLittleEndian(record.wParam, p + 8);
    qToLittleEndian(record.lParam, p + 12);
    return bytes;
}

void LinkRecordDecoder::feed(const QByteArray& bytes) {
    if (broken_)
        return;
    // Drop what has been taken before appending, so the buffer stays small.
    if (offset_ > 0) {
        buffer_.remove(0, offset_);
        offset_ = 0;
    }
    buffer_.append(bytes);
}

std::optional<LinkRecord> LinkRecordDecoder::next() {
    if (broken_ || buffer_.size() - offset_ < LinkRecordSize)
        return std::nullopt;
    const char* p = buffer_.constData() + offset_;
    LinkRecord record{readLE(p), readLE(p + 4), readLE(p + 8), readLE(p + 12)};
    if (record.mode != LinkPosted && record.mode != LinkSent) {
        broken_ = true;
        buffer_.clear();
        offset_ = 0;
        return std::nullopt;
    }
    offset_ += LinkRecordSize;
    return record;
}

int LinkRecordDecoder::pendingBytes() const { return int(buffer_.size() - offset_); }

// One peer connection of a WindowLinkServer: cuts records out of the stream,
// runs the window procedure for each in order and answers sent records.
// A procedure may run a local event loop, so more data, the peer's close or
// the server's close can arrive while a record is being handled; `busy_`
// keeps the records in order and the QPointer checks survive a deletion.
class WindowLinkServer::Connection : public QObject {
public:
    Connection(QLocalSocket* socket, WindowLinkServer* server, int idleTimeoutMs)
        : QObject(server), server_(server), socket_(socket) {
        socket_->setParent(this);
        idle_.setSingleShot(true);
        idle_.setInterval(idleTimeoutMs);
        connect(&idle_, &QTimer::timeout, this, &Connection::drop);
        connect(socket_, &QLocalSocket::readyRead, this, &Connection::readAvailable);
        connect(socket_, &QLocalSocket::disconnected, this, &Connection::peerClosed);
        idle_.start();
    }

    // Closes the connection at once and discards whatever is still buffered.
    void drop() {
        if (dropped_)
            return;
        dropped_ = true;
        idle_.stop();
        server_->forget(this);
        socket_->abort();
        deleteLater();
    }

private:
    void readAvailable() {
        if (dropped_)
            return;
        if (!busy_)
            idle_.start();
        handleRecords();
    }

    // Moves what the socket has buffered into the decoder. The socket does not
    // signal readyRead again for data that arrives while its readyRead is
    // being handled, so this is called before every record.
    bool takeBytes() {
        const QByteArray bytes = socket_->readAll();
        if (bytes.isEmpty())
            return true;
        decoder_.feed(bytes);
        if (decoder_.pendingBytes() > MaxBufferedBytes) {
            drop();
            return false;
        }
        return true;
    }

    void handleRecords() {
        if (busy_ || dropped_)
            return;
        busy_ = true;
        QPointer<Connection> self(this);
        while (takeBytes()) {
            const auto record = decoder_.next();
            if (!record)
                break;
            idle_.stop();
            const uint32_t result = server_->dispatch(*record);
            if (!self)
                return;  // the server (and with it this connection) is gone
            if (dropped_)
                break;
            idle_.start();
            if (record->mode == LinkSent && socket_->state() == QLocalSocket::ConnectedState) {
                socket_->write(encodeResult(result));
                if (socket_->bytesToWrite() > MaxBufferedBytes) {  // the peer does not read its answers
                    drop();
                    break;
                }
            }
        }
        busy_ = false;
        if (dropped_)
            return;
        if (decoder_.broken())
            drop();
        else if (peerClosed_)
            drop();  // every whole record is handled; a partial one goes with the connection
    }

    void peerClosed() {
        peerClosed_ = true;
        readAvailable();  // the peer's last bytes, if any are still unread
        if (!busy_ && !dropped_)
            drop();
    }

    WindowLinkServer* server_;
    QLocalSocket* socket_;
    QTimer idle_;
    LinkRecordDecoder decoder_;
    bool busy_ = false;
    bool dropped_ = false;
    bool peerClosed_ = false;
};

WindowLinkServer::WindowLinkServer(const QString& title, QObject* parent)
    : QObject(parent), title_(title), path_(linkSocketPath(title)), server_(new QLocalServer(this)) {
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    connect(server_, &QLocalServer::newConnection, this, &WindowLinkServer::acceptPending);
}

WindowLinkServer::~WindowLinkServer() { close(); }

WindowLinkServer::ListenResult WindowLinkServer::listen() {
    if (server_->isListening())
        return ListenResult::Listening;
    failure_.clear();
    path_ = linkSocketPath(title_);
    if (path_.isEmpty()) {
        failure_ = QStringLiteral("没有可用的运行目录（XDG_RUNTIME_DIR）");
        return ListenResult::Failed;
    }

    // Two programs starting together must not both decide that a socket file
    // is stale and remove each other's: the check and the listen are one
    // step under a lock beside the socket.
    QLockFile lock(path_ + QStringLiteral(".lock"));
    if (!lock.tryLock(3000)) {
        failure_ = QStringLiteral("锁文件 %1 无法取得").arg(lock.fileName());
        return ListenResult::Failed;
    }

    QLocalSocket probe;
    probe.connectToServer(path_);
    const bool answered = probe.waitForConnected(1000);
    const auto error = probe.error();
    const QString probeError = probe.errorString();
    // A listener of another user is no window of ours: its file is removed
    // like a stale one.
    const bool ours = answered && peerIsSameUser(probe.socketDescriptor());
    probe.abort();
    if (ours)
        return ListenResult::AlreadyRunning;
    if (!answered && error != QLocalSocket::ServerNotFoundError && error != QLocalSocket::ConnectionRefusedError) {
        // A window that exists but does not take the connection in time is
        // still a window: never take its place.
        if (error == QLocalSocket::SocketTimeoutError)
            return ListenResult::AlreadyRunning;
        failure_ = QStringLiteral("无法检查 %1：%2").arg(path_, probeError);
        return ListenResult::Failed;
    }
    QLocalServer::removeServer(path_);  // a stale file left by a program that ended abruptly
    if (!server_->listen(path_)) {
        failure_ = QStringLiteral("无法监听 %1：%2").arg(path_, server_->errorString());
        return ListenResult::Failed;
    }
    return ListenResult::Listening;
}

bool WindowLinkServer::isListening() const { return server_->isListening(); }

void WindowLinkServer::close() {
    if (server_->isListening())
        server_->close();  // also removes the socket file
    const auto connections = connections_;  // drop() shortens the list
    for (Connection* connection : connections)
        connection->drop();
}

void WindowLinkServer::setProcedure(Procedure procedure) { procedure_ = std::move(procedure); }

void WindowLinkServer::setIdleTimeout(int ms) { idleTimeoutMs_ = ms > 0 ? ms : 1; }

void WindowLinkServer::forget(Connection* connection) { connections_.removeOne(connection); }

uint32_t WindowLinkServer::dispatch(const LinkRecord& record) {
    // A copy, so the procedure may replace itself or delete this server.
    const Procedure procedure = procedure_;
    return procedure ? procedure(record.message, record.wParam, record.lParam) : 0;
}

void WindowLinkServer::acceptPending() {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        // Only the user's own programs may talk to the user's windows.
        if (!peerIsSameUser(socket->socketDescriptor())) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        connections_.append(new Connection(socket, this, idleTimeoutMs_));
    }
}

namespace WindowLink {

namespace {

// Connects to the window's socket, or returns false when there is none.
bool connectTo(QLocalSocket& socket, const QString& title, QDeadlineTimer deadline) {
    const QString path = linkSocketPath(title);
    if (path.isEmpty())
        return false;
    socket.connectToServer(path);
    if (!socket.waitForConnected(int(deadline.remainingTime())))
        return false;
    // A socket another user listens on is not the window asked for.
    if (!peerIsSameUser(socket.socketDescriptor())) {
        socket.abort();
        return false;
    }
    return true;
}

bool writeRecord(QLocalSocket& socket, const LinkRecord& record, QDeadlineTimer deadline) {
    const QByteArray bytes = encodeRecord(record);
    if (socket.write(bytes) != bytes.size())
        return false;
    while (socket.bytesToWrite() > 0) {
        if (deadline.hasExpired() || !socket.waitForBytesWritten(int(deadline.remainingTime())))
            return false;
    }
    return true;
}

}  // namespace

bool findWindow(const QString& title) {
    QLocalSocket socket;
    const bool found = connectTo(socket, title, QDeadlineTimer(1000));
    socket.abort();
    return found;
}

bool post(const QString& title, uint32_t message, uint32_t wParam, uint32_t lParam) {
    const QDeadlineTimer deadline(DefaultSendTimeoutMs);
    QLocalSocket socket;
    if (!connectTo(socket, title, deadline))
        return false;
    const bool written = writeRecord(socket, {LinkPosted, message, wParam, lParam}, deadline);
    // Bytes handed to the kernel reach the receiver even after the close.
    socket.abort();
    return written;
}

std::optional<uint32_t> send(const QString& title, uint32_t message, uint32_t wParam, uint32_t lParam,
                             int timeoutMs) {
    const QDeadlineTimer deadline(timeoutMs > 0 ? timeoutMs : 0);
    QLocalSocket socket;
    if (!connectTo(socket, title, deadline) || !writeRecord(socket, {LinkSent, message, wParam, lParam}, deadline)) {
        socket.abort();
        return std::nullopt;
    }
    while (socket.bytesAvailable() < LinkResultSize) {
        if (deadline.hasExpired() || !socket.waitForReadyRead(int(deadline.remainingTime()))) {
            socket.abort();
            return std::nullopt;
        }
    }
    const QByteArray answer = socket.read(LinkResultSize);
    socket.abort();
    return readLE(answer.constData());
}

}  // namespace WindowLink

uint32_t defaultWindowProc(QWidget* window, uint32_t message, uint32_t wParam, uint32_t /*lParam*/) {
    if (!window)
        return 0;
    if (message == WM_CLOSE) {
        window->close();
    } else if (message == WM_SYSCOMMAND) {
        switch (wParam & 0xFFF0u) {
        case SC_RESTORE:
            window->showNormal();
            window->raise();
            window->activateWindow();
            break;
        case SC_MINIMIZE:
            window->showMinimized();
            break;
        case SC_MAXIMIZE:
            window->showMaximized();
            break;
        default:
            break;
        }
    }
    return 0;
}

}  // namespace platform
