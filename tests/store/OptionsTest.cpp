#include "store/Options.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace orvane::store;

namespace {

class OptionsTest : public ::testing::Test
{
protected:
    QString path() const { return dir.filePath("Options.cds"); }

    RunningOptions reopen()
    {
        Table t(layouts::options());
        RunningOptions o;
        EXPECT_EQ(OpenOptions(t, path(), o).outcome, OpenReport::Outcome::Opened);
        return o;
    }

    QTemporaryDir dir;
};

TEST_F(OptionsTest, FirstStartKeepsTheDefaultsAndStoresOnlyTheWindowPlace)
{
    RunningOptions o;
    {
        Table t(layouts::options());
        EXPECT_EQ(OpenOptions(t, path(), o).outcome, OpenReport::Outcome::Created);
        EXPECT_EQ(o.STYLE_NAME, "Air.Style");
        EXPECT_EQ((std::array{o.WINLEFT, o.WINTOP, o.WINWIDTH, o.WINHEIGHT}),
                  (std::array{10, 10, 1175, 646}));
        EXPECT_FALSE(o.DISPTOOLBAR2_FLG);
        o.WINLEFT = 40;
        o.WINHEIGHT = 700;
        SaveWindowOptions(t, o);
        ASSERT_TRUE(t.close());
    }
    Table t(layouts::options());
    t.setFileName(path());
    t.open();
    ASSERT_EQ(t.recordCount(), 1);
    EXPECT_EQ(t.field(23).toInt(), 40);
    EXPECT_EQ(t.field(26).toInt(), 700);
    EXPECT_FALSE(t.field(21).toBool());
    for (int text : {1, 2, 3, 8, 22, 27})
        EXPECT_TRUE(t.field(text).isNull()) << text;
}

TEST_F(OptionsTest, SavedValuesComeBackTrimmedAndBlankOnesKeepTheirDefault)
{
    RunningOptions o;
    o.STYLE_NAME = "  Dark.style ";
    o.STRTURL = {"http://one.com", "   ", "", "http://four.com", ""};
    o.DSPWEBPAGES_FLG = true;
    o.WINLEFT = 99; // the window place is not saved by the options window
    {
        Table t(layouts::options());
        RunningOptions ignored;
        OpenOptions(t, path(), ignored);
        ASSERT_TRUE(SaveOptions(t, o, QDateTime::currentDateTime()));
    }
    const RunningOptions back = reopen();
    EXPECT_EQ(back.STYLE_NAME, "Dark.style");
    EXPECT_EQ(back.STRTURL, (std::array<QString, 5>{"http://one.com", "", "", "http://four.com", ""}));
    EXPECT_TRUE(back.DSPWEBPAGES_FLG);
    EXPECT_EQ(back.WINLEFT, 10);

    // Moving the window and saving the options keeps the place the window stored last.
    {
        Table t(layouts::options());
        RunningOptions running;
        OpenOptions(t, path(), running);
        running.WINLEFT = 300;
        SaveWindowOptions(t, running);
        running.WINLEFT = 5;
        ASSERT_TRUE(SaveOptions(t, running, QDateTime::currentDateTime()));
    }
    EXPECT_EQ(reopen().WINLEFT, 300);
}

} // namespace
