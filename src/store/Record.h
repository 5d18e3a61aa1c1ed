#pragma once

#include <QVariant>
#include <QVariantList>

namespace orvane::store {

// One record as kept in memory and in its file. The key orders records by the moment they were
// added and names the record's row in the file; for tables with an autoincrement field it is that
// field's value.
struct Record
{
    qint64 key = 0;
    QVariantList values; // by field position; a null QVariant is an empty field
};

} // namespace orvane::store
