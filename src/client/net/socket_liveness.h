// Noticing a game connection that has died without a word.
//
// A peer that vanishes (a pulled cable, a sleeping laptop, a NAT that forgot
// the connection) sends no FIN, so a socket with nothing to send stays
// "connected" for good, and one with data in flight waits for TCP's
// retransmission time-out, about fifteen minutes. During a hand the pump's
// silence rule catches this; between games and while waiting for players
// nothing would. The kernel's own keep-alive probes and a bound on
// unacknowledged data make such a connection fail within about half a
// minute in any phase, without a byte of the game protocol changing: the
// socket then reports an error and goes unconnected, and the pump's
// connection check runs `connection lost`.
#pragma once

class QAbstractSocket;

namespace client {

struct SocketLiveness {
    // Seconds of silence before the first keep-alive probe.
    static constexpr int kIdleSeconds = 10;
    // Seconds between unanswered probes.
    static constexpr int kIntervalSeconds = 5;
    // Unanswered probes after which the connection is dropped.
    static constexpr int kProbeCount = 3;
    // Longest time sent data may stay unacknowledged, and (Linux) the
    // longest silence the probes tolerate: the same 10 + 3 × 5 seconds.
    static constexpr int kUserTimeoutMs = (kIdleSeconds + kProbeCount * kIntervalSeconds) * 1000;
};

// Turns on keep-alive probes and the unacknowledged-data time-out on a
// connected socket. Returns false when the socket has no descriptor or the
// system refused an option; the connection then works as before, only a
// silent death is noticed later.
bool keepSocketAlive(QAbstractSocket& socket);

}  // namespace client
