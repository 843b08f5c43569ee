// Routes every inbound frame by its type, and handles the connection and
// seating messages: the login reply, a player's departure or lack of coins,
// and the notice that ends the table.
#pragma once

#include "protocol/frame.h"

#include <QString>

namespace client {

class Client;

class Dispatcher {
public:
    explicit Dispatcher(Client& client) : client_(client) {}

    void dispatchFrame(const protocol::Frame& frame);

    // The operator's web address shown in the welcome line.
    static inline const QString kOperatorAddress = QStringLiteral("www.harrowmead.example");

private:
    void onNewHand(const protocol::Frame& frame);
    void onHandResult(const protocol::Frame& frame);
    void onLoginReply(const protocol::Frame& frame);
    void onSeatStatus(const protocol::Frame& frame);
    void onPlayerGone(int position);
    void onTooFewCoins(const protocol::Frame& frame);
    void onNotice(const protocol::Frame& frame);
    void spectatorEnds();

    Client& client_;
};

// The local time as "hour:minute:second", plain decimal numbers without
// leading zeros.
QString plainClock();

}  // namespace client
