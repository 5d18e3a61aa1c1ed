#pragma once

#include "base/Prompter.h"
#include "base/SharedState.h"
#include "quick/QuickLinks.h"
#include "store/Table.h"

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

// The tables the main window opens while it is created and keeps until the program ends.
class MainTables
{
public:
    MainTables();

    // Opens options, thumbnails, history and toolbar links, loading the options into the state.
    // Tables whose files could not be read are reported through the prompter.
    void openAll(SharedState& state, Prompter& prompter);

    // Closes every table, writing those that changed; answers what could not be written.
    QStringList closeAll();

    store::Table options;
    store::Table thumbs;
    store::Table history;
    store::Table toolbar;
    std::vector<quick::QuickItem> storedThumbs; // as opened, in the order they were added
    std::vector<quick::QuickItem> storedLinks;
};

} // namespace orvane::app
