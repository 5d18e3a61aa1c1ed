#include "favorites/Bookmarks.h"

#include "app/StartUp.h"

#include "TestSupport.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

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
             std::vector<std::pair<QString, QString>>{{"", "News"},
                                                      {"News", "Sports"},
                                                      {"", "Fun"},
                                                      {"Fun", "Sports"},
                                                      {"", R"(It's "odd" \ AND [x])"}})
            addFolder(parent, name);
        enter("News");
        enter("Sports");
        page("Scores today", "http://scores.com/");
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
        marks->shownFolder = parent;
        ASSERT_EQ(*marks->addFolder(name), Bookmarks::Addition::Added);
        marks->shownFolder.clear();
    }

    void page(const QString& name, const QString& url)
    {
        state.currentPage.name = name;
        state.currentPage.url = url;
        EXPECT_TRUE(marks->addCurrentPage());
    }

    int row(const QString& notes) const
    {
        const auto& tiles = marks->tiles().tiles();
        for (size_t i = 0; i < tiles.size(); ++i) {
            if (tiles[i].notes == notes)
                return int(i);
        }
        return -1;
    }
    void enter(const QString& folder) { EXPECT_EQ(marks->openTile(row(folder)), ""); }
    void up() { EXPECT_EQ(marks->openTile(row(".")), ""); }

    QStringList shown() const
    {
        QStringList out;
        for (const Tile& t : marks->tiles().tiles())
            out << t.notes + (t.badge.isEmpty() ? QString() : " [" + t.badge + "]");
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
    EXPECT_EQ(shown(), (QStringList{"Fun", R"(It's "odd" \ AND [x])", "News"}));
    enter("News");
    EXPECT_EQ(shown(), (QStringList{".", "Sports"}));
    enter("Sports");
    EXPECT_EQ(shown(), (QStringList{".", "Scores today [URL]"}));
    EXPECT_EQ(marks->openTile(row("Scores today")), "http://scores.com/");
    up();
    EXPECT_EQ(shown(), (QStringList{".", "Sports"}));
    up();
    EXPECT_EQ(shown(), (QStringList{"Fun", R"(It's "odd" \ AND [x])", "News"}));

    // The same name under another parent is another folder: its bookmarks are its own.
    enter("Fun");
    enter("Sports");
    EXPECT_EQ(shown(), QStringList{"."});

    // A hostile name is just a name.
    up();
    up();
    enter(R"(It's "odd" \ AND [x])");
    EXPECT_EQ(shown(), QStringList{"."});
    page("Odd", "http://odd.org/");
    open();
    EXPECT_EQ(marks->shownFolder, "");
    enter(R"(It's "odd" \ AND [x])");
    EXPECT_EQ(shown(), (QStringList{".", "Odd [URL]"}));

    const QStringList folders = [&] {
        QStringList out;
        for (const auto& f : state.bookmarkFolders)
            out << f.text();
        return out;
    }();
    EXPECT_EQ(folders, (QStringList{R"(\Fun)", R"(\It's "odd" \ AND [x])", R"(\News)", R"(Fun\Sports)",
                                    R"(News\Sports)"}));
}

TEST_F(BookMarksTest, SubFoldersOfSameNamedFoldersAreShared)
{
    enter("News");
    enter("Sports");
    ASSERT_EQ(*marks->addFolder("Scores"), Bookmarks::Addition::Added);
    EXPECT_EQ(shown(), (QStringList{".", "Scores today [URL]", "Scores"})); // the new folder comes last
    // Offered at once for adding pages and for sending, without a restart.
    EXPECT_EQ(state.bookmarkFolders.back().text(), "Sports\\Scores");
    EXPECT_EQ(*marks->addFolder("Scores"), Bookmarks::Addition::AlreadyThere); // nothing added
    up();
    up();
    enter("Fun");
    enter("Sports");
    EXPECT_EQ(shown(), (QStringList{".", "Scores"}));
}

TEST_F(BookMarksTest, AddingAPageTwiceInAFolderStoresItOnce)
{
    page("News", "http://news.com/");
    page("News", "http://news.com/");
    enter("Fun");
    page("News", "http://news.com/");

    store::Table detail(store::layouts::favDetl());
    detail.setFileName(marks->bookmarkTable.fileName());
    EXPECT_TRUE(detail.open());
    detail.setFilter({{"URL", "http://news.com/"}});
    EXPECT_EQ(detail.recordCount(), 2);
}

TEST_F(BookMarksTest, DeleteRemovesABookmarkOrAnEmptyFolderAndWritesAtOnce)
{
    enter("News");
    EXPECT_EQ(*marks->deleteTile(row("Sports")), Bookmarks::Deletion::NotEmpty); // holds a bookmark
    enter("Sports");
    EXPECT_EQ(marks->deletionName(row("Scores today")), "Scores today");
    EXPECT_EQ(*marks->deleteTile(row("Scores today")), Bookmarks::Deletion::Deleted);
    EXPECT_EQ(shown(), QStringList{"."});
    EXPECT_EQ(*marks->deleteTile(row(".")), Bookmarks::Deletion::Nothing);
    up();
    EXPECT_EQ(*marks->deleteTile(row("Sports")), Bookmarks::Deletion::Deleted);
    up();
    // Fun\Sports remains, and keeps "Sports" as a name with sub-folders for every Sports folder.
    open();
    EXPECT_EQ(state.bookmarkFolders.size(), 4u);
    enter("News");
    EXPECT_EQ(shown(), QStringList{"."});
}

TEST_F(BookMarksTest, AFolderNamedDotIsAFolderNotTheWayUp)
{
    addFolder("", ".");
    open();
    ASSERT_EQ(marks->tiles().tiles()[size_t(row("."))].kind, TileKind::Folder);
    enter(".");
    EXPECT_EQ(marks->shownFolder, ".");
    page("Inside", "http://inside.com/");
    EXPECT_EQ(shown(), (QStringList{".", "Inside [URL]"}));
    EXPECT_EQ(marks->tiles().tiles()[0].kind, TileKind::Up);
    up();
    EXPECT_EQ(marks->shownFolder, "");
    EXPECT_EQ(*marks->deleteTile(row(".")), Bookmarks::Deletion::NotEmpty);
}

} // namespace
