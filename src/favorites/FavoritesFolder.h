#pragma once

#include "base/Result.h"
#include "favorites/Tiles.h"

#include <QFileInfo>
#include <QString>
#include <QStringList>

#include <array>
#include <vector>

namespace orvane::favorites {

// The regular files of a folder, hidden ones included, in name order whatever the letter case; a link
// counts by what it leads to, and named pipes, sockets and devices are left out.
QFileInfoList plainFiles(const QString& folder);

Tile favoriteTile(const QString& path, const QString& name, bool shortcut);

// The tiles of a folder: the up tile, its subfolders, then its shortcut files (names in the order the
// file system lists them, case-insensitively sorted as Windows does). Paths of 255 characters or more are
// left out.
std::vector<Tile> favoritesFolderTiles(const QString& folder, const QString& separator,
                                       const std::array<QString, 51>& fileFilters, int filterCount);

// The text after the last separator, or the whole text when there is none.
QString lastName(const QString& path, const QString& separator);

// Where the up tile leads from shownFavoritesFolder: shownFavoritesFolder cut before its last separator, or
// the user's Favorites folder when shownFavoritesFolder holds no separator.
QString climbUp(const QString& shownFavoritesFolder, const QString& separator, const QString& userFavorites);

// The column (or row) count for a panel width (or height); `current` stays at 1000 or more.
int tileCount(int size, int current);

// The rename rule of the rename-or-delete dialog: ".Url" is appended unless the text holds it (exact case).
QString withUrlEnding(const QString& text);
QString renamedPath(const QString& detailCaption, const QString& text, const QString& separator);

// Renames a favourite: a shortcut by the rule above, a folder to the name as typed. The tile changes only
// when its file or folder was renamed; a name that would lead out of the folder is refused. Answers the
// renamed tile (the up tile as it was).
Result<Tile> renameFavorite(const Tile& tile, const QString& text, const QString& separator);

// Deletes the file of a shortcut tile; folders and the up tile are never deleted.
enum class Removal
{
    Removed,
    NotAFile,
    Failed
};
Removal deleteFavorite(const Tile& tile);

// The folders below the Favorites folder, breadth first, at most `bound`, hidden ones left out: each
// relative to the Favorites folder, with the names as they are ("Links", "Links/News").
QStringList scanFavoritesFolders(const QString& favoritesFolder, const QString& separator, int bound);

} // namespace orvane::favorites
