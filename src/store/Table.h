#pragma once

#include "base/Result.h"
#include "store/Record.h"
#include "store/TableLayout.h"

#include <QString>
#include <QVariant>

#include <memory>
#include <optional>
#include <set>
#include <vector>

namespace orvane::store {

// One term of a filter: the field must hold exactly this value.
struct FilterTerm
{
    QString field;
    QVariant value;
};
// Terms joined by AND; no terms shows every record.
using TableFilter = std::vector<FilterTerm>;

// How a table file was found when it was opened. A file that could not be read but was moved aside is no
// failure: the table starts empty, and the user is told where the old file went.
struct Opening
{
    enum class Outcome
    {
        Opened,   // the file was read
        Created,  // there was no file: the table starts empty
        KeptAside // the file could not be read (readError): it was renamed to keptAsidePath
    };
    Outcome outcome = Outcome::Opened;
    QString readError;
    QString keptAsidePath;
};
// Opening fails when the file could be neither read nor moved aside (the table stays closed), or when an
// open table could not write its changes before reading again (it stays open, its changes kept); the
// failure says why the file could not be read, or written.
using OpenReport = Result<Opening>;

// Whether the table holds what its file held, rather than starting empty.
inline bool fileWasRead(const OpenReport& report)
{
    return report && report->outcome == Opening::Outcome::Opened;
}

// A table of typed records bound to one table file: read whole when opened, changed in memory, and
// written back whole (or as one transaction of its changes) when written or closed.
class Table
{
public:
    explicit Table(const TableLayout& layout);
    ~Table();
    Table(const Table&) = delete;
    Table& operator=(const Table&) = delete;

    const TableLayout& layout() const { return *layout_; }
    void setFileName(const QString& path) { fileName_ = path; }
    const QString& fileName() const { return fileName_; }

    // Reads the file bound by setFileName, or starts empty when there is none. The first table object of
    // this program to open a file holds it: another one may read it, but not write it while it is held.
    OpenReport open();
    void create();
    Result<void> close(); // writes first when changed or when the file is missing
    bool isActive() const { return active_; }
    bool isChanged() const;

    // Becomes a copy of `other`'s records, bound to no file: something to walk in an order of its own
    // while `other` is in use. It never writes.
    void copyOf(const Table& other);

    Result<void> writeToFile();
    // Adds a record of these values to the bound file without reading the table: a table written far more
    // often than it is read (the history) need not be held in memory for it. Answers false, writing
    // nothing, when the table is open, another table object holds the file, or the file is missing or not
    // of this layout: the caller then opens the table and adds the record there.
    Result<bool> appendUnread(const QVariantList& values);
    // The records of the bound file, counted without reading the table; nothing when the table is open or
    // the file cannot be counted.
    std::optional<int> countUnread() const;
    Result<void> writeToFile(const QString& path);
    Result<void> loadFromFile(const QString& path);
    // Why the last operation failed. The cursor's own operations (post, locate, filters, index) answer
    // only true or false; the file's answer their Result. The main window still reads it after a write.
    const QString& lastError() const { return lastError_; }

    bool setIndexFieldNames(const QString& names); // fields separated by ";", empty for the order added
    const QString& indexFieldNames() const { return indexNames_; }
    bool setFilter(const TableFilter& terms);
    bool locate(const QString& fieldNames, const QVariantList& values);

    void first();
    void next();
    void prior();
    void last();
    bool eof() const { return eof_; }
    int recordCount() const { return int(view_.size()); }

    void append();
    bool edit();
    bool post();
    void cancel();
    bool remove();
    void emptyTable(); // deletes every record
    bool isEditing() const { return state_ != State::Browse; }

    QVariant field(int position) const;
    void setField(int position, const QVariant& value);

private:
    enum class State
    {
        Browse,
        Insert,
        Edit
    };
    struct IndexPart
    {
        int field;
        FieldType type;
    };
    struct FilterPart
    {
        int field;
        QVariant value;
    };

    void reset();
    void adopt(struct TableContent& content);
    bool lessInIndex(const Record* a, const Record* b) const;
    bool matchesFilter(const Record& r) const;
    void rebuildView();
    void sortView();
    void placeInView(Record* r);
    bool stillInPlace(int at) const;
    void checkBrowseMode();
    std::vector<std::unique_ptr<Record>>::iterator rowWithKey(qint64 key);
    void clampCursor();
    std::vector<const Record*> recordsInKeyOrder() const;
    Failure failure(const QString& error); // logged, and kept as the last error
    bool fail(const QString& error);
    bool claimFile(); // false when another table object holds the file
    void releaseFile();

    const TableLayout* layout_;
    QString fileName_;
    QString lastError_;
    bool active_ = false;
    bool fileMissing_ = false;
    QString claimedFile_; // the file this object holds open, empty when none

    std::vector<std::unique_ptr<Record>> rows_; // by key, which is the order in which records were added
    qint64 nextKey_ = 1;
    std::set<qint64> upserted_;
    std::set<qint64> deleted_;
    bool rewriteWhole_ = false;

    QString indexNames_;
    std::vector<IndexPart> index_;
    std::vector<FilterPart> filterParts_;
    std::vector<Record*> view_;
    int pos_ = 0;
    bool eof_ = true;

    State state_ = State::Browse;
    Record buffer_;
};

} // namespace orvane::store
