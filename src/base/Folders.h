#pragma once

#include <QString>

namespace orvane {

// How paths are written on a platform: the separator and the folder that holds the users' own folders.
struct PathStyle
{
    QString separator; // "\" on Windows, "/" here
    QString usersRoot; // "\Users\" on Windows, "/home/" here

    static PathStyle windowsStyle();
    static PathStyle linuxStyle();
    static PathStyle native();
};

// The folders derived from the working folder at start.
struct Folders
{
    QString workingFolder;
    QString stylesFolder;
    QString helpFolder; // ends with a separator
    QString favoritesFolder;
    QString shownFavoritesFolder;
    QString userDownloadsFolder;
    QString appDownloadsFolder; // the running downloadFolder starts from it
    QString bookmarkTablesFolder;
    QString attachmentsFolder;
    QString bookmarksFolder;
    QString usersFolder; // where every user's folder lies: "\Users" on Windows, "/home" here
};

// Pure: derives every folder from the working folder, with the network-share and user-profile rules.
Folders deriveFolders(const QString& rootPath, const PathStyle& style);

// The sub-folders of the working folder that start-up creates, in the order it creates them.
inline constexpr const char* kSubFolders[] = {"Styles", "EMailAttm", "Downloads", "BookMarks", "Help"};

} // namespace orvane
