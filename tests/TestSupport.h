#pragma once

#include "base/Clock.h"
#include "base/CurrentPage.h"
#include "base/Folders.h"
#include "base/Prompter.h"
#include "vault/KeyStore.h"

#include <QProcess>
#include <QStringList>

#include <deque>
#include <functional>
#include <optional>
#include <ostream>
#include <vector>

// Readable QString values in test failures.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}
inline void PrintTo(const QStringList& l, std::ostream* os)
{
    *os << '[' << l.join(QStringLiteral("; ")).toStdString() << ']';
}

namespace orvane::test {

// Answers questions from a script (Yes when the script runs out) and keeps every text it was shown.
class ScriptedPrompter final : public Prompter
{
public:
    std::deque<bool> answers;
    QStringList questions;
    QStringList warnings;
    std::function<void()> whileShown; // what happens while a box is open (a real one runs the event loop)

    bool askYesNo(const QString& question) override;
    void warn(const QString& text) override
    {
        warnings << text;
        if (whileShown)
            whileShown();
    }
};

// Whole-file helpers: `writeFile` answers whether the file was written; `readFile` is empty when it
// cannot be read.
bool writeFile(const QString& path, const QByteArray& bytes);
// Ends a server a test started: asked to stop, then killed when it does not within `patience`.
void stopProcess(QProcess& process, int patienceMs);
QByteArray readFile(const QString& path);

// Runs `sql` on a table file, as a peer could change an exchange file before sending it; answers SQLite's
// error, empty when it ran.
QString runSql(const QString& path, const char* sql);
// The bookmark exchange table replaced by a view over a query that never ends, and by an fts5 table.
inline constexpr const char* kEndlessViewSql =
    "DROP TABLE TranBookMrks; CREATE VIEW TranBookMrks AS WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT "
    "i + 1 FROM n) SELECT i AS ID, '' AS ParentFldr, 'News' AS Folder, 'x' AS URLName, 'http://x.example/' "
    "AS URL FROM n";
inline constexpr const char* kVirtualTableSql =
    "DROP TABLE TranBookMrks; CREATE VIRTUAL TABLE TranBookMrks USING fts5(ID, ParentFldr, Folder, URLName, "
    "URL); INSERT INTO TranBookMrks VALUES(1, '', 'News', 'Paper', 'http://paper.example/')";

// A user "ann" under `root`/home with the given folders in her Favorites, and a working folder in her
// profile, so that her Favorites folder is the one the program uses.
struct UserProfile
{
    QString favorites;     // root/home/ann/Favorites
    QString workingFolder; // root/home/ann/App
    PathStyle style;       // "/" with root/home/ as the users folder
};
UserProfile makeUserProfile(const QString& root, const QStringList& favoriteFolders);

// A key held in memory; counts how often it is asked for, and can be made to fail.
class MemoryKeyStore final : public vault::KeyStore
{
public:
    vault::SecretKey secret = vault::SecretKey::random();
    QString failure;
    int asked = 0;

    Result<vault::SecretKey> key() override
    {
        ++asked;
        if (!failure.isEmpty())
            return Failure{failure};
        return secret;
    }
};

class FakeClock final : public Clock
{
public:
    QDateTime moment = QDateTime(QDate(2026, 12, 2), QTime(9, 30, 5));
    QDateTime now() const override { return moment; }
};

// What a panel or window opened through its OpenPage hook: each address, and the name it gave the page
// (none: the page keeps the name of the one before).
struct OpenedPages
{
    QStringList addresses;
    std::vector<std::optional<QString>> names;
    OpenPage hook()
    {
        return [this](const QString& address, const std::optional<QString>& name) {
            addresses << address;
            names.push_back(name);
        };
    }
};

} // namespace orvane::test
