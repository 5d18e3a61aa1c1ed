/*
 * Drives a Bookmarks store through its tiles: folder tiles are entered, the "." tile goes up,
 * folders are added under the shown folder and pages into it, and tiles are deleted. The fixture
 * builds News\Sports with one bookmark, Fun\Sports and a top folder whose name mixes quotes, a
 * backslash and brackets, then returns to the top. open() rebuilds the store from its files, so a
 * test can check what was written. Folders are keyed by parent name and name: two folders called
 * Sports share sub-folders but not bookmarks.
 */
#include "favorites/Bookmarks.h"

#include "app/StartUp.h"

#include "TestSupport.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

using namespace orvane;
using namespace orvane::favorites;

namespace {

class BookMarksTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        app::prepareState(state, dir.path(), PathStyle::linuxStyle());
        open();
        // News > Sports (with a bookmark), Fun > Sports, and a name that looks like filter syntax.
        for (const auto& [parent, name] :
             std::vector<std::pair<QString, QString>>{{u""_s, u"News"_s},
                                                      {u"News"_s, u"Sports"_s},
                                                      {u""_s, u"Fun"_s},
                                                      {u"Fun"_s, u"Sports"_s},
                                                      {u""_s, uR"(It's "odd" \ AND [x])"_s}})
            addFolder(parent, name);
        enter(u"News"_s);
        enter(u"Sports"_s);
        page(u"Scores today"_s, u"http://scores.com/"_s);
        up();
        up();
    }

    void open()
    {
        marks = std::make_unique<Bookmarks>(state, clock);
        EXPECT_TRUE(marks->openBookmarkFolders());
        EXPECT_TRUE(marks->openBookmarks());
    }

    void addFolder(const QString& parent, const QString& name)
    {
        // addFolder works under shownFolder, so the parent is set just for the call and cleared
        // after. A parent is given by its name alone.
        marks->shownFolder = parent;
        ASSERT_EQ(*marks->addFolder(name), Bookmarks::Addition::Added);
        marks->shownFolder.clear();
    }

    void page(const QString& name, const QString& url) { EXPECT_TRUE(marks->addPage({name, url})); }

    // Returns the index of the first tile with these notes, or -1. Inside a folder the up tile "."
    // is first, which up() relies on.
    int row(const QString& notes) const
    {
        const auto& tiles = marks->tiles().tiles();
        for (size_t i = 0; i < tiles.size(); ++i) {
            if (tiles[i].notes == notes)
                return int(i);
        }
        return -1;
    }
    // openTile answers an empty string for folder and up tiles and the address for a bookmark, as
    // the first test checks.
    void enter(const QString& folder) { EXPECT_EQ(marks->openTile(row(folder)), u""_s); }
    void up() { EXPECT_EQ(marks->openTile(row(u"."_s)), u""_s); }

    QStringList shown() const
    {
        QStringList out;
        for (const Tile& t : marks->tiles().tiles())
            out << t.notes + (t.badge.isEmpty() ? QString() : u" ["_s + t.badge + u"]"_s);
        return out;
    }

    QTemporaryDir dir;
    SharedState state;
    test::FakeClock clock;
    std::unique_ptr<Bookmarks> marks;
};

TEST_F(BookMarksTest, WalkingInAndOutShowsUpFoldersThenBookmarks)
{
    open(); // as at the next start: from the files
    // Read back from the files, the top folders come in name order, not in the order they were
    // added.
    EXPECT_EQ(shown(), (QStringList{u"Fun"_s, uR"(It's "odd" \ AND [x])"_s, u"News"_s}));
    enter(u"News"_s);
    EXPECT_EQ(shown(), (QStringList{u"."_s, u"Sports"_s}));
    enter(u"Sports"_s);
    EXPECT_EQ(shown(), (QStringList{u"."_s, u"Scores today [URL]"_s}));
    EXPECT_EQ(marks->openTile(row(u"Scores today"_s)), u"http://scores.com/"_s);
    up();
    EXPECT_EQ(shown(), (QStringList{u"."_s, u"Sports"_s}));
    up();
    EXPECT_EQ(shown(), (QStringList{u"Fun"_s, uR"(It's "odd" \ AND [x])"_s, u"News"_s}));

    // The same name under another parent is another folder: its bookmarks are its own.
    enter(u"Fun"_s);
    enter(u"Sports"_s);
    EXPECT_EQ(shown(), QStringList{u"."_s});

    // A hostile name is just a name.
    up();
    up();
    enter(uR"(It's "odd" \ AND [x])"_s);
    EXPECT_EQ(shown(), QStringList{u"."_s});
    page(u"Odd"_s, u"http://odd.org/"_s);
    open();
    // A rebuilt store starts at the top level, whatever folder was shown before.
    EXPECT_EQ(marks->shownFolder, u""_s);
    enter(uR"(It's "odd" \ AND [x])"_s);
    EXPECT_EQ(shown(), (QStringList{u"."_s, u"Odd [URL]"_s}));

    // Top folders read as \Name and nested ones as Parent\Name, with the top level listed first.
    EXPECT_EQ(marks->folderTexts(), (QStringList{uR"(\Fun)"_s, uR"(\It's "odd" \ AND [x])"_s, uR"(\News)"_s,
                                                 uR"(Fun\Sports)"_s, uR"(News\Sports)"_s}));
}

TEST_F(BookMarksTest, SubFoldersOfSameNamedFoldersAreShared)
{
    enter(u"News"_s);
    enter(u"Sports"_s);
    ASSERT_EQ(*marks->addFolder(u"Scores"_s), Bookmarks::Addition::Added);
    EXPECT_EQ(shown(),
              (QStringList{u"."_s, u"Scores today [URL]"_s, u"Scores"_s})); // the new folder comes last
    // Offered at once for adding pages and for sending, without a restart.
    EXPECT_EQ(marks->folderRefs().back().text(), u"Sports\\Scores"_s);
    EXPECT_EQ(*marks->addFolder(u"Scores"_s), Bookmarks::Addition::AlreadyThere); // nothing added
    up();
    up();
    enter(u"Fun"_s);
    enter(u"Sports"_s);
    // Scores was added under News\Sports, yet it shows under Fun\Sports too, because sub-folders
    // hang off the name Sports.
    EXPECT_EQ(shown(), (QStringList{u"."_s, u"Scores"_s}));
}

TEST_F(BookMarksTest, AddingAPageTwiceInAFolderStoresItOnce)
{
    page(u"News"_s, u"http://news.com/"_s);
    // The same name and address twice in one folder keep one record; the same pair in Fun makes a
    // second, hence the count of 2.
    page(u"News"_s, u"http://news.com/"_s);
    enter(u"Fun"_s);
    page(u"News"_s, u"http://news.com/"_s);

    // A separate table on the same file reads the records as stored, apart from the store's own
    // view of them.
    store::Table detail(store::layouts::favDetl());
    detail.setFileName(marks->bookmarkTable.fileName());
    EXPECT_TRUE(detail.open());
    detail.setFilter({{u"URL"_s, u"http://news.com/"_s}});
    EXPECT_EQ(detail.recordCount(), 2);
}

TEST_F(BookMarksTest, DeleteRemovesABookmarkOrAnEmptyFolderAndWritesAtOnce)
{
    enter(u"News"_s);
    EXPECT_EQ(*marks->deleteTile(row(u"Sports"_s)), Bookmarks::Deletion::NotEmpty); // holds a bookmark
    enter(u"Sports"_s);
    EXPECT_EQ(marks->deletionName(row(u"Scores today"_s)), u"Scores today"_s);
    EXPECT_EQ(*marks->deleteTile(row(u"Scores today"_s)), Bookmarks::Deletion::Deleted);
    EXPECT_EQ(shown(), QStringList{u"."_s});
    // The up tile is never deleted and reports Nothing.
    EXPECT_EQ(*marks->deleteTile(row(u"."_s)), Bookmarks::Deletion::Nothing);
    up();
    EXPECT_EQ(*marks->deleteTile(row(u"Sports"_s)), Bookmarks::Deletion::Deleted);
    up();
    // Fun\Sports remains, and keeps "Sports" as a name with sub-folders for every Sports folder.
    open();
    // The four are Fun, the odd name, News and Fun\Sports; News\Sports is gone from the files.
    EXPECT_EQ(marks->folderRefs().size(), 4u);
    enter(u"News"_s);
    EXPECT_EQ(shown(), QStringList{u"."_s});
}

TEST_F(BookMarksTest, AFolderNamedDotIsAFolderNotTheWayUp)
{
    addFolder(u""_s, u"."_s);
    open();
    // At the top level there is no up tile, so row(".") finds the folder itself.
    ASSERT_EQ(marks->tiles().tiles()[size_t(row(u"."_s))].kind, TileKind::Folder);
    enter(u"."_s);
    EXPECT_EQ(marks->shownFolder, u"."_s);
    page(u"Inside"_s, u"http://inside.com/"_s);
    EXPECT_EQ(shown(), (QStringList{u"."_s, u"Inside [URL]"_s}));
    // Inside, row 0 is the real up tile, so up() leaves the folder instead of entering it again.
    EXPECT_EQ(marks->tiles().tiles()[0].kind, TileKind::Up);
    up();
    EXPECT_EQ(marks->shownFolder, u""_s);
    EXPECT_EQ(*marks->deleteTile(row(u"."_s)), Bookmarks::Deletion::NotEmpty);
}

} // namespace
