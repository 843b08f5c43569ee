// The accounts the server keeps for its run: keys (from --keys) and the
// record of every account that has played. Nothing is written to disk.
#pragma once

#include <QHash>
#include <QString>

#include <cstdint>

namespace server {

inline constexpr std::int64_t kStartingCoins = 100000;

struct Account {
    QString name;
    std::int64_t coins = kStartingCoins;
    std::int64_t points = 0;
    std::int64_t wins = 0;
    std::int64_t losses = 0;
    std::int64_t logins = 0;
    std::int64_t drops = 0;
};

class Accounts {
public:
    // Reads lines "account key" (blank lines and lines starting with '#' are
    // skipped). Returns false with a reason when the file cannot be read or
    // a line has no key.
    bool loadKeys(const QString& path, QString& error);
    bool checksKeys() const { return checkKeys_; }
    // Without a keys file every key is accepted.
    bool verify(const QString& account, const QString& key) const;

    Account& get(const QString& name);

    // Applies one game's credited amount: coins never go below 0; points
    // move by the same amount and never below 1 once they would go negative
    // (the table client keeps its copy the same way).
    void credit(Account& a, std::int64_t amount, std::int64_t settlement);

private:
    QHash<QString, QString> keys_;
    bool checkKeys_ = false;
    QHash<QString, Account> accounts_;
};

}  // namespace server
