/*
 * Tests how a Table loads from and saves to its file. Every field kind round-trips, and plain
 * SQLite can read the file by field name. Close writes only when something changed or the file is
 * missing, and an unreadable file is kept aside while an empty table opens. A write killed part
 * way leaves either the old or the new content whole. The fixture writes history files through a
 * separate Table under an aside name, renames them into place, and reads names back through a
 * fresh Table. Kills are made by forking a child that writes while the parent sends SIGKILL after
 * a delay.
 */
#include "store/Table.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sqlite3.h>

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

using namespace orvane::store;

namespace {

// Field indexes in the history layout. Index 0 is the ID, which the tests read with field(0).
enum HistoryField
{
    URLName = 1,
    URL = 2,
    SrchUrl = 3,
    DateCreated = 4
};

class TableFileTest : public ::testing::Test
{
protected:
    QString path(const char* name = "History.cds") const { return dir.filePath(QString::fromLatin1(name)); }

    // Writes a history file holding `count` visits named "page 0", "page 1", ..., as another program would
    // (made aside and moved into place, so a table of this one holding the file does not stop it).
    void writeHistory(int count, const QString& prefix = u"page "_s)
    {
        const QString aside = path("Aside.cds");
        // Clears any aside file left by an earlier call before a fresh table is created under that
        // name.
        QFile::remove(aside);
        Table t(layouts::history());
        t.setFileName(aside);
        t.create();
        for (int i = 0; i < count; ++i) {
            t.append();
            t.setField(URLName, prefix + QString::number(i));
            t.setField(URL, u"http://site"_s + QString::number(i) + u".com"_s);
            t.post();
        }
        // close writes the aside file. An empty error text means it was written.
        ASSERT_EQ(t.close().error(), u""_s);
        // The target is removed first because QFile::rename does not overwrite an existing file.
        QFile::remove(path());
        ASSERT_TRUE(QFile::rename(aside, path()));
    }

    // Opens file with a fresh Table, expects a normal open, and lists the URLName values in table
    // order.
    QStringList names(const QString& file)
    {
        Table t(layouts::history());
        t.setFileName(file);
        EXPECT_EQ(t.open()->outcome, Opening::Outcome::Opened);
        QStringList out;
        for (t.first(); !t.eof(); t.next())
            out << t.field(URLName).toString();
        return out;
    }

    // The names writeHistory gives to count visits; for example, pages(2) is "page 0", "page 1".
    static QStringList pages(int count, const QString& prefix = u"page "_s)
    {
        QStringList out;
        for (int i = 0; i < count; ++i)
            out << prefix + QString::number(i);
        return out;
    }

    QTemporaryDir dir;
};

// A file's inode and modification time. Equal stamps show the file was neither replaced by a new
// one nor written in place.
struct FileStamp
{
    ino_t inode;
    timespec modified;
    bool operator==(const FileStamp& o) const
    {
        return inode == o.inode && modified.tv_sec == o.modified.tv_sec &&
               modified.tv_nsec == o.modified.tv_nsec;
    }
};

// If stat fails, the fields stay zero.
FileStamp stamp(const QString& file)
{
    struct stat st = {};
    ::stat(QFile::encodeName(file).constData(), &st);
    return {st.st_ino, st.st_mtim};
}

TEST_F(TableFileTest, EveryFieldTypeRoundTripsAndTextIsNeverCut)
{
    // A 400-character run plus non-ASCII query text checks that long text is neither cut nor
    // re-encoded.
    const QString longAddress = u"http://example.com/"_s + QString(400, u'a') + u"?q=ünïcödé"_s;
    // A 3016-byte blob: 16 bytes from hex followed by 3000 bytes of 0x7f.
    const QByteArray png = QByteArray::fromHex("89504e470d0a1a0a0000000d49484452") + QByteArray(3000, '\x7f');
    const QDateTime moment(QDate(2026, 12, 2), QTime(9, 30, 5, 250));
    {
        Table t(layouts::thumbs());
        t.setFileName(path("Thumbs.cds"));
        t.create();
        t.append();
        t.setField(1, u"Name with 'quotes' and \"doubles\""_s);
        t.setField(2, longAddress);
        t.setField(3, png);
        t.setField(4, moment);
        t.post();
        t.append(); // a record with every field empty
        t.post();
        ASSERT_TRUE(t.close());
    }
    Table t(layouts::thumbs());
    t.setFileName(path("Thumbs.cds"));
    ASSERT_EQ(t.open()->outcome, Opening::Outcome::Opened);
    // Field 0 reads 1 and then 2 for the two records without ever being set.
    EXPECT_EQ(t.field(0).toInt(), 1);
    EXPECT_EQ(t.field(1).toString(), u"Name with 'quotes' and \"doubles\""_s);
    EXPECT_EQ(t.field(2).toString(), longAddress);
    EXPECT_EQ(t.field(3).toByteArray(), png);
    EXPECT_EQ(t.field(4).toDateTime(), moment);
    t.next();
    EXPECT_EQ(t.field(0).toInt(), 2);
    // Every unset field reads back as null, not as empty text or zero.
    for (int f = 1; f <= 4; ++f)
        EXPECT_TRUE(t.field(f).isNull()) << f;

    Table accounts(layouts::emailCfg()); // no ID field; small integers and texts
    accounts.setFileName(path("EMailCfg.cds"));
    accounts.create();
    accounts.append();
    accounts.setField(0, u"Home"_s);
    accounts.setField(2, 995);
    accounts.post();
    ASSERT_TRUE(accounts.close());
    // close and then open on the same object reload from the written file.
    ASSERT_EQ(accounts.open()->outcome, Opening::Outcome::Opened);
    EXPECT_EQ(accounts.field(0).toString(), u"Home"_s);
    EXPECT_EQ(accounts.field(2).toInt(), 995);
}

// Opens the file read-only with the SQLite library and selects columns by name. The file is
// therefore a plain SQLite table named History.
TEST_F(TableFileTest, ASqliteUserReadsTheFieldsByTheirNames)
{
    writeHistory(2);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(path()).constData(), &db, SQLITE_OPEN_READONLY, nullptr),
              SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT ID, URLName, URL, SrchUrl, DateCreated FROM History ORDER BY ID",
                                 -1, &stmt, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(stmt, 0), 1);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1)), "page 0");
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 2)), "http://site0.com");
    sqlite3_finalize(stmt);
    sqlite3_close(db);
}

TEST_F(TableFileTest, CloseWritesOnlyWhenChangedOrWhenTheFileIsMissing)
{
    Table fresh(layouts::history());
    fresh.setFileName(path());
    // Opening a missing file reports Created, yet nothing is written until close.
    ASSERT_EQ(fresh.open()->outcome, Opening::Outcome::Created);
    EXPECT_FALSE(QFileInfo::exists(path()));
    ASSERT_TRUE(fresh.close());
    EXPECT_TRUE(QFileInfo::exists(path())); // a missing file is written even without changes

    writeHistory(3);
    // Stamp taken before a session that only reads, sorts and filters. An equal stamp after close
    // shows there was no rewrite and no in-place write.
    const FileStamp before = stamp(path());
    Table t(layouts::history());
    t.setFileName(path());
    EXPECT_TRUE(t.open());
    t.setIndexFieldNames(u"URLName"_s); // reading, sorting and filtering change nothing
    t.setFilter({{u"URLName"_s, u"page 1"_s}});
    ASSERT_TRUE(t.close());
    EXPECT_TRUE(stamp(path()) == before);

    EXPECT_TRUE(t.open());
    // Removing the located record marks the table changed, so close has to write.
    t.locate(u"URLName"_s, {u"page 1"_s});
    t.remove();
    ASSERT_TRUE(t.close()); // no explicit write: closing saves the delete
    EXPECT_EQ(names(path()), (QStringList{u"page 0"_s, u"page 2"_s}));
}

TEST_F(TableFileTest, ChangesReachTheFileAndAWholeCopyGoesWhereAsked)
{
    writeHistory(4);
    Table t(layouts::history());
    t.setFileName(path());
    EXPECT_TRUE(t.open());
    t.locate(u"URLName"_s, {u"page 2"_s});
    t.edit();
    t.setField(URLName, u"edited"_s);
    t.post();
    t.locate(u"URLName"_s, {u"page 0"_s});
    t.remove();
    t.append();
    t.setField(URLName, u"added"_s);
    t.post();
    // Without an argument, writeToFile saves to the table's own file. The removed record is gone,
    // the edited one keeps its place, and the appended one comes last.
    ASSERT_TRUE(t.writeToFile());
    EXPECT_EQ(names(path()), (QStringList{u"page 1"_s, u"edited"_s, u"page 3"_s, u"added"_s}));

    // With a path, the whole table goes to that file and reads back with the same names.
    ASSERT_TRUE(t.writeToFile(path("Backup.cds")));
    EXPECT_EQ(names(path("Backup.cds")), names(path()));

    // The file is replaced behind the table. loadFromFile then takes the new content and leaves
    // the cursor on its first record.
    writeHistory(2, u"other "_s);
    ASSERT_TRUE(t.loadFromFile(path()));
    EXPECT_EQ(t.recordCount(), 2);
    EXPECT_EQ(t.field(URLName).toString(), u"other 0"_s);
    // A missing file makes loadFromFile fail.
    EXPECT_FALSE(t.loadFromFile(path("Missing.cds")));
}

TEST_F(TableFileTest, ReopeningKeepsChangesThatCouldNotBeWritten)
{
    const QString folder = dir.filePath(u"gone"_s);
    QDir().mkpath(folder);
    Table t(layouts::history());
    t.setFileName(folder + u"/History.cds"_s);
    t.create();
    t.append();
    t.setField(URLName, u"unsaved visit"_s);
    t.post();
    QDir(folder).removeRecursively(); // nowhere to write to now

    // close fails because the folder is gone. open then fails as well instead of dropping the
    // unsaved record, so the table stays active with its one record.
    EXPECT_FALSE(t.close());
    EXPECT_FALSE(t.open());
    ASSERT_TRUE(t.isActive());
    EXPECT_EQ(t.recordCount(), 1);

    // Once the folder exists again, close writes the kept record.
    QDir().mkpath(folder);
    ASSERT_TRUE(t.close());
    EXPECT_EQ(names(folder + u"/History.cds"_s), QStringList{u"unsaved visit"_s});
}

TEST_F(TableFileTest, AFileThatCannotBeReadIsKeptAsideNeverReplaced)
{
    struct Case
    {
        const char* what;
        std::function<void(const QString&)> make;
    };
    // Builds a case that writes 3000 visits and then alters the raw file bytes with change.
    const auto damage = [this](const std::function<void(QByteArray&)>& change) {
        return [this, change](const QString& p) {
            writeHistory(3000);
            QByteArray bytes = orvane::test::readFile(p);
            change(bytes);
            orvane::test::writeFile(p, bytes);
        };
    };
    // Builds a case that writes 3 visits and then runs sql on the file through SQLite directly.
    const auto runSql = [this](const char* sql) {
        return [this, sql](const QString& p) {
            writeHistory(3);
            sqlite3* db = nullptr;
            sqlite3_open(QFile::encodeName(p).constData(), &db);
            ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
            sqlite3_close(db);
        };
    };
    const std::vector<Case> cases{
        {"garbage bytes",
         [](const QString& p) { orvane::test::writeFile(p, "this is not a table file at all"); }},
        {"cut short", damage([](QByteArray& b) { b.truncate(b.size() * 3 / 5); })},
        {"bits flipped in a page", damage([](QByteArray& b) {
             // XORs 64 bytes from the middle of the file with 0x5a, which flips four bits in each
             // byte.
             for (qsizetype i = b.size() / 2; i < b.size() / 2 + 64; ++i)
                 b[i] = char(b[i] ^ 0x5a);
         })},
        {"a record number at the top of the range",
         runSql("UPDATE History SET ID = 9223372036854775807 WHERE ID = 3")},
        {"a next record number at the top of the range",
         runSql("UPDATE orvane_meta SET value = 9223372036854775807 WHERE key = 'next_key'")},
        {"another table's layout",
         [](const QString& p) {
             // A file created under the passwords layout, holding no History table.
             Table other(layouts::passwords());
             other.setFileName(p);
             other.create();
             EXPECT_TRUE(other.close());
         }},
    };
    for (const Case& c : cases) {
        QFile::remove(path());
        c.make(path());
        // The damaged bytes are kept so they can be compared with the copy set aside.
        const QByteArray bytes = orvane::test::readFile(path());

        Table t(layouts::history());
        t.setFileName(path());
        const OpenReport report = t.open();
        ASSERT_TRUE(report) << c.what;
        // KeptAside means the unreadable bytes sit unchanged at keptAsidePath, while the table
        // opens active and empty.
        ASSERT_EQ(report->outcome, Opening::Outcome::KeptAside) << c.what;
        EXPECT_FALSE(report->readError.isEmpty());
        EXPECT_EQ(orvane::test::readFile(report->keptAsidePath), bytes) << c.what;
        EXPECT_TRUE(t.isActive());
        EXPECT_EQ(t.recordCount(), 0);
        // Closing writes the empty table under the original name, which then reads as an empty
        // history.
        ASSERT_TRUE(t.close());
        EXPECT_EQ(names(path()), QStringList()) << c.what;
    }
}

// Runs `prepare` and then `write` in a child process, and kills the child `delayUs` after the write
// began; answers whether the write had finished by then.
bool killDuringWrite(const std::function<void(Table&)>& prepare, int delayUs, const QString& file)
{
    int began[2];
    // If no pipe can be made, the answer is "finished", which ends the caller's loop.
    if (pipe(began) != 0)
        return true;
    const pid_t child = fork();
    // The child opens its own Table on the file and prepares its changes. It writes one byte to
    // the pipe just before writing the table.
    if (child == 0) {
        Table t(layouts::history());
        t.setFileName(file);
        EXPECT_TRUE(t.open());
        prepare(t);
        [[maybe_unused]] const ssize_t n = write(began[1], "w", 1);
        EXPECT_TRUE(t.writeToFile());
        _exit(0);
    }
    char byte;
    // Blocks until the child signals, so the delay counts from the start of the write rather than
    // from the fork.
    [[maybe_unused]] const ssize_t n = read(began[0], &byte, 1);
    usleep(useconds_t(delayUs));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    close(began[0]);
    close(began[1]);
    // WIFEXITED is true only if the child reached _exit before SIGKILL arrived, which means
    // writeToFile had returned.
    return WIFEXITED(status);
}

// Renames each visit to "new N", where N is its ID minus one. writeHistory's IDs start at 1, so
// "page 5" becomes "new 5".
void renameAll(Table& t)
{
    for (t.first(); !t.eof(); t.next()) {
        t.edit();
        t.setField(URLName, u"new "_s + QString::number(t.field(0).toInt() - 1));
        t.post();
    }
}

TEST_F(TableFileTest, NumbersOfAnotherKindOrOutOfRangeReadAsEmptyNeverCut)
{
    QFile::remove(path("Options.cds"));
    Table options(layouts::options());
    options.setFileName(path("Options.cds"));
    options.create();
    options.append();
    options.post();
    ASSERT_TRUE(options.close());
    sqlite3* db = nullptr;
    sqlite3_open(QFile::encodeName(path("Options.cds")).constData(), &db);
    // WinLeft is out of range, WinTop is text and WinWidth is a fraction. DispToolBar is set to 7,
    // which must also read as empty. Only WinHeight is a plain fitting integer.
    ASSERT_EQ(sqlite3_exec(db,
                           "UPDATE Options SET WinLeft = 99999999999, WinTop = 'left', WinWidth = 2.5, "
                           "WinHeight = 700, DispToolBar = 7",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);

    ASSERT_EQ(options.open()->outcome, Opening::Outcome::Opened);
    const TableLayout& layout = layouts::options();
    const auto field = [&](const char* name) {
        return options.field(layout.fieldIndex(QString::fromLatin1(name)));
    };
    // Each unreadable value reads as null instead of being cut, rounded or parsed.
    for (const char* unreadable : {"WinLeft", "WinTop", "WinWidth", "DispToolBar"})
        EXPECT_TRUE(field(unreadable).isNull()) << unreadable;
    EXPECT_EQ(field("WinHeight").toInt(), 700);
}

TEST_F(TableFileTest, OpeningRemovesWhatAKilledWholeWriteLeftBehind)
{
    writeHistory(2);
    // A leftover .writing file beside the table is what a killed whole write leaves. Opening reads
    // the real file and removes the leftover.
    orvane::test::writeFile(path() + u".writing"_s, "half a table");
    EXPECT_EQ(names(path()), pages(2));
    EXPECT_FALSE(QFileInfo::exists(path() + u".writing"_s));
}

TEST_F(TableFileTest, AKilledWriteLeavesThePreviousContentWhole)
{
    // 20000 records make the write long enough for a kill in 2 ms steps to land inside it.
    const int count = 20000;
    const QStringList old = pages(count);
    const QStringList renamed = pages(count, u"new "_s);
    // Both ways of writing: the whole table through a new file, and a transaction of the changes.
    const std::vector<std::pair<const char*, std::function<void(Table&)>>> ways{
        {"whole",
         [&](Table& t) {
             EXPECT_TRUE(t.loadFromFile(t.fileName()));
             renameAll(t);
         }},
        {"changes", renameAll},
    };
    for (const auto& [how, prepare] : ways) {
        writeHistory(count);
        int caught = 0;
        // Delays grow by 2 ms up to 2 s. The loop stops once a write finishes before its kill, or
        // once three kills have caught the old content.
        for (int delay = 0; delay < 2000000 && caught < 3; delay += 2000) {
            const bool finished = killDuringWrite(prepare, delay, path());
            const QStringList now = names(path());
            // At whatever moment the kill lands, the file holds all old names or all new names,
            // never a mix or a shorter list.
            ASSERT_TRUE(now == old || now == renamed) << how << " left " << now.size() << " records";
            if (finished)
                break;
            // A kill that left the old content counts as caught in progress. If the new content
            // landed without the child exiting, the file is rewritten with the old names for the
            // next try.
            if (now == old)
                ++caught;
            else
                writeHistory(count);
        }
        EXPECT_GT(caught, 0) << how << ": no write was caught in progress";
        QFile::remove(path());
    }
}

} // namespace
