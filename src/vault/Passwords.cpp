/*
 * Wraps the password table: it opens the table from the working folder indexed by URL, moves
 * between rows, and stores edits. Each move first cancels any pending append or edit, so a
 * half-typed row does not survive navigation. save edits the current row when nothing is pending,
 * posts it, and writes the file at once.
 */
#include "vault/Passwords.h"

#include "store/TableOpening.h"

namespace orvane::vault {

Passwords::Passwords(const SharedState& state, const Clock& clock) : state_(state), clock_(clock) {}

store::OpenReport Passwords::open()
{
    const store::OpenReport report = store::openTable(
        table, store::tablePath(state_.folders.workingFolder, state_.separator, table.layout()),
        QStringLiteral("URL"), store::IndexWhen::Always);
    // An empty table gets a blank row in append state, so the window has a row to show and save.
    if (table.recordCount() == 0)
        addRow({});
    return report;
}

void Passwords::addRow(const CurrentPage& page)
{
    // Any pending append or edit is given up before the new row starts.
    table.cancel();
    table.append();
    table.setField(PasswordSiteName, page.name);
    table.setField(PasswordSiteUrl, page.url);
    table.setField(PasswordDateCreated, clock_.now());
}

Result<void> Passwords::save(const QString& name, const QString& url, const QString& userId,
                             const std::optional<QString>& stored)
{
    // A row already being appended or edited is saved as it is. Otherwise the current row is put
    // into edit mode, and a failure there ends the save.
    if (!table.isEditing() && !table.edit())
        return Failure{QStringLiteral("There is no password row to save.")};
    table.setField(PasswordSiteName, name);
    table.setField(PasswordSiteUrl, url);
    table.setField(PasswordUserID, userId);
    // An absent value leaves the stored field as it was, so renaming a site keeps its password.
    if (stored)
        table.setField(PasswordStored, *stored);
    if (!table.post())
        return Failure{table.lastError()};
    return table.writeToFile();
}

void Passwords::deleteCurrent()
{
    if (table.isEditing())
        table.cancel();
    else
        table.remove();
}

Result<void> Passwords::close()
{
    table.cancel();
    return table.close();
}

void Passwords::next()
{
    table.cancel();
    table.next();
}

void Passwords::prior()
{
    table.cancel();
    table.prior();
}

bool Passwords::moveTo(const QVariant& id)
{
    table.cancel();
    return table.locate(QStringLiteral("ID"), {id});
}

void Passwords::forEachRow(const std::function<void(const store::Table&)>& visit)
{
    // A row being started or edited stays as it is: the walk goes over a copy of the stored rows.
    if (table.isEditing()) {
        // The copy gets its own URL index, so the walk runs in address order while the real table
        // keeps its pending row.
        store::Table stored(table.layout());
        stored.copyOf(table);
        stored.setIndexFieldNames(QStringLiteral("URL"));
        for (stored.first(); !stored.eof(); stored.next())
            visit(stored);
        return;
    }
    // The current row's ID is kept so the walk can return to it. A null ID, or a row no longer
    // found, falls back to the first row.
    const QVariant current = table.field(PasswordID);
    for (table.first(); !table.eof(); table.next())
        visit(table);
    if (current.isNull() || !table.locate(QStringLiteral("ID"), {current}))
        table.first();
}

} // namespace orvane::vault
