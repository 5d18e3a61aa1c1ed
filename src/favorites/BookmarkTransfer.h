#pragma once

#include "base/SharedState.h"
#include "favorites/BookmarkFile.h"
#include "favorites/Bookmarks.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace orvane::favorites {

struct BookmarkImport
{
    int added = 0;        // bookmarks stored
    int alreadyThere = 0; // bookmarks the target folder held already
    int folders = 0;      // folders the file holds
    QStringList leftOut;  // addresses that are no web pages
    QString error;        // set when a table could not be written
};

// Told how far the work has come, for a progress bar.
using CountProgress = std::function<void(int done, int total)>;

struct LoadedBookmarkFile
{
    QByteArray bytes;
    QDate written; // the file's date
};
inline constexpr qint64 kMaxBookmarkFileSize = 256 * 1024 * 1024;

Result<LoadedBookmarkFile> loadBookmarkFile(const QString& path);
// Writes the file through a new file and a rename.
Result<void> saveBookmarkFile(const QString& path, const BookmarkNode& root);

// "Imported 2026-12-13": the folder a file's bookmarks go to unless the user names another.
QString importFolderName(const QDate& fileDate);

// Puts the file's folders and bookmarks into the folder `folder` inside `parent` (made when missing):
// its top-level bookmarks in that folder, its folders below it. A bookmark whose address its folder
// holds already is not stored twice. Both tables are written once, at the end, and the view is shown again.
BookmarkImport importBookmarkFile(Bookmarks& bookmarks, const BookmarkFileRead& file, const QString& parent,
                                  const QString& folder, const QDateTime& now, const CountProgress& progress);

// "1 bookmark in 1 folder", "412 bookmarks in 37 folders".
QString bookmarksInFolders(int bookmarks, int folders);

// "412 bookmarks in 37 folders imported, 3 left out: javascript:…, data:…, place:…"
QString importReportText(const BookmarkImport& import);

// The bookmark folders as a tree for the file: every folder at the top level with all it holds (and the
// top-level bookmarks) when `chosen` is empty, else the chosen folders with all they hold.
BookmarkNode bookmarkTree(Bookmarks& bookmarks, const std::vector<BookmarkFolderRef>& chosen);

} // namespace orvane::favorites
