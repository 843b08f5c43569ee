// Peers for the proxy tests on loopback: a scripted SOCKS5 proxy whose every
// byte the test decides, and a real `microsocks` started for the test.
#pragma once

#include "frame_server.h"
#include "wait.h"

#include <QByteArray>
#include <QPointer>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <initializer_list>
#include <memory>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

inline QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray out;
    for (int v : values)
        out.append(static_cast<char>(v));
    return out;
}

// A proxy that takes one connection and answers only what the test tells it.
class ScriptedProxy : public QObject {
public:
    ScriptedProxy()
    {
        server_.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server_, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* s = server_.nextPendingConnection()) {
                ++connections_;
                if (QObject* old = peer_.data())
                    old->deleteLater();
                peer_ = s;
                received_.clear();
                QObject* o = s;
                QObject::connect(s, &QTcpSocket::readyRead, this, [this, s, o] {
                    if (o == peer_.data())
                        received_ += s->readAll();
                });
                QObject::connect(s, &QTcpSocket::disconnected, this, [this, o] {
                    if (o == peer_.data())
                        peerClosed_ = true;
                });
                peerClosed_ = false;
            }
        });
    }

    quint16 port() const { return server_.serverPort(); }
    int connections() const { return connections_; }
    const QByteArray& received() const { return received_; }
    bool peerClosed() const { return peerClosed_; }

    // Waits until the client has sent at least n bytes on the current connection.
    bool waitForReceived(qsizetype n, int timeoutMs = 10000)
    {
        return waitUntil([&] { return received_.size() >= n; }, timeoutMs);
    }
    // Waits for the next n bytes after `mark` (moved past them) and hands them out.
    bool waitForNext(qsizetype& mark, qsizetype n, QByteArray* out = nullptr)
    {
        if (!waitForReceived(mark + n))
            return false;
        if (out)
            *out = received_.mid(mark, n);
        mark += n;
        return true;
    }

    void reply(const QByteArray& b)
    {
        socket()->write(b);
        socket()->flush();
    }
    // Writes one byte every intervalMs, letting the client run in between.
    void replySlowly(const QByteArray& b, int intervalMs)
    {
        for (char c : b) {
            reply(QByteArray(1, c));
            letEventsRun(intervalMs);
        }
    }
    void closePeer() { socket()->disconnectFromHost(); }
    void stopListening() { server_.close(); }

private:
    QTcpSocket* socket() const { return static_cast<QTcpSocket*>(peer_.data()); }

    QTcpServer server_;
    // Compared as a QObject: a socket being destroyed is no QTcpSocket any more.
    QPointer<QObject> peer_;
    QByteArray received_;
    int connections_ = 0;
    bool peerClosed_ = false;
};

// A loopback port nothing listens on (taken and given back at once).
inline quint16 closedPort()
{
    QTcpServer s;
    s.listen(QHostAddress::LocalHost, 0);
    const quint16 port = s.serverPort();
    s.close();
    return port;
}

// The Debian `microsocks`, with or without a user name and password.
class Microsocks {
public:
    explicit Microsocks(const QString& user = {}, const QString& password = {})
    {
        port_ = closedPort();
        QStringList args{QStringLiteral("-i"), QStringLiteral("127.0.0.1"), QStringLiteral("-p"),
                         QString::number(port_)};
        if (!user.isEmpty())
            args << QStringLiteral("-u") << user << QStringLiteral("-P") << password;
        process_.setProgram(QStringLiteral("/usr/bin/microsocks"));
        process_.setArguments(args);
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.start();
        started_ = process_.waitForStarted(5000) && waitUntil([this] {
            QTcpSocket probe;
            probe.connectToHost(QHostAddress::LocalHost, port_);
            return probe.waitForConnected(200);
        }, 10000);
    }
    ~Microsocks()
    {
        process_.kill();
        process_.waitForFinished(5000);
    }
    bool started() const { return started_; }
    quint16 port() const { return port_; }

private:
    QProcess process_;
    quint16 port_ = 0;
    bool started_ = false;
};

// A host that never completes a connection: a listening socket whose accept
// queue is already full, so the kernel drops every further connection attempt.
class SilentHost {
public:
    SilentHost()
    {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(fd_, 0) != 0 ||
            ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len) != 0)
            return;
        port_ = ntohs(a.sin_port);
        // Fill the queue until a connection no longer completes.
        for (int i = 0; i < 8; ++i) {
            auto s = std::make_unique<QTcpSocket>();
            s->connectToHost(QHostAddress::LocalHost, port_);
            if (!s->waitForConnected(300)) {
                s->abort();
                ready_ = true;
                return;
            }
            fillers_.push_back(std::move(s));
        }
    }
    ~SilentHost()
    {
        fillers_.clear();
        if (fd_ >= 0)
            ::close(fd_);
    }
    bool ready() const { return ready_; }
    quint16 port() const { return port_; }

private:
    int fd_ = -1;
    quint16 port_ = 0;
    bool ready_ = false;
    std::vector<std::unique_ptr<QTcpSocket>> fillers_;
};
