#pragma once

#include "store/Table.h"

#include <QString>

namespace orvane::store {

// Full path of a table file: folder + separator + file name.
QString tablePath(const QString& folder, const QString& separator, const TableLayout& layout);

enum class IndexWhen
{
    Always,
    OnlyWhenFileExisted
};

// Binds the table to its file, opens it (empty when the file is missing) and sets its index.
OpenReport openTable(Table& table, const QString& path, const QString& indexFieldNames, IndexWhen when);

// What to tell the user when a table file could not be read; empty when all went well.
QString openProblemText(const OpenReport& report, const QString& path);

} // namespace orvane::store
