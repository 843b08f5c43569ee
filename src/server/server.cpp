#include "server.h"

#include "session.h"

#include "protocol/messages.h"

#include <QTcpSocket>

#include <random>

namespace server {
namespace {

// Spreads one seed over the tables so that neighbouring tables do not
// share a deal.
std::uint64_t tableSeed(std::uint64_t base, int table)
{
    ShuffleRng mix(base ^ (0xD1B54A32D192ED03ull * static_cast<std::uint64_t>(table + 1)));
    return mix.next();
}

}  // namespace

Server::Server(const ServerOptions& options) : options_(options)
{
    connect(&listener_, &QTcpServer::newConnection, this, [this] { onNewConnection(); });
}

Server::~Server()
{
    // Sessions point at tables: they go first.
    qDeleteAll(findChildren<Session*>(Qt::FindDirectChildrenOnly));
    tables_.clear();
}

bool Server::start(QString& error)
{
    if (!options_.keysFile.isEmpty() && !accounts_.loadKeys(options_.keysFile, error))
        return false;
    if (!log_.open(options_.logFile, error))
        return false;
    if (!listener_.listen(QHostAddress(options_.listenAddress), options_.listenPort)) {
        error = QStringLiteral("cannot listen on %1:%2: %3")
                    .arg(options_.listenAddress)
                    .arg(options_.listenPort)
                    .arg(listener_.errorString());
        return false;
    }
    const std::uint64_t seed =
        options_.seed.value_or((static_cast<std::uint64_t>(std::random_device{}()) << 32) ^ std::random_device{}());
    log_.write("server-start listen=" + listener_.serverAddress().toString().toStdString() + ':' +
               std::to_string(listener_.serverPort()) + " tables=" + std::to_string(options_.tables) +
               " bots=" + std::to_string(options_.bots) + " seed=" + std::to_string(seed) +
               " turn-seconds=" + std::to_string(options_.turnSeconds) +
               " person-timeout-ms=" + std::to_string(options_.personTimeoutMs()) +
               " bot-delay-ms=" + std::to_string(options_.botDelayMs) + " stake=" + std::to_string(options_.stake) +
               " keys=" + (accounts_.checksKeys() ? "file" : "any"));
    const TableConfig config{options_.personTimeoutMs(), options_.botDelayMs, options_.stake,
                             options_.autoReadySeconds * 1000};
    for (int t = 0; t < options_.tables; ++t) {
        tables_.push_back(std::make_unique<Table>(t, config, accounts_, log_, tableSeed(seed, t)));
        for (int b = 0; b < options_.bots; ++b)
            tables_.back()->seatBot(kSeatCount - 1 - b);
    }
    return true;
}

void Server::onNewConnection()
{
    while (QTcpSocket* socket = listener_.nextPendingConnection())
        new Session(socket, *this, options_.loginTimeoutMs);
}

Server::LoginOutcome Server::login(const QString& account, const QString& key)
{
    LoginOutcome outcome;
    const char* reason = nullptr;
    if (account.isEmpty())
        reason = "no-account";
    else if (!accounts_.verify(account, key))
        reason = "wrong-key";
    if (reason) {
        outcome.status = protocol::LoginRefused;
    } else if (std::any_of(tables_.begin(), tables_.end(), [&](auto& t) { return t->hasAccount(account); })) {
        outcome.status = protocol::LoginNoSeat;
        reason = "already-seated";
    } else {
        for (auto& t : tables_) {
            if (t->freeSeat() >= 0 && !t->handRunning()) {
                outcome.table = t.get();
                break;
            }
        }
        outcome.status = outcome.table ? protocol::LoginAccepted : protocol::LoginNoSeat;
        if (!outcome.table)
            reason = "no-free-seat";
    }
    std::string line = "login account=" + EventLog::value(account) + " status=" + std::to_string(outcome.status);
    if (reason)
        line += std::string(" reason=") + reason;
    else
        line += " table=" + std::to_string(outcome.table->index());
    log_.write(line);
    return outcome;
}

}  // namespace server
