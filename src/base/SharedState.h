#pragma once

#include "base/Folders.h"
#include "store/Options.h"

#include <QString>

namespace orvane {

// What several windows share: the folders and the path style, and the running options.
// Owned by the main window, passed by reference.
struct SharedState
{
    Folders folders;
    QString separator;
    QChar separatorChar;
    QString settingsFile; // the program's settings that no table holds ("Orvane.ini" in the config folder)
    store::RunningOptions options;
};

} // namespace orvane
