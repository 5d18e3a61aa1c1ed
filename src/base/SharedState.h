#pragma once

#include "base/Folders.h"
#include "store/Options.h"

#include <QString>
#include <QStringList>

#include <array>
#include <vector>

namespace orvane {

// A bookmark folder as the add-page dialog offers it: known by its parent's name and its own.
struct BookmarkFolderRef
{
    QString parent;
    QString folder;
    QString text() const { return parent + u'\\' + folder; } // "\News", "News\Sports"
};

// The main window's shared state: folders, the current page, the tab counters, the running options
// and the flags other windows read and write. Owned by the main window, passed by reference.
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
    int maxScannedFolders = 0;           // how many Favorites folders the scan collects at most
    std::array<QString, 51> fileFilters; // the masks the Favorites panel lists ("*.URL")
    int filterCount = 0;
    QStringList favoriteFolders; // the Favorites folders the add-page dialog offers: the top first
    std::vector<BookmarkFolderRef> bookmarkFolders; // the bookmark folders the add-page dialog offers
    QString helpPage;
    QString settingsFile; // the program's settings that no table holds ("Orvane.ini" in the config folder)
    store::RunningOptions options;
};

} // namespace orvane
