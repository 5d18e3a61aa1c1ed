#include "favorites/ImportExport.h"

#include "favorites/ShortcutFile.h"
#include "history/History.h"
#include "store/TableOpening.h"

#include <QDir>
#include <QFileInfo>

namespace orvane::favorites {

namespace {

constexpr qsizetype kMaxPath = 255;

void AddImportedFolder(store::Table& folders, const QString& parent, const QString& folder,
                       const QDateTime& now)
{
    if (folders.locate(QStringLiteral("ParentFldr;Folder"), {parent, folder}))
        return;
    folders.append();
    folders.setField(FolderParent, parent);
    folders.setField(FolderName, folder);
    folders.setField(FolderDateCreated, now);
    folders.post();
}

void ImportFolderFiles(store::Table& bookmarks, const app::AppState& state, const QString& parent,
                       const QString& folder, const QString& path, const QDateTime& now)
{
    const QFileInfoList files =
        QDir(path).entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& file : files) {
        const QString full = path + state.FILE_DELIM + file.fileName();
        if (full.size() >= kMaxPath || !FilterFiles(full, 0, state.FILEFILTR_ARR, state.TOTAL_FILTERS))
            continue;
        const ShortcutRead read = GetFavorites(full);
        if (!read.error.isEmpty())
            return; // an unreadable shortcut ends this folder's files
        bookmarks.append();
        bookmarks.setField(BookmarkParent, parent);
        bookmarks.setField(BookmarkFolder, folder);
        bookmarks.setField(BookmarkName, file.fileName());
        bookmarks.setField(BookmarkURL, read.address);
        bookmarks.setField(BookmarkDate, history::FlopDate(now));
        bookmarks.post();
    }
}

} // namespace

void ImportFavorites(BookMarks& bookMarks, app::AppState& state, const QDateTime& now,
                     const Progress& progress)
{
    store::Table& folders = bookMarks.ClientDataSet7;
    folders.setIndexFieldNames(QStringLiteral("ParentFldr;Folder"));
    for (const QString& entry : state.CMBFAVORITES) {
        progress(QStringLiteral("Importing ") + entry);
        const QStringList names = entry.split(state.FILE_DELIM, Qt::SkipEmptyParts);
        for (qsizetype i = 0; i < names.size(); ++i)
            AddImportedFolder(folders, i == 0 ? QString() : names[i - 1], names[i], now);
        const QString path = state.folders.STARTPATH + state.FILE_DELIM + entry;
        if (QFileInfo(path).isDir())
            ImportFolderFiles(bookMarks.ClientDataSet8, state,
                              names.size() >= 2 ? names[names.size() - 2] : QString(),
                              names.isEmpty() ? QString() : names.last(), QDir::cleanPath(path), now);
    }
    if (!folders.writeToFile())
        progress(folders.lastError());
    folders.setIndexFieldNames(QStringLiteral("ParentFldr"));
    bookMarks.ShowFolders();
    bookMarks.refillBookmarkFolders();
    folders.first();
}

namespace {

void ExportBookMark(const QString& target, const QString& name, const QString& address,
                    const Progress& progress)
{
    const bool urlEnding = name.right(4).compare(QStringLiteral(".url"), Qt::CaseInsensitive) == 0;
    const QString fileName = urlEnding ? name : name + QStringLiteral(".Url");
    const QString path = target + fileName;
    if (!QFileInfo(target).isDir() || QFileInfo::exists(path))
        return;
    // A name received from another device is still only a file name, never a path.
    if (isPlainFileName(fileName) && WriteShortcutFile(path, address).isEmpty())
        progress(QStringLiteral("Added to Favorites - ") + name);
    else
        progress(QStringLiteral("Did Not Add to Favorites - ") + name);
}

void ExportFolder(BookMarks& bookMarks, const QString& target, const QString& parent, const QString& folder,
                  const Progress& progress)
{
    store::Table& detail = bookMarks.ClientDataSet8;
    detail.setFilter(
        {{QStringLiteral("ParentFldr"), parent.trimmed()}, {QStringLiteral("Folder"), folder.trimmed()}});
    for (detail.first(); !detail.eof(); detail.next())
        ExportBookMark(target, detail.field(BookmarkName).toString(), detail.field(BookmarkURL).toString(),
                       progress);
    detail.setFilter({});
}

} // namespace

QString ExportBookMarks(BookMarks& bookMarks, const app::AppState& state, const Progress& progress)
{
    store::Table copy(store::layouts::favFolders()); // ClientDataSet7b
    store::openTable(copy, bookMarks.ClientDataSet7.fileName(), QStringLiteral("ParentFldr;Folder"),
                     store::IndexWhen::Always);
    const QString& sep = state.FILE_DELIM;
    for (copy.first(); !copy.eof(); copy.next()) {
        const QString parent = copy.field(FolderParent).toString();
        const QString folder = copy.field(FolderName).toString();
        if ((!parent.isEmpty() && !isPlainFileName(parent)) ||
            (!folder.isEmpty() && !isPlainFileName(folder))) {
            progress(QStringLiteral("Did Not Add to Favorites - ") + folder);
            continue;
        }
        const QString base = state.folders.STARTPATH + (parent.isEmpty() ? QString() : sep + parent);
        if (folder.isEmpty())
            continue;
        if (QFileInfo(base).isDir() && !QFileInfo(base + sep + folder).isDir() && !QDir(base).mkdir(folder))
            return QStringLiteral("The folder %1 could not be created in %2.").arg(folder, base);
        ExportFolder(bookMarks, base + sep + folder + sep, parent, folder, progress);
    }
    return {};
}

} // namespace orvane::favorites
