#include "favorites/FavoritesFolder.h"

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

QFileInfoList entries(const QString& folder, QDir::Filters kind)
{
    // Windows lists a folder in name order whatever the letter case; the panel shows it the same way here.
    return QDir(folder).entryInfoList(kind | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                                      QDir::Name | QDir::IgnoreCase);
}
} // namespace

Tile favoriteTile(const QString& path, const QString& name, bool shortcut)
{
    QString badge;
    if (shortcut) {
        const qsizetype dot = name.lastIndexOf(u'.');
        badge = dot < 0 ? QString() : name.mid(dot).toUpper();
    }
    return {path, name, badge};
}

std::vector<Tile> favoritesFolderTiles(const QString& folder, const QString& separator,
                                       const std::array<QString, 51>& fileFilters, int filterCount)
{
    std::vector<Tile> tiles{upTile()};
    if (!QFileInfo(folder).isDir())
        return tiles;
    const QString hidden = separator + QStringLiteral("Documents and Settings");
    for (const QFileInfo& sub : entries(folder, QDir::Dirs)) {
        const QString path = joined(folder, separator, sub.fileName());
        if (path.size() < kMaxPath && path != hidden)
            tiles.push_back(favoriteTile(path, sub.fileName(), false));
    }
    for (const QFileInfo& file : entries(folder, QDir::Files)) {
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

Renamed renameFavorite(const Tile& tile, const QString& text, const QString& separator)
{
    Renamed result{tile, {}};
    if (tile.kind() == TileKind::Up)
        return result;
    result.tile.notes = withUrlEnding(text);
    const QString target = renamedPath(tile.detailCaption, result.tile.notes, separator);
    if (QFile::rename(tile.detailCaption, target))
        result.tile.detailCaption = target;
    else
        result.error = QStringLiteral("%1 could not be renamed to %2.").arg(tile.detailCaption, target);
    return result;
}

Removal deleteFavorite(const Tile& tile)
{
    if (tile.kind() == TileKind::Up || !QFileInfo(tile.detailCaption).isFile())
        return Removal::NotAFile;
    return QFile::remove(tile.detailCaption) ? Removal::Removed : Removal::Failed;
}

namespace {

// The breadth-first folder scan. It walks real paths, so it also works where letter case matters, and
// compares and reports them lower-cased.
class FolderScan
{
public:
    FolderScan(const QString& separator, int capacity) : separator_(separator), capacity_(capacity) {}

    // By value: `folder` may be one of the entries that this call appends to.
    void collectFolders(const QString folder)
    {
        if (!QFileInfo(folder).isDir())
            return;
        for (const QFileInfo& sub : entries(folder, QDir::Dirs)) {
            if (int(found.size()) >= capacity_)
                return;
            if (!sub.isReadable() || !sub.isExecutable())
                continue;
            const QString path = joined(folder, separator_, sub.fileName());
            if (alreadyCollected(path))
                continue;
            seen_.insert(path.toLower());
            found.push_back(path);
        }
    }

    bool alreadyCollected(const QString& path) const { return seen_.contains(path.toLower()); }

    std::vector<QString> found;

private:
    QString separator_;
    int capacity_;
    QSet<QString> seen_;
};

// Drops the first character, then `levels` times everything up to and including the first separator.
QString relativeToFavorites(const QString& path, const QString& separator, int levels)
{
    QString rest = path.mid(1);
    for (int i = 0; i < levels; ++i) {
        const qsizetype at = rest.indexOf(separator);
        if (at >= 0)
            rest = rest.mid(at + separator.size()).trimmed();
    }
    return rest;
}

} // namespace

QStringList scanFavoritesFolders(const QString& usersFolder, const QString& separator, int bound)
{
    FolderScan scan(separator, bound + 1);
    scan.collectFolders(usersFolder);
    for (QString& user : scan.found)
        user += separator + QStringLiteral("Favorites");
    for (size_t pos = 0; pos < scan.found.size() && int(scan.found.size()) < bound; ++pos)
        scan.collectFolders(scan.found[pos]);

    // The users folder's own depth, then the user and the Favorites folder.
    const int levels = int(usersFolder.mid(1).count(separator)) + 3;
    QStringList relative;
    for (const QString& path : scan.found) {
        const QString rest = relativeToFavorites(path, separator, levels);
        if (!rest.trimmed().isEmpty() && rest != u"Favorites")
            relative << rest.toLower();
    }
    return relative;
}

} // namespace orvane::favorites
