#include "favorites/AddPage.h"

#include "favorites/ShortcutFile.h"

#include <QDir>
#include <QFileInfo>

namespace orvane::favorites {

QString favoriteFileName(const QString& CURWIN_URLNAME, const QString& CURWIN_URL)
{
    if (CURWIN_URLNAME != CURWIN_URL)
        return CURWIN_URLNAME;
    const qsizetype start = CURWIN_URL.indexOf(QStringLiteral("//"));
    const QString rest = start < 0 ? CURWIN_URL : CURWIN_URL.mid(start + 2);
    return rest.left(rest.indexOf(u'/'));
}

QString AddToFavorites(const QString& folder, const QString& entry, const QString& CURWIN_URLNAME,
                       const QString& CURWIN_URL)
{
    const QString name = favoriteFileName(CURWIN_URLNAME, CURWIN_URL);
    if (isPlainFileName(name) && QFileInfo(folder).isDir() &&
        WriteShortcutFile(QDir(folder).filePath(name + QStringLiteral(".Url")), CURWIN_URL).isEmpty())
        return QStringLiteral("Added to Favorite - ") + entry;
    return QStringLiteral("Did Not Add to Favorite - ") + entry;
}

QString createFavoritesFolder(const QString& base, const QString& name)
{
    const QString folder = name.trimmed();
    if (!QFileInfo(base).isDir())
        return QStringLiteral("The folder %1 does not exist.").arg(base);
    if (!isPlainFileName(folder))
        return QStringLiteral("\"%1\" cannot be the name of a folder.").arg(name);
    if (QFileInfo(QDir(base).filePath(folder)).isDir() || QDir(base).mkdir(folder))
        return {};
    return QStringLiteral("The folder %1 could not be created in %2.").arg(folder, base);
}

QString AddToList(lists::Lists& lists, app::AppState& state, const QString& entry, const QDateTime& now)
{
    store::Table& sites = lists.ClientDataSet2;
    sites.append();
    sites.setField(lists::SiteListName, entry);
    sites.setField(lists::SiteURL, state.CURWIN_URL);
    sites.setField(lists::SiteDateCreated, now);
    sites.post();
    state.REFRESHLIST_FLG = true;
    return QStringLiteral("Added to List - ") + entry;
}

QString AddToBookMarks(BookMarks& bookMarks, const app::BookmarkFolderRef& folder, const app::AppState& state)
{
    if (bookMarks.addBookmark(folder.parent, folder.folder, state.CURWIN_URLNAME, state.CURWIN_URL))
        return QStringLiteral("Added to BookMarks - ") + folder.text();
    return bookMarks.lastError();
}

} // namespace orvane::favorites
