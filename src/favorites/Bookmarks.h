#pragma once

#include "base/Clock.h"
#include "base/CurrentPage.h"
#include "base/SharedState.h"
#include "favorites/BookmarkFolderRef.h"
#include "favorites/Tiles.h"
#include "store/Table.h"

#include <QStringList>

#include <array>
#include <vector>

namespace orvane::favorites {

enum FolderField
{
    FolderParent = 1,
    FolderName = 2,
    FolderDateCreated = 3
};
enum BookmarkField
{
    BookmarkParent = 1,
    BookmarkFolder = 2,
    BookmarkName = 3,
    BookmarkURL = 4,
    BookmarkDate = 5
};

// The internal bookmarks: folders known by their own and their parent's name, one folder shown at a
// time as tiles (up, sub-folders, bookmarks), and the way in and out of folders.
class Bookmarks
{
public:
    static constexpr int kMaxDepth = 100;

    Bookmarks(SharedState& state, const Clock& clock);

    store::OpenReport openBookmarkFolders();
    store::OpenReport openBookmarks();
    void showFolders();
    void showBookmarks();

    // A bookmark tile answers its address (for Go); a folder or the up tile changes the folder shown.
    QString openTile(int row);
    enum class Addition
    {
        Added,
        AlreadyThere
    };
    // Adds a folder under the one shown and writes FavFolders.cds.
    Result<Addition> addFolder(const QString& name);
    // Adds the page to the folder shown; fails when no page is open or when it was not written.
    Result<Addition> addPage(const CurrentPage& page);
    // Adds a bookmark to a folder and writes FavDetl.cds.
    Result<Addition> addBookmark(const QString& parent, const QString& folder, const QString& name,
                                 const QString& url);
    // Every folder as its (parent, name) pair, in FavFolders' current order: what the add-page dialog and
    // the exchange offer.
    void refillBookmarkFolders();
    const std::vector<BookmarkFolderRef>& folderRefs() const { return folderRefs_; }
    QStringList folderTexts() const;

    enum class Deletion
    {
        Deleted,
        NotEmpty,
        Nothing
    };
    // Deletes the bookmark, or the empty folder, of the tile and writes its table at once.
    Result<Deletion> deleteTile(int row);
    QString deletionName(int row) const; // how the question names the tile's item
    bool holdsAnything(int row);         // a folder tile with sub-folders or bookmarks

    QString enclosingName() const { return enclosingFolders[size_t(depth)]; }
    TileModel& tiles() { return tiles_; }

    QString shownFolder;
    std::array<QString, kMaxDepth + 1> enclosingFolders;
    int depth = 0;

    store::Table folderTable{store::layouts::favFolders()};
    store::Table bookmarkTable{store::layouts::favDetl()};

private:
    void appendTile(const Tile& tile);

    SharedState& state_;
    const Clock& clock_;
    TileModel tiles_;
    std::vector<BookmarkFolderRef> folderRefs_;
};

} // namespace orvane::favorites
