/*
 * Accepts TCP clients, caps connections overall and per peer address, and wraps each accepted
 * socket in a Connection bound to this server. prepare() loads keys and accounts, opens the log
 * and picks the seed. start() then listens, and both start paths finish in seatTables(), which
 * builds every Table with its own derived seed and the shared bot pool. login() checks the key,
 * refuses an account already seated at any table, and picks the first table with a free seat and
 * no hand running. The destructor tears things down in a fixed order: connections, then tables,
 * then the bot pool, then a final log line and an account save.
 */
#include "server.h"

#include "connection.h"

#include "protocol/messages.h"

#include <QTcpSocket>
#include <QThread>

#include <random>

namespace server {
namespace {

// Spreads one seed over the tables so that neighbouring tables do not
// share a deal.
std::uint64_t tableSeed(std::uint64_t base, int table)
{
    // Table + 1 keeps table 0 from multiplying the constant by zero, which would leave the base
    // seed unmixed; one ShuffleRng step then spreads the result, so the same base always yields
    // the same per-table seeds.
    rules::ShuffleRng mix(base ^ (0xD1B54A32D192ED03ull * static_cast<std::uint64_t>(table + 1)));
    return mix.next();
}

}  // namespace

// The pool gets one worker per ideal thread. The lambda routes every newConnection signal to
// onNewConnection, which drains all pending sockets in one call.
Server::Server(const ServerOptions& options) : options_(options), botPool_(QThread::idealThreadCount())
{
    connect(&listener_, &QTcpServer::newConnection, this, [this] { onNewConnection(); });
}

Server::~Server()
{
    // Connections point at tables: they go first.
    qDeleteAll(findChildren<Connection*>(Qt::FindDirectChildrenOnly));
    // Statistics and game counts live in the tables, so they are summed before tables_ is cleared.
    const BotStats bots = botStats();
    int games = 0;
    for (const auto& t : tables_)
        games += t->gamesPlayed();
    // Decisions still being searched are cancelled and waited for; their
    // answers find no table.
    tables_.clear();
    // By this point every Table has been destroyed, and each has cancelled its pending decision,
    // before the workers are shut down.
    botPool_.shutdown();
    // seated_ stays false when prepare() or listening failed, so a refused start writes no
    // server-stop line.
    if (seated_)
        log_.write("server-stop games=" + std::to_string(games) + " bot-moves=" + std::to_string(bots.moves) +
                   " bot-late=" + std::to_string(bots.late) + " bot-out-of-time=" + std::to_string(bots.outOfTime) +
                   " bot-wait-ms-median=" + std::to_string(bots.waited.percentile(0.5)) +
                   " bot-wait-ms-p99=" + std::to_string(bots.waited.percentile(0.99)) +
                   " bot-wait-ms-max=" + std::to_string(bots.waited.max()));
    // Logins and drops since the last settlement.
    if (QString error; !accounts_.save(error))
        log_.write("accounts-not-saved reason=" + EventLog::value(error));
}

bool Server::prepare(QString& error)
{
    // An empty keysFile skips loading. The first step that fails returns false with error set, and
    // no later step runs.
    if (!options_.keysFile.isEmpty() && !accounts_.loadKeys(options_.keysFile, error))
        return false;
    // Before the log is opened (and started afresh): a start refused for its
    // accounts file leaves the last run's log alone.
    if (!options_.accountsFile.isEmpty() && !accounts_.openFile(options_.accountsFile, error))
        return false;
    if (!log_.open(options_.logFile, error))
        return false;
    // With no fixed seed, two random_device draws are combined, one shifted into the high 32 bits.
    // A fixed seed makes every table's deals repeatable.
    seed_ = options_.seed.value_or((static_cast<std::uint64_t>(std::random_device{}()) << 32) ^ std::random_device{}());
    return true;
}

bool Server::start(QString& error)
{
    if (!prepare(error))
        return false;
    // Listening comes after prepare(), so a failed accounts file or log never opens the port.
    // Tables are seated only after listening succeeds, so the start line can show the bound
    // address and port.
    if (!listener_.listen(QHostAddress(options_.listenAddress), options_.listenPort)) {
        error = QStringLiteral("cannot listen on %1:%2: %3")
                    .arg(options_.listenAddress)
                    .arg(options_.listenPort)
                    .arg(listener_.errorString());
        return false;
    }
    seatTables();
    return true;
}

// The listener never listens here, so the start line carries the listener's unbound address and
// port.
bool Server::startUnlisted(QString& error)
{
    if (!prepare(error))
        return false;
    seatTables();
    return true;
}

BotStats Server::botStats() const
{
    BotStats sum;
    for (const auto& t : tables_)
        sum += t->botStats();
    return sum;
}

void Server::seatTables()
{
    seated_ = true;
    // One skill per seat, comma-joined; skills 2, 2, 3, 3 give "2,2,3,3".
    std::string skills;
    for (int seat = 0; seat < kSeatCount; ++seat)
        skills += (seat ? "," : "") + std::to_string(options_.botSkillAt(seat));
    log_.write("server-start listen=" + listener_.serverAddress().toString().toStdString() + ':' +
               std::to_string(listener_.serverPort()) + " tables=" + std::to_string(options_.tables) +
               " bots=" + std::to_string(options_.bots) + " seed=" + std::to_string(seed_) +
               " turn-seconds=" + std::to_string(options_.turnSeconds) +
               " person-timeout-ms=" + std::to_string(options_.personTimeoutMs()) +
               " bot-delay-ms=" + std::to_string(options_.botDelayMs) + " bot-skills=" + skills +
               " bot-think-ms=" + std::to_string(options_.botThinkMs) +
               " bot-iterations=" + std::to_string(options_.botIterations) +
               " bot-workers=" + std::to_string(botPool_.threads()) + " stake=" + std::to_string(options_.stake) +
               " keys=" + (accounts_.checksKeys() ? "file" : "any") +
               " accounts=" + (accounts_.keptInFile() ? "file" : "memory") +
               " max-connections=" + std::to_string(options_.maxConnections) +
               " max-per-address=" + std::to_string(options_.maxPerAddress));
    // Second-based options become milliseconds; for example, autoReadySeconds 10 gives autoReadyMs
    // 10000.
    TableConfig config{options_.personTimeoutMs(), options_.botDelayMs, options_.stake,
                       options_.autoReadySeconds * 1000, options_.chatLines,
                       options_.chatWindowSeconds * 1000};
    for (int seat = 0; seat < kSeatCount; ++seat)
        config.botSkills[seat] = options_.botSkillAt(seat);
    config.botThinkMs = options_.botThinkMs;
    config.botIterations = options_.botIterations;
    // Bots take the highest seats: with bots = 2 they sit at kSeatCount - 1 and kSeatCount - 2.
    // Each seatBot starts that table's bots-ready timer.
    for (int t = 0; t < options_.tables; ++t) {
        tables_.push_back(std::make_unique<Table>(t, config, accounts_, log_, tableSeed(seed_, t), &botPool_));
        for (int b = 0; b < options_.bots; ++b)
            tables_.back()->seatBot(kSeatCount - 1 - b);
    }
}

// The total cap is checked first, so a full server reports max-connections even when the address
// is also over its own cap. QHash::value gives 0 for an address not yet seen.
const char* Server::refusalOf(const QHostAddress& address) const
{
    if (connectionCount_ >= options_.maxConnections)
        return "max-connections";
    if (perAddress_.value(address) >= options_.maxPerAddress)
        return "max-per-address";
    return nullptr;
}

void Server::onNewConnection()
{
    // nextPendingConnection returns null once the queue is empty, which ends the loop.
    while (QTcpSocket* socket = listener_.nextPendingConnection()) {
        const QHostAddress address = socket->peerAddress();
        if (const char* reason = refusalOf(address)) {
            // Refused before a byte is read: closed at once, nothing sent.
            log_.write("refuse peer=" + peerName(*socket) + " reason=" + reason);
            socket->abort();
            socket->deleteLater();
            continue;
        }
        // Both counters rise only for accepted sockets; connectionEnded lowers them when the
        // Connection goes.
        ++connectionCount_;
        ++perAddress_[address];
        // The pointer is not kept; the destructor finds connections again among the server's
        // direct children.
        new Connection(socket, *this);
    }
}

void Server::connectionEnded(const Connection& connection)
{
    --connectionCount_;
    // An entry is erased when its count reaches zero, so perAddress_ holds only addresses with
    // open connections. The find guards against an address that has no entry.
    if (auto it = perAddress_.find(connection.address()); it != perAddress_.end() && --*it <= 0)
        perAddress_.erase(it);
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
            // Tables are tried in index order. One in the middle of a hand is skipped because
            // seatPerson refuses to seat while a game runs.
            if (t->freeSeat() >= 0 && !t->handRunning()) {
                outcome.table = t.get();
                break;
            }
        }
        outcome.status = outcome.table ? protocol::LoginAccepted : protocol::LoginNoSeat;
        if (!outcome.table)
            reason = "no-free-seat";
    }
    // reason is null only on acceptance, and then outcome.table is set, so the table index below
    // is always available.
    std::string line = "login account=" + EventLog::value(account) + " status=" + std::to_string(outcome.status);
    if (reason)
        line += std::string(" reason=") + reason;
    else
        line += " table=" + std::to_string(outcome.table->index());
    log_.write(line);
    return outcome;
}

}  // namespace server
