#pragma once

#include "base/Prompter.h"
#include "base/SharedState.h"

#include <QDir>
#include <QElapsedTimer>
#include <QString>
#include <QStringList>

namespace orvane::app {

class Profile;

// What the program was started with.
struct StartContext
{
    QString currentDir;
    QStringList arguments; // without the program's own name
    PathStyle style = PathStyle::native();
    QString homeFolder = QDir::homePath(); // where the user's Favorites folder lies on this platform
    QElapsedTimer launched{}; // started as the program starts, for the start-up's milestones in the log
};

// The first step, before the window shows anything: the state prepared for the working folder, its
// sub-folders made (those that cannot be are reported), the bundled styles put into a new styles folder
// and the tables the window shows at once opened.
void openWorkingFolder(SharedState& state, Profile& profile, Prompter& prompter, const StartContext& start);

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
