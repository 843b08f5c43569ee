/*
 * Turns the account map into the accounts file's text and back, and reads and replaces that file
 * on disk. formatAccounts writes names in sorted order between the header and a counting end line;
 * parseAccounts accepts only that shape and reports the first bad line by number. save writes the
 * whole text to a sibling temporary file, syncs it and renames it over the target, so load later
 * sees either the old or the new text.
 */
#include "accounts_file.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace server {
namespace {

constexpr char kHeader[] = "brisvane-accounts 1";
constexpr int kFields = 7;  // name and six counters

std::optional<std::int64_t> counter(const QByteArray& field)
{
    // Digits only: no sign, no spaces, no leading '+'.
    if (field.isEmpty() || !std::all_of(field.begin(), field.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    bool ok = false;
    // A field with more digits than an int64 holds passes the digit check but fails here, since
    // toLongLong reports the overflow.
    const qlonglong v = field.toLongLong(&ok);
    return ok ? std::optional<std::int64_t>(v) : std::nullopt;
}

bool isEncodedName(const QByteArray& field)
{
    // '%' is allowed so escapes pass; the field is decoded only after this check.
    static const QByteArray allowed = QByteArrayLiteral(
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-._~%");
    return !field.isEmpty() && std::all_of(field.begin(), field.end(), [](char c) { return allowed.contains(c); });
}

std::optional<Account> parseAccountLine(const QByteArray& line, QString& why)
{
    // Splitting on single spaces turns a doubled space into an empty field, which counter rejects,
    // and a trailing space into an eighth field.
    const QList<QByteArray> fields = line.split(' ');
    if (fields.size() != kFields) {
        why = QStringLiteral("expected 'account coins points wins losses logins drops'");
        return std::nullopt;
    }
    if (!isEncodedName(fields[0])) {
        why = QStringLiteral("the account name is not percent-encoded");
        return std::nullopt;
    }
    Account a;
    a.name = QString::fromUtf8(QByteArray::fromPercentEncoding(fields[0]));
    std::array<std::int64_t*, kFields - 1> counters = {&a.coins, &a.points, &a.wins, &a.losses, &a.logins, &a.drops};
    for (int i = 0; i < kFields - 1; ++i) {
        const auto v = counter(fields[i + 1]);
        if (!v) {
            // i + 2 numbers the field counting the name as field 1, so a bad coins value reports
            // field 2.
            why = QStringLiteral("field %1 is not a whole number from 0 up").arg(i + 2);
            return std::nullopt;
        }
        *counters[i] = *v;
    }
    return a;
}

bool writeAll(int fd, const QByteArray& bytes)
{
    const char* p = bytes.constData();
    qsizetype left = bytes.size();
    // write may take only part of the bytes; the loop resumes after them, retries an interrupted
    // call, and treats a zero-byte write as failure.
    while (left > 0) {
        const ssize_t n = ::write(fd, p, static_cast<size_t>(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        p += n;
        left -= n;
    }
    return true;
}

// Reads errno at the moment of the call, so it must run before any other system call can change
// errno.
QString systemError() { return QString::fromLocal8Bit(std::strerror(errno)); }

}  // namespace

QByteArray formatAccounts(const AccountMap& accounts)
{
    QStringList names = accounts.keys();
    // Sorting makes the same accounts always produce the same bytes.
    names.sort();
    QByteArray out = QByteArrayLiteral(
        "# brisvane-server accounts: account coins points wins losses logins drops\n");
    out += kHeader;
    out += '\n';
    for (const QString& name : names) {
        const Account& a = accounts[name];
        out += name.toUtf8().toPercentEncoding();
        for (std::int64_t v : {a.coins, a.points, a.wins, a.losses, a.logins, a.drops})
            out += ' ' + QByteArray::number(static_cast<qlonglong>(v));
        out += '\n';
    }
    out += "end " + QByteArray::number(accounts.size()) + '\n';
    return out;
}

std::optional<AccountMap> parseAccounts(const QByteArray& text, QString& error)
{
    AccountMap accounts;
    bool headerSeen = false;
    bool endSeen = false;
    int lineNo = 0;
    const QList<QByteArray> lines = text.split('\n');
    // A final newline leaves one empty piece behind; it is no line (nor is
    // the one piece of an empty text).
    const qsizetype count = text.isEmpty() ? 0 : lines.size() - (text.endsWith('\n') ? 1 : 0);
    auto fail = [&](const QString& why) {
        error = QStringLiteral("line %1: %2").arg(lineNo).arg(why);
        return std::nullopt;
    };
    for (qsizetype i = 0; i < count; ++i) {
        ++lineNo;
        QByteArray line = lines[i];
        // Dropping a trailing carriage return lets files with CRLF line ends parse.
        if (line.endsWith('\r'))
            line.chop(1);
        // Comments and blank lines are skipped anywhere, even after the end line; any other line
        // there fails.
        if (line.trimmed().isEmpty() || line.startsWith('#'))
            continue;
        if (endSeen)
            return fail(QStringLiteral("text after the 'end' line"));
        if (!headerSeen) {
            if (line != kHeader)
                return fail(QStringLiteral("expected '%1'").arg(QLatin1String(kHeader)));
            headerSeen = true;
            continue;
        }
        // Two fields: an account named "end" has seven.
        if (line.startsWith("end ") && line.count(' ') == 1) {
            const auto n = counter(line.mid(4));
            // The end count must equal exactly the number of accounts read before it.
            if (!n || *n != accounts.size())
                return fail(QStringLiteral("the 'end' line counts %1 accounts, the file holds %2")
                                .arg(QString::fromLatin1(line.mid(4)))
                                .arg(accounts.size()));
            endSeen = true;
            continue;
        }
        QString why;
        const auto account = parseAccountLine(line, why);
        if (!account)
            return fail(why);
        // The message quotes the name as encoded in the file, not decoded.
        if (accounts.contains(account->name))
            return fail(QStringLiteral("account %1 appears twice").arg(QString::fromLatin1(line.left(line.indexOf(' ')))));
        accounts.insert(account->name, *account);
    }
    if (!endSeen) {
        // The error points one line past the last, where the end line was due.
        ++lineNo;
        return fail(QStringLiteral("the file ends before its 'end' line (cut short?)"));
    }
    return accounts;
}

std::optional<AccountMap> AccountsFile::load(QString& error) const
{
    QFile file(path_);
    if (!file.exists())
        return AccountMap{};
    if (!file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("cannot read accounts file %1: %2").arg(path_, file.errorString());
        return std::nullopt;
    }
    QString why;
    auto accounts = parseAccounts(file.readAll(), why);
    if (!accounts)
        error = QStringLiteral("accounts file %1, %2").arg(path_, why);
    return accounts;
}

bool AccountsFile::save(const AccountMap& accounts, QString& error) const
{
    const QByteArray target = QFile::encodeName(path_);
    const QByteArray temporary = target + ".tmp";
    // O_NOFOLLOW: a link planted at the temporary name is not written through.
    const int fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        error = QStringLiteral("cannot write %1: %2").arg(QFile::decodeName(temporary), systemError());
        return false;
    }
    // fsync before the rename puts the new bytes on disk before the name points at them.
    const bool written = writeAll(fd, formatAccounts(accounts)) && ::fsync(fd) == 0;
    // The error text is taken before close, which may change errno.
    const QString writeError = written ? QString() : systemError();
    ::close(fd);
    if (!written) {
        error = QStringLiteral("cannot write %1: %2").arg(QFile::decodeName(temporary), writeError);
        ::unlink(temporary.constData());
        return false;
    }
    if (::rename(temporary.constData(), target.constData()) != 0) {
        error = QStringLiteral("cannot replace %1: %2").arg(path_, systemError());
        ::unlink(temporary.constData());
        return false;
    }
    // The rename itself reaches the disk with its directory.
    const QByteArray folder = QFile::encodeName(QFileInfo(path_).absolutePath());
    // Syncing the directory is best effort: when it cannot be opened or synced the save still
    // reports success.
    if (const int dir = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

}  // namespace server
