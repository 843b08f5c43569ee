#pragma once
// Helpers for the window-link tests: a private runtime dir per test, a
// receiver window that runs in its own thread (so a blocking send from the
// test thread can be answered), and raw peers that write whatever bytes a
// test wants.

#include "platform/windowlink.h"

#include <QByteArray>
#include <QLocalSocket>
#include <QMutex>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace linktest {

struct Call {
    uint32_t message, wParam, lParam;
    bool operator==(const Call&) const = default;
};
void PrintTo(const Call& call, std::ostream* os);

// Points XDG_RUNTIME_DIR at a fresh directory of mode 0700 for one test.
class PrivateRuntimeDir {
public:
    PrivateRuntimeDir();
    ~PrivateRuntimeDir();
    QString path() const { return dir_.path(); }

private:
    QTemporaryDir dir_;
    QByteArray previous_;
};

// A WindowLinkServer living in its own thread with its own event loop. Every
// record it handles is recorded; `handler` (run on the receiver's thread)
// gives the result.
class Receiver {
public:
    using Handler = std::function<uint32_t(const Call&)>;
    explicit Receiver(const QString& title, Handler handler = {});
    ~Receiver();

    platform::WindowLinkServer::ListenResult listen(int idleTimeoutMs = 5000);
    std::vector<Call> calls() const;
    bool waitForCalls(size_t count) const;
    int connectionCount();
    // Runs `f` on the receiver's thread and waits for it.
    void run(const std::function<void()>& f);
    // The server, for use on the receiver's thread only; null once deleted.
    platform::WindowLinkServer*& server() { return server_; }

private:
    QString title_;
    Handler handler_;
    QThread thread_;
    QObject* context_;
    platform::WindowLinkServer* server_ = nullptr;
    mutable QMutex mutex_;
    std::vector<Call> calls_;
};

// A peer that connects and writes raw bytes, blocking in the test thread.
class RawPeer {
public:
    explicit RawPeer(const QString& title);
    bool connected() const { return socket_.state() == QLocalSocket::ConnectedState; }
    void write(const QByteArray& bytes);
    QByteArray read(int count, int ms = 10000);
    bool waitForServerClose(int ms = 10000);
    void close() { socket_.disconnectFromServer(); }

private:
    QLocalSocket socket_;
};

QByteArray record(uint32_t mode, uint32_t message, uint32_t wParam = 0, uint32_t lParam = 0);
uint32_t le32(const QByteArray& bytes, int offset = 0);

}  // namespace linktest
