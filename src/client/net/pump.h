// The network pump: the timer that sends, receives and runs the table's
// countdowns, plus the socket, the byte rings and the keep-alive timer.
// Nothing else in the client reads the socket or the rings.
#pragma once

#include "frame_sink.h"
#include "protocol/frame.h"
#include "protocol/rings.h"

#include <QObject>
#include <QString>
#include <QTcpSocket>
#include <QTimer>

#include <array>
#include <functional>
#include <span>

namespace client {

class LobbyLink;
class ProgramLife;
struct ConnectParams;

// The jobs of a pump tick, in the order a tick runs them.
enum class PumpJob {
    Send,             // one frame from the OutRing, every tick
    Receive,          // one frame from the InRing to the dispatcher, every second tick
    Connect,          // completes a direct connection with the Login frame
    Blink,            // flashes the chat-history button (a table clock)
    TurnCountdown,    // the local player's turn clock, once a second (a table clock)
    ReadyCountdown,   // the pause between games, once a second (a table clock)
    ConnectionCheck,  // notices a closed socket, every 4 seconds
};

// What the pump reads of the table it serves.
struct TableFacts {
    std::function<bool()> handInProgress;         // a long silence then means a lost server
    std::function<std::uint8_t()> localSeatMask;  // the keep-alive frame's sender
};

class NetworkPump : public QObject, public FrameSink {
    Q_OBJECT
public:
    static constexpr int kTickMs = 50;
    static constexpr int kKeepAliveMs = 5000;
    static constexpr int kSendPeriod = 1, kReceivePeriod = 2, kConnectPeriod = 4, kBlinkPeriod = 8,
                         kCountdownPeriod = 20, kCheckPeriod = 80;
    static constexpr int kSilenceLimit = 500;   // receive steps without a frame during a hand
    static constexpr int kSocketWaitMs = 10000; // any wait for the socket gives up after this
    static constexpr int kLoginReplyLimit = 600; // ticks (30 s) from the Login frame to its reply

    NetworkPump(const ConnectParams& params, LobbyLink& lobby, ProgramLife& life, TableFacts table);

    // The Login frame every connection starts with; built once at start-up.
    void setLoginFrame(const protocol::Frame& frame) { loginFrame_ = frame; }
    const protocol::Frame& loginFrame() const { return loginFrame_; }

    // Starts the game connection from the connection parameters.
    void connectToServer();

    // Appends a frame to the OutRing and sends it on the next tick. A Chat
    // frame takes its text from the pending chat line (and is dropped when
    // there is none). A frame that does not fit is not queued: the
    // connection is treated as lost.
    void queueFrame(protocol::Frame frame) override;
    void queueChatLine(std::uint8_t seatMask, const QString& line) override;
    void setPendingChatLine(const QString& line) { pendingChatLine_ = line; }

    // Writes a frame straight to the socket (the Login and leave frames).
    void sendDirect(const protocol::Frame& frame);
    // Waits (blocking, at most 1 s) until everything written has left.
    void flushSocket();
    bool socketConnected() const { return socket_.state() == QAbstractSocket::ConnectedState; }
    bool socketClosed() const { return socket_.state() == QAbstractSocket::UnconnectedState; }
    // Closes the socket and waits, letting other events run, until it is
    // closed (or aborts it after the socket wait time-out).
    void closeSocketAndWait();
    QTcpSocket& socket() { return socket_; }

    // Tests drive the pump tick by tick: TimerBong then never fires by itself.
    void setManualTicks(bool manual) { manualTicks_ = manual; bongTimer_.stop(); }

    // TimerBong and TimerKeepAlive.
    void setBongEnabled(bool on);
    bool bongEnabled() const { return bongWanted_; }
    void setKeepAliveEnabled(bool on);
    bool keepAliveEnabled() const { return keepAliveTimer_.isActive(); }

    // A job runs when it is on and its own tick counter has reached the
    // job's period; starting a job sets its counter to 0, so it runs a whole
    // period later. Counters advance every tick whether or not a job is on.
    void startJob(PumpJob job);
    void stopJob(PumpJob job);
    bool jobRunning(PumpJob job) const { return jobs_[index(job)].on; }
    // Switches off every job.
    void stopAllJobs();

    bool loggingIn = false;
    bool inboundToInRing = true;

    protocol::InRing inRing;
    protocol::OutRing outRing;
    protocol::ProxyReplyRing proxyRing;

    // Hook for the proxy negotiator: bytes that arrive while a tunnel is
    // being negotiated go to the ProxyReplyRing one at a time, each followed
    // by this handler. It returns true while it wants more bytes; false once
    // it has taken a whole reply, after which the rest of the arrival goes to
    // the InRing if the tunnel is open and is dropped otherwise.
    void setProxyReplyHandler(std::function<bool()> handler) { proxyReplyHandler_ = std::move(handler); }

    // Takes bytes as they arrive from the socket (also the entry for tests
    // and fuzzing that feed the client without a server).
    void acceptBytes(std::span<const std::uint8_t> bytes);

    // One pump tick (public so tests can drive the pump tick by tick).
    void tick();
    void keepAliveTick();
    // The server is gone; reported as lost().
    void connectionLost();

    // Lets other events run until done() holds or the time-out passes.
    static bool waitUntil(const std::function<bool()>& done, int timeoutMs);

signals:
    // A whole frame has been taken from the InRing.
    void frameReceived(const protocol::Frame& frame);
    // A table clock's period has come round (Blink, TurnCountdown,
    // ReadyCountdown): the table's owner runs its step.
    void tableClockDue(PumpJob job);
    // The server is gone.
    void lost();
    // A leave frame went out: the table window makes way for the lobby.
    void leaveSent();
    // A connection through the SOCKS5 proxy is wanted.
    void tunnelWanted();

private:
    struct JobState {
        int counter = 0;
        bool on = false;
    };
    struct JobEntry {
        PumpJob job;
        int period;  // ticks
        void (NetworkPump::*step)();
    };
    static const std::array<JobEntry, 7> kJobs;
    static constexpr std::size_t index(PumpJob job) { return static_cast<std::size_t>(job); }
    JobState& state(PumpJob job) { return jobs_[index(job)]; }

    void onReadyRead();
    void sendStep();
    void receiveStep();
    void connectStep();
    void connectionCheckStep();
    void blinkStep() { emit tableClockDue(PumpJob::Blink); }
    void turnCountdownStep() { emit tableClockDue(PumpJob::TurnCountdown); }
    void readyCountdownStep() { emit tableClockDue(PumpJob::ReadyCountdown); }

    const ConnectParams& params_;
    LobbyLink& lobby_;
    ProgramLife& life_;
    TableFacts table_;
    QTcpSocket socket_;
    QTimer bongTimer_;
    QTimer keepAliveTimer_;
    std::array<JobState, 7> jobs_{};
    int silenceCounter_ = 0;
    bool inTick_ = false;
    int loginWaitTicks_ = 0;
    bool manualTicks_ = false;
    bool bongWanted_ = false;
    protocol::Frame loginFrame_;
    QString pendingChatLine_;
    std::function<bool()> proxyReplyHandler_;
};

}  // namespace client
