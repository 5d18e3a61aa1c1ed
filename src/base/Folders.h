#pragma once

#include <QString>

namespace orvane {

// How paths are written on a platform, and where the user's Favorites folder is found.
struct PathStyle
{
    QString separator; // "\" on Windows, "/" here
    QString usersRoot; // "\Users\" on Windows: the user-profile rule looks for it in the working folder
    // Here the Favorites folder is the home folder's "Favorites" wherever the program runs: nothing on
    // this platform makes a Favorites folder inside a working folder's user profile.
    bool favoritesInHomeFolder = false;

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
};

// Pure: derives every folder from the working folder, with the network-share and user-profile rules, or,
// where the style says so, the Favorites and Downloads folders from the home folder.
Folders deriveFolders(const QString& rootPath, const PathStyle& style, const QString& homeFolder);

// The sub-folders of the working folder that start-up creates, in the order it creates them.
inline constexpr const char* kSubFolders[] = {"Styles", "EMailAttm", "Downloads", "BookMarks", "Help"};

} // namespace orvane
