#pragma once

#include <QString>

namespace orvane::favorites {

// A bookmark folder as the add-page dialog offers it: known by its parent's name and its own.
struct BookmarkFolderRef
{
    QString parent;
    QString folder;
    QString text() const { return parent + u'\\' + folder; } // "\News", "News\Sports"
};

} // namespace orvane::favorites
