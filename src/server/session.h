// One client's conversation with the server, whatever carries it: cuts the
// byte stream into 272-byte frames, waits for the Login (the first frame,
// within the login time-out), then hands every frame to the table it is
// seated at. A frame left incomplete for longer than the frame time-out
// ends the session. The bytes come in through receive(); everything goes
// out through the Peer, so the fuzz target runs sessions without sockets.
#pragma once

#include "table.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QObject>
#include <QTimer>

#include <string>

namespace server {

class Server;

// What a session needs of the connection under it.
class Peer {
public:
    virtual ~Peer() = default;
    virtual void send(const QByteArray& bytes) = 0;
    virtual qint64 unsentBytes() const = 0;
    // Sends what is queued, then closes.
    virtual void closeAfterSending() = 0;
    // Closes at once, from the event loop (never from inside the caller).
    virtual void cut() = 0;
};

class Session : public QObject, public FrameSink {
public:
    // `peerName` ("address:port") is what the log calls the peer.
    Session(Peer& peer, Server& server, std::string peerName);

    // Bytes from the peer, cut anywhere.
    void receive(QByteArrayView bytes);
    // The connection is gone: leaves the table, if seated. A seated session
    // hears this before it is destroyed, unless the tables go with it.
    void peerGone();
    bool closing() const { return closing_; }

    void sendFrame(const protocol::Frame& frame) override;

private:
    void handleFrame(const protocol::Frame& frame);
    void handleLogin(const protocol::Frame& frame);
    void leaveTable(bool dropped);
    void close(const char* reason);

    Peer& peer_;
    Server& server_;
    std::string peerName_;
    QTimer loginTimer_;
    QTimer frameTimer_;  // runs while a frame is incomplete
    QByteArray pending_;
    Table* table_ = nullptr;
    int seat_ = -1;
    bool loggedIn_ = false;
    bool closing_ = false;
};

}  // namespace server
