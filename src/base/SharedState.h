#pragma once

#include "base/Folders.h"
#include "store/Options.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace orvane {

// A bookmark folder as the add-page dialog offers it: known by its parent's name and its own.
struct BookmarkFolderRef
{
    QString parent;
    QString folder;
    QString text() const { return parent + u'\\' + folder; } // "\News", "News\Sports"
};

// What several windows share: the folders and the path style, the running options, the page they add to
// collections, and the folders the add-page dialog offers (filled by the Favorites scan and the bookmarks).
// Owned by the main window, passed by reference.
struct SharedState
{
    // The page of the active tab as the other windows add it to collections.
    struct CurrentPage
    {
        QString name;
        QString url;
    };

    Folders folders;
    QString separator;
    QChar separatorChar;
    CurrentPage currentPage;
    QStringList favoriteFolders; // the Favorites folders the add-page dialog offers: the top first
    std::vector<BookmarkFolderRef> bookmarkFolders; // the bookmark folders the add-page dialog offers
    QString settingsFile; // the program's settings that no table holds ("Orvane.ini" in the config folder)
    store::RunningOptions options;
};

} // namespace orvane
