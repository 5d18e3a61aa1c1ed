#pragma once

#include "base/Clock.h"
#include "base/SharedState.h"
#include "store/Table.h"

#include <QStringList>

#include <functional>

#include <vector>

namespace orvane::lists {

enum ListField
{
    ListID = 0,
    ListName = 1,
    ListDesc = 2,
    IconPath = 3,
    ListDateCreated = 4
};
enum SiteField
{
    SiteID = 0,
    SiteListName = 1,
    SiteURL = 2,
    SiteDateCreated = 3
};

// The two list tables: ListDefs (one record per list, in name order) and ListDtl (the sites of each
// list, linked by the list's name only). The current list is the record the ListDefs cursor stands on.
class Lists
{
public:
    Lists(const SharedState& state, const Clock& clock);

    // Opens ListDefs.cds; a table without lists gets "List 1" / "List 1 Description".
    store::OpenReport openListDefinitions();
    store::OpenReport openListSites();

    void addList(); // a new current list with the defaults, not yet saved
    // Saves under the trimmed name: updates the list of that name, or adds one; writes ListDefs.cds.
    Result<void> saveList(const QString& name, const QString& description, const QString& iconPath);
    bool hasSites(const QString& name);
    void deleteCurrentList(); // written when the table closes
    void next();
    void prior();

    // What the current list holds now (its unsaved edits included).
    QString currentName() const;
    QString currentDescription() const;
    QString currentIconPath() const;
    QDateTime currentDateCreated() const;
    void setCurrentName(const QString& name);        // the name box was left
    void setCurrentDescription(const QString& text); // the description box was left

    QStringList names(); // every list name in table order (the add-page dialog's list box)
    // Visits every list in name order; the current list stays current.
    void forEachList(const std::function<void(const store::Table&)>& visit);

    store::Table listTable{store::layouts::listDefs()};
    store::Table siteTable{store::layouts::listDtl()};

private:
    void setCurrent(int field, const QString& value);
    void appendWithDefaults();

    const SharedState& state_;
    const Clock& clock_;
};

} // namespace orvane::lists
