/*
 * Reads and writes table files kept as SQLite databases: one table named by the layout, whose
 * rowid is the record key, and an orvane_meta table holding the layout name, a format number and
 * the next key. A read opens the file, checks its structure and layout inside one transaction and
 * decodes each row into a Record; readReceived adds a read-only, data-only setup and a work
 * budget. writeWhole builds a new file beside the old one and renames it into place; writeChanges
 * and appendRecord change an existing file of the exact layout in one transaction. Db, Statement
 * and Transaction close, finalise and roll back when they go out of scope.
 */
#include "store/TableFile.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <sqlite3.h>

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <system_error>

namespace orvane::store::tablefile {
namespace {

// schemaMismatch compares this exact text with the sql sqlite_schema keeps, so a change here makes
// it reject files made with the old text.
const char* const kMetaDdl = "CREATE TABLE orvane_meta(key TEXT PRIMARY KEY, value)";
constexpr int kFormatVersion = 1;

class Db
{
public:
    // NOMUTEX drops SQLite's own locking of the connection, so one Db is used by one thread at a
    // time. The busy timeout makes a statement wait up to 2000 ms for another connection's lock
    // before failing.
    Db(const QString& path, int flags)
    {
        rc_ =
            sqlite3_open_v2(QFile::encodeName(path).constData(), &db_, flags | SQLITE_OPEN_NOMUTEX, nullptr);
        if (db_)
            sqlite3_busy_timeout(db_, 2000);
    }
    ~Db() { sqlite3_close(db_); }
    Db(const Db&) = delete;
    Db& operator=(const Db&) = delete;

    bool ok() const { return rc_ == SQLITE_OK; }
    sqlite3* handle() const { return db_; }
    QString error() const
    {
        return db_ ? QString::fromUtf8(sqlite3_errmsg(db_)) : QStringLiteral("out of memory");
    }
    bool exec(const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }
    bool exec(const QString& sql) { return exec(sql.toUtf8().constData()); }

private:
    sqlite3* db_ = nullptr;
    int rc_ = SQLITE_ERROR;
};

class Statement
{
public:
    // A statement that fails to prepare leaves stmt_ null; ok() then answers false and the Db's
    // error says why.
    Statement(Db& db, const QString& sql)
    {
        const QByteArray utf8 = sql.toUtf8();
        sqlite3_prepare_v2(db.handle(), utf8.constData(), int(utf8.size()), &stmt_, nullptr);
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool ok() const { return stmt_ != nullptr; }
    sqlite3_stmt* handle() const { return stmt_; }
    int step() { return sqlite3_step(stmt_); }
    // The reset after each step lets a loop bind and run the same statement again; bindings stay
    // until they are bound over.
    bool run()
    {
        const int rc = sqlite3_step(stmt_);
        sqlite3_reset(stmt_);
        return rc == SQLITE_DONE;
    }

private:
    sqlite3_stmt* stmt_ = nullptr;
};

// Rolls the transaction back unless it was committed.
class Transaction
{
public:
    // A transaction that never began rolls nothing back; one whose COMMIT failed is rolled back
    // here.
    Transaction(Db& db, const char* begin) : db_(db) { begun_ = db_.exec(begin); }
    ~Transaction()
    {
        if (begun_ && !committed_)
            db_.exec("ROLLBACK");
    }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    bool begun() const { return begun_; }
    bool commit() { return committed_ = db_.exec("COMMIT"); }

private:
    Db& db_;
    bool begun_ = false;
    bool committed_ = false;
};

QString quoted(const QString& identifier)
{
    return u'"' + identifier + u'"';
}

QString sqlType(const FieldDef& f)
{
    switch (f.type) {
    // INTEGER PRIMARY KEY makes this column the rowid itself, so the key and the field are one
    // value in the file.
    case FieldType::AutoInc:
        return QStringLiteral("INTEGER PRIMARY KEY");
    case FieldType::Text:
        // The size becomes part of the table's DDL, which schemaMismatch compares; SQLite does not
        // limit the text by it.
        return QStringLiteral("VARCHAR(%1)").arg(f.size);
    case FieldType::SmallInt:
        return QStringLiteral("SMALLINT");
    case FieldType::Integer:
        return QStringLiteral("INTEGER");
    case FieldType::Boolean:
        return QStringLiteral("BOOLEAN");
    case FieldType::DateTime:
        return QStringLiteral("DATETIME");
    case FieldType::Picture:
        return QStringLiteral("BLOB");
    }
    return {};
}

QString tableDdl(const TableLayout& layout)
{
    QStringList columns;
    for (const FieldDef& f : layout.fields)
        columns << quoted(f.name) + u' ' + sqlType(f);
    return QStringLiteral("CREATE TABLE %1(%2)").arg(quoted(layout.tableName()), columns.join(u", "));
}

bool hasAutoInc(const TableLayout& layout)
{
    return layout.autoIncField() >= 0;
}

// For a table T with fields A and B and no autoincrement field this gives INSERT OR REPLACE INTO
// "T"(rowid,"A","B") VALUES(?,?,?); a row with the same rowid is replaced, which is how edited
// records are stored.
QString upsertSql(const TableLayout& layout)
{
    QStringList columns;
    if (!hasAutoInc(layout))
        columns << QStringLiteral("rowid");
    for (const FieldDef& f : layout.fields)
        columns << quoted(f.name);
    QStringList params(columns.size(), QStringLiteral("?"));
    return QStringLiteral("INSERT OR REPLACE INTO %1(%2) VALUES(%3)")
        .arg(quoted(layout.tableName()), columns.join(u','), params.join(u','));
}

// The record number and the first `fieldCount` fields, the ones the file holds.
QString selectSql(const TableLayout& layout, size_t fieldCount)
{
    QStringList columns{QStringLiteral("rowid")};
    for (size_t i = 0; i < fieldCount; ++i)
        columns << quoted(layout.fields[i].name);
    return QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid")
        .arg(columns.join(u','), quoted(layout.tableName()));
}

void bindValue(sqlite3_stmt* stmt, int param, const QVariant& v, FieldType type)
{
    // A null variant binds SQL NULL whatever the field type.
    if (v.isNull()) {
        sqlite3_bind_null(stmt, param);
        return;
    }
    switch (type) {
    case FieldType::Text: {
        const QByteArray utf8 = v.toString().toUtf8();
        // SQLITE_TRANSIENT makes SQLite copy the bytes, since the QByteArray is gone when the case
        // ends.
        sqlite3_bind_text(stmt, param, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
        break;
    }
    case FieldType::DateTime: {
        // Moments are stored as ISO text with milliseconds, as columnValue parses them.
        const QByteArray iso = v.toDateTime().toString(Qt::ISODateWithMs).toUtf8();
        sqlite3_bind_text(stmt, param, iso.constData(), int(iso.size()), SQLITE_TRANSIENT);
        break;
    }
    case FieldType::Picture: {
        const QByteArray bytes = v.toByteArray();
        sqlite3_bind_blob(stmt, param, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
        break;
    }
    case FieldType::Boolean:
        sqlite3_bind_int(stmt, param, v.toBool() ? 1 : 0);
        break;
    default:
        sqlite3_bind_int64(stmt, param, v.toLongLong());
        break;
    }
}

// A stored number as its field holds it; one of another kind or out of the field's range cannot be read
// and is taken as empty, never cut to fit.
QVariant wholeNumber(sqlite3_stmt* stmt, int col, qint64 lowest, qint64 highest)
{
    if (sqlite3_column_type(stmt, col) != SQLITE_INTEGER)
        return {};
    const qint64 n = sqlite3_column_int64(stmt, col);
    // For a SmallInt field holding 40000, 40000 > 32767, so the value reads as empty.
    return n < lowest || n > highest ? QVariant() : QVariant(int(n));
}

QVariant columnValue(sqlite3_stmt* stmt, int col, FieldType type)
{
    if (sqlite3_column_type(stmt, col) == SQLITE_NULL)
        return {};
    switch (type) {
    case FieldType::Text:
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, col)),
                                 sqlite3_column_bytes(stmt, col));
    case FieldType::DateTime:
        return QDateTime::fromString(
            QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, col))),
            Qt::ISODateWithMs);
    case FieldType::Picture: {
        const void* blob = sqlite3_column_blob(stmt, col);
        return QByteArray(static_cast<const char*>(blob), sqlite3_column_bytes(stmt, col));
    }
    case FieldType::Boolean: {
        // A boolean column holds only 0 or 1; a stored 2 reads as empty.
        const QVariant n = wholeNumber(stmt, col, 0, 1);
        return n.isNull() ? n : QVariant(n.toInt() != 0);
    }
    case FieldType::SmallInt:
        return wholeNumber(stmt, col, -32768, 32767);
    case FieldType::Integer:
        return wholeNumber(stmt, col, -2147483648LL, 2147483647);
    case FieldType::AutoInc:
        return wholeNumber(stmt, col, 1, kMaxRecordNumber);
    }
    return {};
}

// A text stays the UTF-8 the file holds: it is read as a text when asked for, as columnValue reads it.
void appendColumn(RecordValues& values, sqlite3_stmt* stmt, int col, FieldType type)
{
    if (type == FieldType::Text && sqlite3_column_type(stmt, col) != SQLITE_NULL) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, col));
        values.appendText(QByteArrayView(text, sqlite3_column_bytes(stmt, col)));
        return;
    }
    values.append(columnValue(stmt, col, type));
}

bool bindRecord(Statement& stmt, const TableLayout& layout, const Record& r)
{
    // Parameters follow upsertSql's column order: the key as rowid first when there is no
    // autoincrement field, then each field. An autoincrement field is bound from the key, not from
    // its stored value.
    int param = 1;
    if (!hasAutoInc(layout))
        sqlite3_bind_int64(stmt.handle(), param++, r.key);
    for (size_t i = 0; i < layout.fields.size(); ++i, ++param) {
        if (layout.fields[i].type == FieldType::AutoInc)
            sqlite3_bind_int64(stmt.handle(), param, r.key);
        else
            bindValue(stmt.handle(), param, r.values.value(qsizetype(i)), layout.fields[i].type);
    }
    return stmt.run();
}

bool insertRecords(Db& db, const TableLayout& layout, const std::vector<const Record*>& records)
{
    Statement insert(db, upsertSql(layout));
    if (!insert.ok())
        return false;
    // The first failing row stops the loop; the caller's transaction then rolls back what was
    // inserted.
    for (const Record* r : records) {
        if (!bindRecord(insert, layout, *r))
            return false;
    }
    return true;
}

bool putMeta(Db& db, const char* key, const QVariant& value)
{
    Statement put(db, QStringLiteral("INSERT OR REPLACE INTO orvane_meta(key, value) VALUES(?, ?)"));
    if (!put.ok())
        return false;
    sqlite3_bind_text(put.handle(), 1, key, -1, SQLITE_STATIC);
    // Text values are stored as text, every other value as a 64-bit number.
    if (value.typeId() == QMetaType::QString)
        bindValue(put.handle(), 2, value, FieldType::Text);
    else
        bindValue(put.handle(), 2, value, FieldType::Integer);
    return put.run();
}

QVariant getMeta(Db& db, const char* key)
{
    Statement get(db, QStringLiteral("SELECT value FROM orvane_meta WHERE key = ?"));
    if (!get.ok())
        return {};
    sqlite3_bind_text(get.handle(), 1, key, -1, SQLITE_STATIC);
    // A missing key answers an invalid variant, which reads as 0 through toLongLong.
    if (get.step() != SQLITE_ROW)
        return {};
    if (sqlite3_column_type(get.handle(), 0) == SQLITE_TEXT)
        return columnValue(get.handle(), 0, FieldType::Text);
    return QVariant::fromValue(sqlite3_column_int64(get.handle(), 0));
}

// The key a record added now gets: above every key in the file and every key it handed out once.
qint64 nextKeyIn(Db& db, const TableLayout& layout)
{
    Statement highest(db, QStringLiteral("SELECT max(rowid) FROM %1").arg(quoted(layout.tableName())));
    // On an empty table max(rowid) is NULL, read as 0, so afterHighest is 1. With a highest rowid
    // of 41 and next_key 45 the answer is 45: keys of deleted records are not handed out again.
    const qint64 afterHighest =
        highest.ok() && highest.step() == SQLITE_ROW ? sqlite3_column_int64(highest.handle(), 0) + 1 : 0;
    return std::max(afterHighest, getMeta(db, "next_key").toLongLong());
}

// How many of the layout's fields the file holds, in their order: all of them, or for a layout that grew,
// at least those of its old files. Nothing, with `error` saying what the file holds instead, otherwise.
std::optional<size_t> storedFields(Db& db, const TableLayout& layout, QString& error)
{
    // Counting schema entries makes SQLite read the file's header, so a file that is no database
    // fails here with SQLite's own error.
    Statement probe(db, QStringLiteral("SELECT count(*) FROM sqlite_schema"));
    if (!probe.ok() || probe.step() != SQLITE_ROW) {
        error = db.error();
        return std::nullopt;
    }
    const QString stored = getMeta(db, "layout").toString();
    if (stored.isEmpty() || stored != layout.fileName) {
        error = stored.isEmpty()
                    ? QStringLiteral("it is not a table file of this program")
                    : QStringLiteral("it holds the table %1, not %2").arg(stored, layout.fileName);
        return std::nullopt;
    }
    Statement info(db, QStringLiteral("PRAGMA table_info(%1)").arg(quoted(layout.tableName())));
    size_t column = 0;
    bool sameNames = true;
    // Columns are matched by name in order, and the loop stops at the first one that differs or
    // lies past the layout.
    while (sameNames && info.ok() && info.step() == SQLITE_ROW) {
        const auto name =
            QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(info.handle(), 1)));
        sameNames = column < layout.fields.size() && layout.fields[column].name == name;
        column += sameNames ? 1 : 0;
    }
    // For a layout of 8 fields with fieldsOfOldFiles 6, a file whose first 6 columns match answers
    // 6, one with 7 answers 7, and one with a ninth column fails.
    const bool oldFile = layout.fieldsOfOldFiles > 0 && column >= layout.fieldsOfOldFiles;
    if (sameNames && (column == layout.fields.size() || oldFile))
        return column;
    error = QStringLiteral("its fields differ from those of %1").arg(layout.fileName);
    return std::nullopt;
}

// Empty when the file holds a table of exactly this layout; otherwise says what it holds instead.
QString layoutMismatch(Db& db, const TableLayout& layout)
{
    QString error;
    const std::optional<size_t> fields = storedFields(db, layout, error);
    // A file accepted only as an old form counts as a mismatch here, since change writes bind
    // every field of the layout.
    if (fields && *fields != layout.fields.size())
        error = QStringLiteral("it was written before the fields of %1 grew").arg(layout.fileName);
    return error;
}

// Empty when every record was read; otherwise why not. Fields the file does not hold read as empty.
QString readRecords(Db& db, const TableLayout& layout, size_t fieldsStored, TableContent& content)
{
    Statement select(db, selectSql(layout, fieldsStored));
    if (!select.ok())
        return db.error();
    const int fieldCount = int(layout.fields.size());
    // One scratch RecordValues is refilled for each row, so its buffer grows once, and each record
    // keeps a compacted copy.
    RecordValues values;
    int rc;
    while ((rc = select.step()) == SQLITE_ROW) {
        auto r = std::make_unique<Record>();
        r->key = sqlite3_column_int64(select.handle(), 0);
        // A rowid out of range fails the whole read rather than being skipped.
        if (r->key < 1 || r->key > kMaxRecordNumber)
            return QStringLiteral("the record number %1 is out of range").arg(r->key);
        values.clear();
        for (int i = 0; i < fieldCount; ++i) {
            if (size_t(i) < fieldsStored)
                appendColumn(values, select.handle(), i + 1, layout.fields[size_t(i)].type);
            else
                values.append(QVariant());
        }
        r->values = values.compacted();
        content.nextKey = std::max(content.nextKey, r->key + 1);
        content.records.push_back(std::move(r));
    }
    // A step that ends in anything but SQLITE_DONE, such as an interrupt, fails the read.
    return rc == SQLITE_DONE ? QString() : db.error();
}

bool syncPath(const QString& path, int flags)
{
    // Used on the new file and then on its folder; syncing the folder makes the rename itself
    // reach the disk.
    const int fd = ::open(QFile::encodeName(path).constData(), flags);
    if (fd < 0)
        return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

QString createWhole(const QString& path, const TableLayout& layout, const std::vector<const Record*>& records,
                    qint64 nextKey)
{
    Db db(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    if (!db.ok())
        return db.error();
    // The file is private until it is renamed into place, so it needs no journal of its own.
    db.exec("PRAGMA journal_mode=OFF");
    db.exec("PRAGMA synchronous=OFF");
    Transaction tx(db, "BEGIN");
    // The chain stops at the first step that fails, and db.error() then says why.
    const bool written = tx.begun() && db.exec(kMetaDdl) && db.exec(tableDdl(layout)) &&
                         putMeta(db, "layout", layout.fileName) && putMeta(db, "format", kFormatVersion) &&
                         putMeta(db, "next_key", nextKey) && insertRecords(db, layout, records) &&
                         tx.commit();
    return written ? QString() : db.error();
}

// Empty when SQLite finds the file's structure sound; otherwise its first finding.
QString structureFault(Db& db)
{
    // quick_check(1) stops at the first finding, and answers the single row "ok" when there is
    // none.
    Statement check(db, QStringLiteral("PRAGMA quick_check(1)"));
    if (!check.ok() || check.step() != SQLITE_ROW)
        return db.error();
    const auto finding =
        QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(check.handle(), 0)));
    return finding == QLatin1String("ok") ? QString() : QStringLiteral("the file is damaged: ") + finding;
}

// Reads every record of an open file of this layout in one read transaction.
Result<TableContent> readOpen(Db& db, const TableLayout& layout)
{
    // Never committed: the destructor rolls back, which ends a read transaction without changing
    // anything, and all reads in it see one state of the file.
    Transaction tx(db, "BEGIN");
    if (QString fault = structureFault(db); !fault.isEmpty())
        return Failure{fault};
    QString error;
    const std::optional<size_t> fields = storedFields(db, layout, error);
    if (!fields)
        return Failure{error};
    TableContent content;
    if (error = readRecords(db, layout, *fields, content); !error.isEmpty())
        return Failure{error};
    const QVariant promised = getMeta(db, "next_key");
    // next_key above kMaxRecordNumber + 1 fails the read; a missing one reads as 0, leaving the
    // next key from the rows.
    if (promised.toLongLong() > kMaxRecordNumber + 1)
        return Failure{QStringLiteral("the next record number is out of range")};
    content.nextKey = std::max(content.nextKey, promised.toLongLong());
    return content;
}

// SQLite asks after every thousand instructions whether to go on; it stops once the budget is spent.
int spendWork(void* budget)
{
    // A nonzero answer interrupts the running statement, and the budget is left below zero for
    // readReceived to check. A budget of 5 allows five calls and stops at the sixth.
    return --*static_cast<int*>(budget) < 0 ? 1 : 0;
}

// A file from outside may hold anything SQLite can store, code included: none of it runs here.
bool treatAsData(Db& db, int& budget)
{
    sqlite3* handle = db.handle();
    bool set = true;
    for (const auto& [option, value] :
         {std::pair{SQLITE_DBCONFIG_DEFENSIVE, 1}, std::pair{SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0},
          std::pair{SQLITE_DBCONFIG_ENABLE_TRIGGER, 0}, std::pair{SQLITE_DBCONFIG_ENABLE_VIEW, 0}})
        set = set && sqlite3_db_config(handle, option, value, nullptr) == SQLITE_OK;
    // No databases can be attached, and every statement on this connection spends from the budget.
    sqlite3_limit(handle, SQLITE_LIMIT_ATTACHED, 0);
    sqlite3_progress_handler(handle, 1000, spendWork, &budget);
    return set && db.exec("PRAGMA cell_size_check=ON");
}

QString columnText(sqlite3_stmt* stmt, int col)
{
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, col)));
}

// Empty when the schema is exactly what writeWhole makes for the layout; otherwise what it holds besides.
QString schemaMismatch(Db& db, const TableLayout& layout)
{
    // The meta table's primary key brings its own automatic index, whose sql column is NULL;
    // columnText reads that as an empty string, matching the trailing bar.
    QStringList expected{QStringLiteral("table|orvane_meta|orvane_meta|") + QLatin1String(kMetaDdl),
                         QStringLiteral("index|sqlite_autoindex_orvane_meta_1|orvane_meta|"),
                         QStringLiteral("table|%1|%1|%2").arg(layout.tableName(), tableDdl(layout))};
    Statement entries(db, QStringLiteral("SELECT type, name, tbl_name, sql FROM sqlite_schema"));
    if (!entries.ok())
        return db.error();
    QStringList found;
    int rc;
    // Reading stops once found has one entry more than expected, so a file with a large schema is
    // not read whole.
    while ((rc = entries.step()) == SQLITE_ROW && found.size() <= expected.size())
        found << QStringList{columnText(entries.handle(), 0), columnText(entries.handle(), 1),
                             columnText(entries.handle(), 2), columnText(entries.handle(), 3)}
                     .join(u'|');
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        return db.error();
    expected.sort();
    found.sort();
    if (found != expected)
        return QStringLiteral("it holds more than the table %1 or another form of it (views, triggers, "
                              "virtual tables and indexes are never read)")
            .arg(layout.fileName);
    return {};
}

} // namespace

Result<TableContent> read(const QString& path, const TableLayout& layout)
{
    // A file without write permission is opened read-only, so it can still be read.
    const int flags = QFileInfo(path).isWritable() ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READONLY;
    Db db(path, flags);
    if (!db.ok())
        return Failure{db.error()};
    return readOpen(db, layout);
}

Result<TableContent> readReceived(const QString& path, const TableLayout& layout, int workBudget)
{
    // Immutable: nothing is locked, journalled or written, not even a journal the file points to.
    QUrl uri = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath());
    uri.setQuery(QStringLiteral("immutable=1"));
    Db db(QString::fromLatin1(uri.toEncoded()), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI);
    if (!db.ok())
        return Failure{db.error()};
    if (!treatAsData(db, workBudget))
        return Failure{QStringLiteral("it cannot be opened as data only: ") + db.error()};
    if (QString mismatch = schemaMismatch(db, layout); !mismatch.isEmpty())
        return Failure{mismatch};
    Result<TableContent> result = readOpen(db, layout);
    // An interrupt shows up in readOpen as a plain read error; the spent budget gives the real
    // reason instead.
    if (workBudget < 0)
        return Failure{QStringLiteral("reading it takes too much work")};
    return result;
}

Result<void> writeWhole(const QString& path, const TableLayout& layout,
                        const std::vector<const Record*>& records, qint64 nextKey)
{
    const QString temp = path + QStringLiteral(".writing");
    // A leftover temporary file is removed first, so createWhole starts from an empty file rather
    // than failing on tables it already holds.
    QFile::remove(temp);
    QString error = createWhole(temp, layout, records, nextKey);
    if (error.isEmpty() && !syncPath(temp, O_RDONLY))
        error = QStringLiteral("the new file could not be flushed to disk");
    std::error_code ec;
    // The rename puts the new file over the old one in one step, so the path holds either the old
    // content or the new.
    if (error.isEmpty())
        std::filesystem::rename(QFile::encodeName(temp).constData(), QFile::encodeName(path).constData(), ec);
    if (error.isEmpty() && ec)
        error = QString::fromStdString(ec.message());
    // On any failure the temporary file goes and the old file is left as it was.
    if (!error.isEmpty()) {
        QFile::remove(temp);
        return Failure{QStringLiteral("%1 could not be written: %2").arg(path, error)};
    }
    syncPath(QFileInfo(path).absolutePath(), O_RDONLY | O_DIRECTORY);
    return {};
}

Result<void> writeChanges(const QString& path, const TableLayout& layout, const TableChanges& changes,
                          bool* notApplicable)
{
    *notApplicable = !QFileInfo::exists(path);
    if (*notApplicable)
        return {};
    Db db(path, SQLITE_OPEN_READWRITE);
    // A missing file, or one of another or older layout, answers notApplicable, so the caller
    // writes the file whole.
    if (!db.ok() || !layoutMismatch(db, layout).isEmpty()) {
        *notApplicable = true;
        return {};
    }
    // BEGIN IMMEDIATE takes the write lock at once, waiting through the busy timeout, so no other
    // writer changes the file between these statements.
    Transaction tx(db, "BEGIN IMMEDIATE");
    bool written = tx.begun();
    Statement remove(db, QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(quoted(layout.tableName())));
    written = written && remove.ok();
    for (size_t i = 0; written && i < changes.deletedKeys.size(); ++i) {
        sqlite3_bind_int64(remove.handle(), 1, changes.deletedKeys[i]);
        written = remove.run();
    }
    // Deletes come before upserts; next_key is stored too, so keys of deleted records are not
    // handed out again.
    written = written && insertRecords(db, layout, changes.upserts) &&
              putMeta(db, "next_key", changes.nextKey) && tx.commit();
    if (!written)
        return Failure{QStringLiteral("%1 could not be written: %2").arg(path, db.error())};
    return {};
}

Result<void> appendRecord(const QString& path, const TableLayout& layout, RecordValues values,
                          bool* notApplicable)
{
    Db db(path, SQLITE_OPEN_READWRITE); // never creates the file
    *notApplicable = !db.ok() || !layoutMismatch(db, layout).isEmpty();
    if (*notApplicable)
        return {};
    const auto notWritten = [&path](const QString& why) {
        return Failure{QStringLiteral("%1 could not be written: %2").arg(path, why)};
    };
    Transaction tx(db, "BEGIN IMMEDIATE");
    if (!tx.begun())
        return notWritten(db.error());
    // The key is read inside the write transaction, so a concurrent append waits and then reads
    // the key this one stored.
    Record record{nextKeyIn(db, layout), std::move(values)};
    if (record.key > kMaxRecordNumber)
        return notWritten(QStringLiteral("the next record number is out of range"));
    if (const int autoField = layout.autoIncField(); autoField >= 0)
        record.values.set(autoField, int(record.key));
    if (!insertRecords(db, layout, {&record}) || !putMeta(db, "next_key", record.key + 1) || !tx.commit())
        return notWritten(db.error());
    return {};
}

std::optional<qint64> countRecords(const QString& path, const TableLayout& layout)
{
    Db db(path, SQLITE_OPEN_READONLY);
    if (!db.ok() || !layoutMismatch(db, layout).isEmpty())
        return std::nullopt;
    Statement count(db, QStringLiteral("SELECT count(*) FROM %1").arg(quoted(layout.tableName())));
    if (!count.ok() || count.step() != SQLITE_ROW)
        return std::nullopt;
    return sqlite3_column_int64(count.handle(), 0);
}

QString keepAside(const QString& path)
{
    const QString stem = path + QStringLiteral(".unreadable-") +
                         QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmss"));
    // When the stamped name is taken, -2, -3 and so on are tried until one is free.
    QString target = stem;
    for (int n = 2; QFileInfo::exists(target); ++n)
        target = stem + u'-' + QString::number(n);
    if (!QFile::rename(path, target))
        return {};
    // A rollback journal named after the database moves with it, so SQLite still finds it beside
    // the kept file; its result is not checked.
    QFile::rename(path + QStringLiteral("-journal"), target + QStringLiteral("-journal"));
    return target;
}

} // namespace orvane::store::tablefile
