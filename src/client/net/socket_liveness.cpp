/*
 * Applies the kernel keep-alive and unacknowledged-data limits from SocketLiveness to a connected
 * TCP socket's descriptor through setsockopt, and reports whether every option was accepted.
 */
#include "socket_liveness.h"

#include <QAbstractSocket>

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

namespace client {

namespace {

bool setOption(int fd, int level, int name, int value)
{
    return ::setsockopt(fd, level, name, &value, sizeof value) == 0;
}

}  // namespace

bool keepSocketAlive(QAbstractSocket& socket)
{
    const qintptr fd = socket.socketDescriptor();
    // Qt gives -1 as the descriptor while the socket is not connected, and only a TCP socket takes
    // the TCP-level options below.
    if (fd < 0 || socket.socketType() != QAbstractSocket::TcpSocket)
        return false;
    const int s = static_cast<int>(fd);
    // Every option is tried even when one fails: each alone still helps.
    bool ok = setOption(s, SOL_SOCKET, SO_KEEPALIVE, 1);
    ok &= setOption(s, IPPROTO_TCP, TCP_KEEPIDLE, SocketLiveness::kIdleSeconds);
    ok &= setOption(s, IPPROTO_TCP, TCP_KEEPINTVL, SocketLiveness::kIntervalSeconds);
    ok &= setOption(s, IPPROTO_TCP, TCP_KEEPCNT, SocketLiveness::kProbeCount);
    ok &= setOption(s, IPPROTO_TCP, TCP_USER_TIMEOUT, SocketLiveness::kUserTimeoutMs);
    return ok;
}

}  // namespace client
