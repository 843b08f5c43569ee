#include "table.h"

#include "settlement.h"

#include "protocol/game_messages.h"
#include "protocol/messages.h"

#include <algorithm>

namespace server {
namespace {

using protocol::Frame;
using protocol::maskOfSeat;

const char* const kLevelNames[kTopLevel] = {
    "第一级", "第二级", "第三级", "第四级", "第五级", "第六级", "第七级", "第八级",
    "第九级", "第十级", "第十一级", "第十二级", "第十三级", "第十四级", "第十五级", "第十六级",
    "第十七级", "第十八级", "第十九级", "第二十级", "第二十一级", "第二十二级", "第二十三级", "第二十四级",
    "第二十五级", "第二十六级", "第二十七级", "第二十八级", "第二十九级", "第三十级", "第三十一级", "第三十二级",
    "第三十三级", "第三十四级", "第三十五级", "第三十六级", "第三十七级", "第三十八级", "第三十九级", "第四十级",
};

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

QString levelTitle(int level)
{
    return QString::fromUtf8(kLevelNames[std::clamp(level, 1, kTopLevel) - 1]);
}

Table::Table(int index, const TableConfig& config, Accounts& accounts, EventLog& log, std::uint64_t seed)
    : index_(index), config_(config), accounts_(accounts), log_(log), rng_(seed)
{
    moveTimer_.setSingleShot(true);
    botsReadyTimer_.setSingleShot(true);
    connect(&moveTimer_, &QTimer::timeout, this, [this] { onMoveTimer(); });
    connect(&botsReadyTimer_, &QTimer::timeout, this, [this] { onBotsReady(); });
    autoReadyTimer_.setSingleShot(true);
    connect(&autoReadyTimer_, &QTimer::timeout, this, [this] { onAutoReady(); });
    clock_.start();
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
    const Account& a = accounts_.get(s.account);
    protocol::PlayerInfo info;
    if (s.isBot()) {
        info.nickname = QStringLiteral("机器人%1").arg(seat + 1);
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
    info.seatId = index_ * 16 + maskOfSeat(seat);
    return info;
}

Frame Table::joinedFrame(int seat, int recipient)
{
    return protocol::makePlayerJoined(playerInfo(seat), maskOfSeat(recipient), maskOfSeat(seat), seats_[seat].ready);
}

void Table::sendTo(int seat, const Frame& frame)
{
    if (seats_[seat].isPerson() && seats_[seat].sink)
        seats_[seat].sink->sendFrame(frame);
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
    s = Seat{Seat::Kind::Bot, QStringLiteral("bot%1-%2").arg(index_).arg(seat), nullptr, true};
    log_.write(head("join") + " seat=" + std::to_string(seat) + " account=" + EventLog::value(s.account) + " kind=bot");
    // A table of bots alone starts by itself, from the event loop.
    botsReadyTimer_.start(config_.botDelayMs);
}

int Table::seatPerson(const QString& account, FrameSink* sink)
{
    const int seat = freeSeat();
    if (seat < 0 || game_.running())
        return -1;
    seats_[seat] = Seat{Seat::Kind::Person, account, sink, false};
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
    armAutoReady();
    return seat;
}

void Table::handleFrame(int seat, const Frame& frame)
{
    using protocol::MessageType;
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
    if (game_.running() || s.ready)
        return;
    s.ready = true;
    log_.write(head("ready") + " seat=" + std::to_string(seat));
    broadcast(protocol::makePlayerReady(maskOfSeat(seat), s.account));
    // Bots get up for the next game once the people have.
    if (peopleReady())
        botsReadyTimer_.start(config_.botDelayMs);
    checkStart();
}

void Table::handleChat(int seat, const Frame& frame)
{
    const QString text = protocol::readChat(frame).text;
    if (text.isEmpty())
        return;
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
    const Refusal r = game_.playIds(seat, play->ids(), play->type, events);
    if (r != Refusal::None) {
        logRefused(seat, r);
        return;
    }
    moveTimer_.stop();
    afterAction(events, "person");
}

void Table::checkStart()
{
    if (game_.running())
        return;
    for (const Seat& s : seats_)
        if (s.empty() || !s.ready)
            return;
    startGame();
}

void Table::startGame()
{
    botsReadyTimer_.stop();
    autoReadyTimer_.stop();
    Deal deal = dealCards(rng_);
    const int leader = nextLeader_ >= 0 ? nextLeader_ : deal.leader;
    for (int s = 0; s < kSeatCount; ++s) {
        seats_[s].ready = false;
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
    const int mover = game_.toMove();
    if (mover < 0)
        return;
    moveTimer_.start(seats_[mover].isBot() ? config_.botDelayMs : config_.personTimeoutMs);
}

void Table::onMoveTimer()
{
    if (!game_.running())
        return;
    const int mover = game_.toMove();
    const BotView view{game_.hand(mover), game_.tableType(), game_.tableCards(), game_.trickPoints(),
                       game_.fewestCardsOfOthers(mover)};
    Events events;
    const char* how = seats_[mover].isBot() ? "bot" : "timeout";
    // A person who lets the clock run out passes; a leader cannot pass, so
    // the server leads for it the way a bot would.
    std::optional<std::vector<CardValue>> choice;
    if (seats_[mover].isBot() || game_.leading())
        choice = chooseBotPlay(view);
    Refusal r = choice ? game_.play(mover, *choice, events) : game_.pass(mover, events);
    if (r != Refusal::None) {
        // Not expected: a bot's choice is always legal. Keep the game moving.
        logRefused(mover, r);
        events.clear();
        r = game_.pass(mover, events);
        if (r != Refusal::None) {
            const Hand& hand = game_.hand(mover);
            r = game_.play(mover, std::span<const CardValue>(hand.data() + hand.size() - 1, 1), events);
        }
    }
    afterAction(events, how);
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
    result.revealedCount = static_cast<std::uint8_t>(std::min<std::size_t>(rest.size(), kHandSize));
    std::copy_n(rest.begin(), result.revealedCount, result.revealed.begin());
    std::array<int, kSeatCount> levels{};
    for (int s = 0; s < kSeatCount; ++s) {
        accounts_.credit(*accounts[s], out.credited[s], out.amounts[s]);
        levels[s] = levelOf(accounts[s]->points);
        result.places[s] = static_cast<std::uint8_t>(in.places[s]);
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

    nextLeader_ = game_.finishOrder().front();
    game_ = Game{};
    for (Seat& s : seats_)
        s.ready = false;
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
    game_ = Game{};
    log_.write(head("hand-aborted") + " game=" + std::to_string(gamesPlayed_ + 1) + " leaver=" + std::to_string(leaver));
    // SeatStatus 1 from the server: the player of this seat has left.
    broadcast(protocol::makeSeatStatus(maskOfSeat(leaver), 1), leaver);
    for (Seat& s : seats_)
        s.ready = s.isBot();
}

void Table::removePerson(int seat, bool dropped)
{
    if (seat < 0 || seat >= kSeatCount || !seats_[seat].isPerson())
        return;
    const QString account = seats_[seat].account;
    const bool duringHand = game_.running();
    if (duringHand)
        abortHand(seat);
    else
        broadcast(protocol::makePlayerLeft(maskOfSeat(seat), account), seat);
    if (dropped)
        ++accounts_.get(account).drops;
    seats_[seat] = Seat{};
    log_.write(head("leave") + " seat=" + std::to_string(seat) + " account=" + EventLog::value(account) +
               " reason=" + (dropped ? "dropped" : "leave-frame") + " during=" + (duringHand ? "hand" : "between-games"));
}

}  // namespace server
