// The accounts file (--accounts): the record of every account, kept across
// runs of the server. A text file, one account per line:
//
//   # comments and blank lines are skipped
//   brisvane-accounts 1
//   ann 100230 230 3 1 4 0
//   end 1
//
// The first line that is not a comment names the format and its version.
// Each account line is "name coins points wins losses logins drops", one
// space apart; the name is percent-encoded UTF-8 (RFC 3986: every byte but
// A-Z a-z 0-9 - . _ ~ as %XX), the numbers are whole and not negative. The
// level is not stored: it follows from the points. The last line, "end N",
// counts the accounts, so a file cut short at a line boundary is told
// apart from a whole one.
//
// The server writes the file whole: to FILE.tmp, flushed to disk, then
// renamed over FILE, so a crash at any moment leaves either the old or the
// new file, never a mixture.
#pragma once

#include "accounts.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <optional>

namespace server {

using AccountMap = QHash<QString, Account>;

// The text of a file holding `accounts`, in the order of their names.
QByteArray formatAccounts(const AccountMap& accounts);

// Reads the text of a file. On failure, nullopt and `error` says what is
// wrong with which line ("line 4: ...").
std::optional<AccountMap> parseAccounts(const QByteArray& text, QString& error);

class AccountsFile {
public:
    explicit AccountsFile(QString path) : path_(std::move(path)) {}

    const QString& path() const { return path_; }

    // The accounts the file holds; a file that does not exist yet holds
    // none. On failure, nullopt and an error naming the file and the line.
    std::optional<AccountMap> load(QString& error) const;
    // Replaces the file with `accounts`, atomically.
    bool save(const AccountMap& accounts, QString& error) const;

private:
    QString path_;
};

}  // namespace server
