#pragma once

#include "base/Clock.h"
#include "base/SharedState.h"
#include "store/Table.h"
#include "store/TableLayout.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

#include <optional>
#include <vector>

namespace orvane::mail {

enum ContactField
{
    ContactID = 0,
    ContactName = 1,
    ContactAddress = 2,
    ContactDateCreated = 3, // text: the moment the contact was begun, in the user's format
    ContactLastUpdated = 4
};

// One contact as the window shows it; a contact begun and not saved yet has no id.
struct Contact
{
    QVariant id;
    QString name;
    QString address;
    QString dateCreated;
    QDateTime lastUpdated;
};

// The mail window's To box after one more address. Addresses are separated by ";": none is put before
// the first address (a box of blanks only holds none) nor after a box that already ends in one, which
// would make an empty recipient. A blank address adds nothing, not even a separator.
QString appendAddress(const QString& toBox, const QString& address);

// The mail contacts of EMailAddr.cds, in name order. The current contact is the one the window shows:
// a stored row, or a new contact that reaches the table only when it is saved.
class Contacts
{
public:
    Contacts(const SharedState& state, const Clock& clock);

    store::OpenReport open(); // EMailAddr.cds (empty when missing), ordered by "EMailName"
    void startNew();          // a new contact, dated now
    void startNewIfNone();    // a new contact when there is no stored one to show
    // Stores the current contact with these texts, stamped now, and writes the table at once.
    Result<void> save(const QString& name, const QString& address);
    // Deletes the current contact and writes the table at once; a new one is only dropped.
    Result<void> deleteCurrent();
    void dropUnsaved();   // the window closes: a contact begun and never saved is not kept
    Result<void> close(); // writes what changed; a contact begun and never saved is not stored
    bool moveTo(const QVariant& id);

    bool isNew() const { return newContactCreated_.has_value(); }
    Contact current() const;
    std::vector<Contact> all(); // in name order; the current contact stays current

    store::Table table{store::layouts::emailAddr()};

private:
    const SharedState& state_;
    const Clock& clock_;
    std::optional<QString> newContactCreated_; // set while a new contact is shown
};

} // namespace orvane::mail
