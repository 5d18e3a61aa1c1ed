/*
 * Keeps the bookmark folders and bookmarks in two tables and shows one folder at a time as tiles.
 * shownFolder, enclosingFolders and depth form a stack of folder names that openTile pushes and
 * pops. showFolders has to run before showBookmarks, because the latter appends to the tiles the
 * former set. Adding and deleting change a table, write it to its file at once, and patch the
 * tiles instead of rebuilding them. folderRefs_ mirrors the folder table for the add-page dialog;
 * it is refilled on opening and import and appended to by addFolder.
 */
#include "favorites/Bookmarks.h"

#include "favorites/AddPage.h"
#include "store/TableOpening.h"

namespace orvane::favorites {

Bookmarks::Bookmarks(SharedState& state, const Clock& clock) : state_(state), clock_(clock) {}

store::OpenReport Bookmarks::openBookmarkFolders()
{
    const store::OpenReport report = store::openTable(
        folderTable,
        store::tablePath(state_.folders.bookmarkTablesFolder, state_.separator, folderTable.layout()),
        QStringLiteral("ParentFldr;Folder"), store::IndexWhen::OnlyWhenFileExisted);
    // The tiles are filled only when a file was read, but the dialog's list is always refilled.
    // refillBookmarkFolders leaves the cursor at eof, so first() puts it back on a record.
    if (store::fileWasRead(report))
        showFolders();
    refillBookmarkFolders();
    folderTable.first();
    return report;
}

store::OpenReport Bookmarks::openBookmarks()
{
    const store::OpenReport report = store::openTable(
        bookmarkTable,
        store::tablePath(state_.folders.bookmarkTablesFolder, state_.separator, bookmarkTable.layout()),
        QStringLiteral("ParentFldr;Folder;URL"), store::IndexWhen::OnlyWhenFileExisted);
    // Appends to the folder tiles already shown, so the folders are expected to be opened first.
    if (store::fileWasRead(report))
        showBookmarks();
    return report;
}

void Bookmarks::refillBookmarkFolders()
{
    folderRefs_.clear();
    for (folderTable.first(); !folderTable.eof(); folderTable.next())
        folderRefs_.push_back(
            {folderTable.field(FolderParent).toString(), folderTable.field(FolderName).toString()});
}

QStringList Bookmarks::folderTexts() const
{
    QStringList texts;
    for (const BookmarkFolderRef& folder : folderRefs_)
        texts << folder.text();
    return texts;
}

namespace {
Tile folderTile(const QString& name)
{
    // The folder name goes into `notes`, which openTile and deleteTile use as the folder's key.
    return {name, name, {}, TileKind::Folder};
}
Tile bookmarkTile(const QString& name, const QString& url)
{
    return {url, name, QStringLiteral("URL"), TileKind::Shortcut};
}
} // namespace

void Bookmarks::appendTile(const Tile& tile)
{
    // The tile model takes the whole list, so one tile is added by copying the list and setting it
    // back.
    std::vector<Tile> tiles = tiles_.tiles();
    tiles.push_back(tile);
    tiles_.setTiles(std::move(tiles));
}

void Bookmarks::showFolders()
{
    std::vector<Tile> tiles;
    // Only the top level has an empty name, and only there is the up tile left out.
    if (!shownFolder.isEmpty())
        tiles.push_back(upTile());
    // A sub-folder's record holds only its parent's own name, so filtering on shownFolder finds
    // its children. The filter is cleared afterwards so later reads see every record.
    folderTable.setFilter({{QStringLiteral("ParentFldr"), shownFolder}});
    for (folderTable.first(); !folderTable.eof(); folderTable.next()) {
        tiles.push_back(folderTile(folderTable.field(FolderName).toString()));
    }
    tiles_.setTiles(std::move(tiles));
    folderTable.setFilter({});
}

void Bookmarks::showBookmarks()
{
    std::vector<Tile> tiles = tiles_.tiles();
    // A bookmark is keyed by the pair: the enclosing folder's name and the shown folder's.
    bookmarkTable.setFilter(
        {{QStringLiteral("ParentFldr"), enclosingName()}, {QStringLiteral("Folder"), shownFolder}});
    for (bookmarkTable.first(); !bookmarkTable.eof(); bookmarkTable.next()) {
        tiles.push_back(bookmarkTile(bookmarkTable.field(BookmarkName).toString(),
                                     bookmarkTable.field(BookmarkURL).toString()));
    }
    tiles_.setTiles(std::move(tiles));
    bookmarkTable.setFilter({});
}

QString Bookmarks::openTile(int row)
{
    if (row < 0 || row >= tiles_.rowCount())
        return {};
    const Tile tile = tiles_.tiles()[size_t(row)];
    switch (tile.kind) {
    case TileKind::Shortcut:
        return tile.detailCaption;
    case TileKind::Folder:
        // At kMaxDepth the folder is not entered and nothing changes.
        if (depth >= kMaxDepth)
            return {};
        // From the top, opening "News" stores "" at index 1 and shows "News"; opening "Sports"
        // then stores "News" at index 2. Up from there shows the enclosing name and goes back to
        // depth 1.
        enclosingFolders[size_t(++depth)] = shownFolder;
        shownFolder = tile.notes;
        break;
    case TileKind::Up:
        shownFolder = enclosingName();
        depth = std::max(0, depth - 1);
        break;
    }
    showFolders();
    showBookmarks();
    return {};
}

Result<Bookmarks::Addition> Bookmarks::addFolder(const QString& name)
{
    if (folderTable.locate(QStringLiteral("ParentFldr;Folder"), {shownFolder, name}))
        return Addition::AlreadyThere;
    folderTable.append();
    folderTable.setField(FolderParent, shownFolder);
    folderTable.setField(FolderName, name);
    folderTable.setField(FolderDateCreated, clock_.now());
    folderTable.post();
    // The folder is offered even when the write below fails, and its tile is added either way; the
    // record stays in the table.
    folderRefs_.push_back({shownFolder, name}); // offered at once, for adding and for sending
    const Result<void> saved = folderTable.writeToFile();
    appendTile(folderTile(name));
    if (!saved)
        return Failure{saved.error()};
    return Addition::Added;
}

Result<Bookmarks::Addition> Bookmarks::addBookmark(const QString& parent, const QString& folder,
                                                   const QString& name, const QString& url)
{
    // An existing bookmark leaves the table untouched, and the caller then adds no tile.
    if (bookmarkTable.locate(QStringLiteral("ParentFldr;Folder;URL"), {parent, folder, url}))
        return Addition::AlreadyThere;
    bookmarkTable.append();
    bookmarkTable.setField(BookmarkParent, parent);
    bookmarkTable.setField(BookmarkFolder, folder);
    bookmarkTable.setField(BookmarkName, name);
    bookmarkTable.setField(BookmarkURL, url);
    bookmarkTable.setField(BookmarkDate, dateTimeText(clock_.now()));
    bookmarkTable.post();
    if (Result<void> saved = bookmarkTable.writeToFile(); !saved)
        return Failure{saved.error()};
    return Addition::Added;
}

Result<Bookmarks::Addition> Bookmarks::addPage(const CurrentPage& page)
{
    // Nothing is stored unless pageToAdd succeeds.
    if (Result<void> open = pageToAdd(page); !open)
        return Failure{open.error()};
    const Result<Addition> added = addBookmark(enclosingName(), shownFolder, page.name, page.url);
    // A bookmark stored but not written is shown all the same: it is in the table, written at the end.
    if (!added || *added == Addition::Added)
        appendTile(bookmarkTile(page.name, page.url));
    return added;
}

QString Bookmarks::deletionName(int row) const
{
    const Tile& tile = tiles_.tiles()[size_t(row)];
    return tile.notes.trimmed().isEmpty() ? tile.detailCaption : tile.notes;
}

bool Bookmarks::holdsAnything(int row)
{
    const Tile& tile = tiles_.tiles()[size_t(row)];
    if (tile.kind != TileKind::Folder)
        return false;
    // Sub-folders are known by this folder's name alone, bookmarks by the pair of names.
    return folderTable.locate(QStringLiteral("ParentFldr"), {tile.notes}) ||
           bookmarkTable.locate(QStringLiteral("ParentFldr;Folder"), {shownFolder, tile.notes});
}

Result<Bookmarks::Deletion> Bookmarks::deleteTile(int row)
{
    if (row < 0 || row >= tiles_.rowCount())
        return Deletion::Nothing;
    const Tile tile = tiles_.tiles()[size_t(row)];
    store::Table* table = nullptr;
    if (tile.kind == TileKind::Shortcut) {
        table = &bookmarkTable;
        if (!table->locate(QStringLiteral("ParentFldr;Folder;URL"),
                           {enclosingName(), shownFolder, tile.detailCaption}))
            return Deletion::Nothing;
    } else if (tile.kind == TileKind::Folder) {
        // A folder that holds sub-folders or bookmarks is never removed, so no record is left with
        // a parent that no longer exists.
        if (holdsAnything(row))
            return Deletion::NotEmpty;
        table = &folderTable;
        if (!table->locate(QStringLiteral("ParentFldr;Folder"), {shownFolder, tile.notes}))
            return Deletion::Nothing;
    } else {
        return Deletion::Nothing;
    }
    // locate has put the cursor on the record, which remove() deletes.
    table->remove();
    // When the write fails, the record is already gone from the table but its tile stays until the
    // view is rebuilt.
    if (Result<void> saved = table->writeToFile(); !saved)
        return Failure{saved.error()};
    tiles_.removeTile(row);
    return Deletion::Deleted;
}

} // namespace orvane::favorites
