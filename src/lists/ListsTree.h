#pragma once

#include "lists/Lists.h"

#include <QString>

#include <vector>

namespace orvane::lists {

// One item of the Lists tree: a list (top level) or one of its sites.
struct ListItem
{
    int tag = 0;       // the record's ID
    QString tagText;   // the list's name, or the site's address
    QString styleName; // for a site: its list's name
    QString label;     // seven blanks, then the item's texts
    QString picture;   // the list's IconPath; empty for the default picture
    std::vector<ListItem> sites;
};

// Every list in name order with its sites in table order, as listsTreeItems builds the tree.
std::vector<ListItem> listsTreeItems(Lists& lists);

// The picture to show for a list: its IconPath when that names an existing file, else empty (the default).
QString listPicture(const QString& iconPath);

} // namespace orvane::lists
