/*
 * Exercises the list store and the step-by-step run sequencer, with each test on a fresh profile
 * in a temporary directory. The fixture prepares shared state there, then opens list definitions
 * and list sites through a Lists object tied to a fake clock, so the dates in tree labels are
 * predictable. Tests save, rename and delete through saveList and the table cursor, and build the
 * tree with listsTreeItems. RunList is stepped with start and tick directly, with no timer. reopen
 * builds Lists again over the same files, so a test can check what reached disk.
 */
#include "lists/Lists.h"
#include "lists/ListsTree.h"
#include "lists/RunList.h"

#include "app/StartUp.h"

#include "TestSupport.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

using namespace orvane;
using namespace orvane::lists;

namespace {

class ListsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The state must point at the temporary directory before reopen, because the list tables
        // are opened from there.
        app::prepareState(state, dir.path(), PathStyle::linuxStyle());
        reopen();
    }

    // The new Lists is built before the assignment releases the old one. A test that needs its
    // edits on disk closes the old table first, as the delete test does.
    void reopen()
    {
        lists = std::make_unique<Lists>(state, clock);
        EXPECT_TRUE(lists->openListDefinitions());
        EXPECT_TRUE(lists->openListSites());
    }

    // Writes a site row straight into the site table, with the list name stored exactly as given.
    // A name with a trailing space is therefore a different owner, as the tree test relies on.
    void addSite(const QString& list, const QString& url)
    {
        lists->siteTable.append();
        lists->siteTable.setField(SiteListName, list);
        lists->siteTable.setField(SiteURL, url);
        lists->siteTable.post();
    }

    // Declared first, so it is destroyed last, after lists has let go of its files.
    QTemporaryDir dir;
    SharedState state;
    test::FakeClock clock;
    std::unique_ptr<Lists> lists;
};

TEST_F(ListsTest, SaveAddsUpdatesAndRenamesByName)
{
    // A fresh profile starts with one default list and its default description.
    EXPECT_EQ(lists->names(), QStringList{u"List 1"_s});
    EXPECT_EQ(lists->currentDescription(), u"List 1 Description"_s);

    lists->addList();
    EXPECT_EQ(lists->currentName(), u"New List"_s);
    lists->setCurrentName(u"News"_s); // typed, and the box left for the Save button
    ASSERT_TRUE(lists->saveList(u"News"_s, lists->currentDescription(), u""_s));
    EXPECT_EQ(lists->names(), (QStringList{u"List 1"_s, u"News"_s}));
    // locate moves the table cursor, and the current accessors read from the row it lands on.
    ASSERT_TRUE(lists->listTable.locate(u"ListName"_s, {u"News"_s}));
    // The description saved through currentDescription was still the default text of a new list.
    EXPECT_EQ(lists->currentDescription(), u"New List Description"_s);

    // Saving with an existing name (looked up trimmed) updates that list; the name is kept as typed.
    ASSERT_TRUE(lists->saveList(u"News "_s, u"Daily papers"_s, u"/pics/news.png"_s));
    EXPECT_EQ(lists->names(), (QStringList{u"List 1"_s, u"News "_s}));
    ASSERT_TRUE(lists->listTable.locate(u"ListName"_s, {u"News "_s}));
    EXPECT_EQ(lists->currentDescription(), u"Daily papers"_s);
    EXPECT_EQ(lists->currentIconPath(), u"/pics/news.png"_s);
}

TEST_F(ListsTest, RenamingToAnExistingNameUpdatesThatListAndKeepsTheRenamedOne)
{
    // News now exists before List 1 is renamed onto it.
    ASSERT_TRUE(lists->saveList(u"News"_s, u"Papers"_s, u""_s));
    ASSERT_TRUE(lists->listTable.locate(u"ListName"_s, {u"List 1"_s}));
    addSite(u"List 1"_s, u"http://one.com/"_s);

    lists->setCurrentName(u"News"_s); // typed over List 1, and the box left for the Save button
    ASSERT_TRUE(lists->saveList(u"News"_s, u"Daily papers"_s, u""_s));
    EXPECT_EQ(lists->names(), (QStringList{u"List 1"_s, u"News"_s}));
    EXPECT_EQ(lists->currentName(), u"News"_s);
    EXPECT_EQ(lists->currentDescription(), u"Daily papers"_s);
    // The list whose name box was typed over keeps its own row and its site.
    EXPECT_TRUE(lists->hasSites(u"List 1"_s));

    // A new list saved under an existing name is not added twice either.
    lists->addList();
    ASSERT_TRUE(lists->saveList(u"News"_s, u"Again"_s, u""_s));
    EXPECT_EQ(lists->names(), (QStringList{u"List 1"_s, u"News"_s}));
    EXPECT_EQ(lists->currentDescription(), u"Again"_s);
}

TEST_F(ListsTest, RenamingKeepsTheSitesUnderTheOldNameAndDeleteNeedsAnEmptyList)
{
    ASSERT_TRUE(lists->saveList(u"News"_s, u""_s, u""_s));
    addSite(u"News"_s, u"http://news.com/"_s);
    // hasSites trims the name it is given, so the padded name finds the site filed under News.
    EXPECT_TRUE(lists->hasSites(u" News "_s));

    ASSERT_TRUE(lists->listTable.locate(u"ListName"_s, {u"News"_s}));
    lists->setCurrentName(u"Papers"_s); // the name box was left
    ASSERT_TRUE(lists->saveList(u"Papers"_s, u""_s, u""_s));
    EXPECT_EQ(lists->names(), (QStringList{u"List 1"_s, u"Papers"_s}));
    // Sites stay under the old name after a rename: Papers has none, and News still owns the site.
    EXPECT_FALSE(lists->hasSites(u"Papers"_s));
    EXPECT_TRUE(lists->hasSites(u"News"_s));

    ASSERT_TRUE(lists->listTable.locate(u"ListName"_s, {u"Papers"_s}));
    // The deleted list has no sites. Closing and reopening shows whether the delete reached the
    // file.
    lists->deleteCurrentList();
    EXPECT_TRUE(lists->listTable.close());
    reopen();
    EXPECT_EQ(lists->names(), QStringList{u"List 1"_s});
}

TEST_F(ListsTest, TreeHasEveryListWithItsSitesPictureAndLabels)
{
    const QString picture = dir.filePath(u"news.png"_s);
    // A real file, so its path is kept as the list's picture.
    test::writeFile(picture, "png");
    ASSERT_TRUE(lists->saveList(u"News"_s, u""_s, picture));
    ASSERT_TRUE(lists->saveList(u"Sports"_s, u"Games"_s, dir.filePath(u"missing.png"_s)));
    addSite(u"News"_s, u"http://news.com/"_s);
    // This site belongs to a list named with a trailing space, not to News, so News ends up with
    // only one child below.
    addSite(u"News "_s, u"http://other.com/"_s);
    const std::vector<ListItem> tree = listsTreeItems(*lists);
    ASSERT_EQ(tree.size(), 3u);
    EXPECT_TRUE(tree[0].sites.empty()); // List 1: no sites
    EXPECT_EQ(tree[1].tagText, u"News"_s);
    // Label: seven spaces, the name, the empty description, then the fake clock's time as text.
    EXPECT_EQ(tree[1].label, u"       News -  - "_s + dateTimeText(clock.moment));
    EXPECT_EQ(tree[1].picture, picture);
    ASSERT_EQ(tree[1].sites.size(), 1u);
    EXPECT_EQ(tree[1].sites[0].tagText, u"http://news.com/"_s);
    // A site row carries its list's name as style and its list's picture.
    EXPECT_EQ(tree[1].sites[0].styleName, u"News"_s);
    EXPECT_EQ(tree[1].sites[0].picture, picture);
    EXPECT_EQ(tree[1].sites[0].label, u"       http://news.com/ - "_s);
    EXPECT_EQ(tree[2].picture, u""_s); // a missing picture file: the default picture
}

TEST(RunList, ShowsEachSiteForItsTimeOnceOrOverAndOver)
{
    const QStringList sites{u"http://a.com/"_s, u"http://b.com/"_s, u"http://c.com/"_s};
    for (const bool repeat : {false, true}) {
        RunList run;
        // Index 0 with the third argument 0 gives the first address and a 15 second interval.
        EXPECT_EQ(run.start(0, sites, 0), u"http://a.com/"_s);
        EXPECT_EQ(run.intervalSeconds(), 15);
        EXPECT_EQ(run.tick(repeat, 0), u"http://b.com/"_s); // 15 s
        EXPECT_EQ(run.tick(repeat, 0), u"http://c.com/"_s); // 30 s
        if (repeat) {
            // On wrap-around, the time index passed to tick is applied: 6 gives 120 seconds.
            EXPECT_EQ(run.tick(repeat, 6), u"http://a.com/"_s); // 45 s: again, with the time taken anew
            EXPECT_EQ(run.intervalSeconds(), 120);
            EXPECT_TRUE(run.running());
        } else {
            EXPECT_EQ(run.tick(repeat, 0), std::nullopt); // 45 s: the run ends
            EXPECT_FALSE(run.running());
        }
    }

    RunList missing;
    // With index -1 and no sites, start returns no address but the run still counts as running.
    // Only stop clears it, and afterwards the interval reads 15 seconds.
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
    // Counts the address from start, then one per tick until tick returns nullopt. With 250 sites
    // the count stops at kMaxSites.
    int shown = 1;
    while (longList.tick(false, 0))
        ++shown;
    EXPECT_EQ(shown, RunList::kMaxSites);
}

} // namespace
