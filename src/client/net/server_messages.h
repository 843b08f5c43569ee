// The client's side of every message the server sends: one handler per
// message type, each given the message already decoded.
#pragma once

#include "protocol/game_messages.h"
#include "protocol/messages.h"

#include <QString>

namespace client {

class ServerMessages {
public:
    virtual void onNewHand(const protocol::DealtCards& cards) = 0;
    virtual void onTableEvent(const protocol::TableEvent& event) = 0;
    virtual void onHandResult(const protocol::HandResult& result) = 0;
    virtual void onSeatStatus(const protocol::SeatStatusReport& report) = 0;
    virtual void onLoginReply(const protocol::LoginReply& reply) = 0;
    virtual void onChat(const protocol::ChatLine& chat) = 0;
    virtual void onPlayerJoined(const protocol::PlayerJoined& joined) = 0;
    virtual void onPlayerLeft(const QString& account) = 0;
    virtual void onPlayerReady(const protocol::PlayerReady& ready) = 0;
    virtual void onNotice(const QString& text) = 0;

protected:
    ~ServerMessages() = default;
};

}  // namespace client
