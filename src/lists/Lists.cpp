#include "lists/Lists.h"

#include "store/TableOpening.h"

namespace orvane::lists {

Lists::Lists(const app::AppState& state, const app::Clock& clock) : state_(state), clock_(clock) {}

store::OpenReport Lists::OpenDataFile1()
{
    const store::OpenReport report = store::openTable(
        ClientDataSet1, store::tablePath(state_.folders.ROOTPATH, state_.FILE_DELIM, ClientDataSet1.layout()),
        QStringLiteral("ListName"), store::IndexWhen::Always);
    if (ClientDataSet1.recordCount() == 0) {
        appendWithDefaults();
        ClientDataSet1.setField(ListName, QStringLiteral("List 1"));
        ClientDataSet1.setField(ListDesc, QStringLiteral("List 1 Description"));
        ClientDataSet1.post();
    }
    return report;
}

store::OpenReport Lists::OpenDataFile2()
{
    return store::openTable(
        ClientDataSet2, store::tablePath(state_.folders.ROOTPATH, state_.FILE_DELIM, ClientDataSet2.layout()),
        QStringLiteral("ListName"), store::IndexWhen::Always);
}

void Lists::appendWithDefaults()
{
    ClientDataSet1.append();
    ClientDataSet1.setField(ListName, QStringLiteral("New List"));
    ClientDataSet1.setField(ListDesc, QStringLiteral("New List Description"));
    ClientDataSet1.setField(ListDateCreated, clock_.now());
}

void Lists::addList()
{
    appendWithDefaults();
}

bool Lists::SaveList(const QString& name, const QString& description, const QString& iconPath)
{
    lastError_.clear();
    if (ClientDataSet1.isEditing())
        ClientDataSet1.post();
    if (ClientDataSet1.locate(QStringLiteral("ListName"), {name.trimmed()}))
        ClientDataSet1.edit();
    else
        appendWithDefaults();
    ClientDataSet1.setField(ListName, name);
    ClientDataSet1.setField(ListDesc, description);
    ClientDataSet1.setField(IconPath, iconPath);
    ClientDataSet1.post();
    if (ClientDataSet1.writeToFile())
        return true;
    lastError_ = ClientDataSet1.lastError();
    return false;
}

bool Lists::ListHasUrls(const QString& name)
{
    ClientDataSet2.setFilter({{QStringLiteral("ListName"), name.trimmed()}});
    const bool any = ClientDataSet2.recordCount() > 0;
    ClientDataSet2.setFilter({});
    return any;
}

void Lists::deleteCurrentList()
{
    ClientDataSet1.remove();
}
void Lists::next()
{
    ClientDataSet1.next();
}
void Lists::prior()
{
    ClientDataSet1.prior();
}

QString Lists::currentName() const
{
    return ClientDataSet1.field(ListName).toString();
}
QString Lists::currentDescription() const
{
    return ClientDataSet1.field(ListDesc).toString();
}
QString Lists::currentIconPath() const
{
    return ClientDataSet1.field(IconPath).toString();
}
QDateTime Lists::currentDateCreated() const
{
    return ClientDataSet1.field(ListDateCreated).toDateTime();
}

void Lists::setCurrent(int field, const QString& value)
{
    if (ClientDataSet1.field(field).toString() == value)
        return;
    if (!ClientDataSet1.isEditing() && !ClientDataSet1.edit())
        return;
    ClientDataSet1.setField(field, value);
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
    if (ClientDataSet1.isEditing())
        ClientDataSet1.post();
    const QVariant current = ClientDataSet1.field(ListID);
    for (ClientDataSet1.first(); !ClientDataSet1.eof(); ClientDataSet1.next())
        visit(ClientDataSet1);
    if (current.isNull() || !ClientDataSet1.locate(QStringLiteral("ID"), {current}))
        ClientDataSet1.first();
}

QStringList Lists::names()
{
    QStringList out;
    forEachList([&out](const store::Table& defs) { out << defs.field(ListName).toString(); });
    return out;
}

} // namespace orvane::lists
