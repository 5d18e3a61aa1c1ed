#pragma once

#include "base/SharedState.h"
#include "favorites/Bookmarks.h"

#include <QDateTime>
#include <QString>

#include <functional>

namespace orvane::favorites {

// Told of each folder or bookmark as the work goes on (the window shows it and lets events run).
using Progress = std::function<void(const QString& status)>;

// Copies the Favorites folder tree (`favoriteFolders`, the top first) into the bookmarks: folders once,
// shortcuts on every import.
void importFavorites(Bookmarks& bookmarks, const SharedState& state, const QStringList& favoriteFolders,
                     const QDateTime& now, const Progress& progress);

// Writes the bookmark folders out as folders of shortcut files in the Favorites folder; existing files
// are never overwritten. Fails when a folder could not be made (the export stops there).
Result<void> exportBookmarks(Bookmarks& bookmarks, const SharedState& state, const Progress& progress);

} // namespace orvane::favorites
