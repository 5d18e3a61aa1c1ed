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

// Hands the heap's free pages back to the system. Reading a long history or scanning the Favorites tree
// leaves scratch memory (file pages, sort keys, folder listings) between the records that stay, where the
// heap keeps it until the program ends.
void releaseFreedMemory();

// The tables the main window opens while it is created (the history when first asked for) and keeps until
// the program ends.
class MainTables
{
public:
    MainTables();

    // Opens options, thumbnails and toolbar links, loading the options into the state. Tables whose files
    // could not be read are reported through the prompter, which must outlive the tables.
    void openAll(SharedState& state, Prompter& prompter);

    // The history, read from its file on the first call after openAll (and reported as the others are).
    store::Table& history();
    bool historyRead() const { return historyRead_; }

    // Closes every table, writing those that changed; answers what could not be written. A history never
    // asked for has no changes and stays as it is.
    QStringList closeAll();

    store::Table options;
    store::Table thumbs;
    store::Table toolbar;
    std::vector<quick::QuickItem> storedThumbs; // as opened, in the order they were added
    std::vector<quick::QuickItem> storedLinks;

private:
    void report(const store::Table& table, const store::OpenReport& outcome);

    store::Table history_;
    bool historyRead_ = false;
    const SharedState* state_ = nullptr;
    Prompter* prompter_ = nullptr;
};

} // namespace orvane::app
