#include "favorites/AddPage.h"
#include "favorites/FavoritesFolder.h"
#include "favorites/ImportExport.h"

#include "app/StartUp.h"
#include "favorites/ShortcutFile.h"
#include "history/History.h"

#include "TestSupport.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::favorites;

namespace {

class AddPageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const test::UserProfile ann = test::makeUserProfile(dir.path(), {"Links"});
        favorites = ann.favorites;
        app::prepareState(state, ann.workingFolder, ann.style);
        marks = std::make_unique<Bookmarks>(state, clock);
        EXPECT_TRUE(marks->openBookmarkFolders());
        EXPECT_TRUE(marks->openBookmarks());
    }

    int bookmarkCount(const QString& url)
    {
        marks->bookmarkTable.setFilter({{"URL", url}});
        const int count = marks->bookmarkTable.recordCount();
        marks->bookmarkTable.setFilter({});
        return count;
    }

    QTemporaryDir dir;
    QString favorites;
    SharedState state;
    test::FakeClock clock;
    std::unique_ptr<Bookmarks> marks;
};

TEST_F(AddPageTest, FavoritesTargetNamesTheFileAfterThePageOrItsHost)
{
    struct Case
    {
        QString name;
        QString url;
        QString entry;
        QString status;
        QString file; // empty when nothing may be written
    };
    const std::vector<Case> cases{
        {"Example News", "http://example.com/news", "/", "Added to Favorite - /", "Example News.Url"},
        {"https://www.site.org/a/b", "https://www.site.org/a/b", "Links", "Added to Favorite - Links",
         "Links/www.site.org.Url"},
        // A name that cannot be a file name (a typed address kept after a redirect) gives way to the host.
        {"http://typed.com", "http://redirected.com/", "/", "Added to Favorite - /", "redirected.com.Url"},
        {"../../escape", "http://x.com/", "/", "Added to Favorite - /", "x.com.Url"},
        {"http://127.0.0.1:8080/", "http://127.0.0.1:8080/", "Links", "Added to Favorite - Links",
         "Links/127.0.0.1:8080.Url"},
        {"file:///tmp/page", "file:///tmp/page", "/", "Did Not Add to Favorite - /", ""},
        {"Nowhere", "http://x.com/", "missing", "Did Not Add to Favorite - missing", ""},
        {"Injected", "http://x.com/\r\nURL=javascript:alert(1)", "/", "Did Not Add to Favorite - /", ""},
    };
    for (const Case& c : cases) {
        const QString folder = favorites + "/" + c.entry + "/";
        EXPECT_EQ(addToFavorites(folder, c.entry, c.name, c.url), c.status) << c.name.toStdString();
        if (!c.file.isEmpty()) {
            EXPECT_EQ(readShortcutFile(favorites + "/" + c.file).address, c.url) << c.file.toStdString();
        }
    }
    EXPECT_EQ(QDir(favorites).entryList(QDir::Files),
              (QStringList{"Example News.Url", "redirected.com.Url", "x.com.Url"}));
    EXPECT_FALSE(QFile::exists(dir.filePath("escape.Url")));
    EXPECT_EQ(pageToAdd({"", ""}).error(), "There is no page to add.");
    EXPECT_EQ(pageToAdd({"Page", " "}).error(), "There is no page to add.");
    EXPECT_TRUE(pageToAdd({"", "http://x.com/"}));

    EXPECT_TRUE(createFavoritesFolder(favorites + "/Links/", " News "));
    EXPECT_TRUE(QDir(favorites + "/Links/News").exists());
    EXPECT_FALSE(createFavoritesFolder(favorites + "/Links/", "a/b"));
    EXPECT_FALSE(createFavoritesFolder(favorites + "/gone/", "x"));
}

TEST_F(AddPageTest, ListsTakeEveryAddBookmarkFoldersOnlyOne)
{
    lists::Lists lists(state, clock);
    EXPECT_TRUE(lists.openListDefinitions());
    EXPECT_TRUE(lists.openListSites());
    state.currentPage.name = "News";
    state.currentPage.url = "http://news.com/";
    EXPECT_EQ(addToList(lists, state, "List 1", clock.moment), "Added to List - List 1");
    addToList(lists, state, "List 1", clock.moment);
    EXPECT_EQ(lists.siteTable.recordCount(), 2);

    EXPECT_TRUE(marks->addFolder("Daily"));
    const BookmarkFolderRef daily{"", "Daily"};
    EXPECT_EQ(addToBookmarks(*marks, daily, state), "Added to BookMarks - \\Daily");
    EXPECT_EQ(addToBookmarks(*marks, daily, state), "");
    EXPECT_EQ(addToBookmarks(*marks, {"Daily", "Sub"}, state), "Added to BookMarks - Daily\\Sub");
    EXPECT_EQ(bookmarkCount("http://news.com/"), 2);
}

TEST_F(AddPageTest, ImportCopiesTheFavoritesTreeAndExportWritesItBack)
{
    test::writeFile(favorites + "/Google.url", "[InternetShortcut]\r\nURL=http://google.com/\r\n");
    test::writeFile(favorites + "/Links/Bing.url", "[InternetShortcut]\r\nURL=http://bing.com/\r\n");
    state.favoriteFolders = QStringList{"/"} + scanFavoritesFolders(favorites, "/", 10000);
    QStringList progress;
    const auto note = [&](const QString& s) { progress << s; };
    importFavorites(*marks, state, clock.moment, note);
    importFavorites(*marks, state, clock.moment, note);
    EXPECT_EQ(bookmarkCount("http://google.com/"), 2); // every import appends the shortcuts again
    EXPECT_EQ(bookmarkCount("http://bing.com/"), 2);
    EXPECT_EQ(marks->folderTable.recordCount(), 1); // but the folder once
    ASSERT_TRUE(marks->bookmarkTable.locate("URL", {"http://bing.com/"}));
    EXPECT_EQ(marks->bookmarkTable.field(BookmarkFolder).toString(), "Links");
    EXPECT_EQ(marks->bookmarkTable.field(BookmarkName).toString(), "Bing.url");
    EXPECT_EQ(marks->bookmarkTable.field(BookmarkDate).toString(), history::timeStamp(clock.moment));
    EXPECT_TRUE(progress.contains("Importing Links"));
    ASSERT_EQ(state.bookmarkFolders.size(), 1u);
    EXPECT_EQ(state.bookmarkFolders[0].text(), "\\Links");

    // Export: a folder News with two bookmarks, one named without the .url ending; top-level ones stay.
    EXPECT_TRUE(marks->addFolder("News"));
    EXPECT_TRUE(marks->addBookmark("", "News", "Daily", "http://daily.com/"));
    EXPECT_TRUE(marks->addBookmark("", "News", "Weekly.url", "http://weekly.com/"));
    EXPECT_TRUE(marks->addBookmark("", "News", "../../Escape", "http://evil.com/"));
    EXPECT_TRUE(marks->addFolder("links")); // as an older import named it
    EXPECT_TRUE(marks->addBookmark("", "links", "Old", "http://old.com/"));
    progress.clear();
    EXPECT_EQ(exportBookmarks(*marks, state, note).error(), "");
    EXPECT_EQ(readShortcutFile(favorites + "/News/Daily.Url").address, "http://daily.com/");
    EXPECT_EQ(readShortcutFile(favorites + "/News/Weekly.url").address, "http://weekly.com/");
    EXPECT_TRUE(progress.contains("Added to Favorites - Daily"));
    EXPECT_TRUE(progress.contains("Did Not Add to Favorites - ../../Escape"));
    EXPECT_FALSE(QFile::exists(dir.filePath("home/ann/Escape.Url")));
    EXPECT_EQ(QDir(favorites).entryList(QDir::Files), QStringList{"Google.url"}); // top level: not exported
    EXPECT_EQ(QDir(favorites).entryList(QDir::Dirs | QDir::NoDotAndDotDot), (QStringList{"Links", "News"}));
    EXPECT_EQ(readShortcutFile(favorites + "/Links/Old.Url").address, "http://old.com/");

    test::writeFile(favorites + "/News/Daily.Url", "changed by the user");
    progress.clear();
    EXPECT_EQ(exportBookmarks(*marks, state, note).error(), "");
    EXPECT_EQ(test::readFile(favorites + "/News/Daily.Url"), "changed by the user");
    EXPECT_FALSE(progress.contains("Added to Favorites - Daily"));
}

// Bookmarks also come from other devices: what would make a false or hidden shortcut is refused.
TEST_F(AddPageTest, ExportRefusesBookmarksThatWouldMakeBadShortcuts)
{
    EXPECT_TRUE(marks->addFolder("News"));
    const std::vector<std::pair<QString, QString>> refused{
        {"Injected", "http://a.com/\r\nURL=javascript:alert(1)\r\nIconFile=\\\\host\\share\\i.ico"},
        {"", "http://nameless.com/"},
        {".url", "http://only-ending.com/"},
    };
    for (const auto& [name, url] : refused)
        EXPECT_TRUE(marks->addBookmark("", "News", name, url));
    QStringList progress;
    EXPECT_EQ(exportBookmarks(*marks, state, [&](const QString& s) { progress << s; }).error(), "");
    EXPECT_EQ(QDir(favorites + "/News").entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList{});
    for (const auto& [name, url] : refused)
        EXPECT_TRUE(progress.contains("Did Not Add to Favorites - " + name)) << name.toStdString();
}

} // namespace
