#pragma once
// The window link: how the lobby and the client find, post to and send to
// each other's main window by its title.
//
// A window that takes messages listens on a user-only Unix-domain socket at
// <runtime dir>/<title>. A message is a record of four little-endian 32-bit
// numbers (mode, message, wParam, lParam); mode 1 is posted (no answer),
// mode 2 is sent (the receiver answers with the 4-byte little-endian result
// of its window procedure). A connection may carry any number of records.

#include <QList>
#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

class QByteArray;
class QLocalServer;
class QWidget;

namespace platform {

constexpr uint32_t LinkPosted = 1, LinkSent = 2;
constexpr uint32_t WM_CLOSE = 0x0010, WM_SYSCOMMAND = 0x0112;
constexpr uint32_t SC_RESTORE = 0xF120, SC_MINIMIZE = 0xF020, SC_MAXIMIZE = 0xF030;

constexpr int LinkRecordSize = 16;
constexpr int LinkResultSize = 4;
constexpr int DefaultSendTimeoutMs = 2000;

// <QStandardPaths::RuntimeLocation>/<title>; empty when there is no usable
// runtime dir or the title is not a plain file name.
QString linkSocketPath(const QString& title);

// True when the process at the other end of a connected local socket runs as
// this process's user. The window link talks only to such peers, on both
// sides: a listener accepts no other user's connection, and a sender takes a
// socket another user listens on for no window at all.
bool peerIsSameUser(qintptr descriptor);

struct LinkRecord {
    uint32_t mode = 0, message = 0, wParam = 0, lParam = 0;
    bool operator==(const LinkRecord&) const = default;
};

QByteArray encodeRecord(const LinkRecord& record);

// Cuts whole 16-byte records out of a byte stream that may arrive in pieces.
class LinkRecordDecoder {
public:
    void feed(const QByteArray& bytes);
    // The next whole record, if one has arrived. A record whose mode is
    // neither posted nor sent marks the stream as broken: it and everything
    // after it are discarded.
    std::optional<LinkRecord> next();
    bool broken() const { return broken_; }
    int pendingBytes() const;  // bytes of records not yet taken (a partial record at the end)

private:
    QByteArray buffer_;
    int offset_ = 0;
    bool broken_ = false;
};

// A window that takes messages. Records are handled in order, one at a time,
// on the thread this object lives in; the server never blocks that thread
// waiting for a peer.
class WindowLinkServer : public QObject {
public:
    explicit WindowLinkServer(const QString& title, QObject* parent = nullptr);
    ~WindowLinkServer() override;

    enum class ListenResult { Listening, AlreadyRunning, Failed };
    // Listens with user-only access. A live window of the same title means
    // AlreadyRunning; a stale socket file (connection refused) is removed and
    // listened on again.
    ListenResult listen();
    // Why the last listen() failed, naming the path or directory concerned.
    QString failure() const { return failure_; }
    bool isListening() const;
    void close();

    using Procedure = std::function<uint32_t(uint32_t message, uint32_t wParam, uint32_t lParam)>;
    // Without a procedure every message is answered with 0.
    void setProcedure(Procedure procedure);

    // A connection that delivers no data for this long is closed (default 5 s).
    void setIdleTimeout(int ms);

    QString title() const { return title_; }
    int connectionCount() const { return int(connections_.size()); }  // open peer connections

private:
    class Connection;
    friend class Connection;

    void acceptPending();
    uint32_t dispatch(const LinkRecord& record);
    void forget(Connection* connection);

    QString title_;
    QString path_;
    QString failure_;
    QLocalServer* server_;
    Procedure procedure_;
    int idleTimeoutMs_ = 5000;
    QList<Connection*> connections_;
};

// The sender side. These calls block the calling thread on the socket alone
// (no event loop runs inside them), so no timer or other handler of the
// sender runs while they wait.
namespace WindowLink {
bool findWindow(const QString& title);
bool post(const QString& title, uint32_t message, uint32_t wParam = 0, uint32_t lParam = 0);
// The receiver's result, or nullopt when there is no such window or it does
// not answer within timeoutMs.
std::optional<uint32_t> send(const QString& title, uint32_t message, uint32_t wParam = 0, uint32_t lParam = 0,
                             int timeoutMs = DefaultSendTimeoutMs);
}  // namespace WindowLink

// What a window does with a message nobody else handled: WM_SYSCOMMAND with
// SC_RESTORE (show normal, raise, activate), SC_MINIMIZE, SC_MAXIMIZE, and
// WM_CLOSE (close the window). The low four bits of a system command are
// ignored. Every result is 0; other messages do nothing.
uint32_t defaultWindowProc(QWidget* window, uint32_t message, uint32_t wParam, uint32_t lParam);

}  // namespace platform
