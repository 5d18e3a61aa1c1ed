#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QVariant>
#include <QVariantList>

namespace orvane::store {

// The field values of one record, packed into one block of bytes. A table is held in memory whole, and a
// history of years holds a hundred thousand records: a value kept as a variant of its own costs several
// times its text, a packed one little more than its UTF-8 bytes. Values read back as the variants they
// were given as (texts, numbers, booleans, moments, bytes; null stays null).
class RecordValues
{
public:
    RecordValues() = default;
    RecordValues(const QVariantList& values); // NOLINT(google-explicit-constructor): a record is its list

    qsizetype size() const { return count_; }
    QVariant value(qsizetype position) const; // null when out of range
    // Read only: change a value with set().
    const QVariant operator[](qsizetype position) const { return value(position); }
    void set(qsizetype position, const QVariant& value);
    void append(const QVariant& value);
    void appendText(QByteArrayView utf8); // a text as its UTF-8 bytes, as a table file holds it
    void clear();                         // no values, the room for them kept
    // The same values in a block of their own size: a reader fills one buffer record after record and
    // keeps a compact copy of each, rather than leaving grown and freed blocks between the records.
    RecordValues compacted() const;

private:
    qsizetype offsetOf(qsizetype position) const;

    QByteArray packed_;
    qsizetype count_ = 0;
};

// One record as kept in memory and in its file. The key orders records by the moment they were
// added and names the record's row in the file; for tables with an autoincrement field it is that
// field's value.
struct Record
{
    qint64 key = 0;
    RecordValues values; // by field position; a null QVariant is an empty field
};

} // namespace orvane::store
