// The accounts the server keeps: keys (from --keys) and the record of every
// account that has played, kept in the accounts file when there is one.
#pragma once

#include <QHash>
#include <QString>

#include <cstdint>
#include <memory>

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

class AccountsFile;

class Accounts {
public:
    Accounts();
    ~Accounts();

    // Reads lines "account key" (blank lines and lines starting with '#' are
    // skipped). Returns false with a reason when the file cannot be read or
    // a line has no key.
    bool loadKeys(const QString& path, QString& error);
    bool checksKeys() const { return checkKeys_; }
    // Without a keys file every key is accepted.
    bool verify(const QString& account, const QString& key) const;

    // Loads the accounts file (one that does not exist yet starts empty)
    // and writes it back at once, so that a file the server cannot replace
    // stops the start, not the first settlement.
    bool openFile(const QString& path, QString& error);
    bool keptInFile() const { return file_ != nullptr; }
    // Writes every account to the file (nothing without one).
    bool save(QString& error);

    Account& get(const QString& name);

    // Applies one game's credited amount: coins never go below 0; points
    // move by the same amount and never below 1 once they would go negative
    // (the table client keeps its copy the same way).
    void credit(Account& a, std::int64_t amount, std::int64_t settlement);

private:
    QHash<QString, QString> keys_;
    bool checkKeys_ = false;
    QHash<QString, Account> accounts_;
    std::unique_ptr<AccountsFile> file_;
};

}  // namespace server
