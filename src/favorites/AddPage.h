#pragma once

#include "base/CurrentPage.h"
#include "favorites/Bookmarks.h"
#include "lists/Lists.h"
#include "store/Table.h"

#include <QDateTime>
#include <QString>

namespace orvane::favorites {

// Whether the current page can be added anywhere: with no page open there is no address to store.
Result<void> pageToAdd(const CurrentPage& page);

// The file name a page is stored under in the Favorites: its name, or the address's host when the page
// has no name of its own (its name is its address) or its name cannot be a file name (a typed address
// kept as the name after a redirect).
QString favoriteFileName(const QString& pageName, const QString& pageUrl);

// Writes the page as `folder` + name + ".Url". A host that cannot be a file name either is refused, so a
// name never writes outside the folder. Answers the status line.
QString addToFavorites(const QString& folder, const QString& entry, const QString& pageName,
                       const QString& pageUrl);

// Makes the folder `name` (trimmed) inside `base` unless it is there.
Result<void> createFavoritesFolder(const QString& base, const QString& name);

// Appends the page as a site of the list `entry` (written when the table closes). Answers the status line.
QString addToList(lists::Lists& lists, const CurrentPage& page, const QString& entry, const QDateTime& now);

// Adds the page to the bookmark folder unless it is there already (then answers nothing to show).
QString addToBookmarks(Bookmarks& bookmarks, const BookmarkFolderRef& folder, const CurrentPage& page);

} // namespace orvane::favorites
