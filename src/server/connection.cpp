#include "connection.h"

#include "server.h"

#include <QTcpSocket>
#include <QTimer>

namespace server {
namespace {

// How long a closing connection may take to send its last bytes.
constexpr int kCloseGraceMs = 2000;

}  // namespace

std::string peerName(const QTcpSocket& socket)
{
    return (socket.peerAddress().toString() + ':' + QString::number(socket.peerPort())).toStdString();
}

Connection::Connection(QTcpSocket* socket, Server& server)
    : QObject(&server), socket_(socket), server_(server), address_(socket->peerAddress()),
      session_(*this, server, peerName(*socket))
{
    socket_->setParent(this);
    connect(socket_, &QTcpSocket::readyRead, this, [this] { session_.receive(socket_->readAll()); });
    connect(socket_, &QTcpSocket::disconnected, this, [this] {
        session_.peerGone();
        deleteLater();
    });
}

Connection::~Connection()
{
    server_.connectionEnded(*this);
}

void Connection::send(const QByteArray& bytes)
{
    socket_->write(bytes);
}

qint64 Connection::unsentBytes() const
{
    return socket_->bytesToWrite();
}

void Connection::closeAfterSending()
{
    socket_->disconnectFromHost();
    // A peer that does not take the last bytes is cut off after a grace period.
    if (socket_->state() != QAbstractSocket::UnconnectedState)
        QTimer::singleShot(kCloseGraceMs, socket_, [s = socket_] { s->abort(); });
}

void Connection::cut()
{
    QTimer::singleShot(0, socket_, [s = socket_] { s->abort(); });
}

}  // namespace server
