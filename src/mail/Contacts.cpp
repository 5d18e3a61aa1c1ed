/*
 * Contacts keeps a contacts table together with one unsaved contact, held only as its creation
 * text in newContactCreated_. save appends that contact as a row, or edits the current row, and
 * then writes the file at once. deleteCurrent does the same for removal. moveTo and close first
 * drop the unsaved contact, so that current() describes the table's row again.
 */
#include "mail/Contacts.h"

#include "base/Text.h"
#include "store/TableOpening.h"

namespace orvane::mail {

namespace {
// This reads whatever row the table's cursor is on.
Contact storedContact(const store::Table& row)
{
    return {row.field(ContactID), row.field(ContactName).toString(), row.field(ContactAddress).toString(),
            row.field(ContactDateCreated).toString(), row.field(ContactLastUpdated).toDateTime()};
}
} // namespace

QString appendAddress(const QString& toBox, const QString& address)
{
    if (trimmedText(address).isEmpty())
        return toBox;
    const QString addresses = trimmedText(toBox);
    if (addresses.isEmpty() || addresses.endsWith(u';'))
        return toBox + address;
    // A box of only blanks is returned untrimmed: "  " plus "b" gives "  b".
    return toBox + u';' + address;
}

Contacts::Contacts(const SharedState& state, const Clock& clock) : state_(state), clock_(clock) {}

store::OpenReport Contacts::open()
{
    return store::openTable(table,
                            store::tablePath(state_.folders.workingFolder, state_.separator, table.layout()),
                            QStringLiteral("EMailName"), store::IndexWhen::Always);
}

void Contacts::startNew()
{
    newContactCreated_ = dateTimeText(clock_.now());
}

void Contacts::startNewIfNone()
{
    // The check on isNew keeps a contact already begun from having its creation time stamped
    // again.
    if (table.recordCount() == 0 && !isNew())
        startNew();
}

Result<void> Contacts::save(const QString& name, const QString& address)
{
    if (!table.isActive())
        return Failure{QStringLiteral("%1 is not open, so the contact was not saved.").arg(table.fileName())};
    if (isNew()) {
        table.append();
        // The creation date is the text taken at startNew, not the moment of saving.
        table.setField(ContactDateCreated, *newContactCreated_);
    } else if (!table.edit()) {
        return Failure{QStringLiteral("There is no contact to save.")};
    }
    table.setField(ContactName, name);
    table.setField(ContactAddress, address);
    table.setField(ContactLastUpdated, clock_.now());
    // A failed post is cancelled, so the appended or edited row is not left pending. The error is
    // read before that.
    if (!table.post()) {
        const Failure failed{table.lastError()};
        table.cancel();
        return failed;
    }
    // The contact is cleared as soon as the row is posted, so even if the write fails it now
    // counts as stored.
    newContactCreated_.reset();
    return table.writeToFile();
}

Result<void> Contacts::deleteCurrent()
{
    Result<void> written;
    if (isNew())
        newContactCreated_.reset();
    else if (table.remove())
        written = table.writeToFile();
    // Deleting the last row leaves nothing to show, so a new contact is begun.
    startNewIfNone();
    return written;
}

void Contacts::dropUnsaved()
{
    newContactCreated_.reset();
}

Result<void> Contacts::close()
{
    dropUnsaved();
    return table.close();
}

bool Contacts::moveTo(const QVariant& id)
{
    dropUnsaved();
    return table.locate(QStringLiteral("ID"), {id});
}

Contact Contacts::current() const
{
    if (isNew())
        return {{}, {}, {}, *newContactCreated_, {}};
    return storedContact(table);
}

std::vector<Contact> Contacts::all()
{
    std::vector<Contact> contacts;
    // The current id is taken before the loop moves the cursor. If no row was current, or that row
    // can no longer be found, the cursor ends on the first row.
    const QVariant shown = table.field(ContactID);
    for (table.first(); !table.eof(); table.next())
        contacts.push_back(storedContact(table));
    if (shown.isNull() || !table.locate(QStringLiteral("ID"), {shown}))
        table.first();
    return contacts;
}

} // namespace orvane::mail
