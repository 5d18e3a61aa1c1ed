#pragma once

#include "base/Result.h"
#include "store/Record.h"
#include "store/TableLayout.h"

#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace orvane::store {

// What a table file holds once read.
// Record numbers are whole numbers from 1 up to this one: they are shown as the 32-bit ID fields, and a
// file that holds a higher one (or promises one as the next) is not a sound table file.
inline constexpr qint64 kMaxRecordNumber = 2147483647;

struct TableContent
{
    std::vector<std::unique_ptr<Record>> records; // in key order
    qint64 nextKey = 1; // keys (and autoincrement numbers) below this were handed out once
};

// Changes made since the file was last written, applied in one transaction.
struct TableChanges
{
    std::vector<const Record*> upserts;
    std::vector<qint64> deletedKeys;
    qint64 nextKey = 1;
};

// A table file is one SQLite database with one table whose columns are the layout's fields, in
// order and under their names, plus a small "orvane_meta" table naming the layout and the next key.
namespace tablefile {

Result<TableContent> read(const QString& path, const TableLayout& layout);

// The work a received file may take to read, in steps of a thousand SQLite instructions: 25 times what
// a file larger than a peer can send needs (18 MiB, 45,000 bookmarks: under 800 steps), and a fraction of
// a second of work that never ends.
inline constexpr int kReceivedWorkBudget = 20'000;

// Reads a file that came from outside as data only: opened read-only in SQLite's defensive mode with the
// schema untrusted (no triggers, no views), taken only when its schema is exactly the one this program
// writes for the layout (no views, triggers, virtual tables or other indexes), and given up once reading
// it takes more than `workBudget`.
Result<TableContent> readReceived(const QString& path, const TableLayout& layout,
                                  int workBudget = kReceivedWorkBudget);

// Writes the whole table to a new file beside the target and renames it over the target, so the
// previous file stays whole until the new one is complete.
Result<void> writeWhole(const QString& path, const TableLayout& layout,
                        const std::vector<const Record*>& records, qint64 nextKey);

// Applies the changes to an existing file of this layout in one transaction. `notApplicable` is set when
// the file is missing or not of this layout, in which case the caller writes the whole table instead.
Result<void> writeChanges(const QString& path, const TableLayout& layout, const TableChanges& changes,
                          bool* notApplicable);

// How many records an existing file of this layout holds, counted without reading them; nothing when the
// file is missing, not of this layout or cannot be read.
std::optional<qint64> countRecords(const QString& path, const TableLayout& layout);

// Adds one record to an existing file of this layout in one transaction, without reading the others: it
// takes the file's next key (and its autoincrement field that number). `notApplicable` is set, and nothing
// written, when the file is missing or not of this layout.
Result<void> appendRecord(const QString& path, const TableLayout& layout, RecordValues values,
                          bool* notApplicable);

// Renames an unreadable file out of the way and answers the new name, or an empty text when it
// could not be moved.
QString keepAside(const QString& path);

} // namespace tablefile
} // namespace orvane::store
