// One accepted TCP connection: owns the socket and the session it carries,
// and goes away once the socket has closed. The server counts it from
// construction to destruction.
#pragma once

#include "session.h"

#include <QHostAddress>
#include <QObject>

class QTcpSocket;

namespace server {

class Server;

class Connection : public QObject, public Peer {
public:
    Connection(QTcpSocket* socket, Server& server);
    ~Connection() override;

    const QHostAddress& address() const { return address_; }

    void send(const QByteArray& bytes) override;
    qint64 unsentBytes() const override;
    void closeAfterSending() override;
    void cut() override;

private:
    QTcpSocket* socket_;
    Server& server_;
    QHostAddress address_;
    Session session_;
};

// "address:port" of a socket's peer, as the log writes it.
std::string peerName(const QTcpSocket& socket);

}  // namespace server
