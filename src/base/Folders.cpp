/*
 * Derives the program's folders from the working folder as string work only, with the separator
 * taken from a PathStyle. Most folders are fixed sub-folders of the working folder. Where the
 * style says so, the Favorites and user Downloads folders come from the home folder. Otherwise a
 * network-share rule runs first and a user-profile rule after it, and the second can override the
 * first.
 */
#include "base/Folders.h"

#include <QDir>

namespace orvane {

PathStyle PathStyle::windowsStyle()
{
    return {QStringLiteral("\\"), QStringLiteral("\\Users\\")};
}
PathStyle PathStyle::linuxStyle()
{
    return {QStringLiteral("/"), QString(), true};
}
PathStyle PathStyle::native()
{
    // The native style is chosen by Qt's separator alone: a backslash picks the Windows style.
    return QDir::separator() == u'\\' ? windowsStyle() : linuxStyle();
}

namespace {

// "\\server\share\anything" gives "\\server\share\Favorites" and "\\server\share\Downloads".
void applyNetworkShare(Folders& f, const PathStyle& style)
{
    const QString twice = style.separator + style.separator;
    if (!f.favoritesFolder.startsWith(twice))
        return;
    const QString rest = f.favoritesFolder.mid(twice.size());
    const qsizetype first = rest.indexOf(style.separator);
    // Example: "\\srv\pub\x\y" gives rest "srv\pub\x\y", first 3 and second 7, so serverShare is
    // "srv\pub". With no second separator, the whole rest is taken as server and share.
    const qsizetype second = first < 0 ? -1 : rest.indexOf(style.separator, first + 1);
    const QString serverShare = second < 0 ? rest : rest.left(second);
    f.favoritesFolder = twice + serverShare + style.separator + QStringLiteral("Favorites");
    f.userDownloadsFolder = twice + serverShare + style.separator + QStringLiteral("Downloads");
}

// "...\Users\ann\rest" gives the Favorites and Downloads folders of the user ann.
void applyUserProfile(Folders& f, const PathStyle& style)
{
    const qsizetype at = f.workingFolder.indexOf(style.usersRoot, 0, Qt::CaseSensitive);
    if (at < 0)
        return;
    // Example: "C:\Users\ann\Apps\Orvane" gives the prefix "C:\Users\" and the user "ann", so
    // Favorites becomes "C:\Users\ann\Favorites".
    const QString prefix = f.workingFolder.left(at + style.usersRoot.size());
    f.favoritesFolder = f.workingFolder.mid(at + style.usersRoot.size());
    const qsizetype end = f.favoritesFolder.indexOf(style.separator);
    if (end < 0)
        return;
    const QString user = f.favoritesFolder.left(end);
    f.userDownloadsFolder = prefix + user + style.separator + QStringLiteral("Downloads");
    f.favoritesFolder = prefix + user + style.separator + QStringLiteral("Favorites");
    f.shownFavoritesFolder = f.favoritesFolder;
}

void applyHomeFolder(Folders& f, const PathStyle& style, const QString& homeFolder)
{
    f.favoritesFolder = homeFolder + style.separator + QStringLiteral("Favorites");
    f.userDownloadsFolder = homeFolder + style.separator + QStringLiteral("Downloads");
    f.shownFavoritesFolder = f.favoritesFolder;
}

} // namespace

Folders deriveFolders(const QString& rootPath, const PathStyle& style, const QString& homeFolder)
{
    Folders f;
    const QString& sep = style.separator;
    f.workingFolder = rootPath;
    f.favoritesFolder = rootPath;
    f.helpFolder = rootPath + sep + QStringLiteral("Help") + sep;
    f.stylesFolder = rootPath + sep + QStringLiteral("Styles");
    f.attachmentsFolder = rootPath + sep + QStringLiteral("EMailAttm");
    f.bookmarksFolder = rootPath + sep + QStringLiteral("BookMarks");
    if (style.favoritesInHomeFolder) {
        applyHomeFolder(f, style, homeFolder);
    } else {
        applyNetworkShare(f, style);
        // Runs after the share rule, so a working folder that holds the users root replaces the
        // share's Favorites and Downloads. Only this rule and the home-folder rule set
        // shownFavoritesFolder.
        applyUserProfile(f, style);
    }
    // These two depend on the working folder alone. Leaving them empty outside a user profile would
    // put the bookmark tables in the root of the file system, where they may not even be writable.
    f.appDownloadsFolder = rootPath + sep + QStringLiteral("Downloads");
    f.bookmarkTablesFolder = rootPath;
    return f;
}

} // namespace orvane
