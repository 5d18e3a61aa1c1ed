#pragma once

#include "base/Folders.h"
#include "store/Options.h"

#include <QString>

namespace orvane {

// What several windows share: the folders and the path style, the running options, and the page they add to
// collections.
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
    QString settingsFile; // the program's settings that no table holds ("Orvane.ini" in the config folder)
    store::RunningOptions options;
};

} // namespace orvane
