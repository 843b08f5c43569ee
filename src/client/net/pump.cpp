#include "pump.h"

#include "client.h"
#include "protocol/messages.h"
#include "socket_liveness.h"

#include <QElapsedTimer>
#include <QEventLoop>

namespace client {

using protocol::Frame;
using protocol::MessageType;

NetworkPump::NetworkPump(Client& client) : client_(client)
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
    blinksLeft_ = 0;
    silenceCounter_ = 0;
}

void NetworkPump::startChatBlink(int blinks)
{
    blinksLeft_ = blinks;
    startJob(PumpJob::Blink);
}

void NetworkPump::connectToServer()
{
    const ConnectParams& p = client_.params;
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
        client_.proxy.startProxy();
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
            if (client_.lobby.restoreLobby())
                client_.endProgram();
            return;
        }
        bytes = bytes.subspan(1);
        if (proxyReplyHandler_ && !proxyReplyHandler_()) {
            if (!inboundToInRing || client_.ended())
                return;  // not the game stream: bytes sent before the next request
        }
    }
    if (bytes.empty())
        return;
    if (!inRing.append(bytes)) {
        // 34,816 unread bytes: the stream cannot be kept in step.
        if (client_.lobby.restoreLobby())
            client_.endProgram();
        return;
    }
    startJob(PumpJob::Receive);
}

void NetworkPump::keepAliveTick() { queueFrame(protocol::makeKeepAlive(client_.table.localSeatMask())); }

void NetworkPump::tick()
{
    if (inTick_ || client_.ended())
        return;
    inTick_ = true;
    bongTimer_.stop();

    for (JobState& job : jobs_)
        ++job.counter;
    for (const JobEntry& entry : kJobs) {
        JobState& job = state(entry.job);
        if (job.on && job.counter >= entry.period && !client_.ended())
            (this->*entry.step)();
        if (job.counter >= entry.period)
            job.counter = 0;
    }

    // A server that took the connection but never answers the Login frame
    // is as good as gone.
    if (loggingIn && !client_.ended()) {
        if (++loginWaitTicks_ >= kLoginReplyLimit)
            connectionLost();
    }
    if (!loggingIn)
        loginWaitTicks_ = 0;

    inTick_ = false;
    // A table left during this tick keeps the timer off.
    if (bongWanted_ && !client_.ended() && !manualTicks_)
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
                if (!client_.lobby.lobbyExists()) {
                    client_.endProgram();
                    return;
                }
                client_.window.showMinimized();
                client_.lobby.restoreLobby();
            }
        }
        // Frames queued while the socket is not connected are dropped.
    }
    state(PumpJob::Send).counter = 0;
}

void NetworkPump::receiveStep()
{
    TableState& table = client_.table;
    if (table.handInProgress) {
        if (++silenceCounter_ >= kSilenceLimit) {
            connectionLost();
            silenceCounter_ = 0;
            return;
        }
    }
    if (inRing.hasFrame()) {
        const Frame frame = inRing.takeFrame();
        client_.dispatcher.dispatchFrame(frame);
        if (client_.ended())
            return;
        if (table.handInProgress)
            silenceCounter_ = 0;
    }
    state(PumpJob::Receive).counter = inRing.hasFrame() ? 1 : 0;
}

void NetworkPump::connectStep()
{
    client_.lobby.postToLobby(MsgConnect);
    // Lobby requests may run inside this wait and end the table; they switch
    // the connect step off when they do.
    const bool connected = waitUntil(
        [this] {
            return !jobRunning(PumpJob::Connect) || client_.ended() || socketConnected() ||
                   socket_.state() == QAbstractSocket::UnconnectedState;
        },
        kSocketWaitMs);
    if (client_.ended() || !jobRunning(PumpJob::Connect))
        return;
    if (!connected || !socketConnected()) {
        // Refused, unreachable or no answer within the time-out.
        stopJob(PumpJob::Connect);
        connectionLost();
        return;
    }
    keepSocketAlive(socket_);
    loggingIn = true;
    client_.lobby.postToLobby(MsgLeaveUnlessPlaying);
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

void NetworkPump::blinkStep()
{
    TableWindow& w = client_.window;
    if (blinksLeft_ < 1) {
        w.setBottomBarPicture(BtnChatHistory, 2);
        stopJob(PumpJob::Blink);
        return;
    }
    w.setBottomBarPicture(BtnChatHistory, blinksLeft_ % 2 == 1 ? 2 : 3);
    --blinksLeft_;
}

void NetworkPump::showCountdown(bool withReminder)
{
    TableWindow& w = client_.window;
    const int value = client_.table.countdown;
    w.Number->setText(QString::number(value));
    const bool last = value < 6;
    if (last && withReminder)
        client_.game.countdownReminder();
    w.Number->setStyleSheet(last ? QStringLiteral("color: rgb(255, 0, 0);") : QStringLiteral("color: rgb(0, 255, 0);"));
}

void NetworkPump::turnCountdownStep()
{
    TableState& table = client_.table;
    TableWindow& w = client_.window;
    if (table.countdown < 1) {
        // The turn has run out: hide the turn buttons, then let the
        // automatic play through the turn check.
        for (int i = 0; i < 3; ++i)
            w.Operation[i]->hide();
        table.turnFlag = true;
        if (table.ownTurn)
            client_.game.autoPlay();
        if (client_.ended())
            return;
        w.Time_Img->hide();
        w.Number->hide();
        table.countdown = table.turnTimeLimit;
        stopJob(PumpJob::TurnCountdown);
    } else {
        --table.countdown;
        if (table.countdown >= 0)
            showCountdown(true);
    }
    state(PumpJob::TurnCountdown).counter = 0;
}

void NetworkPump::readyCountdownStep()
{
    TableState& table = client_.table;
    TableWindow& w = client_.window;
    if (table.countdown > 0) {
        --table.countdown;
        if (table.countdown >= 0)
            showCountdown(false);
    } else {
        // The pause is over. A table the roster has not prepared yet still
        // has its start button: it becomes continue and waits.
        if (!table.newGamePrepared) {
            w.setBottomBarPicture(BtnStart, 6);
            table.startAllowed = false;
        }
        client_.game.getReady();
    }
    state(PumpJob::ReadyCountdown).counter = 0;
}

void NetworkPump::connectionLost()
{
    LobbyLink& lobby = client_.lobby;
    if (!lobby.lobbyExists()) {
        client_.endProgram();
        return;
    }
    const QString line = QStringLiteral("已经与服务器断开连接，请重新入座！");
    client_.window.setStatusLine(line);
    client_.window.showMinimized();
    if (!lobby.restoreLobby())
        return;
    client_.table.newGamePrepared = false;
    client_.game.leaveTable();
    client_.game.resetHands();
    client_.game.resetTable();
    // Leaving the table empties the system lists; the reason stays on show
    // for when the player comes back to the window.
    client_.window.setStatusLine(line);
}

}  // namespace client
