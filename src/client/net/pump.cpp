#include "pump.h"

#include "command_line.h"
#include "lobby_link.h"
#include "program_life.h"
#include "protocol/messages.h"
#include "socket_liveness.h"

#include <QElapsedTimer>
#include <QEventLoop>

namespace client {

using protocol::Frame;
using protocol::MessageType;

NetworkPump::NetworkPump(const ConnectParams& params, LobbyLink& lobby, ProgramLife& life, TableFacts table)
    : params_(params), lobby_(lobby), life_(life), table_(std::move(table))
{
    bongTimer_.setInterval(kTickMs);
    bongTimer_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&bongTimer_, &QTimer::timeout, this, [this] { tick(); });
    keepAliveTimer_.setInterval(kKeepAliveMs);
    QObject::connect(&keepAliveTimer_, &QTimer::timeout, this, [this] { keepAliveTick(); });
    QObject::connect(&socket_, &QTcpSocket::readyRead, this, [this] { onReadyRead(); });
    // A closed connection is noticed by the connection check.
    QObject::connect(&socket_, &QTcpSocket::disconnected, this, [this] { socket_.close(); });
}

void NetworkPump::setBongEnabled(bool on)
{
    bongWanted_ = on;
    // While a tick runs the timer stays off; the tick applies the wish at its end.
    if (inTick_ || manualTicks_)
        return;
    if (on && !bongTimer_.isActive())
        bongTimer_.start();
    else if (!on)
        bongTimer_.stop();
}

void NetworkPump::setKeepAliveEnabled(bool on)
{
    if (on && !keepAliveTimer_.isActive())
        keepAliveTimer_.start();
    else if (!on)
        keepAliveTimer_.stop();
}

const std::array<NetworkPump::JobEntry, 7> NetworkPump::kJobs = {{
    {PumpJob::Send, kSendPeriod, &NetworkPump::sendStep},
    {PumpJob::Receive, kReceivePeriod, &NetworkPump::receiveStep},
    {PumpJob::Connect, kConnectPeriod, &NetworkPump::connectStep},
    {PumpJob::Blink, kBlinkPeriod, &NetworkPump::blinkStep},
    {PumpJob::TurnCountdown, kCountdownPeriod, &NetworkPump::turnCountdownStep},
    {PumpJob::ReadyCountdown, kCountdownPeriod, &NetworkPump::readyCountdownStep},
    {PumpJob::ConnectionCheck, kCheckPeriod, &NetworkPump::connectionCheckStep},
}};

void NetworkPump::startJob(PumpJob job) { state(job) = {0, true}; }

void NetworkPump::stopJob(PumpJob job) { state(job) = {0, false}; }

void NetworkPump::stopAllJobs()
{
    for (JobState& job : jobs_)
        job = {};
    silenceCounter_ = 0;
}

void NetworkPump::connectToServer()
{
    const ConnectParams& p = params_;
    // A new connection starts a new byte stream: nothing of an earlier one
    // may be read as part of its frames or sent on it.
    inRing.reset();
    outRing.reset();
    loginWaitTicks_ = 0;
    if (p.proxyType == ConnectParams::kDirect) {
        socket_.connectToHost(p.serverHost, p.serverPort);
        setBongEnabled(true);
        startJob(PumpJob::Connect);
    } else if (p.proxyType == ConnectParams::kSocks5) {
        stopJob(PumpJob::Connect);
        // The proxy negotiator takes over the socket from here.
        emit tunnelWanted();
    }
}

void NetworkPump::queueFrame(Frame frame)
{
    if (frame.is(MessageType::Chat)) {
        if (pendingChatLine_.isEmpty())
            return;
        protocol::writeChatText(frame, pendingChatLine_);
        pendingChatLine_.clear();
    }
    if (!outRing.push(frame)) {
        // The server has stopped taking frames for a long time; sending
        // on would mean dropping or overwriting plays.
        connectionLost();
        return;
    }
    startJob(PumpJob::Send);
}

void NetworkPump::queueChatLine(std::uint8_t seatMask, const QString& line)
{
    setPendingChatLine(line);
    queueFrame(Frame::make(MessageType::Chat, seatMask));
}

void NetworkPump::sendDirect(const Frame& frame)
{
    if (socketConnected())
        socket_.write(frame.toByteArray());
}

void NetworkPump::flushSocket()
{
    if (!socketConnected())
        return;
    socket_.flush();
    QElapsedTimer t;
    t.start();
    while (socket_.bytesToWrite() > 0 && t.elapsed() < 1000 && socketConnected())
        socket_.waitForBytesWritten(int(1000 - t.elapsed()));
}

void NetworkPump::closeSocketAndWait()
{
    if (socketClosed())
        return;
    socket_.disconnectFromHost();
    if (!waitUntil([this] { return !socketConnected(); }, kSocketWaitMs))
        socket_.abort();
    if (socket_.state() != QAbstractSocket::UnconnectedState && socket_.state() != QAbstractSocket::ClosingState)
        socket_.abort();
}

bool NetworkPump::waitUntil(const std::function<bool()>& done, int timeoutMs)
{
    if (done())
        return true;
    QEventLoop loop;
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    poll.start();
    loop.exec();
    return done();
}

void NetworkPump::onReadyRead()
{
    const QByteArray bytes = socket_.readAll();
    acceptBytes(std::span(reinterpret_cast<const std::uint8_t*>(bytes.constData()), std::size_t(bytes.size())));
}

void NetworkPump::acceptBytes(std::span<const std::uint8_t> bytes)
{
    // While a tunnel is negotiated each byte goes to the ProxyReplyRing and
    // the negotiator judges as soon as a reply is whole, so that bytes behind
    // the last reply are routed by what that reply decided.
    while (!inboundToInRing && !bytes.empty()) {
        if (!proxyRing.append(bytes.front())) {
            if (lobby_.restoreLobby())
                life_.end();
            return;
        }
        bytes = bytes.subspan(1);
        if (proxyReplyHandler_ && !proxyReplyHandler_()) {
            if (!inboundToInRing || life_.ended())
                return;  // not the game stream: bytes sent before the next request
        }
    }
    if (bytes.empty())
        return;
    if (!inRing.append(bytes)) {
        // 34,816 unread bytes: the stream cannot be kept in step.
        if (lobby_.restoreLobby())
            life_.end();
        return;
    }
    startJob(PumpJob::Receive);
}

void NetworkPump::keepAliveTick() { queueFrame(protocol::makeKeepAlive(table_.localSeatMask())); }

void NetworkPump::tick()
{
    if (inTick_ || life_.ended())
        return;
    inTick_ = true;
    bongTimer_.stop();

    for (JobState& job : jobs_)
        ++job.counter;
    for (const JobEntry& entry : kJobs) {
        JobState& job = state(entry.job);
        if (job.on && job.counter >= entry.period && !life_.ended())
            (this->*entry.step)();
        if (job.counter >= entry.period)
            job.counter = 0;
    }

    // A server that took the connection but never answers the Login frame
    // is as good as gone.
    if (loggingIn && !life_.ended()) {
        if (++loginWaitTicks_ >= kLoginReplyLimit)
            connectionLost();
    }
    if (!loggingIn)
        loginWaitTicks_ = 0;

    inTick_ = false;
    // A table left during this tick keeps the timer off.
    if (bongWanted_ && !life_.ended() && !manualTicks_)
        bongTimer_.start();
}

void NetworkPump::sendStep()
{
    if (!outRing.hasFrame()) {
        stopJob(PumpJob::Send);
    } else {
        const Frame frame = outRing.takeFrame();
        if (socketConnected()) {
            socket_.write(frame.toByteArray());
            if (protocol::isLeaveFrame(frame)) {
                if (!lobby_.lobbyExists()) {
                    life_.end();
                    return;
                }
                emit leaveSent();
                lobby_.restoreLobby();
            }
        }
        // Frames queued while the socket is not connected are dropped.
    }
    state(PumpJob::Send).counter = 0;
}

void NetworkPump::receiveStep()
{
    const bool handInProgress = table_.handInProgress();
    if (handInProgress) {
        if (++silenceCounter_ >= kSilenceLimit) {
            connectionLost();
            silenceCounter_ = 0;
            return;
        }
    }
    if (inRing.hasFrame()) {
        const Frame frame = inRing.takeFrame();
        emit frameReceived(frame);
        if (life_.ended())
            return;
        if (table_.handInProgress())
            silenceCounter_ = 0;
    }
    state(PumpJob::Receive).counter = inRing.hasFrame() ? 1 : 0;
}

void NetworkPump::connectStep()
{
    lobby_.postToLobby(MsgConnect);
    // Lobby requests may run inside this wait and end the table; they switch
    // the connect step off when they do.
    const bool connected = waitUntil(
        [this] {
            return !jobRunning(PumpJob::Connect) || life_.ended() || socketConnected() ||
                   socket_.state() == QAbstractSocket::UnconnectedState;
        },
        kSocketWaitMs);
    if (life_.ended() || !jobRunning(PumpJob::Connect))
        return;
    if (!connected || !socketConnected()) {
        // Refused, unreachable or no answer within the time-out.
        stopJob(PumpJob::Connect);
        connectionLost();
        return;
    }
    keepSocketAlive(socket_);
    loggingIn = true;
    lobby_.postToLobby(MsgLeaveUnlessPlaying);
    sendDirect(loginFrame_);
    startJob(PumpJob::ConnectionCheck);
    stopJob(PumpJob::Connect);
}

void NetworkPump::connectionCheckStep()
{
    if (!socketConnected())
        connectionLost();
    state(PumpJob::ConnectionCheck).counter = 0;
}

void NetworkPump::connectionLost() { emit lost(); }

}  // namespace client
