// The accounts file: its text form both ways, what a damaged file is refused
// for (with the line), and the atomic replacement on disk.
#include "server/accounts_file.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace server;

namespace {

// logins is derived as wins + losses + 1 and drops is fixed at 1, so every field differs from a
// default. For example, bob smith with 0 wins and 9 losses gets 10 logins, the "10" in the line
// expected by ReadsBackWhatItWrites.
Account account(const char* name, std::int64_t coins, std::int64_t points, std::int64_t wins, std::int64_t losses)
{
    Account a;
    a.name = QString::fromUtf8(name);
    a.coins = coins;
    a.points = points;
    a.wins = wins;
    a.losses = losses;
    a.logins = wins + losses + 1;
    a.drops = 1;
    return a;
}

// There are four names that stress the text form: a plain one, one with a space, one with
// non-ASCII and a percent sign, and "end", which is the same word as the trailer line.
AccountMap sample()
{
    AccountMap m;
    for (const Account& a : {account("ann", 100230, 230, 3, 1), account("bob smith", 0, 1, 0, 9),
                             account("张三%", 5, 12000, 40, 2), account("end", 7, 7, 7, 7)})
        m.insert(a.name, a);
    return m;
}

// Accounts are matched by name, since map order need not agree. Only the six numbers are compared,
// because the name is the key. A missing name stops at the first one.
void expectSame(const AccountMap& a, const AccountMap& b)
{
    ASSERT_EQ(a.size(), b.size());
    for (const Account& x : a) {
        ASSERT_TRUE(b.contains(x.name)) << x.name.toStdString();
        const Account& y = b[x.name];
        EXPECT_EQ(std::tie(x.coins, x.points, x.wins, x.losses, x.logins, x.drops),
                  std::tie(y.coins, y.points, y.wins, y.losses, y.logins, y.drops))
            << x.name.toStdString();
    }
}

}  // namespace

TEST(AccountsText, ReadsBackWhatItWrites)
{
    // Each line holds the encoded name, coins, points, wins, losses, logins and drops, separated
    // by single spaces. For example, bob smith becomes "bob%20smith 0 1 0 9 10 1", and the trailer
    // "end 4" carries the count of the four accounts.
    const QByteArray text = formatAccounts(sample());
    QString error;
    const auto back = parseAccounts(text, error);
    ASSERT_TRUE(back) << error.toStdString();
    expectSame(sample(), *back);
    // Names with spaces and non-ASCII are encoded, so every line splits the same way.
    EXPECT_TRUE(text.contains("\nbob%20smith 0 1 0 9 10 1\n")) << text.toStdString();
    EXPECT_TRUE(text.endsWith("end 4\n"));
}

TEST(AccountsText, AnEmptySetIsAWholeFile)
{
    QString error;
    // No accounts must still format as a complete file that reads back as an empty map, whereas a
    // file missing its trailer is refused (cut_at_a_line_end).
    const auto back = parseAccounts(formatAccounts({}), error);
    ASSERT_TRUE(back) << error.toStdString();
    EXPECT_TRUE(back->isEmpty());
}

// One refused input: a test name, the bytes, and the 1-based line number the error must start
// with.
struct Damaged {
    const char* what;
    QByteArray text;
    int line;
};

class AccountsTextRefuses : public ::testing::TestWithParam<Damaged> {};

TEST_P(AccountsTextRefuses, NamingTheLine)
{
    QString error;
    EXPECT_FALSE(parseAccounts(GetParam().text, error));
    // The error must begin exactly "line N: ", which AccountsFile and Accounts errors are expected
    // to carry alongside the path.
    EXPECT_TRUE(error.startsWith(QStringLiteral("line %1: ").arg(GetParam().line))) << error.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AccountsTextRefuses,
    ::testing::Values(
        Damaged{"cut_inside_a_line", "brisvane-accounts 1\nann 100 5 1 0 1 0\nbob 2", 3},
        Damaged{"cut_at_a_line_end", "brisvane-accounts 1\nann 100 5 1 0 1 0\n", 3},
        Damaged{"empty", "", 1},
        Damaged{"no_header", "# accounts\nann 100 5 1 0 1 0\nend 1\n", 2},
        Damaged{"other_version", "brisvane-accounts 2\nend 0\n", 1},
        Damaged{"negative_coins", "brisvane-accounts 1\nann -100 5 1 0 1 0\nend 1\n", 2},
        Damaged{"not_a_number", "brisvane-accounts 1\nann 1x0 5 1 0 1 0\nend 1\n", 2},
        Damaged{"too_big", "brisvane-accounts 1\nann 99999999999999999999 5 1 0 1 0\nend 1\n", 2},
        Damaged{"two_spaces", "brisvane-accounts 1\nann  100 5 1 0 1 0\nend 1\n", 2},
        Damaged{"raw_space_in_name", "brisvane-accounts 1\nbob smith 1 5 1 0 1 0\nend 1\n", 2},
        Damaged{"unencoded_name", "brisvane-accounts 1\nb=b 1 5 1 0 1 0\nend 1\n", 2},
        Damaged{"twice", "brisvane-accounts 1\nann 1 5 1 0 1 0\n\nann 2 5 1 0 1 0\nend 2\n", 4},
        Damaged{"count_off", "brisvane-accounts 1\nann 1 5 1 0 1 0\nend 2\n", 3},
        Damaged{"after_end", "brisvane-accounts 1\nend 0\nann 1 5 1 0 1 0\n", 3},
        Damaged{"binary", QByteArray("brisvane-accounts 1\n\0\xff\x01 1 1 1 1 1 1\nend 1\n", 37), 2}),
    [](const auto& info) { return std::string(info.param.what); });

// Each test gets a fresh temporary folder; path() is accounts.txt inside it, which the tests
// create, damage, replace or block.
class AccountsFileOnDisk : public ::testing::Test {
protected:
    QString path() const { return dir.filePath(QStringLiteral("accounts.txt")); }
    QTemporaryDir dir;
};

TEST_F(AccountsFileOnDisk, AMissingFileHoldsNoAccounts)
{
    QString error;
    // A file that does not exist loads as an empty map, not as an error.
    const auto loaded = AccountsFile(path()).load(error);
    ASSERT_TRUE(loaded) << error.toStdString();
    EXPECT_TRUE(loaded->isEmpty());
}

TEST_F(AccountsFileOnDisk, SaveReplacesTheFileAndLeavesNoTemporary)
{
    const AccountsFile file(path());
    QString error;
    ASSERT_TRUE(file.save(sample(), error)) << error.toStdString();
    AccountMap fewer = sample();
    fewer.remove(QStringLiteral("ann"));
    // The second save, with ann removed, must replace the file rather than merge into it, so ann
    // is gone on load.
    ASSERT_TRUE(file.save(fewer, error)) << error.toStdString();
    const auto loaded = file.load(error);
    ASSERT_TRUE(loaded) << error.toStdString();
    expectSame(fewer, *loaded);
    // Only accounts.txt remains afterwards: any temporary file the save wrote through is gone.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("accounts.txt")});
    // The saved file must be neither readable nor writable by others.
    EXPECT_EQ(QFile(path()).permissions() & (QFile::ReadOther | QFile::WriteOther), QFile::Permissions{});
}

TEST_F(AccountsFileOnDisk, ADamagedFileIsNamedWithItsLineAndLeftAlone)
{
    const QByteArray damaged = "brisvane-accounts 1\nann 100 5 1 0 1 0\nbob 7";
    {
        QFile f(path());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(damaged);
    }
    Accounts accounts;
    QString error;
    EXPECT_FALSE(accounts.openFile(path(), error));
    EXPECT_TRUE(error.contains(path())) << error.toStdString();
    EXPECT_TRUE(error.contains(QStringLiteral("line 3"))) << error.toStdString();
    QFile f(path());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // A refused open must leave the damaged bytes exactly as they were.
    EXPECT_EQ(f.readAll(), damaged);
}

TEST_F(AccountsFileOnDisk, AFileThatCannotBeWrittenStopsTheOpening)
{
    // The "file" is a folder: readable as nothing, never replaceable.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("accounts.txt")));
    Accounts accounts;
    QString error;
    EXPECT_FALSE(accounts.openFile(path(), error));
    // Only the file name is required in this message, not the full path.
    EXPECT_TRUE(error.contains(QStringLiteral("accounts.txt"))) << error.toStdString();
}

TEST_F(AccountsFileOnDisk, AccountsOpenedFromTheFileAreSavedWithTheirChanges)
{
    QString error;
    ASSERT_TRUE(AccountsFile(path()).save(sample(), error));
    Accounts accounts;
    ASSERT_TRUE(accounts.openFile(path(), error)) << error.toStdString();
    EXPECT_EQ(accounts.get(QStringLiteral("ann")).coins, 100230);
    // The credit takes ann's coins from 100230 to 100000, and the test expects losses to rise from
    // 1 to 2 in the saved file.
    accounts.credit(accounts.get(QStringLiteral("ann")), -230, -230);
    // get on an unknown name yields an account that save must write with kStartingCoins.
    accounts.get(QStringLiteral("new"));
    ASSERT_TRUE(accounts.save(error)) << error.toStdString();
    const auto loaded = AccountsFile(path()).load(error);
    ASSERT_TRUE(loaded) << error.toStdString();
    EXPECT_EQ((*loaded)[QStringLiteral("ann")].coins, 100000);
    EXPECT_EQ((*loaded)[QStringLiteral("ann")].losses, 2);
    EXPECT_EQ((*loaded)[QStringLiteral("new")].coins, kStartingCoins);
}
