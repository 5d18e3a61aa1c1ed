/*
 * Checks deriveFolders through a table of working folders under the Windows and Linux path styles.
 * For each it expects the Favorites folder, the shown Favorites folder, the user's and the
 * program's Downloads folders and the bookmark-table folder. A second test checks the fixed
 * subfolders of the working folder.
 */
#include "base/Folders.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

using namespace orvane;

namespace {

// startPath is compared with favoritesFolder, parentDir with shownFavoritesFolder and downloadPath
// with userDownloadsFolder; an empty string expects an empty result.
struct FolderCase
{
    const char* root;
    PathStyle style;
    const char* home;
    const char* startPath;
    const char* parentDir;
    const char* downloadPath;
    const char* appDownloads;
    const char* bookmarks;
};

TEST(Folders, UserProfileAndNetworkShareRules)
{
    const PathStyle win = PathStyle::windowsStyle();
    const PathStyle lin = PathStyle::linuxStyle();
    // A result that contained "other" would show that a Windows rule had used the home argument.
    const char* winHome = R"(C:\Users\other)"; // never used by the Windows rules
    // Under C:\Users\ann, Favorites and Downloads come from the profile folder. Under D:\Tools\X,
    // Favorites is the working folder itself and there is no user Downloads folder. A share such
    // as \\srv\share\X uses the share's root. The lower-case "users" case is treated like
    // D:\Tools\X. On Linux, Favorites and Downloads always come from the home argument.
    const std::vector<FolderCase> cases{
        {R"(C:\Users\ann\Apps\X)", win, winHome, R"(C:\Users\ann\Favorites)", R"(C:\Users\ann\Favorites)",
         R"(C:\Users\ann\Downloads)", R"(C:\Users\ann\Apps\X\Downloads)", R"(C:\Users\ann\Apps\X)"},
        {R"(D:\Tools\X)", win, winHome, R"(D:\Tools\X)", "", "", R"(D:\Tools\X\Downloads)", R"(D:\Tools\X)"},
        {R"(\\srv\share\X)", win, winHome, R"(\\srv\share\Favorites)", "", R"(\\srv\share\Downloads)",
         R"(\\srv\share\X\Downloads)", R"(\\srv\share\X)"},
        {R"(\\srv)", win, winHome, R"(\\srv\Favorites)", "", R"(\\srv\Downloads)", R"(\\srv\Downloads)",
         R"(\\srv)"},
        {R"(C:\Users\ann)", win, winHome, "ann", "", "", R"(C:\Users\ann\Downloads)", R"(C:\Users\ann)"},
        {R"(C:\users\ann\X)", win, winHome, R"(C:\users\ann\X)", "", "", R"(C:\users\ann\X\Downloads)",
         R"(C:\users\ann\X)"},
        // Here the Favorites folder is the home folder's, wherever the working folder lies.
        {"/home/ann/Orvane", lin, "/home/ann", "/home/ann/Favorites", "/home/ann/Favorites",
         "/home/ann/Downloads", "/home/ann/Orvane/Downloads", "/home/ann/Orvane"},
        {"/root/Orvane", lin, "/root", "/root/Favorites", "/root/Favorites", "/root/Downloads",
         "/root/Orvane/Downloads", "/root/Orvane"},
        {"/opt/orvane", lin, "/home/ann", "/home/ann/Favorites", "/home/ann/Favorites", "/home/ann/Downloads",
         "/opt/orvane/Downloads", "/opt/orvane"},
        {"//srv/share/X", lin, "/home/ann", "/home/ann/Favorites", "/home/ann/Favorites",
         "/home/ann/Downloads", "//srv/share/X/Downloads", "//srv/share/X"},
    };
    for (const FolderCase& c : cases) {
        const Folders f = deriveFolders(QString::fromUtf8(c.root), c.style, QString::fromUtf8(c.home));
        // The trace names the case's working folder in any failure below.
        SCOPED_TRACE(c.root);
        EXPECT_EQ(f.workingFolder, QString::fromUtf8(c.root));
        EXPECT_EQ(f.favoritesFolder, QString::fromUtf8(c.startPath));
        EXPECT_EQ(f.shownFavoritesFolder, QString::fromUtf8(c.parentDir));
        EXPECT_EQ(f.userDownloadsFolder, QString::fromUtf8(c.downloadPath));
        EXPECT_EQ(f.appDownloadsFolder, QString::fromUtf8(c.appDownloads));
        EXPECT_EQ(f.bookmarkTablesFolder, QString::fromUtf8(c.bookmarks));
    }
}

TEST(Folders, FixedFoldersHangOffTheWorkingFolder)
{
    // An empty home with the Windows style: these folders depend on the working folder alone.
    const Folders f = deriveFolders(uR"(C:\Users\ann\Apps\X)"_s, PathStyle::windowsStyle(), {});
    EXPECT_EQ(f.stylesFolder, uR"(C:\Users\ann\Apps\X\Styles)"_s);
    // Only the help folder ends with a separator.
    EXPECT_EQ(f.helpFolder, uR"(C:\Users\ann\Apps\X\Help\)"_s);
    EXPECT_EQ(f.attachmentsFolder, uR"(C:\Users\ann\Apps\X\EMailAttm)"_s);
    EXPECT_EQ(f.bookmarksFolder, uR"(C:\Users\ann\Apps\X\BookMarks)"_s);
}

} // namespace
