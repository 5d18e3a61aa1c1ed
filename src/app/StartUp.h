#pragma once

#include "base/SharedState.h"

#include <QDir>
#include <QString>
#include <QStringList>

namespace orvane::app {

// The creation step's state work: folders, separators, counters and flags (everything but the tables).
void prepareState(SharedState& state, const QString& currentDir, const PathStyle& style,
                  const QString& homeFolder = QDir::homePath());

// Creates the missing sub-folders of the working folder, in order, then the Favorites folder when it is
// missing (a fresh home folder has none, and adding a favourite needs it); answers those that could not
// be made.
QStringList createSubFolders(const SharedState& state);

// Hands the heap's free pages back to the system. Reading a long history or scanning the Favorites tree
// leaves scratch memory (file pages, sort keys, folder listings) between the records that stay, where the
// heap keeps it until the program ends.
void releaseFreedMemory();

} // namespace orvane::app
