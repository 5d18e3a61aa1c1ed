/*
 * Runs the start-up steps for the working folder in a fixed order: state first, then sub-folders,
 * then bundled styles, then the start tables. It also gives back freed heap memory on glibc.
 */
#include "app/StartUp.h"

#include "app/Profile.h"
#include "store/Styles.h"

#include <QDir>
#include <QFileInfo>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace orvane::app {

void openWorkingFolder(SharedState& state, Profile& profile, Prompter& prompter, const StartContext& start)
{
    // The styles folder path only exists after this call, so the existence check below must come
    // after it.
    prepareState(state, start.currentDir, start.style, start.homeFolder);
    // The bundled styles come with a new styles folder only, so a style the user deleted stays deleted.
    const bool newStylesFolder = !QFileInfo::exists(state.folders.stylesFolder);
    // The styles check was taken before this, because this step may create the folder itself.
    const QStringList missing = createSubFolders(state);
    if (!missing.isEmpty())
        prompter.warn(QStringLiteral("These folders could not be created:\n") + missing.join(u'\n'));
    if (newStylesFolder)
        store::installBundledStyles(state.folders.stylesFolder);
    profile.openStartTables();
}

void prepareState(SharedState& state, const QString& currentDir, const PathStyle& style,
                  const QString& homeFolder)
{
    state.folders = deriveFolders(currentDir, style, homeFolder);
    state.separator = style.separator;
    state.separatorChar = style.separator.front();
    state.options.downloadFolder = state.folders.appDownloadsFolder;
}

QStringList createSubFolders(const SharedState& state)
{
    QStringList failed;
    QDir root(state.folders.workingFolder);
    for (const char* name : kSubFolders) {
        const QString folder = QString::fromLatin1(name);
        // A folder that already exists is skipped. A failed mkdir is listed with its full path,
        // and the loop goes on with the next name.
        if (!QFileInfo(root.filePath(folder)).isDir() && !root.mkdir(folder))
            failed << state.folders.workingFolder + state.separator + folder;
    }
    const QString& favorites = state.folders.favoritesFolder;
    // QDir::mkdir makes one level only, so a Favorites folder whose parent is missing fails and is
    // listed.
    if (!QFileInfo(favorites).isDir() && !QDir().mkdir(favorites))
        failed << favorites;
    return failed;
}

void releaseFreedMemory()
{
#ifdef __GLIBC__
    // An argument of 0 keeps no padding at the top of the heap. On other C libraries the function
    // does nothing.
    malloc_trim(0);
#endif
}

} // namespace orvane::app
