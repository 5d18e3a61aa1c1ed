#include "favorites/FavoritesFolder.h"

#include "base/Log.h"
#include "favorites/ShortcutFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

namespace orvane::favorites {

namespace {
constexpr qsizetype kMaxPath = 255;

QString joined(const QString& folder, const QString& separator, const QString& name)
{
    return folder.endsWith(separator) ? folder + name : folder + separator + name;
}

// Windows lists a folder in name order whatever the letter case; the panel shows it the same way here.
constexpr QDir::SortFlags kWindowsOrder = QDir::Name | QDir::IgnoreCase;

// Only what a link finally leads to counts: the listing of folders and of files names links to pipes,
// sockets and devices too, which are neither.
QFileInfoList only(QFileInfoList entries, bool (QFileInfo::*kind)() const)
{
    entries.removeIf([kind](const QFileInfo& entry) { return !(entry.*kind)(); });
    return entries;
}

// Hidden folders (".cache" and the like) hold the programs' own data, never favourites.
QFileInfoList subfolders(const QString& folder)
{
    return only(QDir(folder).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, kWindowsOrder),
                &QFileInfo::isDir);
}
} // namespace

QFileInfoList plainFiles(const QString& folder)
{
    return only(QDir(folder).entryInfoList(QDir::Files | QDir::Hidden, kWindowsOrder), &QFileInfo::isFile);
}

Tile favoriteTile(const QString& path, const QString& name, bool shortcut)
{
    QString badge;
    if (shortcut) {
        const qsizetype dot = name.lastIndexOf(u'.');
        badge = dot < 0 ? QString() : name.mid(dot).toUpper();
    }
    return {path, name, badge, shortcut ? TileKind::Shortcut : TileKind::Folder};
}

std::vector<Tile> favoritesFolderTiles(const QString& folder, const QString& separator,
                                       const std::array<QString, 51>& fileFilters, int filterCount)
{
    std::vector<Tile> tiles{upTile()};
    if (!QFileInfo(folder).isDir())
        return tiles;
    const QString hidden = separator + QStringLiteral("Documents and Settings");
    for (const QFileInfo& sub : subfolders(folder)) {
        const QString path = joined(folder, separator, sub.fileName());
        if (path.size() < kMaxPath && path != hidden)
            tiles.push_back(favoriteTile(path, sub.fileName(), false));
    }
    for (const QFileInfo& file : plainFiles(folder)) {
        const QString path = joined(folder, separator, file.fileName());
        if (path.size() < kMaxPath && passesFilter(path, 0, fileFilters, filterCount))
            tiles.push_back(favoriteTile(path, file.fileName(), true));
    }
    return tiles;
}

QString lastName(const QString& path, const QString& separator)
{
    const qsizetype at = path.lastIndexOf(separator);
    return at < 0 ? path : path.mid(at + separator.size());
}

QString climbUp(const QString& shownFavoritesFolder, const QString& separator, const QString& userFavorites)
{
    const qsizetype at = shownFavoritesFolder.lastIndexOf(separator);
    return at < 0 ? userFavorites : shownFavoritesFolder.left(at);
}

int tileCount(int size, int current)
{
    const std::pair<int, int> bounds[] = {{1000, 7}, {700, 6}, {600, 5}, {500, 4}, {400, 3}, {300, 2}};
    for (const auto& [bound, count] : bounds) {
        if (size < bound)
            current = count;
    }
    return current;
}

QString withUrlEnding(const QString& text)
{
    return text.contains(QStringLiteral(".Url")) ? text : text + QStringLiteral(".Url");
}

QString renamedPath(const QString& detailCaption, const QString& text, const QString& separator)
{
    const qsizetype at = detailCaption.lastIndexOf(separator);
    if (at <= 0)
        return text;
    return detailCaption.left(at + separator.size()) + text.trimmed();
}

Result<Tile> renameFavorite(const Tile& tile, const QString& text, const QString& separator)
{
    if (tile.kind == TileKind::Up)
        return tile;
    const bool shortcut = tile.kind == TileKind::Shortcut;
    const QString name = shortcut ? withUrlEnding(text) : text;
    // The name typed is only ever a name: it must not move the file into another folder.
    if (!isPlainFileName(name.trimmed()))
        return Failure{QStringLiteral("\"%1\" cannot be the name of a favourite.").arg(name)};
    const QString target = renamedPath(tile.detailCaption, name, separator);
    if (!QFile::rename(tile.detailCaption, target)) {
        qCWarning(logFavorites).noquote() << tile.detailCaption << "could not be renamed to" << target;
        return Failure{QStringLiteral("%1 could not be renamed to %2.").arg(tile.detailCaption, target)};
    }
    return favoriteTile(target, lastName(target, separator), shortcut);
}

Removal deleteFavorite(const Tile& tile)
{
    if (tile.kind == TileKind::Up || !QFileInfo(tile.detailCaption).isFile())
        return Removal::NotAFile;
    return QFile::remove(tile.detailCaption) ? Removal::Removed : Removal::Failed;
}

namespace {

// The breadth-first folder scan. It keeps the folders' real names, so every entry can be written to and
// read from where letter case matters, and tells duplicates apart without case as Windows does.
class FolderScan
{
public:
    FolderScan(const QString& separator, int capacity) : separator_(separator), capacity_(capacity) {}

    // By value: `folder` may be one of the entries that this call appends to.
    void collectFolders(const QString folder)
    {
        for (const QFileInfo& sub : subfolders(folder)) {
            if (int(found.size()) >= capacity_)
                return;
            if (!sub.isReadable() || !sub.isExecutable())
                continue;
            const QString path = joined(folder, separator_, sub.fileName());
            if (seen_.contains(path.toLower()))
                continue;
            seen_.insert(path.toLower());
            found.push_back(path);
        }
    }

    std::vector<QString> found;

private:
    QString separator_;
    int capacity_;
    QSet<QString> seen_;
};

} // namespace

QStringList scanFavoritesFolders(const QString& favoritesFolder, const QString& separator, int bound)
{
    FolderScan scan(separator, bound);
    scan.collectFolders(favoritesFolder);
    for (size_t pos = 0; pos < scan.found.size() && int(scan.found.size()) < bound; ++pos)
        scan.collectFolders(scan.found[pos]);

    const qsizetype prefix = joined(favoritesFolder, separator, QString()).size();
    QStringList relative;
    for (const QString& path : scan.found)
        relative << path.mid(prefix);
    return relative;
}

} // namespace orvane::favorites
