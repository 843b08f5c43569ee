/*
 * Runs one table: seats people and bots, deals when every seat is filled and ready, passes moves
 * to the Game, drives turns with timers, and settles each finished game into the accounts. Person
 * frames enter through handleFrame. Each accepted action yields Events, which afterAction
 * broadcasts and logs before scheduling the next move or finishing the game. A bot move is
 * submitted to the pool under a token, and its answer returns through the shared Inbox to the
 * event loop. The move is played only once both the answer (or the deadline's quick choice) is
 * there and the bot delay has run out. A person leaving mid-hand aborts the hand without
 * settlement.
 */
#include "table.h"

#include "settlement.h"

#include "bots/basic_bot.h"

#include "protocol/game_messages.h"
#include "protocol/messages.h"

#include <QMetaObject>

#include <algorithm>
#include <climits>
#include <cmath>

namespace server {
namespace {

using protocol::Frame;
using protocol::maskOfSeat;

// One title per level, indexed by level - 1; levelTitle clamps the level to 1..kTopLevel first.
const char* const kLevelNames[kTopLevel] = {
    "第一级", "第二级", "第三级", "第四级", "第五级", "第六级", "第七级", "第八级",
    "第九级", "第十级", "第十一级", "第十二级", "第十三级", "第十四级", "第十五级", "第十六级",
    "第十七级", "第十八级", "第十九级", "第二十级", "第二十一级", "第二十二级", "第二十三级", "第二十四级",
    "第二十五级", "第二十六级", "第二十七级", "第二十八级", "第二十九级", "第三十级", "第三十一级", "第三十二级",
    "第三十三级", "第三十四级", "第三十五级", "第三十六级", "第三十七级", "第三十八级", "第三十九级", "第四十级",
};

// Comma-joins to_string of each value: {1, 2, 3} gives "1,2,3", and an empty range gives "".
template <typename T>
std::string joined(const T& values)
{
    std::string out;
    for (const auto& v : values) {
        if (!out.empty())
            out += ',';
        out += std::to_string(v);
    }
    return out;
}

// Unlike joined, an empty list gives "-", so the cards field of a log line is never blank.
std::string cardIds(std::span<const CardValue> cards)
{
    std::string out;
    for (CardValue c : cards) {
        if (!out.empty())
            out += ',';
        out += std::to_string(rules::cardCodeOf(c));
    }
    return out.empty() ? "-" : out;
}

}  // namespace

void DecisionTimes::add(qint64 ms)
{
    // Negative times land in bucket 0 and anything above kMaxMs in the overflow bucket kMaxMs + 1,
    // so counts_ needs kMaxMs + 2 entries. max_ keeps the real value, capped at INT_MAX.
    const int clamped = static_cast<int>(std::clamp<qint64>(ms, 0, kMaxMs + 1));
    ++counts_[clamped];
    ++count_;
    max_ = std::max(max_, static_cast<int>(std::min<qint64>(ms, INT_MAX)));
}

int DecisionTimes::percentile(double q) const
{
    if (count_ == 0)
        return 0;
    // Nearest rank: with 10 samples, q 0.5 asks for the 5th smallest and q 0.99 for ceil(9.9) =
    // 10th. The max with 1 below makes q 0 return the smallest. A rank that falls in the overflow
    // bucket returns kMaxMs + 1.
    const auto wanted = static_cast<std::uint64_t>(std::ceil(q * static_cast<double>(count_)));
    std::uint64_t seen = 0;
    for (int ms = 0; ms <= kMaxMs; ++ms) {
        seen += counts_[ms];
        if (seen >= std::max<std::uint64_t>(wanted, 1))
            return ms;
    }
    return kMaxMs + 1;
}

DecisionTimes& DecisionTimes::operator+=(const DecisionTimes& o)
{
    // Adds bucket by bucket; both sides share the same fixed bucket count.
    for (std::size_t i = 0; i < counts_.size(); ++i)
        counts_[i] += o.counts_[i];
    count_ += o.count_;
    max_ = std::max(max_, o.max_);
    return *this;
}

QString levelTitle(int level)
{
    return QString::fromUtf8(kLevelNames[std::clamp(level, 1, kTopLevel) - 1]);
}

Table::Table(int index, const TableConfig& config, Accounts& accounts, EventLog& log, std::uint64_t seed,
             BotPool* pool)
    : index_(index),
      config_(config),
      accounts_(accounts),
      log_(log),
      rng_(seed),
      botSeed_(rules::ShuffleRng(seed ^ 0x6A09E667F3BCC909ull).next()),
      ownPool_(pool ? nullptr : std::make_unique<BotPool>(1)),
      pool_(pool ? pool : ownPool_.get()),
      inbox_(std::make_shared<Inbox>())
{
    inbox_->table = this;
    botDeadlineTimer_.setSingleShot(true);
    botDeadlineTimer_.setTimerType(Qt::PreciseTimer);  // never before the budget and its margin
    connect(&botDeadlineTimer_, &QTimer::timeout, this, [this] { onBotDeadline(); });
    moveTimer_.setSingleShot(true);
    botsReadyTimer_.setSingleShot(true);
    connect(&moveTimer_, &QTimer::timeout, this, [this] { onMoveTimer(); });
    connect(&botsReadyTimer_, &QTimer::timeout, this, [this] { onBotsReady(); });
    autoReadyTimer_.setSingleShot(true);
    connect(&autoReadyTimer_, &QTimer::timeout, this, [this] { onAutoReady(); });
    clock_.start();
}

Table::~Table()
{
    // A decision still on its way is posted to nobody; one already posted
    // goes with this object.
    {
        // Under the mutex, a worker callback either finishes posting before the pointer is cleared
        // or sees null and posts nothing.
        std::lock_guard lock(inbox_->mutex);
        inbox_->table = nullptr;
    }
    // Sets the cancel flag of any search still running for this table.
    dropBotMove();
}

const BotPlayer* Table::bot(int seat) const
{
    return seat >= 0 && seat < kSeatCount ? seats_[seat].bot.get() : nullptr;
}

std::string Table::head(const char* event) const
{
    return std::string(event) + " table=" + std::to_string(index_);
}

int Table::freeSeat() const
{
    for (int s = 0; s < kSeatCount; ++s)
        if (seats_[s].empty())
            return s;
    return -1;
}

bool Table::hasAccount(const QString& account) const
{
    return std::any_of(seats_.begin(), seats_.end(), [&](const Seat& s) { return !s.empty() && s.account == account; });
}

protocol::PlayerInfo Table::playerInfo(int seat)
{
    const Seat& s = seats_[seat];
    // Bot seats have accounts too, named bot<table>-<seat>, so points and coins show for them as
    // well.
    const Account& a = accounts_.get(s.account);
    protocol::PlayerInfo info;
    if (s.isBot()) {
        info.nickname = QStringLiteral("机器人%1").arg(seat + 1);
        // Even seats get male avatars "m" + (seat + 2), odd seats female "w" + (seat + 1); seat 0
        // gives "m2" and seat 3 gives "w4".
        info.avatarCode = seat % 2 ? QStringLiteral("w%1").arg(seat + 1) : QStringLiteral("m%1").arg(seat + 2);
        info.isMale = seat % 2 ? 0 : 1;
        info.tag = QStringLiteral("电脑");
    } else {
        info.nickname = s.account;
        info.avatarCode = QStringLiteral("m1");
        info.isMale = 1;
        info.tag = QStringLiteral("玩家");
    }
    info.location = QStringLiteral("本地");
    info.points = static_cast<double>(a.points);
    info.coins = static_cast<double>(a.coins);
    info.levelTitle = levelTitle(levelOf(a.points));
    info.loginCount = a.logins;
    info.dropCount = a.drops;
    info.winCount = a.wins;
    info.lossCount = a.losses;
    info.accountName = s.account;
    // Packs the table index with the seat mask: table 2 gives 32 + mask, which stays distinct per
    // table only while masks are below 16.
    info.seatId = index_ * 16 + maskOfSeat(seat);
    return info;
}

Frame Table::joinedFrame(int seat, int recipient)
{
    // The recipient's own mask tells each client which seat is its own.
    return protocol::makePlayerJoined(playerInfo(seat), maskOfSeat(recipient), maskOfSeat(seat), seats_[seat].ready);
}

void Table::sendTo(int seat, const Frame& frame)
{
    Seat& s = seats_[seat];
    // Empty seats, and person seats whose sink is null, get nothing.
    if (s.isPerson() && s.sink)
        s.sink->sendFrame(frame);
    else if (s.isBot() && s.bot)
        s.bot->receive(frame);
}

void Table::broadcast(const Frame& frame, int except)
{
    for (int s = 0; s < kSeatCount; ++s)
        if (s != except)
            sendTo(s, frame);
}

void Table::seatBot(int seat)
{
    Seat& s = seats_[seat];
    // Overwrites whatever was in the seat. A bot is ready from the start; table 0 seat 3 gets
    // account "bot0-3".
    s = Seat{Seat::Kind::Bot, QStringLiteral("bot%1-%2").arg(index_).arg(seat), nullptr, true,
             std::make_unique<BotPlayer>(seat, config_.botSkills[seat])};
    log_.write(head("join") + " seat=" + std::to_string(seat) + " account=" + EventLog::value(s.account) +
               " kind=bot skill=" + std::to_string(s.bot->skill()));
    // A table of bots alone starts by itself, from the event loop.
    botsReadyTimer_.start(config_.botDelayMs);
}

int Table::seatPerson(const QString& account, FrameSink* sink)
{
    const int seat = freeSeat();
    // Seating is refused while a hand runs, as well as when the table is full.
    if (seat < 0 || game_.running())
        return -1;
    seats_[seat] = Seat{Seat::Kind::Person, account, sink, false, nullptr};
    // Each person gets a fresh chat limiter.
    chat_[seat] = ChatLimiter(config_.chatLines, config_.chatWindowMs);
    ++accounts_.get(account).logins;
    log_.write(head("join") + " seat=" + std::to_string(seat) + " account=" + EventLog::value(account) + " kind=person");

    // The newcomer first learns its own seat, then everyone already seated;
    // everyone else learns about the newcomer.
    sendTo(seat, joinedFrame(seat, seat));
    for (int other = 0; other < kSeatCount; ++other) {
        if (other == seat || seats_[other].empty())
            continue;
        sendTo(seat, joinedFrame(other, seat));
        sendTo(other, joinedFrame(seat, other));
    }
    // armAutoReady only arms once no seat is free, so the newcomer that fills the table starts the
    // countdown.
    armAutoReady();
    return seat;
}

void Table::handleFrame(int seat, const Frame& frame)
{
    using protocol::MessageType;
    // Known types go to their handlers; keep-alives are accepted silently, and anything else is
    // logged and ignored.
    switch (static_cast<MessageType>(frame.type())) {
    case MessageType::SeatStatus:
        if (frame.status() == protocol::SeatReady)
            handleReady(seat);
        else if (frame.status() == protocol::SeatLeave)
            removePerson(seat, false);
        break;
    case MessageType::PlayCards: handlePlay(seat, frame); break;
    case MessageType::Chat: handleChat(seat, frame); break;
    case MessageType::KeepAlive: break;
    default:
        log_.write(head("ignored-frame") + " seat=" + std::to_string(seat) + " type=" + std::to_string(frame.type()));
        break;
    }
}

void Table::handleReady(int seat)
{
    Seat& s = seats_[seat];
    // A repeated ready, or one during a hand, is ignored, so duplicates broadcast nothing.
    if (game_.running() || s.ready)
        return;
    s.ready = true;
    log_.write(head("ready") + " seat=" + std::to_string(seat));
    broadcast(protocol::makePlayerReady(maskOfSeat(seat), s.account));
    // Bots get up for the next game once the people have.
    if (peopleReady())
        botsReadyTimer_.start(config_.botDelayMs);
    // Called after the bots' timer is started, so a table that is already fully ready starts at
    // once.
    checkStart();
}

void Table::handleChat(int seat, const Frame& frame)
{
    const QString text = protocol::readChat(frame).text;
    // Empty text is dropped before the limiter, so it does not use up the allowance.
    if (text.isEmpty())
        return;
    // Only FirstDrop writes a log line; later drops in the same run are silent.
    switch (chat_[seat].offer(clock_.elapsed())) {
    case ChatLimiter::Verdict::Send: break;
    case ChatLimiter::Verdict::FirstDrop:
        log_.write(head("chat-dropped") + " seat=" + std::to_string(seat) + " limit=" +
                   std::to_string(config_.chatLines) + "/" + std::to_string(config_.chatWindowMs) + "ms");
        return;
    case ChatLimiter::Verdict::Drop: return;
    }
    log_.write(head("chat") + " seat=" + std::to_string(seat) + " chars=" + std::to_string(text.size()));
    broadcast(protocol::makeChat(maskOfSeat(seat), text));
}

void Table::logRefused(int seat, Refusal reason)
{
    // gamesPlayed_ + 1 is the number of the game in progress.
    log_.write(head("refused-play") + " game=" + std::to_string(gamesPlayed_ + 1) + " seat=" + std::to_string(seat) +
               " reason=" + refusalName(reason));
}

void Table::handlePlay(int seat, const Frame& frame)
{
    const auto play = protocol::readPlayCards(frame);
    if (!play) {
        logRefused(seat, Refusal::Malformed);
        return;
    }
    Events events;
    // On refusal nothing is broadcast and the move timer keeps running, so the person can try
    // again until it fires.
    const Refusal r = game_.playIds(seat, play->ids(), play->type, events);
    if (r != Refusal::None) {
        logRefused(seat, r);
        return;
    }
    // Stopping the timer and counting the move before afterAction lets scheduleMove arm the next
    // turn and gives the next bot decision a new seed.
    moveTimer_.stop();
    ++movesThisHand_;
    afterAction(events, "person");
}

void Table::checkStart()
{
    if (game_.running())
        return;
    // Every seat must be filled and ready.
    for (const Seat& s : seats_)
        if (s.empty() || !s.ready)
            return;
    startGame();
}

void Table::startGame()
{
    botsReadyTimer_.stop();
    autoReadyTimer_.stop();
    rules::Deal deal = rules::dealCards(rng_);
    ++handsDealt_;
    movesThisHand_ = 0;
    // After the first game, nextLeader_ holds the previous game's first finisher; before that, the
    // deal picks the leader.
    const int leader = nextLeader_ >= 0 ? nextLeader_ : deal.leader;
    for (int s = 0; s < kSeatCount; ++s) {
        seats_[s].ready = false;
        // Readiness is cleared for the next game, and each seat receives its own hand before the
        // start events are broadcast.
        sendTo(s, protocol::makeNewHand(maskOfSeat(s), deal.hands[s]));
    }
    Events events;
    game_.start(deal.hands, leader, events);
    log_.write(head("deal") + " game=" + std::to_string(gamesPlayed_ + 1) + " leader=" + std::to_string(leader));
    for (const auto& e : events)
        broadcast(protocol::makeTableEvent(e));
    scheduleMove();
}

void Table::scheduleMove()
{
    // A negative seat means nobody is to move, so no timer is armed.
    const int mover = game_.toMove();
    if (mover < 0)
        return;
    if (seats_[mover].isBot()) {
        // The search is asked for at once, but the move timer still runs for botDelayMs, so even
        // an instant answer waits out the delay.
        askBot(mover);
        moveTimer_.start(config_.botDelayMs);
    } else {
        moveTimer_.start(config_.personTimeoutMs);
    }
}

void Table::onMoveTimer()
{
    if (!game_.running())
        return;
    const int mover = game_.toMove();
    // For a bot, the timer firing only marks the delay over; the move plays once the answer is
    // there as well.
    if (botMove_ && botMove_->seat == mover) {
        botMove_->delayOver = true;
        playBotMoveWhenDue();
        return;
    }
    if (!seats_[mover].isPerson())
        return;
    // A person who lets the clock run out passes; a leader cannot pass, so
    // the server leads for it the way the first bot would, from the
    // person's own hand.
    Events events;
    Refusal r = Refusal::None;
    // A leading person has no pass, so the first bot's rule leads from the person's hand; if it
    // finds nothing, the pass is refused and keepMoving takes over.
    if (game_.leading()) {
        const bots::BotView view{game_.hand(mover), game_.tableType(), game_.tableCards(), game_.trickPoints(),
                                 game_.fewestCardsOfOthers(mover)};
        const auto choice = bots::chooseBotPlay(view);
        r = choice ? game_.play(mover, *choice, events) : game_.pass(mover, events);
    } else {
        r = game_.pass(mover, events);
    }
    keepMoving(mover, r, events);
    ++movesThisHand_;
    afterAction(events, "timeout");
}

void Table::keepMoving(int mover, Refusal refusal, Events& events)
{
    if (refusal == Refusal::None)
        return;
    // Not expected: the server's and the bots' choices are legal. Keep the
    // game moving: pass, or when leading, play the last card.
    logRefused(mover, refusal);
    events.clear();
    // A leader's pass is refused, so the fallback plays the last card of the hand.
    if (game_.pass(mover, events) != Refusal::None) {
        const Hand& hand = game_.hand(mover);
        game_.play(mover, std::span<const CardValue>(hand.data() + hand.size() - 1, 1), events);
    }
}

std::uint64_t Table::decisionSeed() const
{
    // The server's seed (through the table's), the hand and the move: the
    // same seeds everywhere, so with a fixed search budget the same games.
    rules::ShuffleRng hand(botSeed_ ^ (0x9E3779B97F4A7C15ull * static_cast<std::uint64_t>(handsDealt_)));
    // movesThisHand_ + 1 keeps move 0 from multiplying the constant by zero. Since each accepted
    // move raises movesThisHand_, every decision in a hand gets its own seed.
    rules::ShuffleRng move(hand.next() ^ (0xBF58476D1CE4E5B9ull * static_cast<std::uint64_t>(movesThisHand_ + 1)));
    return move.next();
}

void Table::askBot(int seat)
{
    // Only one bot move is pending at a time; the earlier one is cancelled, and the new token
    // makes any answer for it mismatch.
    dropBotMove();
    const BotPlayer& bot = *seats_[seat].bot;
    BotMove move;
    move.token = ++botTokens_;
    move.seat = seat;
    move.asked.start();
    if (!bot.view().myTurn()) {
        // Not expected: the frames the bot received say another seat moves.
        // It plays the first bot's choice, from its own hand and the table.
        log_.write(head("bot-view-mismatch") + " game=" + std::to_string(gamesPlayed_ + 1) +
                   " seat=" + std::to_string(seat));
        const bots::BotView view{game_.hand(seat), game_.tableType(), game_.tableCards(), game_.trickPoints(),
                                 game_.fewestCardsOfOthers(seat)};
        // No choice becomes an empty list, which plays as a pass. No search and no deadline are
        // started; the move timer alone releases it.
        move.cards = bots::chooseBotPlay(view).value_or(std::vector<CardValue>{});
        botMove_ = std::move(move);
        return;
    }
    BotJob job;
    job.view = bot.view();
    job.skill = bot.skill();
    job.thinkMs = config_.botThinkMs;
    job.iterations = config_.botIterations;
    job.seed = decisionSeed();
    // The job and the pending move share one cancel flag, so a deadline or drop here reaches the
    // worker.
    move.cancelled = job.cancelled;
    // Captures the Inbox by shared pointer and the token by value; the table pointer is read only
    // under the lock.
    job.done = [inbox = inbox_, token = move.token](bots::Decision decision) {
        // On a worker: hand the answer to the event loop, unless the table
        // has gone.
        std::lock_guard lock(inbox->mutex);
        if (Table* table = inbox->table)
            QMetaObject::invokeMethod(
                table, [table, token, decision = std::move(decision)] { table->onBotDecision(token, decision); },
                Qt::QueuedConnection);
    };
    botMove_ = std::move(move);
    // The deadline allows the think budget plus kBotGraceMs before a quick choice replaces the
    // search.
    botDeadlineTimer_.start(config_.botThinkMs + kBotGraceMs);
    pool_->submit(std::move(job));
}

void Table::onBotDecision(std::uint64_t token, const bots::Decision& decision)
{
    // A late answer, or one for a hand that has gone, is dropped.
    if (!botMove_ || botMove_->token != token || botMove_->cards)
        return;
    botDeadlineTimer_.stop();
    // The wait is recorded here only for answers in time; onBotDeadline records the late ones.
    botStats_.waited.add(botMove_->asked.elapsed());
    if (decision.outOfTime)
        ++botStats_.outOfTime;
    botMove_->cards = decision.cards;
    playBotMoveWhenDue();
}

void Table::onBotDeadline()
{
    if (!botMove_ || botMove_->cards)
        return;
    // The search is told to stop. Because cards are set below, a later answer for this token is
    // rejected in onBotDecision.
    botMove_->cancelled->store(true);
    ++botStats_.late;
    botStats_.waited.add(botMove_->asked.elapsed());
    const int seat = botMove_->seat;
    log_.write(head("bot-late") + " seat=" + std::to_string(seat) + " game=" + std::to_string(gamesPlayed_ + 1) +
               " waited=" + std::to_string(botMove_->asked.elapsed()));
    botMove_->cards = bots::quickChoice(seats_[seat].bot->view());
    playBotMoveWhenDue();
}

void Table::playBotMoveWhenDue()
{
    if (!botMove_ || !botMove_->delayOver || !botMove_->cards)
        return;
    // The move is taken out and botMove_ reset before playing, so afterAction's scheduleMove can
    // set up the next bot move.
    const BotMove move = std::move(*botMove_);
    botMove_.reset();
    moveTimer_.stop();
    botDeadlineTimer_.stop();
    // The hand may have ended or been aborted, or the turn moved on, since the bot was asked; the
    // move is then discarded.
    if (!game_.running() || game_.toMove() != move.seat)
        return;
    Events events;
    const std::vector<CardValue>& cards = *move.cards;
    // An empty choice means pass.
    const Refusal r = cards.empty() ? game_.pass(move.seat, events) : game_.play(move.seat, cards, events);
    keepMoving(move.seat, r, events);
    ++botStats_.moves;
    ++movesThisHand_;
    afterAction(events, "bot");
}

void Table::dropBotMove()
{
    botDeadlineTimer_.stop();
    if (botMove_ && botMove_->cancelled)
        botMove_->cancelled->store(true);
    botMove_.reset();
}

void Table::afterAction(const Events& events, const char* how)
{
    const int game = gamesPlayed_ + 1;
    for (const auto& e : events) {
        broadcast(protocol::makeTableEvent(e));
        const int actor = protocol::seatOfMask(e.actorMask);
        const int next = protocol::seatOfMask(e.nextMask);
        std::string line;
        if (e.status == protocol::EventTrickEnded) {
            line = head("trick") + " game=" + std::to_string(game) + " winner=" + std::to_string(actor) +
                   " points=" + std::to_string(e.points) + " leader=" + std::to_string(next);
        } else if (e.count > 0) {
            line = head("play") + " game=" + std::to_string(game) + " seat=" + std::to_string(actor) +
                   " by=" + how + " type=" + std::to_string(rules::codeOf(e.type)) + " cards=" + cardIds(e.played()) +
                   " next=" + std::to_string(next);
            // A player who has just played its last card is logged with its finishing place.
            if (!game_.holdsCards(actor))
                line += " finished=" + std::to_string(game_.placeOf(actor));
        } else if (actor != next) {
            line = head("pass") + " game=" + std::to_string(game) + " seat=" + std::to_string(actor) + " by=" + how +
                   " next=" + std::to_string(next);
        } else {
            continue;  // the turn of a new leader: said by the trick line
        }
        log_.write(line);
    }
    if (game_.over())
        finishGame();
    else
        scheduleMove();
}

void Table::finishGame()
{
    moveTimer_.stop();
    dropBotMove();
    // The fourth place's leftover cards are counted as unplayed points and revealed to everyone.
    const int fourth = game_.fourthSeat();
    const Hand& rest = game_.hand(fourth);

    SettlementInput in;
    in.stake = config_.stake;
    in.unplayedPoints = pointsOf(rest);
    std::array<Account*, kSeatCount> accounts{};
    for (int s = 0; s < kSeatCount; ++s) {
        accounts[s] = &accounts_.get(seats_[s].account);
        in.places[s] = game_.placeOf(s);
        in.tablePoints[s] = game_.tablePoints()[s];
        in.coins[s] = accounts[s]->coins;
    }
    const SettlementResult out = settle(in);

    protocol::HandResult result;
    result.revealedSeatMask = maskOfSeat(fourth);
    result.stake = config_.stake;
    result.currency = 1;
    // Capped at kHandSize to fit the revealed array.
    result.revealedCount = static_cast<std::uint8_t>(std::min<std::size_t>(rest.size(), kHandSize));
    std::copy_n(rest.begin(), result.revealedCount, result.revealed.begin());
    std::array<int, kSeatCount> levels{};
    for (int s = 0; s < kSeatCount; ++s) {
        // Accounts are credited before the save and the broadcast below.
        accounts_.credit(*accounts[s], out.credited[s], out.amounts[s]);
        levels[s] = levelOf(accounts[s]->points);
        result.places[s] = static_cast<std::uint8_t>(in.places[s]);
        // These fields are one byte on the wire, so values are clamped to 0..255.
        result.tablePoints[s] = static_cast<std::uint8_t>(std::clamp(in.tablePoints[s], 0, 255));
        result.unplayedPoints[s] = s == fourth ? static_cast<std::uint8_t>(std::clamp(in.unplayedPoints, 0, 255)) : 0;
        result.scores[s] = out.scores[s];
        result.differences[s] = out.differences[s];
        result.settlements[s] = static_cast<double>(out.amounts[s]);
        result.credited[s] = static_cast<double>(out.credited[s]);
        result.levels[s] = static_cast<std::uint8_t>(levels[s]);
    }
    // On disk before anyone hears of it: a result a player has seen, or the
    // log holds, survives a crash right after.
    if (QString error; !accounts_.save(error))
        log_.write(head("accounts-not-saved") + " reason=" + EventLog::value(error));
    broadcast(protocol::makeHandResult(result));

    ++gamesPlayed_;
    std::array<std::string, kSeatCount> names;
    for (int s = 0; s < kSeatCount; ++s)
        names[s] = EventLog::value(seats_[s].account);
    std::string accountsList;
    for (const auto& n : names)
        accountsList += (accountsList.empty() ? "" : ",") + n;
    log_.write(head("game-result") + " game=" + std::to_string(gamesPlayed_) + " places=" + joined(in.places) +
               " points=" + joined(in.tablePoints) + " unplayed=" + joined(result.unplayedPoints) +
               " scores=" + joined(out.scores) + " differences=" + joined(out.differences) +
               " amounts=" + joined(out.amounts) + " credited=" + joined(out.credited) + " levels=" + joined(levels) +
               " accounts=" + accountsList);

    // The first finisher leads the next game.
    nextLeader_ = game_.finishOrder().front();
    // A fresh Game is not running, so seating, ready frames and auto-ready work again.
    game_ = Game{};
    for (Seat& s : seats_)
        s.ready = false;
    // The bots rise after the delay only if the people are ready by then; otherwise handleReady
    // restarts this timer later.
    botsReadyTimer_.start(config_.botDelayMs);
    armAutoReady();
}

bool Table::peopleReady() const
{
    for (const Seat& s : seats_)
        if (s.isPerson() && !s.ready)
            return false;
    return true;
}

void Table::armAutoReady()
{
    // A non-positive autoReadyMs disables auto-ready; it also waits for a full table with no hand
    // running.
    if (config_.autoReadyMs <= 0 || game_.running() || freeSeat() >= 0)
        return;
    autoReadyTimer_.start(config_.autoReadyMs);
}

void Table::onAutoReady()
{
    if (game_.running() || freeSeat() >= 0)
        return;
    for (int s = 0; s < kSeatCount; ++s) {
        if (seats_[s].isPerson() && !seats_[s].ready) {
            log_.write(head("auto-ready") + " seat=" + std::to_string(s));
            // The first handleReady that completes the table starts the game; later seats in the
            // loop return early because a game is running.
            handleReady(s);
        }
    }
}

void Table::onBotsReady()
{
    // After a game the bots wait for the people, so that a person can look
    // at the result until he continues.
    if (!peopleReady())
        return;
    for (int s = 0; s < kSeatCount; ++s) {
        if (seats_[s].isBot() && !seats_[s].ready) {
            seats_[s].ready = true;
            broadcast(protocol::makePlayerReady(maskOfSeat(s), seats_[s].account));
        }
    }
    checkStart();
}

void Table::abortHand(int leaver)
{
    moveTimer_.stop();
    dropBotMove();
    game_ = Game{};
    // No settlement runs and gamesPlayed_ is not raised, so the next deal reuses this game number.
    log_.write(head("hand-aborted") + " game=" + std::to_string(gamesPlayed_ + 1) + " leaver=" + std::to_string(leaver));
    // SeatStatus 1 from the server: the player of this seat has left.
    broadcast(protocol::makeSeatStatus(maskOfSeat(leaver), 1), leaver);
    for (Seat& s : seats_)
        s.ready = s.isBot();
}

void Table::removePerson(int seat, bool dropped)
{
    // Bot and empty seats are ignored, and so is a second call for a seat already emptied.
    if (seat < 0 || seat >= kSeatCount || !seats_[seat].isPerson())
        return;
    const QString account = seats_[seat].account;
    const bool duringHand = game_.running();
    // During a hand, the seat-status broadcast replaces the PlayerLeft frame sent between games.
    if (duringHand)
        abortHand(seat);
    else
        broadcast(protocol::makePlayerLeft(maskOfSeat(seat), account), seat);
    if (dropped)
        ++accounts_.get(account).drops;
    // Emptying the seat lets freeSeat offer it again and stops hasAccount matching, so the account
    // can log in again.
    seats_[seat] = Seat{};
    log_.write(head("leave") + " seat=" + std::to_string(seat) + " account=" + EventLog::value(account) +
               " reason=" + (dropped ? "dropped" : "leave-frame") + " during=" + (duringHand ? "hand" : "between-games"));
}

}  // namespace server
