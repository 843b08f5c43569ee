// One table of four seats: who sits where, readiness, the running game, the
// turn clock and the bots. Frames go out through FrameSink, so the table
// runs the same with sockets, with test recorders or with bots only. A bot
// seat gets the same frames through its BotPlayer and thinks on the
// BotPool's workers; the table acts on its answer from the event loop.
#pragma once

#include "accounts.h"
#include "bot_player.h"
#include "bot_pool.h"
#include "chat_limiter.h"
#include "event_log.h"
#include "game.h"

#include "bots/decide.h"

#include "protocol/frame.h"
#include "protocol/player_info.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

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
    std::array<int, kSeatCount> botSkills{};  // the skill of a bot on each seat, 0..3
    int botThinkMs = 400;   // a decision's budget; kBotGraceMs later it is given up
    int botIterations = 0;  // > 0: a fixed search budget instead of the clock
};

// A bot's decision that has not come back this long after its think time is
// given up: the table plays skill 1's quick choice instead. The margin
// covers handing the answer back to the event loop.
inline constexpr int kBotGraceMs = 50;

// How the bots' decisions went at one table.
// How long tables waited for their bots' decisions: a count per whole
// millisecond up to kMaxMs, everything longer in one last count.
class DecisionTimes {
public:
    static constexpr int kMaxMs = 2000;
    void add(qint64 ms);
    // The time under which a share q (0..1) of the decisions came, in ms;
    // kMaxMs + 1 when it lies beyond the counts, 0 without decisions.
    int percentile(double q) const;
    int max() const { return max_; }
    std::uint64_t count() const { return count_; }
    DecisionTimes& operator+=(const DecisionTimes& o);

private:
    std::array<std::uint32_t, kMaxMs + 2> counts_{};
    std::uint64_t count_ = 0;
    int max_ = 0;
};

struct BotStats {
    int moves = 0;      // moves the bots made
    int late = 0;       // decisions given up at the deadline (skill 1 played)
    int outOfTime = 0;  // searches that answered with skill 1's choice themselves
    DecisionTimes waited;  // from asking a bot to its decision on the event loop
    BotStats& operator+=(const BotStats& o)
    {
        moves += o.moves;
        late += o.late;
        outOfTime += o.outOfTime;
        waited += o.waited;
        return *this;
    }
};

class Table : public QObject {
public:
    // The bots think on `pool`; without one the table keeps a worker of
    // its own.
    Table(int index, const TableConfig& config, Accounts& accounts, EventLog& log, std::uint64_t seed,
          BotPool* pool = nullptr);
    ~Table() override;

    int index() const { return index_; }
    int freeSeat() const;  // the lowest free seat, or -1
    bool hasAccount(const QString& account) const;
    bool handRunning() const { return game_.running(); }
    int gamesPlayed() const { return gamesPlayed_; }
    const Game& game() const { return game_; }
    const BotStats& botStats() const { return botStats_; }
    // The bot on `seat`, or nullptr.
    const BotPlayer* bot(int seat) const;
    // A bot has been asked to move and its decision is not in yet.
    bool botThinking() const { return botMove_ && !botMove_->cards; }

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
        std::unique_ptr<BotPlayer> bot;  // a bot's view and skill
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
    void keepMoving(int mover, Refusal refusal, Events& events);

    // A bot's move: asked of the pool, played once its delay is over and
    // its decision is in (or given up).
    struct BotMove {
        std::uint64_t token = 0;
        int seat = -1;
        bool delayOver = false;
        std::optional<std::vector<CardValue>> cards;  // decided; empty: pass
        std::shared_ptr<std::atomic<bool>> cancelled;
        QElapsedTimer asked;
    };
    // Where the workers post decisions: the table until it goes.
    struct Inbox {
        std::mutex mutex;
        Table* table = nullptr;
    };
    void askBot(int seat);
    void onBotDecision(std::uint64_t token, const bots::Decision& decision);
    void onBotDeadline();
    void playBotMoveWhenDue();
    void dropBotMove();
    std::uint64_t decisionSeed() const;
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
    rules::ShuffleRng rng_;
    std::array<Seat, kSeatCount> seats_{};
    std::array<ChatLimiter, kSeatCount> chat_{};
    QElapsedTimer clock_;  // the chat limiters' time
    Game game_;
    int gamesPlayed_ = 0;
    int nextLeader_ = -1;  // the first finisher of the last game
    int handsDealt_ = 0;   // every deal, aborted hands too
    int movesThisHand_ = 0;
    std::uint64_t botSeed_;
    std::unique_ptr<BotPool> ownPool_;
    BotPool* pool_;
    std::shared_ptr<Inbox> inbox_;
    std::uint64_t botTokens_ = 0;
    std::optional<BotMove> botMove_;
    BotStats botStats_;
    QTimer botDeadlineTimer_;
    QTimer moveTimer_;
    QTimer botsReadyTimer_;
    QTimer autoReadyTimer_;
};

// The title shown for a level 1..40.
QString levelTitle(int level);

}  // namespace server
