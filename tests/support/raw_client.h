// A raw test client of the game server: a loopback socket that sends and
// collects 272-byte frames, plus a small player that plays legal cards when
// it can and otherwise lets the server's clock pass for it.
#pragma once

#include "protocol/game_messages.h"
#include "protocol/messages.h"

#include "rules/classify.h"
#include "rules/compare.h"

#include "wait.h"

#include <QCoreApplication>
#include <QTcpSocket>

#include <algorithm>
#include <functional>
#include <map>
#include <vector>

namespace testing_server {

using protocol::Frame;
using protocol::MessageType;

// gtest_main creates no Qt application; sockets and timers need one.
inline void ensureApp()
{
    static int argc = 1;
    static char name[] = "server_tests";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance())
        new QCoreApplication(argc, argv);
}

// The frames of one message type, in the order they came.
inline std::vector<Frame> framesOf(const std::vector<Frame>& frames, MessageType type)
{
    std::vector<Frame> out;
    for (const Frame& f : frames)
        if (f.is(type))
            out.push_back(f);
    return out;
}

class RawClient {
public:
    // `from`: the loopback address to connect from (127.0.0.1 when null).
    explicit RawClient(quint16 port, const QHostAddress& from = {})
    {
        QObject::connect(&socket_, &QTcpSocket::readyRead, [this] { read(); });
        QObject::connect(&socket_, &QTcpSocket::disconnected, [this] { closed = true; });
        if (!from.isNull())
            socket_.bind(from);
        socket_.connectToHost(QHostAddress::LocalHost, port);
        connected = waitUntil([this] { return socket_.state() == QAbstractSocket::ConnectedState; }, 5000);
    }

    void send(const Frame& f) { sendBytes(f.toByteArray()); }
    void login(const QString& account, const QString& key = QStringLiteral("k"))
    {
        send(*protocol::makeLoginFrame(account, key));
    }
    void abort() { socket_.abort(); }
    void sendBytes(const QByteArray& bytes)
    {
        socket_.write(bytes);
        socket_.flush();
    }

    std::vector<Frame> of(MessageType type) const { return framesOf(frames, type); }
    std::size_t count(MessageType type) const { return of(type).size(); }
    bool waitFor(MessageType type, std::size_t n = 1, int timeoutMs = 10000)
    {
        return waitUntil([&] { return count(type) >= n; }, timeoutMs);
    }
    bool waitClosed(int timeoutMs = 10000) { return waitUntil([this] { return closed; }, timeoutMs); }

    std::vector<Frame> frames;
    bool connected = false;
    bool closed = false;
    std::function<void(const Frame&)> onFrame;

private:
    void read()
    {
        pending_ += socket_.readAll();
        while (pending_.size() >= qsizetype(protocol::kFrameSize)) {
            const Frame f = Frame::fromBytes(
                std::span(reinterpret_cast<const std::uint8_t*>(pending_.constData()), protocol::kFrameSize));
            pending_.remove(0, protocol::kFrameSize);
            frames.push_back(f);
            if (onFrame)
                onFrame(f);
        }
    }

    QTcpSocket socket_;
    QByteArray pending_;
};

// A player on top of a raw client. It keeps its hand and the table from the
// frames it receives. When the server names it and it can play, it plays:
// the lowest group when leading, the lowest same-size higher group when
// following; otherwise it sends nothing and the server passes for it.
class Player {
public:
    Player(quint16 port, QString account) : client(port), account(std::move(account))
    {
        client.onFrame = [this](const Frame& f) { onFrame(f); };
    }

    void onFrame(const Frame& f)
    {
        if (f.is(MessageType::Login))
            loginStatus = f.status();
        if (f.is(MessageType::PlayerJoined) && mask == 0)
            mask = f.seatMask();
        if (f.is(MessageType::NewHand)) {
            const auto cards = protocol::readNewHand(f);
            hand.assign(cards.begin(), cards.end());
            dealt = hand;
            tableType = rules::HandType::Invalid;
            table.clear();
            pendingTurn = false;
        }
        if (f.is(MessageType::TableEvent)) {
            const protocol::TableEvent e = protocol::readTableEvent(f);
            events.push_back(e);
            if (e.status >= protocol::EventTrickEnded) {
                tableType = rules::HandType::Invalid;
                table.clear();
            } else if (e.count > 0) {
                tableType = e.type;
                table.assign(e.played().begin(), e.played().end());
                if (e.actorMask == mask)
                    for (rules::CardValue c : e.played())
                        hand.erase(std::remove(hand.begin(), hand.end(), c), hand.end());
            }
            pendingTurn = e.nextMask == mask && e.status < protocol::EventTrickEnded && !hand.empty();
        }
        if (f.is(MessageType::HandResult))
            pendingTurn = false;
    }

    // Called by the test loop after the socket's frames were taken in.
    // Logs in, waits for the three others at the table, says it is ready and
    // plays until the game's HandResult; false when that does not come
    // within timeoutMs.
    bool playOneGame(int timeoutMs)
    {
        client.login(account);
        if (!client.waitFor(MessageType::PlayerJoined, 4))
            return false;
        client.send(protocol::makeSeatStatus(mask, protocol::SeatReady));
        return waitUntil(
            [&] {
                act();
                return client.count(MessageType::HandResult) > 0;
            },
            timeoutMs);
    }

    void act()
    {
        if (!pendingTurn)
            return;
        pendingTurn = false;
        if (auto cards = choose()) {
            std::vector<rules::CardCode> ids;
            for (rules::CardValue c : *cards)
                ids.push_back(rules::cardCodeOf(c));
            client.send(protocol::makePlayCards(mask, rules::classifyHand(*cards), ids));
            ++playsSent;
        }
    }

    RawClient client;
    QString account;
    int loginStatus = -1;
    std::uint8_t mask = 0;
    std::vector<rules::CardValue> hand, dealt, table;
    rules::HandType tableType = rules::HandType::Invalid;
    std::vector<protocol::TableEvent> events;
    bool pendingTurn = false;
    int playsSent = 0;

private:
    std::map<int, std::vector<rules::CardValue>> byRank() const
    {
        std::map<int, std::vector<rules::CardValue>> out;
        for (rules::CardValue c : hand)
            out[rules::rankOf(c)].push_back(c);
        return out;
    }

    std::optional<std::vector<rules::CardValue>> choose() const
    {
        const auto groups = byRank();
        if (tableType == rules::HandType::Invalid) {
            auto g = groups.begin()->second;
            g.resize(std::min<std::size_t>(g.size(), 8));
            return g;
        }
        const int n = rules::codeOf(tableType);
        if (n < 1 || n > 8)
            return std::nullopt;
        for (const auto& [rank, cards] : groups) {
            if (rank > rules::rankOf(table.front()) && cards.size() >= static_cast<std::size_t>(n))
                return std::vector<rules::CardValue>(cards.begin(), cards.begin() + n);
        }
        return std::nullopt;
    }
};

}  // namespace testing_server
