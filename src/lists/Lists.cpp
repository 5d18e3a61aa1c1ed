#include "lists/Lists.h"

#include "store/TableOpening.h"

namespace orvane::lists {

Lists::Lists(const SharedState& state, const Clock& clock) : state_(state), clock_(clock) {}

store::OpenReport Lists::openListDefinitions()
{
    const store::OpenReport report = store::openTable(
        listTable, store::tablePath(state_.folders.workingFolder, state_.separator, listTable.layout()),
        QStringLiteral("ListName"), store::IndexWhen::Always);
    if (listTable.recordCount() == 0) {
        appendWithDefaults();
        listTable.setField(ListName, QStringLiteral("List 1"));
        listTable.setField(ListDesc, QStringLiteral("List 1 Description"));
        listTable.post();
    }
    return report;
}

store::OpenReport Lists::openListSites()
{
    return store::openTable(
        siteTable, store::tablePath(state_.folders.workingFolder, state_.separator, siteTable.layout()),
        QStringLiteral("ListName"), store::IndexWhen::Always);
}

void Lists::appendWithDefaults()
{
    listTable.append();
    listTable.setField(ListName, QStringLiteral("New List"));
    listTable.setField(ListDesc, QStringLiteral("New List Description"));
    listTable.setField(ListDateCreated, clock_.now());
}

void Lists::addList()
{
    appendWithDefaults();
}

Result<void> Lists::saveList(const QString& name, const QString& description, const QString& iconPath)
{
    // The boxes hold every pending change, so the current list is taken back as stored first: a name
    // another list already bears then updates that list, and the current one keeps its name and sites.
    // A name typed over the current list and not borne by another renames it.
    const QVariant currentId = listTable.field(ListID); // null for a list not saved yet
    const bool renamingCurrent = listTable.isEditing() && !currentId.isNull() &&
                                 listTable.field(ListName).toString().trimmed() == name.trimmed();
    listTable.cancel();
    if (listTable.locate(QStringLiteral("ListName"), {name.trimmed()}) ||
        (renamingCurrent && listTable.locate(QStringLiteral("ID"), {currentId})))
        listTable.edit();
    else
        appendWithDefaults();
    listTable.setField(ListName, name);
    listTable.setField(ListDesc, description);
    listTable.setField(IconPath, iconPath);
    listTable.post();
    return listTable.writeToFile();
}

bool Lists::hasSites(const QString& name)
{
    siteTable.setFilter({{QStringLiteral("ListName"), name.trimmed()}});
    const bool any = siteTable.recordCount() > 0;
    siteTable.setFilter({});
    return any;
}

void Lists::deleteCurrentList()
{
    listTable.remove();
}
void Lists::next()
{
    listTable.next();
}
void Lists::prior()
{
    listTable.prior();
}

QString Lists::currentName() const
{
    return listTable.field(ListName).toString();
}
QString Lists::currentDescription() const
{
    return listTable.field(ListDesc).toString();
}
QString Lists::currentIconPath() const
{
    return listTable.field(IconPath).toString();
}
QDateTime Lists::currentDateCreated() const
{
    return listTable.field(ListDateCreated).toDateTime();
}

void Lists::setCurrent(int field, const QString& value)
{
    if (listTable.field(field).toString() == value)
        return;
    if (!listTable.isEditing() && !listTable.edit())
        return;
    listTable.setField(field, value);
}

void Lists::setCurrentName(const QString& name)
{
    setCurrent(ListName, name);
}
void Lists::setCurrentDescription(const QString& text)
{
    setCurrent(ListDesc, text);
}

void Lists::forEachList(const std::function<void(const store::Table&)>& visit)
{
    // Other windows walk the lists while the editor shows one: it must stay the one they edit and delete.
    if (listTable.isEditing())
        listTable.post();
    const QVariant current = listTable.field(ListID);
    for (listTable.first(); !listTable.eof(); listTable.next())
        visit(listTable);
    if (current.isNull() || !listTable.locate(QStringLiteral("ID"), {current}))
        listTable.first();
}

QStringList Lists::names()
{
    QStringList out;
    forEachList([&out](const store::Table& defs) { out << defs.field(ListName).toString(); });
    return out;
}

} // namespace orvane::lists
