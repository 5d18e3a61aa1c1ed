/*
 * Holds one table file's records in memory and lets a cursor walk, filter, sort and change them.
 * rows_ owns the records in key order, view_ points at those passing the filter in index order,
 * and pos_ with eof_ is the cursor into view_; append or edit fill buffer_, and post moves it into
 * rows_ and view_. Posted keys go into upserted_ and removed ones into deleted_ for writeToFile,
 * which sends them as one change set or rewrites the file whole. A process-wide registry lets only
 * one Table object at a time write a given file. Calls go setFileName, open, changes, then close.
 */
#include "store/Table.h"

#include "base/Log.h"
#include "store/FieldValue.h"
#include "store/TableFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <algorithm>
#include <mutex>

namespace orvane::store {

namespace {

// The table files held open in this program, each by the one table object that may write it. A second
// object on the same file may read it, but would keep a copy of its own and write it over what the first
// wrote, so it may not write while the first holds the file.
class OpenFiles
{
public:
    // Paths are keyed by their cleaned absolute form, so two spellings of one file share a holder.
    // An entry that is missing starts as null and is taken; a claim by the same table again
    // succeeds, one by another fails.
    bool claim(const QString& path, const Table* table)
    {
        const std::scoped_lock lock(mutex_);
        const Table*& holder = holders_[key(path)];
        if (holder && holder != table)
            return false;
        holder = table;
        return true;
    }
    void release(const QString& path, const Table* table)
    {
        const std::scoped_lock lock(mutex_);
        const auto it = holders_.constFind(key(path));
        if (it != holders_.cend() && it.value() == table)
            holders_.erase(it);
    }

private:
    static QString key(const QString& path) { return QDir::cleanPath(QFileInfo(path).absoluteFilePath()); }

    std::mutex mutex_;
    QHash<QString, const Table*> holders_;
};

OpenFiles& openFiles()
{
    static OpenFiles files;
    return files;
}

} // namespace

Table::Table(const TableLayout& layout) : layout_(&layout) {}

Table::~Table()
{
    // Nobody is left to tell: a failure to write is in the log.
    if (active_) {
        [[maybe_unused]] const Result<void> closed = close();
    }
    releaseFile();
}

// A claim on the current name is kept; a claim on an earlier name is given up before claiming the
// new one. When neither holds a name, the answer is true without any claim.
bool Table::claimFile()
{
    if (claimedFile_ == fileName_)
        return true;
    releaseFile();
    if (!openFiles().claim(fileName_, this))
        return false;
    claimedFile_ = fileName_;
    return true;
}

void Table::releaseFile()
{
    if (!claimedFile_.isEmpty())
        openFiles().release(claimedFile_, this);
    claimedFile_.clear();
}

// Clears records, pending changes and cursor state and marks the table open; the file name, its
// claim, the filter, the index and fileMissing_ are kept.
void Table::reset()
{
    rows_.clear();
    view_.clear();
    upserted_.clear();
    deleted_.clear();
    rewriteWhole_ = false;
    nextKey_ = 1;
    state_ = State::Browse;
    active_ = true;
}

void Table::adopt(TableContent& content)
{
    reset();
    // The content's records are moved in; rebuildView then applies the kept filter and index and
    // puts the cursor on the first record.
    rows_ = std::move(content.records);
    nextKey_ = content.nextKey;
    rebuildView();
}

OpenReport Table::open()
{
    // Reopening reads the file again: changes that could not be written stay rather than being dropped.
    if (active_) {
        if (Result<void> closed = close(); !closed)
            return Failure{closed.error()};
    }
    // The answer is not checked: a second object on the file still reads it, and only its writes
    // are refused, in writeToFile.
    claimFile();
    if (!QFileInfo::exists(fileName_)) {
        create();
        return Opening{Opening::Outcome::Created, {}, {}};
    }
    // What a whole write killed half-way left behind is of no use: the file itself is whole.
    QFile::remove(fileName_ + QStringLiteral(".writing"));
    Result<TableContent> read = tablefile::read(fileName_, *layout_);
    if (read) {
        adopt(read.value());
        fileMissing_ = false;
        return Opening{};
    }
    const QString keptAside = tablefile::keepAside(fileName_);
    // keepAside answers an empty name when the file could not be renamed; the table then stays
    // closed and gives up its claim.
    if (keptAside.isEmpty()) {
        failure(QStringLiteral("%1 could not be read (%2) nor moved aside").arg(fileName_, read.error()));
        releaseFile();
        return Failure{read.error()};
    }
    qCWarning(logStore).noquote() << fileName_ << "could not be read and was kept aside as" << keptAside
                                  << "-" << read.error();
    create();
    return Opening{Opening::Outcome::KeptAside, read.error(), keptAside};
}

void Table::create()
{
    reset();
    fileMissing_ = true;
    rebuildView();
}

void Table::copyOf(const Table& other)
{
    if (active_) {
        [[maybe_unused]] const Result<void> closed = close(); // a failure to write is in the log
    }
    // close runs while the old name is still set, so pending changes go to the old file first;
    // with the name cleared, a later close writes nothing.
    fileName_.clear();
    reset();
    rows_.reserve(other.rows_.size());
    // Each record is copied, so changes here never reach other's records; they arrive in key order
    // already, as rows_ needs.
    for (const auto& r : other.rows_)
        rows_.push_back(std::make_unique<Record>(*r));
    nextKey_ = other.nextKey_;
    rebuildView();
}

bool Table::isChanged() const
{
    return rewriteWhole_ || !upserted_.empty() || !deleted_.empty();
}

Result<void> Table::close()
{
    if (!active_)
        return {};
    checkBrowseMode();
    // Unchanged content is written only to make a missing file; a file that appeared meanwhile was written
    // by someone else and is not replaced by this table's old copy. A table bound to no file writes nothing.
    const bool write = !fileName_.isEmpty() && (isChanged() || !QFileInfo::exists(fileName_));
    if (write) {
        // A failed write returns before reset, so the table stays open with its changes for
        // another try.
        if (Result<void> written = writeToFile(); !written)
            return written;
    }
    reset();
    active_ = false;
    releaseFile();
    return {};
}

// A binary search, valid only while rows_ stays sorted by key: post appends keys in rising order,
// and files are read in rowid order. Callers pass keys of records held in rows_.
std::vector<std::unique_ptr<Record>>::iterator Table::rowWithKey(qint64 key)
{
    return std::lower_bound(rows_.begin(), rows_.end(), key,
                            [](const std::unique_ptr<Record>& r, qint64 k) { return r->key < k; });
}

std::vector<const Record*> Table::recordsInKeyOrder() const
{
    std::vector<const Record*> out;
    out.reserve(rows_.size());
    for (const auto& r : rows_)
        out.push_back(r.get());
    return out;
}

Result<bool> Table::appendUnread(const QVariantList& values)
{
    if (active_ || fileName_.isEmpty() || !claimFile())
        return false;
    bool notApplicable = false;
    if (const Result<void> written = tablefile::appendRecord(fileName_, *layout_, values, &notApplicable);
        !written)
        return failure(written.error());
    return !notApplicable;
}

std::optional<int> Table::countUnread() const
{
    if (active_ || fileName_.isEmpty())
        return std::nullopt;
    const std::optional<qint64> count = tablefile::countRecords(fileName_, *layout_);
    return count ? std::optional(int(*count)) : std::nullopt;
}

Failure Table::failure(const QString& error)
{
    qCWarning(logStore).noquote() << error;
    lastError_ = error;
    return Failure{error};
}

bool Table::fail(const QString& error)
{
    failure(error);
    return false;
}

Result<void> Table::writeToFile()
{
    if (!active_)
        return failure(QStringLiteral("%1 is not open").arg(fileName_));
    checkBrowseMode();
    if (!claimFile())
        return failure(
            QStringLiteral("%1 is held open by another table of this program; the changes were not "
                           "written")
                .arg(fileName_));
    // A file that is missing, or whose content loadFromFile replaced, cannot take a change set;
    // writeChanges also sets `whole` when the file turns out to be missing, unopenable or of
    // another layout.
    bool whole = rewriteWhole_ || fileMissing_;
    if (!whole) {
        TableChanges changes{{}, {deleted_.begin(), deleted_.end()}, nextKey_};
        for (qint64 key : upserted_)
            changes.upserts.push_back(rowWithKey(key)->get());
        const Result<void> written = tablefile::writeChanges(fileName_, *layout_, changes, &whole);
        if (!written)
            return failure(written.error());
    }
    if (whole) {
        const Result<void> written =
            tablefile::writeWhole(fileName_, *layout_, recordsInKeyOrder(), nextKey_);
        if (!written)
            return failure(written.error());
    }
    // The change sets are cleared only after a successful write, so a failure keeps them for the
    // next write.
    upserted_.clear();
    deleted_.clear();
    rewriteWhole_ = false;
    fileMissing_ = false;
    return {};
}

Result<void> Table::writeToFile(const QString& path)
{
    if (!active_)
        return failure(QStringLiteral("%1 is not open").arg(fileName_));
    // A copy to another path: the bound file's pending changes and claim are left as they are.
    const Result<void> written = tablefile::writeWhole(path, *layout_, recordsInKeyOrder(), nextKey_);
    if (!written)
        return failure(written.error());
    return {};
}

Result<void> Table::loadFromFile(const QString& path)
{
    Result<TableContent> read = tablefile::read(path, *layout_);
    if (!read)
        return failure(QStringLiteral("%1 could not be read: %2").arg(path, read.error()));
    // Numbers handed out by this table stay used, whatever the loaded file says.
    TableContent& content = read.value();
    // With nextKey_ at 51 and a file promising 20, keys go on from 51; a closed table takes the
    // file's value when it is above 1.
    content.nextKey = std::max(content.nextKey, active_ ? nextKey_ : 1);
    const bool missing = fileMissing_;
    // adopt resets the table, opening it when closed, and reset drops deleted_, so only a whole
    // rewrite can take the old rows off the file.
    adopt(content);
    fileMissing_ = missing;
    rewriteWhole_ = true;
    return {};
}

bool Table::setIndexFieldNames(const QString& names)
{
    checkBrowseMode();
    std::vector<IndexPart> parts;
    // An empty string gives no parts, so the view falls back to key order. An unknown field fails
    // before anything changes.
    for (const QString& name : names.split(u';', Qt::SkipEmptyParts)) {
        const int field = layout_->fieldIndex(name.trimmed());
        if (field < 0)
            return fail(QStringLiteral("%1 has no field %2").arg(layout_->fileName, name));
        parts.push_back({field, layout_->fields[size_t(field)].type});
    }
    // The record under the cursor is found again after sorting, so the cursor stays on it.
    const Record* current = view_.empty() ? nullptr : view_[size_t(pos_)];
    indexNames_ = names;
    index_ = std::move(parts);
    sortView();
    if (current)
        pos_ = int(std::find(view_.begin(), view_.end(), current) - view_.begin());
    return true;
}

bool Table::setFilter(const TableFilter& terms)
{
    checkBrowseMode();
    std::vector<FilterPart> parts;
    for (const FilterTerm& term : terms) {
        const int field = layout_->fieldIndex(term.field);
        if (field < 0)
            return fail(QStringLiteral("%1 has no field %2").arg(layout_->fileName, term.field));
        // Values are normalised once to the field's type, the same form setField stores, before
        // every record is compared.
        parts.push_back({field, normalised(term.value, layout_->fields[size_t(field)].type)});
    }
    filterParts_ = std::move(parts);
    rebuildView();
    return true;
}

bool Table::locate(const QString& fieldNames, const QVariantList& values)
{
    checkBrowseMode();
    const QStringList names = fieldNames.split(u';', Qt::SkipEmptyParts);
    if (names.size() != values.size())
        return fail(QStringLiteral("locate needs one value for each field"));
    std::vector<FilterPart> wanted;
    for (qsizetype i = 0; i < names.size(); ++i) {
        const int field = layout_->fieldIndex(names[i].trimmed());
        if (field < 0)
            return fail(QStringLiteral("%1 has no field %2").arg(layout_->fileName, names[i]));
        wanted.push_back({field, values[i]});
    }
    // Only the records in the view are searched, in view order, and the first match wins.
    const auto found = std::find_if(view_.begin(), view_.end(), [&](const Record* r) {
        return std::all_of(wanted.begin(), wanted.end(), [&](const FilterPart& w) {
            return sameValue(r->values[w.field], w.value, layout_->fields[size_t(w.field)].type);
        });
    });
    if (found == view_.end())
        return false;
    pos_ = int(found - view_.begin());
    eof_ = false;
    return true;
}

bool Table::lessInIndex(const Record* a, const Record* b) const
{
    // Fields compare in index order and the key settles ties; distinct records have distinct keys,
    // so they never compare equal, which placeInView and stillInPlace depend on.
    for (const IndexPart& part : index_) {
        const int c = compareValues(a->values[part.field], b->values[part.field], part.type);
        if (c != 0)
            return c < 0;
    }
    return a->key < b->key; // equal keys keep the order in which the records were added
}

void Table::sortView()
{
    if (index_.empty()) {
        std::sort(view_.begin(), view_.end(),
                  [](const Record* a, const Record* b) { return a->key < b->key; });
        return;
    }
    if (index_.front().type != FieldType::Text) {
        std::sort(view_.begin(), view_.end(),
                  [this](const Record* a, const Record* b) { return lessInIndex(a, b); });
        return;
    }
    // Large histories are sorted by text: take each record's first key text once, not at every comparison.
    struct Keyed
    {
        QString first;
        Record* record;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(view_.size());
    for (Record* r : view_)
        keyed.push_back({r->values[index_.front().field].toString(), r});
    std::sort(keyed.begin(), keyed.end(), [this](const Keyed& a, const Keyed& b) {
        const int c = a.first.compare(b.first, Qt::CaseSensitive);
        return c != 0 ? c < 0 : lessInIndex(a.record, b.record);
    });
    for (size_t i = 0; i < keyed.size(); ++i)
        view_[i] = keyed[i].record;
}

bool Table::matchesFilter(const Record& r) const
{
    return std::all_of(filterParts_.begin(), filterParts_.end(), [&](const FilterPart& term) {
        return sameValue(r.values[term.field], term.value, layout_->fields[size_t(term.field)].type);
    });
}

void Table::rebuildView()
{
    view_.clear();
    view_.reserve(rows_.size());
    for (const auto& r : rows_) {
        if (matchesFilter(*r))
            view_.push_back(r.get());
    }
    if (!index_.empty())
        sortView();
    first();
}

void Table::placeInView(Record* r)
{
    // A record the filter rejects stays in rows_ but not in the view; the cursor is only kept in
    // range.
    if (!matchesFilter(*r)) {
        clampCursor();
        return;
    }
    // upper_bound on the view's own order puts the record after every one that sorts before it;
    // the cursor moves onto it.
    const auto at = std::upper_bound(view_.begin(), view_.end(), r,
                                     [this](const Record* a, const Record* b) { return lessInIndex(a, b); });
    pos_ = int(at - view_.begin());
    view_.insert(at, r);
    eof_ = false;
}

void Table::clampCursor()
{
    // Removing the last of 3 records leaves pos_ at 2 in a view of 2, so it becomes 1 with eof_
    // set; an empty view leaves pos_ at 0.
    if (pos_ >= int(view_.size())) {
        pos_ = std::max(0, int(view_.size()) - 1);
        eof_ = true;
    }
    if (view_.empty())
        eof_ = true;
}

void Table::first()
{
    checkBrowseMode();
    pos_ = 0;
    eof_ = view_.empty();
}

void Table::next()
{
    checkBrowseMode();
    // At the last record next sets eof_ without moving, so a loop on eof() still visits that
    // record.
    if (pos_ + 1 < int(view_.size()))
        ++pos_;
    else
        eof_ = true;
}

void Table::prior()
{
    checkBrowseMode();
    if (pos_ > 0 && !view_.empty()) {
        --pos_;
        eof_ = false;
    }
}

void Table::last()
{
    checkBrowseMode();
    pos_ = std::max(0, int(view_.size()) - 1);
    eof_ = true;
}

void Table::append()
{
    checkBrowseMode();
    // One null value per field; the key stays 0 until post hands one out.
    buffer_ = Record{0, QVariantList(qsizetype(layout_->fields.size()))};
    state_ = State::Insert;
}

bool Table::edit()
{
    if (state_ == State::Insert || view_.empty())
        return false;
    // From Edit the buffer is kept, so fields already set stay.
    if (state_ == State::Browse)
        buffer_ = *view_[size_t(pos_)];
    state_ = State::Edit;
    return true;
}

bool Table::post()
{
    if (state_ == State::Browse)
        return false;
    const bool inserting = state_ == State::Insert;
    // Browse is set first; the only failure below sets Insert back, keeping the buffer for another
    // post or cancel.
    state_ = State::Browse;
    if (inserting) {
        if (nextKey_ > kMaxRecordNumber) {
            state_ = State::Insert;
            return fail(QStringLiteral("%1 holds no free record number").arg(layout_->fileName));
        }
        buffer_.key = nextKey_++;
        // An autoincrement field holds the record's key, so the two never differ.
        if (const int autoField = layout_->autoIncField(); autoField >= 0)
            buffer_.values.set(autoField, int(buffer_.key));
        Record* r = rows_.emplace_back(std::make_unique<Record>(std::move(buffer_))).get();
        upserted_.insert(r->key);
        placeInView(r);
        return true;
    }
    Record* r = view_[size_t(pos_)];
    r->values = std::move(buffer_.values);
    upserted_.insert(r->key);
    // An edited record whose index fields changed, or which no longer passes the filter, is taken
    // out and placed again; placeInView leaves a filtered-out one out of the view.
    if (!stillInPlace(pos_)) {
        view_.erase(view_.begin() + pos_);
        placeInView(r);
    }
    return true;
}

// Moving the cursor or changing what the table shows first stores a pending change.
void Table::checkBrowseMode()
{
    if (state_ != State::Browse)
        post();
}

bool Table::stillInPlace(int at) const
{
    const Record* r = view_[size_t(at)];
    return matchesFilter(*r) && (at == 0 || lessInIndex(view_[size_t(at - 1)], r)) &&
           (at + 1 == int(view_.size()) || lessInIndex(r, view_[size_t(at + 1)]));
}

void Table::cancel()
{
    state_ = State::Browse;
}

bool Table::remove()
{
    // In Insert the new record is dropped and nothing is removed; an edit in progress is discarded
    // and the current record then removed.
    if (state_ == State::Insert) {
        cancel();
        return false;
    }
    state_ = State::Browse;
    if (view_.empty())
        return false;
    const qint64 key = view_[size_t(pos_)]->key;
    view_.erase(view_.begin() + pos_);
    rows_.erase(rowWithKey(key));
    // The key moves from upserted_ to deleted_, so the next write deletes its row rather than
    // storing it.
    upserted_.erase(key);
    deleted_.insert(key);
    clampCursor();
    return true;
}

void Table::emptyTable()
{
    cancel();
    // Every key goes into deleted_ so the next write deletes each of their rows.
    for (const auto& r : rows_)
        deleted_.insert(r->key);
    upserted_.clear();
    rows_.clear();
    view_.clear();
    first();
}

QVariant Table::field(int position) const
{
    if (position < 0 || position >= int(layout_->fields.size()))
        return {};
    // While appending or editing the buffer answers, so values set but not yet posted can be read.
    if (state_ != State::Browse)
        return buffer_.values[position];
    return view_.empty() ? QVariant() : view_[size_t(pos_)]->values[position];
}

void Table::setField(int position, const QVariant& value)
{
    Q_ASSERT_X(state_ != State::Browse, "Table::setField", "the table is not in append or edit");
    // Outside debug builds the asserts are gone, and these cases are simply ignored.
    if (state_ == State::Browse || position < 0 || position >= int(layout_->fields.size()))
        return;
    const FieldType type = layout_->fields[size_t(position)].type;
    Q_ASSERT_X(type != FieldType::AutoInc, "Table::setField", "autoincrement fields are read-only");
    if (type != FieldType::AutoInc)
        buffer_.values.set(position, normalised(value, type));
}

} // namespace orvane::store
