/*
 * Cuts received bytes into fixed-size frames and dispatches them. Before login, only a Login frame
 * is accepted; after it, each frame goes with the seat number to the Table the session sits at.
 * Two single-shot timers bound waiting: loginTimer_ from construction until the Login arrives, and
 * frameTimer_ while a partial frame sits in pending_. Once set, closing_ is never cleared, and it
 * turns receive, sendFrame and close into no-ops. close() lets the Peer flush and close, while
 * sendFrame cuts a peer with more than 4 MiB queued.
 */
#include "session.h"

#include "server.h"

#include "protocol/messages.h"

namespace server {
namespace {

// A client that stops reading while frames pile up is dropped.
constexpr qint64 kMaxUnsentBytes = 4 << 20;

}  // namespace

Session::Session(Peer& peer, Server& server, std::string peerName)
    : peer_(peer), server_(server), peerName_(std::move(peerName))
{
    const ServerOptions& o = server_.options();
    loginTimer_.setSingleShot(true);
    connect(&loginTimer_, &QTimer::timeout, this, [this] {
        if (!loggedIn_)
            close("login-timeout");
    });
    // Started in the constructor, so the login time-out counts from the moment the session exists.
    loginTimer_.start(o.loginTimeoutMs);
    frameTimer_.setSingleShot(true);
    // The interval is set once; the bare start() calls in receive reuse it.
    frameTimer_.setInterval(o.frameTimeoutSeconds * 1000);
    connect(&frameTimer_, &QTimer::timeout, this, [this] { close("incomplete-frame"); });
}

void Session::sendFrame(const protocol::Frame& frame)
{
    if (closing_)
        return;
    peer_.send(frame.toByteArray());
    if (peer_.unsentBytes() > kMaxUnsentBytes) {
        // Cut from the event loop, not from inside the table's broadcast;
        // the seat is freed when the connection is gone.
        closing_ = true;
        server_.log().write("close peer=" + peerName_ + " reason=not-reading");
        peer_.cut();
    }
}

void Session::receive(QByteArrayView bytes)
{
    if (closing_)
        return;
    // Whole frames are consumed from the front. With kFrameSize 272 and 300 bytes pending, one
    // frame is handled and 28 bytes stay for the next call.
    pending_ += bytes;
    qsizetype used = 0;
    // !closing_ stops the loop as soon as a frame closes the session, for example a refused login,
    // and the rest is discarded below.
    while (!closing_ && pending_.size() - used >= qsizetype(protocol::kFrameSize)) {
        const auto* frame = reinterpret_cast<const std::uint8_t*>(pending_.constData() + used);
        used += protocol::kFrameSize;
        handleFrame(protocol::Frame::fromBytes(std::span(frame, protocol::kFrameSize)));
    }
    pending_.remove(0, used);
    if (closing_) {
        pending_.clear();
        return;
    }
    // The clock runs from the first byte of each frame.
    if (pending_.isEmpty())
        frameTimer_.stop();
    else if (used > 0 || !frameTimer_.isActive())
        frameTimer_.start();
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
    // This is reached once the session has left its table, or after a seating failure; such frames
    // are ignored.
    if (!table_)
        return;
    if (protocol::isLeaveFrame(frame)) {
        // false records a deliberate leave, so the account's drop count is not raised.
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
    // The reply goes out on every outcome, refusals included, before close() flushes it. It uses
    // peer_.send directly, bypassing sendFrame's closing check.
    peer_.send(protocol::makeLoginReply({static_cast<std::uint8_t>(o.turnSeconds), outcome.status, o.adUrl})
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
        // table_ is cleared before removePerson, so removePerson runs at most once per seat.
        table_ = nullptr;
        t->removePerson(seat_, dropped);
    }
}

void Session::peerGone()
{
    // Still seated here means the connection dropped without a leave frame.
    if (table_)
        server_.log().write("disconnect peer=" + peerName_);
    leaveTable(true);
    // Unlike close(), this writes no close line and asks nothing of the Peer, since the connection
    // is already gone.
    closing_ = true;
    loginTimer_.stop();
    frameTimer_.stop();
}

void Session::close(const char* reason)
{
    if (closing_)
        return;
    closing_ = true;
    loginTimer_.stop();
    frameTimer_.stop();
    server_.log().write(std::string("close peer=") + peerName_ + " reason=" + reason);
    peer_.closeAfterSending();
}

}  // namespace server
