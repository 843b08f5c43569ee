// A game server stand-in on loopback for tests: accepts connections, keeps
// every 272-byte frame each connection sent, and sends frames back.
#pragma once

#include "protocol/frame.h"

#include <QTcpServer>
#include <QTcpSocket>

#include <vector>

// Stores received data per connection and sends frames that tests choose, so a test can check the
// exact frames a client wrote and script the replies.
class FrameServer : public QObject {
public:
    // pending holds received bytes that do not yet make a whole frame, frames holds the complete
    // ones in arrival order, and closedByPeer is set when the socket emits disconnected.
    struct Peer {
        QTcpSocket* socket = nullptr;
        QByteArray pending;
        std::vector<protocol::Frame> frames;
        bool closedByPeer = false;
    };

    explicit FrameServer(const QHostAddress& address = QHostAddress(QHostAddress::LocalHost))
    {
        // Port 0 lets the system pick a free port, which port() then reports; a failed listen
        // shows up only as listening() returning false.
        server_.listen(address, 0);
        QObject::connect(&server_, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* s = server_.nextPendingConnection()) {
                peers_.push_back(Peer{s, {}, {}, false});
                // Handlers capture the index, not a Peer reference, because a later push_back can
                // reallocate peers_; the index stays valid since peers_ never shrinks.
                const std::size_t index = peers_.size() - 1;
                QObject::connect(s, &QTcpSocket::readyRead, this, [this, index] { read(index); });
                QObject::connect(s, &QTcpSocket::disconnected, this,
                                 [this, index] { peers_[index].closedByPeer = true; });
            }
        });
    }

    ~FrameServer()
    {
        // The sockets' handlers refer to peers_: silence them before it goes.
        for (Peer& p : peers_) {
            QObject::disconnect(p.socket, nullptr, this, nullptr);
            p.socket->abort();
        }
    }

    bool listening() const { return server_.isListening(); }
    quint16 port() const { return server_.serverPort(); }
    std::size_t connections() const { return peers_.size(); }
    // at() throws std::out_of_range for an index past the accepted connections.
    Peer& peer(std::size_t i) { return peers_.at(i); }
    Peer& last() { return peers_.back(); }

    void send(const protocol::Frame& f, std::size_t peerIndex)
    {
        // Flushing writes the bytes out now instead of waiting for the event loop to return.
        peers_.at(peerIndex).socket->write(f.toByteArray());
        peers_.at(peerIndex).socket->flush();
    }
    void sendToLast(const protocol::Frame& f) { send(f, peers_.size() - 1); }
    void closeLast() { peers_.back().socket->disconnectFromHost(); }
    void stopListening() { server_.close(); }

private:
    void read(std::size_t index)
    {
        Peer& p = peers_[index];
        p.pending += p.socket->readAll();
        // Cuts frames off the front of pending: with 272-byte frames, 600 received bytes give two
        // frames and leave 56 bytes waiting for the next read.
        while (p.pending.size() >= qsizetype(protocol::kFrameSize)) {
            p.frames.push_back(protocol::Frame::fromBytes(
                std::span(reinterpret_cast<const std::uint8_t*>(p.pending.constData()), protocol::kFrameSize)));
            p.pending.remove(0, protocol::kFrameSize);
        }
    }

    QTcpServer server_;
    std::vector<Peer> peers_;
};
