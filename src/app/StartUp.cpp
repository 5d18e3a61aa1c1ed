#include "app/StartUp.h"

#include "history/History.h"
#include "store/TableOpening.h"

#include <QDir>
#include <QFileInfo>

namespace orvane::app {

using store::tablePath;

void prepareState(AppState& state, const QString& currentDir, const PathStyle& style)
{
    state.folders = deriveFolders(currentDir, style);
    state.FILE_DELIM = style.separator;
    state.FILE_DELIM2 = style.separator.front();
    state.ICON_TYPE = QStringLiteral(".ico");
    state.SETFOLDER = state.FILE_DELIM;
    state.TOTFINDARR = 10000;
    state.FIRST_TIME_FLG = true;
    state.FILEFILTR_ARR[0] = QStringLiteral("*.URL");
    state.TOTAL_FILTERS = 1;
    state.HLDURLNAME.clear();
    state.CURRBOOKMK_FLDER.clear();
    state.CURWIN_URLNAME.clear();
    state.CURWIN_URLSRCH.clear();
    state.CURWIN_URL.clear();
    state.WKCOUNT = 0;
    state.RUNLIST_FLG = false;
    state.REFRESHLIST_FLG = false;
    state.STRTVIDCAP_FLG = false;
    state.WKTHMB_INDX = 0;
    state.WKRECV_COUNT = 0;
    state.options.DOWNLOAD_FOLDER = state.folders.appDownloadsFolder;
}

QStringList createSubFolders(const AppState& state)
{
    QStringList failed;
    QDir root(state.folders.ROOTPATH);
    for (const char* name : kSubFolders) {
        const QString folder = QString::fromLatin1(name);
        if (!QFileInfo(root.filePath(folder)).isDir() && !root.mkdir(folder))
            failed << state.folders.ROOTPATH + state.FILE_DELIM + folder;
    }
    return failed;
}

MainTables::MainTables()
    : options(store::layouts::options()), thumbs(store::layouts::thumbs()),
      history(store::layouts::history()), toolbar(store::layouts::toolbar())
{
}

void MainTables::openAll(AppState& state, Prompter& prompter)
{
    const QString& root = state.folders.ROOTPATH;
    const QString& sep = state.FILE_DELIM;
    auto report = [&](const store::Table& table, const store::OpenReport& outcome) {
        const QString problem = store::openProblemText(outcome, table.fileName());
        if (!problem.isEmpty())
            prompter.warn(problem);
    };
    store::SetDefaultOptions(state.options);
    report(options, store::OpenOptions(options, tablePath(root, sep, options.layout()), state.options));
    report(thumbs, quick::OpenThumbs(thumbs, tablePath(root, sep, thumbs.layout()), storedThumbs));
    report(history, history::OpenHistory(history, state));
    report(toolbar, quick::OpenToolbar(toolbar, tablePath(root, sep, toolbar.layout()), storedLinks));
}

QStringList MainTables::closeAll()
{
    QStringList failed;
    for (store::Table* table : {&options, &thumbs, &history, &toolbar}) {
        if (!table->close())
            failed << table->lastError();
    }
    return failed;
}

} // namespace orvane::app
