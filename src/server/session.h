// One client connection: cuts the byte stream into 272-byte frames, waits
// for the Login (the first frame, within the login time-out), then hands
// every frame to the table it is seated at.
#pragma once

#include "table.h"

#include <QByteArray>
#include <QObject>
#include <QTimer>

class QTcpSocket;

namespace server {

class Server;

class Session : public QObject, public FrameSink {
public:
    Session(QTcpSocket* socket, Server& server, int loginTimeoutMs);

    void sendFrame(const protocol::Frame& frame) override;

private:
    void onReadyRead();
    void onDisconnected();
    void handleFrame(const protocol::Frame& frame);
    void handleLogin(const protocol::Frame& frame);
    void leaveTable(bool dropped);
    void close(const char* reason);

    QTcpSocket* socket_;
    Server& server_;
    QTimer loginTimer_;
    QByteArray pending_;
    Table* table_ = nullptr;
    int seat_ = -1;
    bool loggedIn_ = false;
    bool closing_ = false;
    std::string peer_;
};

}  // namespace server
