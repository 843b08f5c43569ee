/*
 * Routes each inbound frame to exactly one ServerMessages handler, chosen by its type. The
 * matching protocol reader decodes the frame once, and the decoded message goes straight to the
 * handler, so handlers never see raw frames.
 */
#include "dispatcher.h"

#include "server_messages.h"

namespace client {

using protocol::Frame;
using protocol::MessageType;

void Dispatcher::dispatchFrame(const Frame& frame)
{
    // The type is cast without a range check. A value that names no listed case reaches default,
    // and no handler is called.
    switch (static_cast<MessageType>(frame.type())) {
    case MessageType::NewHand:
        handlers_.onNewHand(protocol::readNewHand(frame));
        break;
    case MessageType::TableEvent:
        handlers_.onTableEvent(protocol::readTableEvent(frame));
        break;
    case MessageType::HandResult:
        handlers_.onHandResult(protocol::readHandResult(frame));
        break;
    case MessageType::SeatStatus:
        handlers_.onSeatStatus(protocol::readSeatStatus(frame));
        break;
    // A Login-typed frame from the server is read as the reply to this client's login.
    case MessageType::Login:
        handlers_.onLoginReply(protocol::readLoginReply(frame));
        break;
    case MessageType::Chat:
        handlers_.onChat(protocol::readChat(frame));
        break;
    case MessageType::PlayerJoined:
        handlers_.onPlayerJoined(protocol::readPlayerJoined(frame));
        break;
    case MessageType::PlayerLeft:
        handlers_.onPlayerLeft(protocol::readRosterAccount(frame));
        break;
    case MessageType::PlayerReady:
        handlers_.onPlayerReady(protocol::readPlayerReady(frame));
        break;
    case MessageType::Notice:
        handlers_.onNotice(protocol::readNoticeText(frame));
        break;
    default:
        break;  // frames of other types are cut from the ring and ignored
    }
}

}  // namespace client
