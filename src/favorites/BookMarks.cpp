/*
 * Browses and edits a tree of bookmark folders held in two tables. ClientDataSet7 holds folders
 * keyed by parent and name, and ClientDataSet8 holds bookmarks keyed by parent, folder and
 * address. CURPARENT_FLDR names the folder shown (empty at the top), HLDPARENT_FLDR and PARENT_CNT
 * record the path walked down to it, and tiles_ lists its contents: an up tile unless at the top,
 * then its sub-folders, then its bookmarks. ShowFolders replaces the tiles and ShowBookMarks
 * appends to them, so the two must run in that order. Additions and deletions write their table at
 * once and change tiles_ one tile at a time.
 */
#include "favorites/BookMarks.h"

#include "store/TableOpening.h"

namespace orvane::favorites {

BookMarks::BookMarks(app::AppState& state, const app::Clock& clock) : state_(state), clock_(clock) {}

store::OpenReport BookMarks::OpenDataFile7()
{
    const store::OpenReport report = store::openTable(
        ClientDataSet7,
        store::tablePath(state_.folders.BOOKMARKS_PATH, state_.FILE_DELIM, ClientDataSet7.layout()),
        QStringLiteral("ParentFldr;Folder"), store::IndexWhen::OnlyWhenFileExisted);
    // Folders are shown only when a file was opened; the folder box is refilled whatever the
    // outcome.
    if (report.outcome == store::OpenReport::Outcome::Opened)
        ShowFolders();
    refillBookmarkFolders();
    // refillBookmarkFolders leaves the cursor past the last row, so it is moved back to the first.
    ClientDataSet7.first();
    return report;
}

store::OpenReport BookMarks::OpenDataFile8()
{
    const store::OpenReport report = store::openTable(
        ClientDataSet8,
        store::tablePath(state_.folders.BOOKMARKS_PATH, state_.FILE_DELIM, ClientDataSet8.layout()),
        QStringLiteral("ParentFldr;Folder;URL"), store::IndexWhen::OnlyWhenFileExisted);
    if (report.outcome == store::OpenReport::Outcome::Opened)
        ShowBookMarks();
    return report;
}

// The add-page dialog's folder box: every folder as its (parent, name) pair, in table order.
void BookMarks::refillBookmarkFolders()
{
    state_.CMBBOOKMARKS.clear();
    // Walks the whole table with no filter, since ShowFolders clears its own.
    for (ClientDataSet7.first(); !ClientDataSet7.eof(); ClientDataSet7.next())
        state_.CMBBOOKMARKS.push_back(
            {ClientDataSet7.field(FolderParent).toString(), ClientDataSet7.field(FolderName).toString()});
}

namespace {
Tile folderTile(const QString& name)
{
    return {name, name, {}};
}
Tile bookmarkTile(const QString& name, const QString& url)
{
    return {url, name, QStringLiteral("URL")};
}
} // namespace

void BookMarks::appendTile(const Tile& tile)
{
    // Copies the list, adds one tile and sets the whole list again.
    std::vector<Tile> tiles = tiles_.tiles();
    tiles.push_back(tile);
    tiles_.setTiles(std::move(tiles));
}

void BookMarks::ShowFolders()
{
    std::vector<Tile> tiles;
    // An empty CURPARENT_FLDR is the top level, which has no up tile.
    if (!CURPARENT_FLDR.isEmpty())
        tiles.push_back(upTile());
    ClientDataSet7.setFilter({{QStringLiteral("ParentFldr"), CURPARENT_FLDR}});
    for (ClientDataSet7.first(); !ClientDataSet7.eof(); ClientDataSet7.next()) {
        tiles.push_back(folderTile(ClientDataSet7.field(FolderName).toString()));
    }
    tiles_.setTiles(std::move(tiles));
    // Cleared so that later locates and walks over the table see every folder.
    ClientDataSet7.setFilter({});
}

void BookMarks::ShowBookMarks()
{
    std::vector<Tile> tiles = tiles_.tiles();
    // Bookmarks are matched by both names, the enclosing one and the current one, the same pair
    // AddCurrentPage stores.
    ClientDataSet8.setFilter(
        {{QStringLiteral("ParentFldr"), enclosingName()}, {QStringLiteral("Folder"), CURPARENT_FLDR}});
    for (ClientDataSet8.first(); !ClientDataSet8.eof(); ClientDataSet8.next()) {
        tiles.push_back(bookmarkTile(ClientDataSet8.field(BookmarkName).toString(),
                                     ClientDataSet8.field(BookmarkURL).toString()));
    }
    tiles_.setTiles(std::move(tiles));
    ClientDataSet8.setFilter({});
}

QString BookMarks::OpenBookMarkTile(int row)
{
    if (row < 0 || row >= tiles_.rowCount())
        return {};
    const Tile tile = tiles_.tiles()[size_t(row)];
    switch (tile.kind()) {
    case TileKind::Shortcut:
        // Opening a bookmark redraws nothing; its detailCaption goes back to the caller.
        return tile.detailCaption;
    case TileKind::Folder:
        // Once kMaxDepth levels are open, the folder is not opened and nothing changes.
        if (PARENT_CNT >= kMaxDepth)
            return {};
        // Example: at the top with PARENT_CNT 0, opening "Work" stores "" in slot 1, sets
        // PARENT_CNT to 1 and sets CURPARENT_FLDR to "Work".
        HLDPARENT_FLDR[size_t(++PARENT_CNT)] = CURPARENT_FLDR;
        CURPARENT_FLDR = tile.notes;
        break;
    case TileKind::Up:
        CURPARENT_FLDR = enclosingName();
        // The count is kept at 0 or above.
        PARENT_CNT = std::max(0, PARENT_CNT - 1);
        break;
    }
    ShowFolders();
    ShowBookMarks();
    return {};
}

bool BookMarks::written(store::Table& table)
{
    if (table.writeToFile())
        return true;
    // The table's error is kept so callers can tell a failed write from a duplicate, which answers
    // false with lastError_ empty.
    lastError_ = table.lastError();
    return false;
}

bool BookMarks::AddBookMarkFolder(const QString& name)
{
    lastError_.clear();
    // A folder of the same name under the same parent is a duplicate: it answers false and leaves
    // lastError_ empty.
    if (ClientDataSet7.locate(QStringLiteral("ParentFldr;Folder"), {CURPARENT_FLDR, name}))
        return false;
    ClientDataSet7.append();
    ClientDataSet7.setField(FolderParent, CURPARENT_FLDR);
    ClientDataSet7.setField(FolderName, name);
    ClientDataSet7.setField(FolderDateCreated, clock_.now());
    ClientDataSet7.post();
    const bool saved = written(ClientDataSet7);
    // The tile is added even after a failed write, matching the row that post() left in the table.
    appendTile(folderTile(name));
    return saved;
}

bool BookMarks::addBookmark(const QString& parent, const QString& folder, const QString& name,
                            const QString& url)
{
    lastError_.clear();
    if (ClientDataSet8.locate(QStringLiteral("ParentFldr;Folder;URL"), {parent, folder, url}))
        return false;
    ClientDataSet8.append();
    ClientDataSet8.setField(BookmarkParent, parent);
    ClientDataSet8.setField(BookmarkFolder, folder);
    ClientDataSet8.setField(BookmarkName, name);
    ClientDataSet8.setField(BookmarkURL, url);
    // Stored as text through dateTimeText, while folder rows take the QDateTime itself.
    ClientDataSet8.setField(BookmarkDate, app::dateTimeText(clock_.now()));
    ClientDataSet8.post();
    return written(ClientDataSet8);
}

bool BookMarks::AddCurrentPage()
{
    const bool added = addBookmark(enclosingName(), CURPARENT_FLDR, state_.CURWIN_URLNAME, state_.CURWIN_URL);
    // A duplicate adds no tile; a failed write does, since its row was posted before the write.
    if (added || !lastError_.isEmpty())
        appendTile(bookmarkTile(state_.CURWIN_URLNAME, state_.CURWIN_URL));
    return added;
}

QString BookMarks::deletionName(int row) const
{
    // row is not checked here; callers must pass a row within tiles_.
    const Tile& tile = tiles_.tiles()[size_t(row)];
    return tile.notes.trimmed().isEmpty() ? tile.detailCaption : tile.notes;
}

bool BookMarks::holdsAnything(int row)
{
    const Tile& tile = tiles_.tiles()[size_t(row)];
    // Only a folder tile can hold anything.
    if (tile.kind() != TileKind::Folder)
        return false;
    // Sub-folders are known by this folder's name alone, bookmarks by the pair of names.
    return ClientDataSet7.locate(QStringLiteral("ParentFldr"), {tile.notes}) ||
           ClientDataSet8.locate(QStringLiteral("ParentFldr;Folder"), {CURPARENT_FLDR, tile.notes});
}

BookMarks::Deletion BookMarks::deleteTile(int row)
{
    lastError_.clear();
    if (row < 0 || row >= tiles_.rowCount())
        return Deletion::Nothing;
    const Tile tile = tiles_.tiles()[size_t(row)];
    store::Table* table = nullptr;
    if (tile.kind() == TileKind::Shortcut) {
        table = &ClientDataSet8;
        if (!table->locate(QStringLiteral("ParentFldr;Folder;URL"),
                           {enclosingName(), CURPARENT_FLDR, tile.detailCaption}))
            return Deletion::Nothing;
    } else if (tile.kind() == TileKind::Folder) {
        // A folder with sub-folders or bookmarks is never deleted, so no rows are left under a
        // missing folder.
        if (holdsAnything(row))
            return Deletion::NotEmpty;
        table = &ClientDataSet7;
        if (!table->locate(QStringLiteral("ParentFldr;Folder"), {CURPARENT_FLDR, tile.notes}))
            return Deletion::Nothing;
    } else {
        // The up tile deletes nothing.
        return Deletion::Nothing;
    }
    // remove() acts on the row the locate above moved to.
    table->remove();
    // After a failed write the tile stays, though the row is already gone from the table in
    // memory.
    if (!written(*table))
        return Deletion::Failed;
    tiles_.removeTile(row);
    return Deletion::Deleted;
}

} // namespace orvane::favorites
