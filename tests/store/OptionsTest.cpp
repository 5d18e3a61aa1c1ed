/*
 * Checks how running options are read from and written to the options table file. One test covers
 * a first start, where the file is created with defaults and only the window place is written. The
 * other covers saving from the options window, where text is trimmed, blank start pages stay
 * blank, and the window place is left as the window itself stored it.
 */
#include "store/Options.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

using namespace orvane::store;

namespace {

class OptionsTest : public ::testing::Test
{
protected:
    QString path() const { return dir.filePath(u"Options.cds"_s); }

    RunningOptions reopen()
    {
        Table t(layouts::options());
        RunningOptions o;
        // Opened, not Created: the file must already exist whenever reopen is used.
        EXPECT_EQ(openOptions(t, path(), o)->outcome, Opening::Outcome::Opened);
        return o;
    }

    QTemporaryDir dir;
};

TEST_F(OptionsTest, FirstStartKeepsTheDefaultsAndStoresOnlyTheWindowPlace)
{
    RunningOptions o;
    {
        Table t(layouts::options());
        // No file yet, so the table is created and the running options keep their defaults.
        EXPECT_EQ(openOptions(t, path(), o)->outcome, Opening::Outcome::Created);
        EXPECT_EQ(o.styleName, u"Air.Style"_s);
        EXPECT_EQ((std::array{o.windowLeft, o.windowTop, o.windowWidth, o.windowHeight}),
                  (std::array{10, 10, 1175, 646}));
        EXPECT_FALSE(o.showLinkStrip);
        o.windowLeft = 40;
        o.windowHeight = 700;
        saveWindowOptions(t, o);
        ASSERT_TRUE(t.close());
    }
    Table t(layouts::options());
    // A bare table opened on the file shows the raw fields, not the values openOptions would fill
    // in.
    t.setFileName(path());
    EXPECT_TRUE(t.open());
    ASSERT_EQ(t.recordCount(), 1);
    // Fields 23 and 26 hold the left edge and the height set above.
    EXPECT_EQ(t.field(23).toInt(), 40);
    EXPECT_EQ(t.field(26).toInt(), 700);
    EXPECT_FALSE(t.field(21).toBool());
    // The listed fields stay null in the record, since saving only the window place did not set
    // them.
    for (int text : {1, 2, 3, 8, 22, 27})
        EXPECT_TRUE(t.field(text).isNull()) << text;
}

TEST_F(OptionsTest, SavedValuesComeBackTrimmedAndBlankOnesKeepTheirDefault)
{
    RunningOptions o;
    o.styleName = u"  Dark.style "_s;
    o.startPages = {u"http://one.com"_s, u"   "_s, u""_s, u"http://four.com"_s, u""_s};
    o.showStartPages = true;
    o.windowLeft = 99; // the window place is not saved by the options window
    {
        Table t(layouts::options());
        RunningOptions ignored;
        EXPECT_TRUE(openOptions(t, path(), ignored));
        ASSERT_TRUE(saveOptions(t, o, QDateTime::currentDateTime()));
    }
    const RunningOptions back = reopen();
    EXPECT_EQ(back.styleName, u"Dark.style"_s);
    // Whitespace-only entries come back empty and positions are kept: the fourth page stays
    // fourth.
    EXPECT_EQ(back.startPages, (std::array<QString, 5>{u"http://one.com"_s, u""_s, u""_s, u"http://four.com"_s, u""_s}));
    EXPECT_TRUE(back.showStartPages);
    // saveOptions does not write the window place, so 99 was dropped and the default 10 returns.
    EXPECT_EQ(back.windowLeft, 10);

    // Moving the window and saving the options keeps the place the window stored last.
    {
        Table t(layouts::options());
        RunningOptions running;
        EXPECT_TRUE(openOptions(t, path(), running));
        running.windowLeft = 300;
        saveWindowOptions(t, running);
        running.windowLeft = 5;
        ASSERT_TRUE(saveOptions(t, running, QDateTime::currentDateTime()));
    }
    // The 5 given to saveOptions was not written; the 300 from saveWindowOptions stays.
    EXPECT_EQ(reopen().windowLeft, 300);
}

} // namespace
