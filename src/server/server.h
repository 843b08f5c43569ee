// The reference game server: listens for clients, keeps the accounts and the
// tables, seats bots, and writes the event log.
#pragma once

#include "accounts.h"
#include "event_log.h"
#include "options.h"
#include "table.h"

#include <QHostAddress>
#include <QObject>
#include <QTcpServer>

#include <memory>
#include <vector>

namespace server {

class Server : public QObject {
public:
    explicit Server(const ServerOptions& options);
    ~Server() override;

    // Reads the keys, opens the log, listens and seats the bots.
    bool start(QString& error);
    QHostAddress address() const { return listener_.serverAddress(); }
    quint16 port() const { return listener_.serverPort(); }

    const ServerOptions& options() const { return options_; }
    EventLog& log() { return log_; }
    Accounts& accounts() { return accounts_; }
    int tableCount() const { return static_cast<int>(tables_.size()); }
    Table& table(int i) { return *tables_.at(i); }

    struct LoginOutcome {
        std::uint8_t status = 0;  // LoginReply byte 15
        Table* table = nullptr;   // where to sit when accepted
    };
    LoginOutcome login(const QString& account, const QString& key);

private:
    void onNewConnection();

    ServerOptions options_;
    Accounts accounts_;
    EventLog log_;
    QTcpServer listener_;
    std::vector<std::unique_ptr<Table>> tables_;
};

}  // namespace server
