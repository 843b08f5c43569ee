/*
 * Holds the account keys and the account records in memory; get creates a record on first lookup,
 * and save writes them through the accounts file once one is open. Key checking turns on only
 * after a whole keys file parses, so verify accepts any key until then.
 */
#include "accounts.h"

#include "accounts_file.h"

#include <QFile>
#include <QRegularExpression>
#include <QTextStream>

#include <algorithm>

namespace server {

bool Accounts::loadKeys(const QString& path, QString& error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        error = QStringLiteral("cannot read keys file %1").arg(path);
        return false;
    }
    static const QRegularExpression space(QStringLiteral("\\s+"));
    QTextStream in(&file);
    int lineNo = 0;
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        ++lineNo;
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        // Any run of whitespace separates the fields; a lone name or a third field rejects the
        // whole file.
        const QStringList parts = line.split(space);
        if (parts.size() != 2) {
            // The line itself may hold a key: name only its number.
            error = QStringLiteral("keys file %1, line %2: expected 'account key'").arg(path).arg(lineNo);
            return false;
        }
        // A repeated account name replaces its earlier key.
        keys_.insert(parts[0], parts[1]);
    }
    checkKeys_ = true;
    return true;
}

bool Accounts::verify(const QString& account, const QString& key) const
{
    if (!checkKeys_)
        return true;
    const auto it = keys_.constFind(account);
    return it != keys_.constEnd() && *it == key;
}

Accounts::Accounts() = default;
Accounts::~Accounts() = default;

bool Accounts::openFile(const QString& path, QString& error)
{
    auto file = std::make_unique<AccountsFile>(path);
    auto loaded = file->load(error);
    if (!loaded)
        return false;
    // The records and file are replaced only after a successful load; a failed load leaves the
    // previous ones in place.
    accounts_ = std::move(*loaded);
    file_ = std::move(file);
    return save(error);
}

bool Accounts::save(QString& error)
{
    return !file_ || file_->save(accounts_, error);
}

Account& Accounts::get(const QString& name)
{
    auto it = accounts_.find(name);
    if (it == accounts_.end()) {
        it = accounts_.insert(name, Account{});
        it->name = name;
    }
    return *it;
}

void Accounts::credit(Account& a, std::int64_t amount, std::int64_t settlement)
{
    // For example, coins 500, points 300 and amount -800 leave coins 0 and points 1.
    a.coins = std::max<std::int64_t>(0, a.coins + amount);
    a.points += amount;
    if (a.points < 0)
        a.points = 1;
    if (settlement > 0)
        ++a.wins;
    else if (settlement < 0)
        ++a.losses;
}

}  // namespace server
