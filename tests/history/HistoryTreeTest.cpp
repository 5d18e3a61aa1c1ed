/*
 * Tests how buildHistoryTree turns the history table into grouped items for the panel's day, name,
 * address and all views, and how HistoryTreeModel and matchHistoryName read the result. The
 * fixture fills a fresh table with five visits, one without a name. tree() sets the table's index
 * before building, because the builder walks rows in the table's current order and starts a new
 * group whenever the key changes from the row before. outline flattens a tree into one string per
 * group for compact comparison.
 */
#include "history/HistoryTree.h"

#include "history/History.h"

#include "TestSupport.h"

#include <QAbstractItemModelTester>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

using namespace orvane;
using namespace orvane::history;

namespace {

// One seeded visit; `search` is the stored search form of the address.
struct Visit
{
    QString name;
    QString url;
    QString search;
    QString date;
};

// Five visits on three days, added in this order (IDs 1 to 5).
const std::vector<Visit> kVisits{
    {u"Weather"_s, u"http://weather.com/"_s, u"weather.com/"_s, u"20260105093000"_s},
    {u"News"_s, u"https://www.news.com/"_s, u".news.com/"_s, u"20260105100000"_s},
    {u"Sports"_s, u"http://sports.org/"_s, u"sports.org/"_s, u"20260106080000"_s},
    {u"News"_s, u"https://www.news.com/"_s, u".news.com/"_s, u"20260107120000"_s},
    {u""_s, u"http://blank.net/"_s, u"blank.net/"_s, u"20260107130000"_s},
};

class HistoryTreeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Starts from an empty table, so the five visits get IDs 1 to 5.
        history.create();
        for (const Visit& v : kVisits) {
            history.append();
            history.setField(URLName, v.name);
            history.setField(URL, v.url);
            history.setField(SrchUrl, v.search);
            history.setField(DateCreated, v.date);
            history.post();
        }
    }

    // Sets the sort order and then builds the tree, since grouping follows the table's current
    // order.
    HistoryTree tree(const QString& index, const QString& view)
    {
        history.setIndexFieldNames(index);
        return buildHistoryTree(history, view);
    }

    // An in-memory table; the fixture gives it no file.
    store::Table history{store::layouts::history()};
};

// "group text|visit text,visit text" for each top-level item.
QStringList outline(const HistoryTree& tree)
{
    QStringList out;
    for (const HistoryItem& top : tree.topLevel) {
        QStringList visits;
        for (const HistoryItem& v : top.children)
            visits << v.text();
        // Groups with no children, as in the All view, appear with their text alone.
        out << top.text() + (visits.isEmpty() ? QString() : u'|' + visits.join(u','));
    }
    return out;
}

TEST_F(HistoryTreeTest, ViewsGroupNeighboursInTheTablesCurrentOrder)
{
    struct Case
    {
        QString index;
        QString view;
        QStringList expected;
    };
    // In the URL view the index is the search form: ".news.com/" sorts before "blank.net/" because
    // '.' comes before letters, so News leads even though the group texts show full addresses. In
    // the name view the empty name sorts first. The All view gives one childless item per visit,
    // showing its search form.
    const std::vector<Case> cases{
        {u"DateCreated"_s,
         u"D"_s,
         {u"      01/05/2026|       Weather - http://weather.com/,       News - https://www.news.com/"_s,
          u"      01/06/2026|       Sports - http://sports.org/"_s,
          u"      01/07/2026|       News - https://www.news.com/,        - http://blank.net/"_s}},
        {u"URLName"_s,
         u"N"_s,
         {u"      |        - http://blank.net/"_s,
          u"      News|       News - https://www.news.com/,       News - https://www.news.com/"_s,
          u"      Sports|       Sports - http://sports.org/"_s,
          u"      Weather|       Weather - http://weather.com/"_s}},
        {u"SrchUrl"_s,
         u"U"_s,
         {u"      https://www.news.com/|       News - https://www.news.com/,       News - "
          u"https://www.news.com/"_s,
          u"      http://blank.net/|        - http://blank.net/"_s,
          u"      http://sports.org/|       Sports - http://sports.org/"_s,
          u"      http://weather.com/|       Weather - http://weather.com/"_s}},
        {u"ID"_s,
         u"A"_s,
         {u"      weather.com/"_s, u"      .news.com/"_s, u"      sports.org/"_s, u"      .news.com/"_s,
          u"      blank.net/"_s}},
        // The day view over name order: a new day group whenever the day changes between neighbours.
        {u"URLName"_s,
         u"D"_s,
         {u"      01/07/2026|        - http://blank.net/"_s,
          u"      01/05/2026|       News - https://www.news.com/"_s,
          u"      01/07/2026|       News - https://www.news.com/"_s,
          u"      01/06/2026|       Sports - http://sports.org/"_s,
          u"      01/05/2026|       Weather - http://weather.com/"_s}},
    };
    for (const Case& c : cases) {
        // The view letter labels each case's failure.
        SCOPED_TRACE(c.view.toStdString());
        EXPECT_EQ(outline(tree(c.index, c.view)), c.expected);
    }
}

TEST_F(HistoryTreeTest, ItemsCarryAddressNumberPageNameAndIcon)
{
    const HistoryTree days = tree(u"DateCreated"_s, u"D"_s);
    const HistoryItem& day = days.topLevel[0];
    // A day group's address is the date part of the stamp, yyyyMMdd.
    EXPECT_EQ(day.address, u"20260105"_s);
    EXPECT_EQ(day.icon, CalendarIcon);
    const HistoryItem& visit = day.children[1];
    EXPECT_EQ(visit.address, u"https://www.news.com/"_s);
    // The second visit of 01/05 is News, the second record added.
    EXPECT_EQ(visit.number, 2);
    EXPECT_EQ(visit.pageName(), u"News");
    EXPECT_EQ(visit.icon, PageIcon);

    const HistoryTree all = tree(u"ID"_s, u"A"_s);
    // In the All view an item's address is the search form and its number the record ID: the third
    // item is Sports, ID 3.
    EXPECT_EQ(all.topLevel[2].address, u"sports.org/"_s);
    EXPECT_EQ(all.topLevel[2].number, 3);
    EXPECT_EQ(all.topLevel[2].icon, AddressIcon);
    EXPECT_EQ(tree(u"SrchUrl"_s, u"U"_s).topLevel[0].icon, SiteIcon);
    // Days are shown as month/day/year.
    EXPECT_EQ(displayDay(u"20190105"_s), u"01/05/2019"_s);

    HistoryTreeModel model;
    // The tester checks the model's consistency as the tree is set and read, failing at once on a
    // breach.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.setTree(days);
    const QModelIndex second = model.index(1, 0, model.index(0, 0));
    EXPECT_EQ(second.data().toString(), u"       News - https://www.news.com/"_s);
    // Visits are at level 2 and groups at level 1; the number role carries the record ID.
    EXPECT_EQ(second.data(HistoryTreeModel::LevelRole).toInt(), 2);
    EXPECT_EQ(second.data(HistoryTreeModel::NumberRole).toInt(), 2);
    EXPECT_EQ(model.index(0, 0).data(HistoryTreeModel::LevelRole).toInt(), 1);
}

TEST_F(HistoryTreeTest, MatchTakesTheFirstInEachGroupAndTheLastGroupWins)
{
    const HistoryTree days = tree(u"DateCreated"_s, u"D"_s);
    // Matching ignores case. Only the first visit of each group is tried, and a match in a later
    // group replaces one from an earlier group.
    EXPECT_EQ(matchHistoryName(days, u"SPO"_s), u"http://sports.org/"_s);
    // Only 01/05 starts with a "w" visit, Weather; News under it is not tried.
    EXPECT_EQ(matchHistoryName(days, u"w"_s), u"http://weather.com/"_s);
    // An empty typed text matches the first visit of every group; a visit without a name matches nothing
    // else.
    EXPECT_EQ(matchHistoryName(days, u""_s), u"https://www.news.com/"_s);
    // A blank is typed text too, and no name starts with it.
    EXPECT_EQ(matchHistoryName(days, u" "_s), u""_s);
    EXPECT_EQ(matchHistoryName(days, u"x"_s), u""_s);
    EXPECT_EQ(matchHistoryName(tree(u"ID"_s, u"A"_s), u"n"_s),
              u""_s); // the All view has no visits under groups
}

} // namespace
