/*
 * Builds the Lists tree from the two list tables. Each list that forEachList visits becomes a
 * top-level item, and its sites come from filtering the site table on that list's trimmed name.
 * The filter is set for each list in turn and cleared once the walk ends.
 */
#include "lists/ListsTree.h"

#include "base/Clock.h"

#include <QFileInfo>

namespace orvane::lists {

namespace {
const QString kIndent = QStringLiteral("       "); // seven blanks

QString dateText(const QVariant& moment)
{
    // A null creation date gives an empty tail after the last " - ".
    return moment.isNull() ? QString() : dateTimeText(moment.toDateTime());
}
} // namespace

QString listPicture(const QString& iconPath)
{
    // A blank path, or one naming no file such as a folder, gives the empty text that stands for
    // the default picture.
    return !iconPath.trimmed().isEmpty() && QFileInfo(iconPath).isFile() ? iconPath : QString();
}

std::vector<ListItem> listsTreeItems(Lists& lists)
{
    std::vector<ListItem> tree;
    store::Table& sites = lists.siteTable;
    lists.forEachList([&](const store::Table& defs) {
        const QString name = defs.field(ListName).toString();
        ListItem list{defs.field(ListID).toInt(),
                      name,
                      {},
                      kIndent + name + QStringLiteral(" - ") + defs.field(ListDesc).toString() +
                          QStringLiteral(" - ") + dateText(defs.field(ListDateCreated)),
                      listPicture(defs.field(IconPath).toString()),
                      {}};
        // Sites are matched only on the list's name, trimmed.
        sites.setFilter({{QStringLiteral("ListName"), name.trimmed()}});
        for (sites.first(); !sites.eof(); sites.next()) {
            const QString url = sites.field(SiteURL).toString();
            list.sites.push_back(
                {sites.field(SiteID).toInt(),
                 url,
                 sites.field(SiteListName).toString(),
                 kIndent + url + QStringLiteral(" - ") + dateText(sites.field(SiteDateCreated)),
                 list.picture,
                 {}});
        }
        tree.push_back(std::move(list));
    });
    sites.setFilter({});
    return tree;
}

} // namespace orvane::lists
