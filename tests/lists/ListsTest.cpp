#include "lists/Lists.h"
#include "lists/ListsTree.h"
#include "lists/RunList.h"

#include "app/StartUp.h"

#include "TestSupport.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::lists;

namespace {

class ListsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        app::prepareState(state, dir.path(), PathStyle::linuxStyle());
        reopen();
    }

    void reopen()
    {
        lists = std::make_unique<Lists>(state, clock);
        EXPECT_TRUE(lists->openListDefinitions());
        EXPECT_TRUE(lists->openListSites());
    }

    void addSite(const QString& list, const QString& url)
    {
        lists->siteTable.append();
        lists->siteTable.setField(SiteListName, list);
        lists->siteTable.setField(SiteURL, url);
        lists->siteTable.post();
    }

    QTemporaryDir dir;
    SharedState state;
    test::FakeClock clock;
    std::unique_ptr<Lists> lists;
};

TEST_F(ListsTest, SaveAddsUpdatesAndRenamesByName)
{
    EXPECT_EQ(lists->names(), QStringList{"List 1"});
    EXPECT_EQ(lists->currentDescription(), "List 1 Description");

    lists->addList();
    EXPECT_EQ(lists->currentName(), "New List");
    lists->setCurrentName("News"); // typed, and the box left for the Save button
    ASSERT_TRUE(lists->saveList("News", lists->currentDescription(), ""));
    EXPECT_EQ(lists->names(), (QStringList{"List 1", "News"}));
    ASSERT_TRUE(lists->listTable.locate("ListName", {"News"}));
    EXPECT_EQ(lists->currentDescription(), "New List Description");

    // Saving with an existing name (looked up trimmed) updates that list; the name is kept as typed.
    ASSERT_TRUE(lists->saveList("News ", "Daily papers", "/pics/news.png"));
    EXPECT_EQ(lists->names(), (QStringList{"List 1", "News "}));
    ASSERT_TRUE(lists->listTable.locate("ListName", {"News "}));
    EXPECT_EQ(lists->currentDescription(), "Daily papers");
    EXPECT_EQ(lists->currentIconPath(), "/pics/news.png");
}

TEST_F(ListsTest, RenamingToAnExistingNameUpdatesThatListAndKeepsTheRenamedOne)
{
    ASSERT_TRUE(lists->saveList("News", "Papers", ""));
    ASSERT_TRUE(lists->listTable.locate("ListName", {"List 1"}));
    addSite("List 1", "http://one.com/");

    lists->setCurrentName("News"); // typed over List 1, and the box left for the Save button
    ASSERT_TRUE(lists->saveList("News", "Daily papers", ""));
    EXPECT_EQ(lists->names(), (QStringList{"List 1", "News"}));
    EXPECT_EQ(lists->currentName(), "News");
    EXPECT_EQ(lists->currentDescription(), "Daily papers");
    EXPECT_TRUE(lists->hasSites("List 1"));

    // A new list saved under an existing name is not added twice either.
    lists->addList();
    ASSERT_TRUE(lists->saveList("News", "Again", ""));
    EXPECT_EQ(lists->names(), (QStringList{"List 1", "News"}));
    EXPECT_EQ(lists->currentDescription(), "Again");
}

TEST_F(ListsTest, RenamingKeepsTheSitesUnderTheOldNameAndDeleteNeedsAnEmptyList)
{
    ASSERT_TRUE(lists->saveList("News", "", ""));
    addSite("News", "http://news.com/");
    EXPECT_TRUE(lists->hasSites(" News "));

    ASSERT_TRUE(lists->listTable.locate("ListName", {"News"}));
    lists->setCurrentName("Papers"); // the name box was left
    ASSERT_TRUE(lists->saveList("Papers", "", ""));
    EXPECT_EQ(lists->names(), (QStringList{"List 1", "Papers"}));
    EXPECT_FALSE(lists->hasSites("Papers"));
    EXPECT_TRUE(lists->hasSites("News"));

    ASSERT_TRUE(lists->listTable.locate("ListName", {"Papers"}));
    lists->deleteCurrentList();
    EXPECT_TRUE(lists->listTable.close());
    reopen();
    EXPECT_EQ(lists->names(), QStringList{"List 1"});
}

TEST_F(ListsTest, TreeHasEveryListWithItsSitesPictureAndLabels)
{
    const QString picture = dir.filePath("news.png");
    test::writeFile(picture, "png");
    ASSERT_TRUE(lists->saveList("News", "", picture));
    ASSERT_TRUE(lists->saveList("Sports", "Games", dir.filePath("missing.png")));
    addSite("News", "http://news.com/");
    addSite("News ", "http://other.com/");
    const std::vector<ListItem> tree = listsTreeItems(*lists);
    ASSERT_EQ(tree.size(), 3u);
    EXPECT_TRUE(tree[0].sites.empty()); // List 1: no sites
    EXPECT_EQ(tree[1].tagText, "News");
    EXPECT_EQ(tree[1].label, "       News -  - " + dateTimeText(clock.moment));
    EXPECT_EQ(tree[1].picture, picture);
    ASSERT_EQ(tree[1].sites.size(), 1u);
    EXPECT_EQ(tree[1].sites[0].tagText, "http://news.com/");
    EXPECT_EQ(tree[1].sites[0].styleName, "News");
    EXPECT_EQ(tree[1].sites[0].picture, picture);
    EXPECT_EQ(tree[1].sites[0].label, "       http://news.com/ - ");
    EXPECT_EQ(tree[2].picture, ""); // a missing picture file: the default picture
}

TEST(RunList, ShowsEachSiteForItsTimeOnceOrOverAndOver)
{
    const QStringList sites{"http://a.com/", "http://b.com/", "http://c.com/"};
    for (const bool repeat : {false, true}) {
        RunList run;
        EXPECT_EQ(run.start(0, sites, 0), "http://a.com/");
        EXPECT_EQ(run.intervalSeconds(), 15);
        EXPECT_EQ(run.tick(repeat, 0), "http://b.com/"); // 15 s
        EXPECT_EQ(run.tick(repeat, 0), "http://c.com/"); // 30 s
        if (repeat) {
            EXPECT_EQ(run.tick(repeat, 6), "http://a.com/"); // 45 s: again, with the time taken anew
            EXPECT_EQ(run.intervalSeconds(), 120);
            EXPECT_TRUE(run.running());
        } else {
            EXPECT_EQ(run.tick(repeat, 0), std::nullopt); // 45 s: the run ends
            EXPECT_FALSE(run.running());
        }
    }

    RunList missing;
    EXPECT_EQ(missing.start(-1, {}, 3), std::nullopt);
    EXPECT_TRUE(missing.running());
    EXPECT_EQ(missing.tick(true, 3), std::nullopt);
    missing.stop();
    EXPECT_FALSE(missing.running());
    EXPECT_EQ(missing.intervalSeconds(), 15);

    QStringList many;
    for (int i = 0; i < 250; ++i)
        many << QString::number(i);
    RunList longList;
    longList.start(0, many, 0);
    int shown = 1;
    while (longList.tick(false, 0))
        ++shown;
    EXPECT_EQ(shown, RunList::kMaxSites);
}

} // namespace
