#include "app/Folders.h"

#include <QDir>

namespace orvane::app {

PathStyle PathStyle::windowsStyle()
{
    return {QStringLiteral("\\"), QStringLiteral("\\Users\\")};
}
PathStyle PathStyle::linuxStyle()
{
    return {QStringLiteral("/"), QStringLiteral("/home/")};
}
PathStyle PathStyle::native()
{
    return QDir::separator() == u'\\' ? windowsStyle() : linuxStyle();
}

namespace {

// "\\server\share\anything" gives "\\server\share\Favorites" and "\\server\share\Downloads".
void applyNetworkShare(Folders& f, const PathStyle& style)
{
    const QString twice = style.separator + style.separator;
    if (!f.STARTPATH.startsWith(twice))
        return;
    const QString rest = f.STARTPATH.mid(twice.size());
    const qsizetype first = rest.indexOf(style.separator);
    const qsizetype second = first < 0 ? -1 : rest.indexOf(style.separator, first + 1);
    const QString serverShare = second < 0 ? rest : rest.left(second);
    f.STARTPATH = twice + serverShare + style.separator + QStringLiteral("Favorites");
    f.DOWNLOAD_PATH = twice + serverShare + style.separator + QStringLiteral("Downloads");
}

// "...\Users\ann\rest" gives the Favorites and Downloads folders of the user ann.
void applyUserProfile(Folders& f, const PathStyle& style)
{
    const qsizetype at = f.ROOTPATH.indexOf(style.usersRoot, 0, Qt::CaseSensitive);
    if (at < 0)
        return;
    const QString prefix = f.ROOTPATH.left(at + style.usersRoot.size());
    f.STARTPATH = f.ROOTPATH.mid(at + style.usersRoot.size());
    const qsizetype end = f.STARTPATH.indexOf(style.separator);
    if (end < 0)
        return;
    const QString user = f.STARTPATH.left(end);
    f.DOWNLOAD_PATH = prefix + user + style.separator + QStringLiteral("Downloads");
    f.STARTPATH = prefix + user + style.separator + QStringLiteral("Favorites");
    f.PARENTDIR = f.STARTPATH;
}

} // namespace

Folders deriveFolders(const QString& rootPath, const PathStyle& style)
{
    Folders f;
    const QString& sep = style.separator;
    f.ROOTPATH = rootPath;
    f.STARTPATH = rootPath;
    f.HELPPATH = rootPath + sep + QStringLiteral("Help") + sep;
    f.STYLE_PATH = rootPath + sep + QStringLiteral("Styles");
    f.attachmentsFolder = rootPath + sep + QStringLiteral("EMailAttm");
    f.bookMarksFolder = rootPath + sep + QStringLiteral("BookMarks");
    f.usersFolder = style.usersRoot.chopped(sep.size());
    applyNetworkShare(f, style);
    applyUserProfile(f, style);
    // These two depend on the working folder alone. Leaving them empty outside a user profile would
    // put the bookmark tables in the root of the file system, where they may not even be writable.
    f.appDownloadsFolder = rootPath + sep + QStringLiteral("Downloads");
    f.BOOKMARKS_PATH = rootPath;
    return f;
}

} // namespace orvane::app
