/*
 * Copies between the bookmark tables and the Favorites folder tree. Import turns each path in the
 * list into (parent, name) folder rows and adds a bookmark row for every readable shortcut file in
 * that folder. It writes the folder table once at the end and refreshes the view. Export walks a
 * copy of the folder table, makes or reuses each folder on disk, and writes one shortcut file per
 * bookmark of that folder, reporting each through the Progress callback.
 */
#include "favorites/ImportExport.h"

#include "base/Log.h"
#include "favorites/FavoritesFolder.h"
#include "favorites/ShortcutFile.h"
#include "history/History.h"
#include "store/TableOpening.h"

#include <QDir>
#include <QFileInfo>

namespace orvane::favorites {

namespace {

constexpr qsizetype kMaxPath = 255;

void addImportedFolder(store::Table& folders, const QString& parent, const QString& folder,
                       const QDateTime& now)
{
    // A (parent, name) pair already present adds nothing, so repeating an import makes no
    // duplicate folders.
    if (folders.locate(QStringLiteral("ParentFldr;Folder"), {parent, folder}))
        return;
    folders.append();
    folders.setField(FolderParent, parent);
    folders.setField(FolderName, folder);
    folders.setField(FolderDateCreated, now);
    folders.post();
}

void importFolderFiles(store::Table& bookmarks, const SharedState& state, const QString& parent,
                       const QString& folder, const QString& path, const QDateTime& now)
{
    for (const QFileInfo& file : plainFiles(path)) {
        const QString full = path + state.separator + file.fileName();
        if (full.size() >= kMaxPath || !passesFilter(full, 0, shortcutFileFilters(), kShortcutFilterCount))
            continue;
        const Result<QString> address = readShortcutFile(full);
        if (!address)
            return; // an unreadable shortcut ends this folder's files
        bookmarks.append();
        bookmarks.setField(BookmarkParent, parent);
        bookmarks.setField(BookmarkFolder, folder);
        bookmarks.setField(BookmarkName, file.fileName());
        bookmarks.setField(BookmarkURL, *address);
        bookmarks.setField(BookmarkDate, history::timeStamp(now));
        bookmarks.post();
    }
}

} // namespace

void importFavorites(Bookmarks& bookmarks, const SharedState& state, const QStringList& favoriteFolders,
                     const QDateTime& now, const Progress& progress)
{
    store::Table& folders = bookmarks.folderTable;
    folders.setIndexFieldNames(QStringLiteral("ParentFldr;Folder"));
    for (const QString& entry : favoriteFolders) {
        progress(QStringLiteral("Importing ") + entry);
        // With "/" as separator, "Links/News" gives the rows (empty, Links) and (Links, News), and
        // its files go under parent Links, folder News. The top entry, the separator alone, splits
        // to nothing: it adds no folder row, and its files get an empty parent and folder.
        const QStringList names = entry.split(state.separator, Qt::SkipEmptyParts);
        for (qsizetype i = 0; i < names.size(); ++i)
            addImportedFolder(folders, i == 0 ? QString() : names[i - 1], names[i], now);
        const QString path = state.folders.favoritesFolder + state.separator + entry;
        if (QFileInfo(path).isDir())
            importFolderFiles(bookmarks.bookmarkTable, state,
                              names.size() >= 2 ? names[names.size() - 2] : QString(),
                              names.isEmpty() ? QString() : names.last(), QDir::cleanPath(path), now);
    }
    // Only the folder table is written here; a failure is reported and the view is still
    // refreshed.
    if (const Result<void> written = folders.writeToFile(); !written)
        progress(written.error());
    folders.setIndexFieldNames(QStringLiteral("ParentFldr"));
    bookmarks.showFolders();
    bookmarks.refillBookmarkFolders();
    folders.first();
}

namespace {

void exportBookmark(const QString& target, const QString& name, const QString& address,
                    const Progress& progress)
{
    // A name ending in .url in any case keeps that ending as written, and any other name gets
    // ".Url": "News" becomes "News.Url" and "a.URL" stays "a.URL".
    const bool urlEnding = name.right(4).compare(QStringLiteral(".url"), Qt::CaseInsensitive) == 0;
    const QString stem = urlEnding ? name.chopped(4) : name;
    const QString path = target + stem + (urlEnding ? name.right(4) : QStringLiteral(".Url"));
    // A missing target folder or an existing file skips the bookmark without any progress message.
    if (!QFileInfo(target).isDir() || QFileInfo::exists(path))
        return;
    // A name received from another device is still only a file name, never a path; and a shortcut without
    // a name before its ending would be a hidden file.
    if (isPlainFileName(stem) && writeShortcutFile(path, address))
        progress(QStringLiteral("Added to Favorites - ") + name);
    else
        progress(QStringLiteral("Did Not Add to Favorites - ") + name);
}

void exportFolder(Bookmarks& bookmarks, const QString& target, const QString& parent, const QString& folder,
                  const Progress& progress)
{
    store::Table& detail = bookmarks.bookmarkTable;
    // The filter picks this folder's bookmarks by the trimmed names; clearing it afterwards leaves
    // the detail table unfiltered.
    detail.setFilter(
        {{QStringLiteral("ParentFldr"), parent.trimmed()}, {QStringLiteral("Folder"), folder.trimmed()}});
    for (detail.first(); !detail.eof(); detail.next())
        exportBookmark(target, detail.field(BookmarkName).toString(), detail.field(BookmarkURL).toString(),
                       progress);
    detail.setFilter({});
}

// Windows tells folder names apart without letter case: a bookmark folder "links" belongs in the
// Favorites folder "Links" rather than in a twin made beside it.
QString existingFolderName(const QString& base, const QString& name)
{
    // An exact match wins; otherwise the first listed directory whose name matches without case is
    // used, hidden ones included, and with no match the name is returned as given.
    if (QFileInfo(QDir(base).filePath(name)).isDir())
        return name;
    for (const QString& present : QDir(base).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden)) {
        if (present.compare(name, Qt::CaseInsensitive) == 0)
            return present;
    }
    return name;
}

} // namespace

Result<void> exportBookmarks(Bookmarks& bookmarks, const SharedState& state, const Progress& progress)
{
    // The folders are walked in an order of their own while the bookmark tables move through them.
    store::Table copy(store::layouts::favFolders());
    // Working on a copy leaves the position, index and order of the bookmark folder table
    // untouched.
    copy.copyOf(bookmarks.folderTable);
    copy.setIndexFieldNames(QStringLiteral("ParentFldr;Folder"));
    const QString& sep = state.separator;
    for (copy.first(); !copy.eof(); copy.next()) {
        const QString parent = copy.field(FolderParent).toString();
        const QString folder = copy.field(FolderName).toString();
        if ((!parent.isEmpty() && !isPlainFileName(parent)) ||
            (!folder.isEmpty() && !isPlainFileName(folder))) {
            progress(QStringLiteral("Did Not Add to Favorites - ") + folder);
            continue;
        }
        const QString& favorites = state.folders.favoritesFolder;
        // A row names only its parent, so each folder is made directly below its parent's folder
        // at the Favorites top; a row with no folder name writes nothing.
        const QString base =
            parent.isEmpty() ? favorites : favorites + sep + existingFolderName(favorites, parent);
        if (folder.isEmpty())
            continue;
        const QString target = existingFolderName(base, folder);
        // When the base is missing nothing is made, and each bookmark of the folder is then
        // skipped because its target is no directory.
        if (QFileInfo(base).isDir() && !QFileInfo(base + sep + target).isDir() && !QDir(base).mkdir(target)) {
            qCWarning(logFavorites).noquote() << "the folder" << target << "could not be made in" << base;
            return Failure{QStringLiteral("The folder %1 could not be created in %2.").arg(folder, base)};
        }
        exportFolder(bookmarks, base + sep + target + sep, parent, folder, progress);
    }
    return {};
}

} // namespace orvane::favorites
