/*
 * Holds the user's collections for the working folder and opens them in two ways: openStartTables
 * opens options, thumbnails and toolbar links at once, and each other collection is opened by its
 * accessor on first call. A read flag is set before that open, so a failed open is warned about
 * once and never retried. Every open outcome passes through report. closeAll closes the tables
 * always held, plus those whose flag is set, and gathers the error texts.
 */
#include "app/Profile.h"

#include "app/StartUp.h"
#include "history/History.h"
#include "store/Options.h"
#include "store/TableOpening.h"

namespace orvane::app {

// Nothing is read here: the three start tables wait for openStartTables, and the rest wait for
// their first accessor call.
Profile::Profile(SharedState& state, Prompter& prompter, const Clock& clock)
    : options(store::layouts::options()), thumbs(store::layouts::thumbs()),
      toolbar(store::layouts::toolbar()), state_(state), prompter_(prompter),
      history_(store::layouts::history()), lists_(state, clock), bookmarks_(state, clock),
      favoriteFolders_(state), passwords_(state, clock), contacts_(state, clock),
      mailAccounts_(store::layouts::emailCfg())
{
}

// The table is named after it was opened: opening gives it its file name. Lists and passwords name none,
// as their windows always did.
void Profile::report(const store::OpenReport& outcome, const store::Table* table)
{
    // A null table gives an empty file name, and the prompter is only called when the resulting
    // problem text is not empty.
    const QString problem = store::openProblemText(outcome, table ? table->fileName() : QString());
    if (!problem.isEmpty())
        prompter_.warn(problem);
}

void Profile::openStartTables()
{
    // These come from prepareState, which openWorkingFolder runs before this method, so the table
    // paths point into the prepared working folder.
    const QString& root = state_.folders.workingFolder;
    const QString& sep = state_.separator;
    // The defaults go into state_.options first; openOptions then loads the stored file into that
    // same object.
    store::setDefaultOptions(state_.options);
    report(store::openOptions(options, store::tablePath(root, sep, options.layout()), state_.options),
           &options);
    report(quick::openThumbs(thumbs, store::tablePath(root, sep, thumbs.layout()), storedThumbs), &thumbs);
    report(quick::openLinks(toolbar, store::tablePath(root, sep, toolbar.layout()), storedLinks), &toolbar);
    // The history is only named here, not opened, so recordVisit and historyCount can already work
    // on its file.
    history_.setFileName(
        store::tablePath(root, sep, history_.layout())); // visits are added before it is read
}

store::Table& Profile::history()
{
    if (!historyRead_) {
        historyRead_ = true;
        report(history::openHistory(history_, state_), &history_);
        releaseFreedMemory();
    }
    return history_;
}

Result<void> Profile::recordVisit(const history::Visit& visit, const QDateTime& now)
{
    // A visit the file could not take directly is recorded in the table, which keeps it until it is written.
    if (!historyRead_) {
        // When the append fails or answers false, the code falls through to history(), which reads
        // the whole table and records the visit there.
        if (const Result<bool> added = history::appendVisit(history_, visit, searchUrl_, now);
            added && *added)
            return {};
    }
    return history::recordVisit(history(), visit, searchUrl_, now);
}

int Profile::historyCount()
{
    if (!historyRead_) {
        // With no stored count available, history() reads the table and the count comes from its
        // records.
        if (const std::optional<int> stored = history_.countUnread())
            return *stored;
    }
    return history().recordCount();
}

lists::Lists& Profile::lists()
{
    if (!listsRead_) {
        listsRead_ = true;
        report(lists_.openListDefinitions(), nullptr);
        report(lists_.openListSites(), nullptr);
    }
    return lists_;
}

favorites::Bookmarks& Profile::bookmarks()
{
    if (!bookmarksRead_) {
        bookmarksRead_ = true;
        report(bookmarks_.openBookmarkFolders(), &bookmarks_.folderTable);
        report(bookmarks_.openBookmarks(), &bookmarks_.bookmarkTable);
    }
    return bookmarks_;
}

vault::Passwords& Profile::passwords()
{
    if (!passwordsRead_) {
        passwordsRead_ = true;
        report(passwords_.open(), nullptr);
    }
    return passwords_;
}

mail::Contacts& Profile::contacts()
{
    if (!contactsRead_) {
        contactsRead_ = true;
        report(contacts_.open(), &contacts_.table);
    }
    return contacts_;
}

QStringList Profile::closeAll()
{
    QStringList failed;
    std::vector<store::Table*> tables{&options, &thumbs, &history_, &toolbar, &mailAccounts_};
    if (listsRead_)
        tables.insert(tables.end(), {&lists_.listTable, &lists_.siteTable});
    if (bookmarksRead_)
        tables.insert(tables.end(), {&bookmarks_.folderTable, &bookmarks_.bookmarkTable});
    // Every table is closed before any error is looked at, so one failed write never stops the
    // later tables from being written.
    std::vector<Result<void>> closed;
    for (store::Table* table : tables)
        closed.push_back(table->close());
    // Passwords and contacts close through their own objects, and only when their accessor has
    // been called.
    if (passwordsRead_)
        closed.push_back(passwords_.close());
    if (contactsRead_)
        closed.push_back(contacts_.close());
    for (const Result<void>& table : closed) {
        if (!table)
            failed << table.error();
    }
    return failed;
}

} // namespace orvane::app
