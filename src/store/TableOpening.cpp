/*
 * Helpers that build a table file's path, bind a table to that file, open it, and turn the open
 * report into a message for the user. openTable sets the index after open() and then moves to the
 * first row. openProblemText reads the report that openTable returns.
 */
#include "store/TableOpening.h"

namespace orvane::store {

QString tablePath(const QString& folder, const QString& separator, const TableLayout& layout)
{
    return folder + separator + layout.fileName;
}

OpenReport openTable(Table& table, const QString& path, const QString& indexFieldNames, IndexWhen when)
{
    table.setFileName(path);
    const OpenReport report = table.open();
    if (fileWasRead(report) || when == IndexWhen::Always)
        table.setIndexFieldNames(indexFieldNames);
    table.first();
    return report;
}

QString openProblemText(const OpenReport& report, const QString& path)
{
    // A report without a value carries only an error: the file could neither be read nor moved
    // aside.
    if (!report)
        return QStringLiteral(
                   "The table file %1 could not be read (%2) and could not be moved aside. It is left "
                   "untouched, and this table stays closed until the program starts again.")
            .arg(path, report.error());
    if (report->outcome == Opening::Outcome::KeptAside)
        return QStringLiteral(
                   "The table file %1 could not be read (%2). It has been kept as %3, and an empty "
                   "table was started in its place.")
            .arg(path, report->readError, report->keptAsidePath);
    // Any other outcome needs no message, so the caller gets an empty text.
    return {};
}

} // namespace orvane::store
