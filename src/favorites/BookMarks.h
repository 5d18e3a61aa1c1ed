#pragma once

#include "app/AppState.h"
#include "app/Clock.h"
#include "favorites/Tiles.h"
#include "store/Table.h"

#include <array>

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
class BookMarks
{
public:
    static constexpr int kMaxDepth = 100;

    BookMarks(app::AppState& state, const app::Clock& clock);

    store::OpenReport OpenDataFile7();
    store::OpenReport OpenDataFile8();
    void ShowFolders();
    void ShowBookMarks();

    // A bookmark tile answers its address (for Go); a folder or the up tile changes the folder shown.
    QString OpenBookMarkTile(int row);
    // Adds a folder under the one shown; false when it exists or was not written (see lastError()).
    bool AddBookMarkFolder(const QString& name);
    // Adds the current page to the folder shown; false when it is there already or was not written.
    bool AddCurrentPage();
    // Adds a bookmark to a folder and writes FavDetl.cds; false when it is there already or was not written.
    bool addBookmark(const QString& parent, const QString& folder, const QString& name, const QString& url);
    // The add-page dialog's bookmark folders, from FavFolders in its current order.
    void refillBookmarkFolders();

    enum class Deletion
    {
        Deleted,
        NotEmpty,
        Nothing,
        Failed
    };
    // Deletes the bookmark, or the empty folder, of the tile and writes its table at once.
    Deletion deleteTile(int row);
    QString deletionName(int row) const; // how the question names the tile's item
    bool holdsAnything(int row);         // a folder tile with sub-folders or bookmarks

    const QString& lastError() const { return lastError_; }
    QString enclosingName() const { return HLDPARENT_FLDR[size_t(PARENT_CNT)]; }
    TileModel& tiles() { return tiles_; }

    QString CURPARENT_FLDR;
    std::array<QString, kMaxDepth + 1> HLDPARENT_FLDR;
    int PARENT_CNT = 0;

    store::Table ClientDataSet7{store::layouts::favFolders()};
    store::Table ClientDataSet8{store::layouts::favDetl()};

private:
    void appendTile(const Tile& tile);
    bool written(store::Table& table);

    app::AppState& state_;
    const app::Clock& clock_;
    TileModel tiles_;
    QString lastError_;
};

} // namespace orvane::favorites
