// One table of four seats: who sits where, readiness, the running game, the
// turn clock and the bots. Frames go out through FrameSink, so the table
// runs the same with sockets, with test recorders or with bots only.
#pragma once

#include "accounts.h"
#include "bot.h"
#include "chat_limiter.h"
#include "deck.h"
#include "event_log.h"
#include "game.h"

#include "protocol/frame.h"
#include "protocol/player_info.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <array>
#include <cstdint>

namespace server {

class FrameSink {
public:
    virtual ~FrameSink() = default;
    virtual void sendFrame(const protocol::Frame& frame) = 0;
};

struct TableConfig {
    int personTimeoutMs = 13000;  // a person's turn before the server passes for it
    int botDelayMs = 600;
    std::uint32_t stake = 10;
    int autoReadyMs = 0;  // > 0: a person who keeps a full table waiting this long is made ready
    int chatLines = 5;    // chat lines a seat may send within chatWindowMs
    int chatWindowMs = 10000;
};

class Table : public QObject {
public:
    Table(int index, const TableConfig& config, Accounts& accounts, EventLog& log, std::uint64_t seed);

    int index() const { return index_; }
    int freeSeat() const;  // the lowest free seat, or -1
    bool hasAccount(const QString& account) const;
    bool handRunning() const { return game_.running(); }
    int gamesPlayed() const { return gamesPlayed_; }
    const Game& game() const { return game_; }

    void seatBot(int seat);
    // Seats a person on a free seat (the LoginReply has already been sent)
    // and exchanges the PlayerJoined frames. Returns the seat, or -1.
    int seatPerson(const QString& account, FrameSink* sink);
    // A frame from the person on `seat`, after its login.
    void handleFrame(int seat, const protocol::Frame& frame);
    // Frees the seat of a person who left (leave frame) or dropped.
    void removePerson(int seat, bool dropped);

private:
    struct Seat {
        enum class Kind { Empty, Person, Bot };
        Kind kind = Kind::Empty;
        QString account;
        FrameSink* sink = nullptr;
        bool ready = false;
        bool isBot() const { return kind == Kind::Bot; }
        bool isPerson() const { return kind == Kind::Person; }
        bool empty() const { return kind == Kind::Empty; }
    };

    protocol::PlayerInfo playerInfo(int seat);
    protocol::Frame joinedFrame(int seat, int recipient);
    void sendTo(int seat, const protocol::Frame& frame);
    void broadcast(const protocol::Frame& frame, int except = -1);

    void handleReady(int seat);
    void handlePlay(int seat, const protocol::Frame& frame);
    void handleChat(int seat, const protocol::Frame& frame);

    void checkStart();
    void startGame();
    void scheduleMove();
    void onMoveTimer();
    void afterAction(const Events& events, const char* how);
    void finishGame();
    void onBotsReady();
    bool peopleReady() const;
    void armAutoReady();
    void onAutoReady();
    void abortHand(int leaver);

    std::string head(const char* event) const;  // "event table=T"
    void logRefused(int seat, Refusal reason);

    int index_;
    TableConfig config_;
    Accounts& accounts_;
    EventLog& log_;
    ShuffleRng rng_;
    std::array<Seat, kSeatCount> seats_{};
    std::array<ChatLimiter, kSeatCount> chat_{};
    QElapsedTimer clock_;  // the chat limiters' time
    Game game_;
    int gamesPlayed_ = 0;
    int nextLeader_ = -1;  // the first finisher of the last game
    QTimer moveTimer_;
    QTimer botsReadyTimer_;
    QTimer autoReadyTimer_;
};

// The title shown for a level 1..40.
QString levelTitle(int level);

}  // namespace server
