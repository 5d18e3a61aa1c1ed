#include "app/StartUp.h"

#include "history/History.h"
#include "store/TableOpening.h"

#include <QDir>
#include <QFileInfo>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace orvane::app {

using store::tablePath;

void prepareState(SharedState& state, const QString& currentDir, const PathStyle& style,
                  const QString& homeFolder)
{
    state.folders = deriveFolders(currentDir, style, homeFolder);
    state.separator = style.separator;
    state.separatorChar = style.separator.front();
    state.maxScannedFolders = 10000;
    state.fileFilters[0] = QStringLiteral("*.URL");
    state.filterCount = 1;
    state.typedText.clear();
    state.newBookmarkFolder.clear();
    state.currentPage.name.clear();
    state.currentPage.searchUrl.clear();
    state.currentPage.url.clear();
    state.lastTabNumber = 0;
    state.listRunning = false;
    state.listsTreeStale = false;
    state.cameraPictureArrived = false;
    state.thumbCount = 0;
    state.options.downloadFolder = state.folders.appDownloadsFolder;
}

QStringList createSubFolders(const SharedState& state)
{
    QStringList failed;
    QDir root(state.folders.workingFolder);
    for (const char* name : kSubFolders) {
        const QString folder = QString::fromLatin1(name);
        if (!QFileInfo(root.filePath(folder)).isDir() && !root.mkdir(folder))
            failed << state.folders.workingFolder + state.separator + folder;
    }
    const QString& favorites = state.folders.favoritesFolder;
    if (!QFileInfo(favorites).isDir() && !QDir().mkdir(favorites))
        failed << favorites;
    return failed;
}

void releaseFreedMemory()
{
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

MainTables::MainTables()
    : options(store::layouts::options()), thumbs(store::layouts::thumbs()),
      toolbar(store::layouts::toolbar()), history_(store::layouts::history())
{
}

void MainTables::report(const store::Table& table, const store::OpenReport& outcome)
{
    const QString problem = store::openProblemText(outcome, table.fileName());
    if (!problem.isEmpty())
        prompter_->warn(problem);
}

void MainTables::openAll(SharedState& state, Prompter& prompter)
{
    state_ = &state;
    prompter_ = &prompter;
    const QString& root = state.folders.workingFolder;
    const QString& sep = state.separator;
    store::setDefaultOptions(state.options);
    report(options, store::openOptions(options, tablePath(root, sep, options.layout()), state.options));
    report(thumbs, quick::openThumbs(thumbs, tablePath(root, sep, thumbs.layout()), storedThumbs));
    report(toolbar, quick::openLinks(toolbar, tablePath(root, sep, toolbar.layout()), storedLinks));
}

store::Table& MainTables::history()
{
    Q_ASSERT_X(state_, "MainTables::history", "the tables are not open");
    if (!historyRead_) {
        historyRead_ = true;
        report(history_, history::openHistory(history_, *state_));
        releaseFreedMemory();
    }
    return history_;
}

QStringList MainTables::closeAll()
{
    QStringList failed;
    for (store::Table* table : {&options, &thumbs, &history_, &toolbar}) {
        if (!table->close())
            failed << table->lastError();
    }
    return failed;
}

} // namespace orvane::app
