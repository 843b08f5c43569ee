// The reference game server: listens for clients, keeps the accounts and the
// tables, seats bots (and owns the workers they think on), and writes the
// event log.
#pragma once

#include "accounts.h"
#include "bot_pool.h"
#include "event_log.h"
#include "options.h"
#include "table.h"

#include <QHash>
#include <QHostAddress>
#include <QObject>
#include <QTcpServer>

#include <memory>
#include <vector>

namespace server {

class Connection;

class Server : public QObject {
public:
    explicit Server(const ServerOptions& options);
    ~Server() override;

    // Reads the keys and the accounts, opens the log, listens and seats the
    // bots.
    bool start(QString& error);
    // All of that but the listening (the fuzz target feeds sessions itself).
    bool startUnlisted(QString& error);
    QHostAddress address() const { return listener_.serverAddress(); }
    quint16 port() const { return listener_.serverPort(); }

    const ServerOptions& options() const { return options_; }
    EventLog& log() { return log_; }
    Accounts& accounts() { return accounts_; }
    int tableCount() const { return static_cast<int>(tables_.size()); }
    Table& table(int i) { return *tables_.at(i); }
    // The bots' decisions at every table so far.
    BotStats botStats() const;

    struct LoginOutcome {
        std::uint8_t status = 0;  // LoginReply byte 15
        Table* table = nullptr;   // where to sit when accepted
    };
    LoginOutcome login(const QString& account, const QString& key);

    // Called by each Connection as it goes.
    void connectionEnded(const Connection& connection);
    int connectionCount() const { return connectionCount_; }

private:
    bool prepare(QString& error);
    void seatTables();
    void onNewConnection();
    // Why a new connection from `address` is refused, or nullptr.
    const char* refusalOf(const QHostAddress& address) const;

    ServerOptions options_;
    Accounts accounts_;
    EventLog log_;
    QTcpServer listener_;
    BotPool botPool_;  // before the tables: they hand it their jobs
    std::vector<std::unique_ptr<Table>> tables_;
    std::uint64_t seed_ = 0;
    bool seated_ = false;  // started: the tables are there
    int connectionCount_ = 0;
    QHash<QHostAddress, int> perAddress_;
};

}  // namespace server
