/*
 * Tests the add, import and export routines directly on shared state, with no window. SetUp
 * prepares state for a temporary profile and opens the bookmark folder and bookmark tables, which
 * the later bookmark steps write into. The favorites cases judge naming and refusal by the
 * returned status and the files on disk. The list and bookmark cases count table rows, and import
 * and export move shortcuts between the favorites folder tree and the bookmark tables.
 * bookmarkCount filters by URL and then clears the filter, so later reads see every row.
 */
#include "favorites/AddPage.h"
#include "favorites/FavoriteFolders.h"
#include "favorites/ImportExport.h"

#include "app/StartUp.h"
#include "favorites/ShortcutFile.h"
#include "history/History.h"

#include "TestSupport.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

using namespace orvane;
using namespace orvane::favorites;

namespace {

class AddPageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const test::UserProfile ann = test::makeUserProfile(dir.path(), {u"Links"_s});
        favorites = ann.favorites;
        // Shared state is filled from the profile's working folder and style before Bookmarks is
        // built on it.
        app::prepareState(state, ann.workingFolder, ann.style);
        marks = std::make_unique<Bookmarks>(state, clock);
        // Both tables are opened here, before any test adds folders or bookmarks to them.
        EXPECT_TRUE(marks->openBookmarkFolders());
        EXPECT_TRUE(marks->openBookmarks());
    }

    int bookmarkCount(const QString& url)
    {
        // The filter limits recordCount to rows whose URL equals the address; clearing it
        // afterwards matters because the same table is read by later steps.
        marks->bookmarkTable.setFilter({{u"URL"_s, url}});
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
    // One call of addToFavorites: the page name and address, the favorites entry used as both
    // folder and status text, the expected status, and the shortcut's path below the favorites
    // root.
    struct Case
    {
        QString name;
        QString url;
        QString entry;
        QString status;
        QString file; // empty when nothing may be written
    };
    const std::vector<Case> cases{
        {u"Example News"_s, u"http://example.com/news"_s, u"/"_s, u"Added to Favorite - /"_s, u"Example News.Url"_s},
        {u"https://www.site.org/a/b"_s, u"https://www.site.org/a/b"_s, u"Links"_s, u"Added to Favorite - Links"_s,
         u"Links/www.site.org.Url"_s},
        // A name that cannot be a file name (a typed address kept after a redirect) gives way to the host.
        {u"http://typed.com"_s, u"http://redirected.com/"_s, u"/"_s, u"Added to Favorite - /"_s, u"redirected.com.Url"_s},
        {u"../../escape"_s, u"http://x.com/"_s, u"/"_s, u"Added to Favorite - /"_s, u"x.com.Url"_s},
        {u"http://127.0.0.1:8080/"_s, u"http://127.0.0.1:8080/"_s, u"Links"_s, u"Added to Favorite - Links"_s,
         u"Links/127.0.0.1:8080.Url"_s},
        {u"file:///tmp/page"_s, u"file:///tmp/page"_s, u"/"_s, u"Did Not Add to Favorite - /"_s, u""_s},
        {u"Nowhere"_s, u"http://x.com/"_s, u"missing"_s, u"Did Not Add to Favorite - missing"_s, u""_s},
        {u"Injected"_s, u"http://x.com/\r\nURL=javascript:alert(1)"_s, u"/"_s, u"Did Not Add to Favorite - /"_s, u""_s},
    };
    for (const Case& c : cases) {
        // Entry Links gives the root plus /Links/; entry missing names a folder that does not
        // exist, so nothing can be written there.
        const QString folder = favorites + u"/"_s + c.entry + u"/"_s;
        EXPECT_EQ(addToFavorites(folder, c.entry, c.name, c.url), c.status) << c.name.toStdString();
        if (!c.file.isEmpty()) {
            // Each stored shortcut must read back as exactly the address given.
            EXPECT_EQ(readShortcutFile(favorites + u"/"_s + c.file).value(), c.url) << c.file.toStdString();
        }
    }
    // The root ends with three files: the file address, the missing folder and the address with CR
    // LF wrote nothing, and ../../escape fell back to its host, x.com.
    EXPECT_EQ(QDir(favorites).entryList(QDir::Files),
              (QStringList{u"Example News.Url"_s, u"redirected.com.Url"_s, u"x.com.Url"_s}));
    // The traversing name must leave no file at the temporary directory's top.
    EXPECT_FALSE(QFile::exists(dir.filePath(u"escape.Url"_s)));
    // A page is refused when its address is empty or blank, but an empty name is accepted as long
    // as there is an address.
    EXPECT_EQ(pageToAdd({u""_s, u""_s}).error(), u"There is no page to add."_s);
    EXPECT_EQ(pageToAdd({u"Page"_s, u" "_s}).error(), u"There is no page to add."_s);
    EXPECT_TRUE(pageToAdd({u""_s, u"http://x.com/"_s}));

    // The folder name is trimmed, so " News " makes Links/News; a name with a slash and a parent
    // that does not exist are both refused.
    EXPECT_TRUE(createFavoritesFolder(favorites + u"/Links/"_s, u" News "_s));
    EXPECT_TRUE(QDir(favorites + u"/Links/News"_s).exists());
    EXPECT_FALSE(createFavoritesFolder(favorites + u"/Links/"_s, u"a/b"_s));
    EXPECT_FALSE(createFavoritesFolder(favorites + u"/gone/"_s, u"x"_s));
}

TEST_F(AddPageTest, ListsTakeEveryAddBookmarkFoldersOnlyOne)
{
    lists::Lists lists(state, clock);
    EXPECT_TRUE(lists.openListDefinitions());
    EXPECT_TRUE(lists.openListSites());
    const CurrentPage page{u"News"_s, u"http://news.com/"_s};
    // Adding the same page to List 1 twice stores two rows: lists keep duplicates.
    EXPECT_EQ(addToList(lists, page, u"List 1"_s, clock.moment), u"Added to List - List 1"_s);
    addToList(lists, page, u"List 1"_s, clock.moment);
    EXPECT_EQ(lists.siteTable.recordCount(), 2);

    EXPECT_TRUE(marks->addFolder(u"Daily"_s));
    // A folder reference is parent then name; an empty parent means a top-level folder, shown in
    // the status as \Daily.
    const BookmarkFolderRef daily{u""_s, u"Daily"_s};
    EXPECT_EQ(addToBookmarks(*marks, daily, page), u"Added to BookMarks - \\Daily"_s);
    // A second add to the same folder returns an empty status and stores nothing, while Daily\Sub
    // is another place; together that makes two rows for the address.
    EXPECT_EQ(addToBookmarks(*marks, daily, page), u""_s);
    EXPECT_EQ(addToBookmarks(*marks, {u"Daily"_s, u"Sub"_s}, page), u"Added to BookMarks - Daily\\Sub"_s);
    EXPECT_EQ(bookmarkCount(u"http://news.com/"_s), 2);
}

TEST_F(AddPageTest, ImportCopiesTheFavoritesTreeAndExportWritesItBack)
{
    // Shortcuts in INI form: one at the favorites root and one in Links.
    test::writeFile(favorites + u"/Google.url"_s, "[InternetShortcut]\r\nURL=http://google.com/\r\n");
    test::writeFile(favorites + u"/Links/Bing.url"_s, "[InternetShortcut]\r\nURL=http://bing.com/\r\n");
    const QStringList folders = FavoriteFolders(state).all();
    QStringList progress;
    const auto note = [&](const QString& s) { progress << s; };
    importFavorites(*marks, state, folders, clock.moment, note);
    // The second import appends both shortcuts again but does not repeat the Links folder.
    importFavorites(*marks, state, folders, clock.moment, note);
    EXPECT_EQ(bookmarkCount(u"http://google.com/"_s), 2); // every import appends the shortcuts again
    EXPECT_EQ(bookmarkCount(u"http://bing.com/"_s), 2);
    EXPECT_EQ(marks->folderTable.recordCount(), 1); // but the folder once
    ASSERT_TRUE(marks->bookmarkTable.locate(u"URL"_s, {u"http://bing.com/"_s}));
    // The imported row keeps the folder name, the file name with its .url ending, and a date
    // stamped from the clock.
    EXPECT_EQ(marks->bookmarkTable.field(BookmarkFolder).toString(), u"Links"_s);
    EXPECT_EQ(marks->bookmarkTable.field(BookmarkName).toString(), u"Bing.url"_s);
    EXPECT_EQ(marks->bookmarkTable.field(BookmarkDate).toString(), history::timeStamp(clock.moment));
    EXPECT_TRUE(progress.contains(u"Importing Links"_s));
    EXPECT_EQ(marks->folderTexts(), QStringList{u"\\Links"_s});

    // Export: a folder News with two bookmarks, one named without the .url ending; top-level ones stay.
    EXPECT_TRUE(marks->addFolder(u"News"_s));
    // On export Daily gains a .Url ending, Weekly.url keeps its own, and ../../Escape must be
    // refused and reported.
    EXPECT_TRUE(marks->addBookmark(u""_s, u"News"_s, u"Daily"_s, u"http://daily.com/"_s));
    EXPECT_TRUE(marks->addBookmark(u""_s, u"News"_s, u"Weekly.url"_s, u"http://weekly.com/"_s));
    EXPECT_TRUE(marks->addBookmark(u""_s, u"News"_s, u"../../Escape"_s, u"http://evil.com/"_s));
    EXPECT_TRUE(marks->addFolder(u"links"_s)); // as an older import named it
    // Bookmarks in the folder links are written into the existing Links directory, as the reads
    // below show.
    EXPECT_TRUE(marks->addBookmark(u""_s, u"links"_s, u"Old"_s, u"http://old.com/"_s));
    progress.clear();
    // An empty error means the export as a whole succeeded; each bookmark reports Added or Did Not
    // Add through the callback.
    EXPECT_EQ(exportBookmarks(*marks, state, note).error(), u""_s);
    EXPECT_EQ(readShortcutFile(favorites + u"/News/Daily.Url"_s).value(), u"http://daily.com/"_s);
    EXPECT_EQ(readShortcutFile(favorites + u"/News/Weekly.url"_s).value(), u"http://weekly.com/"_s);
    EXPECT_TRUE(progress.contains(u"Added to Favorites - Daily"_s));
    EXPECT_TRUE(progress.contains(u"Did Not Add to Favorites - ../../Escape"_s));
    EXPECT_FALSE(QFile::exists(dir.filePath(u"home/ann/Escape.Url"_s)));
    // Only bookmarks inside folders are written; the root keeps just the shortcut written at the
    // start.
    EXPECT_EQ(QDir(favorites).entryList(QDir::Files), QStringList{u"Google.url"_s}); // top level: not exported
    EXPECT_EQ(QDir(favorites).entryList(QDir::Dirs | QDir::NoDotAndDotDot), (QStringList{u"Links"_s, u"News"_s}));
    EXPECT_EQ(readShortcutFile(favorites + u"/Links/Old.Url"_s).value(), u"http://old.com/"_s);

    // A second export leaves an existing file alone: the user's change survives and no Added
    // message is given for it.
    test::writeFile(favorites + u"/News/Daily.Url"_s, "changed by the user");
    progress.clear();
    EXPECT_EQ(exportBookmarks(*marks, state, note).error(), u""_s);
    EXPECT_EQ(test::readFile(favorites + u"/News/Daily.Url"_s), "changed by the user");
    EXPECT_FALSE(progress.contains(u"Added to Favorites - Daily"_s));
}

// Bookmarks also come from other devices: what would make a false or hidden shortcut is refused.
TEST_F(AddPageTest, ExportRefusesBookmarksThatWouldMakeBadShortcuts)
{
    EXPECT_TRUE(marks->addFolder(u"News"_s));
    const std::vector<std::pair<QString, QString>> refused{
        {u"Injected"_s, u"http://a.com/\r\nURL=javascript:alert(1)\r\nIconFile=\\\\host\\share\\i.ico"_s},
        {u""_s, u"http://nameless.com/"_s},
        {u".url"_s, u"http://only-ending.com/"_s},
    };
    // Each bad bookmark is stored without complaint; only export refuses it: an address whose line
    // breaks would add keys to the shortcut, an empty name, and a name that is only the ending.
    for (const auto& [name, url] : refused)
        EXPECT_TRUE(marks->addBookmark(u""_s, u"News"_s, name, url));
    QStringList progress;
    EXPECT_EQ(exportBookmarks(*marks, state, [&](const QString& s) { progress << s; }).error(), u""_s);
    // Listing Hidden and System entries as well shows that no file of any kind was made in News.
    EXPECT_EQ(QDir(favorites + u"/News"_s).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList{});
    for (const auto& [name, url] : refused)
        EXPECT_TRUE(progress.contains(u"Did Not Add to Favorites - "_s + name)) << name.toStdString();
}

} // namespace
