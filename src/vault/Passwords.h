#pragma once

#include "base/Clock.h"
#include "base/CurrentPage.h"
#include "base/SharedState.h"
#include "store/Table.h"
#include "store/TableLayout.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>

namespace orvane::vault {

enum PasswordField
{
    PasswordID = 0,
    PasswordSiteName = 1,
    PasswordSiteUrl = 2,
    PasswordUserID = 3,
    PasswordStored = 4, // the encrypted form; never the password itself
    PasswordDateCreated = 5
};

// The site logins of Passwords.cds, in address order; the current row is the one the window shows.
class Passwords
{
public:
    Passwords(const SharedState& state, const Clock& clock);

    // Opens Passwords.cds (empty when missing) ordered by "URL"; a table without rows starts a blank one.
    store::OpenReport open();
    // Starts a new row carrying the page's name and address, stamped now; stored by save().
    void addRow(const CurrentPage& page);
    // Stores the current row with these texts and writes the table at once. `stored` is the encrypted
    // password, or nothing to keep the one the row holds.
    Result<void> save(const QString& name, const QString& url, const QString& userId,
                      const std::optional<QString>& stored);
    void deleteCurrent(); // written by the next save or when the table closes
    // Closes the table, writing what changed; a login begun and never saved is not stored.
    Result<void> close();
    void next();
    void prior();

    bool isNewRow() const { return table.isEditing(); }
    QString current(PasswordField field) const { return table.field(field).toString(); }
    QDateTime currentDateCreated() const { return table.field(PasswordDateCreated).toDateTime(); }
    // Visits every stored row in address order; the current row stays current, and a row being started or
    // edited keeps what was typed into it.
    void forEachRow(const std::function<void(const store::Table&)>& visit);
    bool moveTo(const QVariant& id);

    store::Table table{store::layouts::passwords()};

private:
    const SharedState& state_;
    const Clock& clock_;
};

} // namespace orvane::vault
