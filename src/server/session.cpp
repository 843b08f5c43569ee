#include "session.h"

#include "server.h"

#include "protocol/messages.h"

#include <QTcpSocket>

namespace server {
namespace {

// A client that stops reading while frames pile up is dropped.
constexpr qint64 kMaxUnsentBytes = 4 << 20;
constexpr int kCloseGraceMs = 2000;

}  // namespace

Session::Session(QTcpSocket* socket, Server& server, int loginTimeoutMs)
    : QObject(&server), socket_(socket), server_(server)
{
    socket_->setParent(this);
    peer_ = (socket_->peerAddress().toString() + ':' + QString::number(socket_->peerPort())).toStdString();
    connect(socket_, &QTcpSocket::readyRead, this, [this] { onReadyRead(); });
    connect(socket_, &QTcpSocket::disconnected, this, [this] { onDisconnected(); });
    loginTimer_.setSingleShot(true);
    connect(&loginTimer_, &QTimer::timeout, this, [this] {
        if (!loggedIn_)
            close("login-timeout");
    });
    loginTimer_.start(loginTimeoutMs);
}

void Session::sendFrame(const protocol::Frame& frame)
{
    if (closing_)
        return;
    socket_->write(frame.toByteArray());
    if (socket_->bytesToWrite() > kMaxUnsentBytes) {
        // Cut the connection from the event loop, not from inside the
        // table's broadcast; the seat is freed when it is gone.
        closing_ = true;
        server_.log().write("close peer=" + peer_ + " reason=not-reading");
        QTimer::singleShot(0, this, [this] { socket_->abort(); });
    }
}

void Session::onReadyRead()
{
    pending_ += socket_->readAll();
    qsizetype used = 0;
    while (!closing_ && pending_.size() - used >= qsizetype(protocol::kFrameSize)) {
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(pending_.constData() + used);
        used += protocol::kFrameSize;
        handleFrame(protocol::Frame::fromBytes(std::span(bytes, protocol::kFrameSize)));
    }
    pending_.remove(0, used);
    if (closing_)
        pending_.clear();
}

void Session::handleFrame(const protocol::Frame& frame)
{
    if (!loggedIn_) {
        if (frame.is(protocol::MessageType::Login))
            handleLogin(frame);
        else
            close("first-frame-not-login");
        return;
    }
    if (!table_)
        return;
    if (protocol::isLeaveFrame(frame)) {
        leaveTable(false);
        close("left");
        return;
    }
    table_->handleFrame(seat_, frame);
}

void Session::handleLogin(const protocol::Frame& frame)
{
    loginTimer_.stop();
    const QString account = protocol::loginAccount(frame);
    const Server::LoginOutcome outcome = server_.login(account, protocol::loginKey(frame));
    const ServerOptions& o = server_.options();
    socket_->write(protocol::makeLoginReply({static_cast<std::uint8_t>(o.turnSeconds), outcome.status, o.adUrl})
                       .toByteArray());
    if (outcome.status != protocol::LoginAccepted) {
        close("login-refused");
        return;
    }
    loggedIn_ = true;
    table_ = outcome.table;
    seat_ = table_->seatPerson(account, this);
    if (seat_ < 0) {  // cannot happen: login() found the seat free
        table_ = nullptr;
        close("no-seat");
    }
}

void Session::leaveTable(bool dropped)
{
    if (table_) {
        Table* t = table_;
        table_ = nullptr;
        t->removePerson(seat_, dropped);
    }
}

void Session::onDisconnected()
{
    // Still seated here means the connection dropped without a leave frame.
    if (table_)
        server_.log().write("disconnect peer=" + peer_);
    leaveTable(true);
    closing_ = true;
    deleteLater();
}

void Session::close(const char* reason)
{
    if (closing_)
        return;
    closing_ = true;
    server_.log().write(std::string("close peer=") + peer_ + " reason=" + reason);
    // Send what is queued (a refusal reply), then close; a peer that does
    // not read is cut off after a grace period.
    socket_->disconnectFromHost();
    if (socket_->state() == QAbstractSocket::UnconnectedState)
        deleteLater();
    else
        QTimer::singleShot(kCloseGraceMs, this, [this] { socket_->abort(); });
}

}  // namespace server
