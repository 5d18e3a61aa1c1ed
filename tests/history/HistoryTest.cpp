#include "history/History.h"

#include "TestSupport.h"
#include "app/StartUp.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::history;

namespace {

TEST(History, FlopDateWritesEveryUnitWithTwoDigits)
{
    EXPECT_EQ(timeStamp(QDateTime(QDate(2018, 12, 2), QTime(9, 30, 5, 999))), "20181202093005");
    EXPECT_EQ(timeStamp(QDateTime(QDate(2026, 1, 5), QTime(7, 4, 3))), "20260105070403");
    EXPECT_EQ(timeStamp(QDateTime(QDate(2026, 11, 30), QTime(23, 59, 59))), "20261130235959");
}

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
        ASSERT_TRUE(recordVisit(history, {url, name}, searchUrl, when));
    }

    // Fills the table with `count` visits whose names run backwards from the oldest.
    void fill(int count)
    {
        const QDateTime start(QDate(2026, 1, 1), QTime(0, 0));
        for (int i = 0; i < count; ++i) {
            history.append();
            history.setField(URLName, QStringLiteral("name %1").arg(count - i, 5, 10, QLatin1Char('0')));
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
    const std::vector<Case> cases{
        {"https://www.news.com/today", "", ".news.com/today"},
        {"http://news.com/", "", "news.com/"},
        {"http://www.news.com", "", ".news.com"},
        {"HTTP://NEWS.COM", "earlier.com", "earlier.com"}, // capitals keep the previous form
        {"ftp://files.org", "", ""},
        {"https:// \t//x.org", "", "//x.org"}, // blanks and controls are trimmed after each step
    };
    for (const Case& c : cases)
        EXPECT_EQ(searchUrlOf(c.url, c.previous), c.expected) << c.url.toStdString();
}

TEST_F(HistoryTest, EachVisitIsInTheFileAtOnce)
{
    const QDateTime when(QDate(2026, 12, 2), QTime(9, 30, 5));
    record("News", "https://www.news.com/today", when);
    record("News", "https://www.news.com/today", when.addSecs(60)); // the same page twice: two records

    store::Table onDisk(store::layouts::history());
    ASSERT_EQ(openHistory(onDisk, state)->outcome, store::Opening::Outcome::Opened);
    ASSERT_EQ(onDisk.recordCount(), 2);
    EXPECT_EQ(onDisk.field(URLName).toString(), "News");
    EXPECT_EQ(onDisk.field(URL).toString(), "https://www.news.com/today");
    EXPECT_EQ(onDisk.field(SrchUrl).toString(), ".news.com/today");
    EXPECT_EQ(onDisk.field(DateCreated).toString(), "20261202093005");
    EXPECT_EQ(searchUrl, ".news.com/today");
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
    const std::vector<Case> cases{
        {2000, "DateCreated", true, false, 2000, "name 02000"},
        {2001, "DateCreated", true, true, 1001, "name 01001"},
        {2001, "DateCreated", false, true, 2001, "name 02001"},
        {2500, "URLName", true, true, 1500, "name 01001"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.records);
        history.create();
        fill(c.records);
        history.setIndexFieldNames(c.index);
        prompter.questions.clear();
        prompter.answers = {c.answer};
        offerHistoryTrim(history, prompter);
        EXPECT_EQ(prompter.questions.size(), c.asked ? 1 : 0);
        EXPECT_EQ(history.recordCount(), c.left);
        history.first();
        EXPECT_EQ(history.field(URLName).toString(), c.firstLeft);
    }
    EXPECT_EQ(prompter.questions.last(),
              "The History File is getting Full. Do You want to Delete the ealiest 1000 "
              "Records from the History File?");
}

} // namespace
