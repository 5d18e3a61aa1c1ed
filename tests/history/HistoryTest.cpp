/*
 * Tests the history store's helpers: the fourteen-digit time stamp, the search form of an address,
 * and recording visits. It covers recording a visit so it is in the file at once, appending to a
 * file no table has read, and the trim offered when the table grows past its limit. The fixture
 * opens the history file of a fresh temporary folder. record goes through recordVisit, which also
 * reports the search form back through searchUrl. fill adds rows directly, with names counting
 * down while dates count up, so date order and name order are the reverse of each other.
 */
#include "history/History.h"

#include "TestSupport.h"
#include "app/StartUp.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

using namespace orvane;
using namespace orvane::history;

namespace {

TEST(History, FlopDateWritesEveryUnitWithTwoDigits)
{
    // Milliseconds are dropped, not rounded: 09:30:05.999 gives 093005.
    EXPECT_EQ(timeStamp(QDateTime(QDate(2018, 12, 2), QTime(9, 30, 5, 999))), u"20181202093005"_s);
    EXPECT_EQ(timeStamp(QDateTime(QDate(2026, 1, 5), QTime(7, 4, 3))), u"20260105070403"_s);
    EXPECT_EQ(timeStamp(QDateTime(QDate(2026, 11, 30), QTime(23, 59, 59))), u"20261130235959"_s);
}

// Each test opens the history file of its own temporary folder.
class HistoryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        app::prepareState(state, dir.path(), PathStyle::linuxStyle());
        EXPECT_TRUE(openHistory(history, state));
    }

    void record(const QString& name, const QString& url, const QDateTime& when)
    {
        // A Visit is braced as address, then name.
        ASSERT_TRUE(recordVisit(history, {url, name}, searchUrl, when));
    }

    // Fills the table with `count` visits whose names run backwards from the oldest.
    void fill(int count)
    {
        const QDateTime start(QDate(2026, 1, 1), QTime(0, 0));
        for (int i = 0; i < count; ++i) {
            history.append();
            // Names are padded to five digits, so their text order matches their numeric order:
            // with 2001 rows the oldest is "name 02001" and the newest "name 00001".
            history.setField(URLName, QStringLiteral("name %1").arg(count - i, 5, 10, QLatin1Char('0')));
            // Each row is one second later than the one before, so date order is insertion order.
            history.setField(DateCreated, timeStamp(start.addSecs(i)));
            history.post();
        }
    }

    QTemporaryDir dir;
    SharedState state;
    store::Table history{store::layouts::history()};
    QString searchUrl;
    test::ScriptedPrompter prompter;
};

TEST(History, SearchForm)
{
    struct Case
    {
        QString url;
        QString previous;
        QString expected;
    };
    // The scheme is dropped, and "www" is dropped down to its dot; a blank previous form stays
    // blank for an address that yields none.
    const std::vector<Case> cases{
        {u"https://www.news.com/today"_s, u""_s, u".news.com/today"_s},
        {u"http://news.com/"_s, u""_s, u"news.com/"_s},
        {u"http://www.news.com"_s, u""_s, u".news.com"_s},
        {u"HTTP://NEWS.COM"_s, u"earlier.com"_s, u"earlier.com"_s}, // capitals keep the previous form
        {u"ftp://files.org"_s, u""_s, u""_s},
        {u"https:// \t//x.org"_s, u""_s, u"//x.org"_s}, // blanks and controls are trimmed after each step
    };
    for (const Case& c : cases)
        EXPECT_EQ(searchUrlOf(c.url, c.previous), c.expected) << c.url.toStdString();
}

TEST_F(HistoryTest, EachVisitIsInTheFileAtOnce)
{
    const QDateTime when(QDate(2026, 12, 2), QTime(9, 30, 5));
    record(u"News"_s, u"https://www.news.com/today"_s, when);
    record(u"News"_s, u"https://www.news.com/today"_s, when.addSecs(60)); // the same page twice: two records

    store::Table onDisk(store::layouts::history());
    // Reopening reads the file, and the cursor stands on the first of the two records.
    ASSERT_EQ(openHistory(onDisk, state)->outcome, store::Opening::Outcome::Opened);
    ASSERT_EQ(onDisk.recordCount(), 2);
    EXPECT_EQ(onDisk.field(URLName).toString(), u"News"_s);
    EXPECT_EQ(onDisk.field(URL).toString(), u"https://www.news.com/today"_s);
    EXPECT_EQ(onDisk.field(SrchUrl).toString(), u".news.com/today"_s);
    EXPECT_EQ(onDisk.field(DateCreated).toString(), u"20261202093005"_s);
    EXPECT_EQ(searchUrl, u".news.com/today"_s);
}

// A page visited before anything read the history goes straight into its file, after every number the file
// handed out (a deleted record's too); while the file cannot take it that way nothing is written, and the
// caller records in the opened table.
TEST_F(HistoryTest, AVisitBeforeTheHistoryIsReadGoesStraightIntoItsFile)
{
    const QDateTime when(QDate(2026, 12, 2), QTime(9, 30, 5));
    record(u"First"_s, u"https://first.org/"_s, when);
    record(u"Second"_s, u"https://second.org/"_s, when);
    // Deleting the last record and writing leaves one record in the file, while ID 2 has already
    // been handed out.
    history.last();
    ASSERT_TRUE(history.remove());
    ASSERT_TRUE(history.writeToFile());

    store::Table unread(store::layouts::history());
    // The table is only named, never opened, so appendVisit works on the file directly.
    unread.setFileName(history.fileName());
    const Visit visit{u"https://www.third.org/page"_s, u"Third"_s};
    // The call succeeds but returns false: nothing was written while the history keeps the file
    // open.
    const Result<bool> whileHeld = appendVisit(unread, visit, searchUrl, when);
    ASSERT_TRUE(whileHeld);
    EXPECT_FALSE(*whileHeld) << "the file is held by the open history";

    ASSERT_TRUE(history.close());
    ASSERT_TRUE(*appendVisit(unread, visit, searchUrl, when.addSecs(60)));
    EXPECT_EQ(searchUrl, u".third.org/page"_s);
    // First and Third: two records counted in the file.
    EXPECT_EQ(unread.countUnread(), 2) << "counted in the file";
    ASSERT_EQ(openHistory(unread, state)->outcome, store::Opening::Outcome::Opened);
    EXPECT_EQ(unread.countUnread(), std::nullopt) << "an open table counts itself";
    EXPECT_FALSE(*appendVisit(unread, visit, searchUrl, when)) << "an open table records itself";
    ASSERT_EQ(unread.recordCount(), 2);
    unread.last();
    // Third gets ID 3, after the deleted record's 2.
    EXPECT_EQ(unread.field(ID).toInt(), 3);
    EXPECT_EQ(unread.field(URLName).toString(), u"Third"_s);
    EXPECT_EQ(unread.field(SrchUrl).toString(), u".third.org/page"_s);
    // The stamp is that of the second attempt, 60 seconds after `when`.
    EXPECT_EQ(unread.field(DateCreated).toString(), u"20261202093105"_s);

    store::Table elsewhere(store::layouts::history());
    elsewhere.setFileName(dir.filePath(u"Missing.cds"_s));
    // A missing file is neither written nor made, and has no count.
    EXPECT_FALSE(*appendVisit(elsewhere, visit, searchUrl, when));
    EXPECT_FALSE(QFile::exists(elsewhere.fileName())) << "a missing file is not made here";
    EXPECT_EQ(elsewhere.countUnread(), std::nullopt);
}

TEST_F(HistoryTest, TrimAsksOnlyAboveTwoThousandAndDeletesFromTheFrontOfTheCurrentOrder)
{
    struct Case
    {
        int records;
        QString index;
        bool answer;
        bool asked;
        int left;
        QString firstLeft;
    };
    // Case 1: 2000 rows, no question. Cases 2 and 3: 2001 rows, a yes removes the 1000 oldest,
    // leaving "name 01001" first and 1001 rows; a no keeps all. Case 4: 2500 rows in name order,
    // where the first 1000 are names 00001 to 01000, leaving 1500 starting at "name 01001".
    const std::vector<Case> cases{
        {2000, u"DateCreated"_s, true, false, 2000, u"name 02000"_s},
        {2001, u"DateCreated"_s, true, true, 1001, u"name 01001"_s},
        {2001, u"DateCreated"_s, false, true, 2001, u"name 02001"_s},
        {2500, u"URLName"_s, true, true, 1500, u"name 01001"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.records);
        // create starts each round with an empty table.
        history.create();
        fill(c.records);
        history.setIndexFieldNames(c.index);
        prompter.questions.clear();
        prompter.answers = {c.answer};
        offerHistoryTrim(history, prompter);
        EXPECT_EQ(prompter.questions.size(), c.asked ? 1 : 0);
        EXPECT_EQ(history.recordCount(), c.left);
        // "First" follows the table's current index order.
        history.first();
        EXPECT_EQ(history.field(URLName).toString(), c.firstLeft);
    }
    // The question text is checked word for word.
    EXPECT_EQ(prompter.questions.last(),
              u"The History File is getting Full. Do You want to Delete the ealiest 1000 "
              "Records from the History File?"_s);
}

} // namespace
