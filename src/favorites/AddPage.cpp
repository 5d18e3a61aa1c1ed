/*
 * Carries the current page into one of three stores and answers the text for the status line: a
 * shortcut file in a Favorites folder, a site row of a list table, or a bookmark. pageToAdd is the
 * check made before any of them, and favoriteFileName picks the shortcut's file name.
 */
#include "favorites/AddPage.h"

#include "base/Log.h"
#include "favorites/ShortcutFile.h"

#include <QDir>
#include <QFileInfo>

namespace orvane::favorites {

Result<void> pageToAdd(const CurrentPage& page)
{
    // An address made only of spaces counts as no page.
    if (page.url.trimmed().isEmpty())
        return Failure{QStringLiteral("There is no page to add.")};
    return {};
}

QString favoriteFileName(const QString& pageName, const QString& pageUrl)
{
    // A name equal to the address is no name of its own, so the host is used instead.
    if (pageName != pageUrl && isPlainFileName(pageName))
        return pageName;
    const qsizetype start = pageUrl.indexOf(QStringLiteral("//"));
    const QString rest = start < 0 ? pageUrl : pageUrl.mid(start + 2);
    return rest.left(rest.indexOf(u'/'));
}

QString addToFavorites(const QString& folder, const QString& entry, const QString& pageName,
                       const QString& pageUrl)
{
    const QString name = favoriteFileName(pageName, pageUrl);
    // The name is checked again because a host taken from the address can fail isPlainFileName
    // too; the folder must already exist.
    if (isPlainFileName(name) && QFileInfo(folder).isDir() &&
        writeShortcutFile(QDir(folder).filePath(name + QStringLiteral(".Url")), pageUrl))
        return QStringLiteral("Added to Favorite - ") + entry;
    return QStringLiteral("Did Not Add to Favorite - ") + entry;
}

Result<void> createFavoritesFolder(const QString& base, const QString& name)
{
    const QString folder = name.trimmed();
    if (!QFileInfo(base).isDir())
        return Failure{QStringLiteral("The folder %1 does not exist.").arg(base)};
    // The refusal quotes the name as typed, before trimming.
    if (!isPlainFileName(folder))
        return Failure{QStringLiteral("\"%1\" cannot be the name of a folder.").arg(name)};
    // A folder that is already there counts as success.
    if (QFileInfo(QDir(base).filePath(folder)).isDir() || QDir(base).mkdir(folder))
        return {};
    qCWarning(logFavorites).noquote() << "the folder" << folder << "could not be made in" << base;
    return Failure{QStringLiteral("The folder %1 could not be created in %2.").arg(folder, base)};
}

QString addToList(lists::Lists& lists, const CurrentPage& page, const QString& entry, const QDateTime& now)
{
    store::Table& sites = lists.siteTable;
    sites.append();
    sites.setField(lists::SiteListName, entry);
    sites.setField(lists::SiteURL, page.url);
    sites.setField(lists::SiteDateCreated, now);
    // Only posted to the table; nothing here writes the file, so this path reports no failure.
    sites.post();
    return QStringLiteral("Added to List - ") + entry;
}

QString addToBookmarks(Bookmarks& bookmarks, const BookmarkFolderRef& folder, const CurrentPage& page)
{
    const Result<Bookmarks::Addition> added =
        bookmarks.addBookmark(folder.parent, folder.folder, page.name, page.url);
    if (!added)
        return added.error();
    // Any answer other than Added returns an empty string, so the status line shows nothing.
    return *added == Bookmarks::Addition::Added ? QStringLiteral("Added to BookMarks - ") + folder.text()
                                                : QString();
}

} // namespace orvane::favorites
