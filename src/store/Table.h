#pragma once

#include "store/Record.h"
#include "store/TableLayout.h"

#include <QString>
#include <QVariant>

#include <memory>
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

struct OpenReport
{
    enum class Outcome
    {
        Opened,    // the file was read
        Created,   // there was no file: the table starts empty
        KeptAside, // the file could not be read: it was renamed to keptAsidePath, the table starts empty
        Failed     // the file could not be read nor moved away (the table stays closed), or an open table
                   // could not write its changes before reading again (it stays open, changes kept)
    };
    Outcome outcome = Outcome::Failed;
    QString error;
    QString keptAsidePath;
};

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
    bool close(); // writes first when changed or when the file is missing; false when that failed
    bool isActive() const { return active_; }
    bool isChanged() const;

    // Becomes a copy of `other`'s records, bound to no file: something to walk in an order of its own
    // while `other` is in use. It never writes.
    void copyOf(const Table& other);

    bool writeToFile();
    bool writeToFile(const QString& path);
    bool loadFromFile(const QString& path);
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
