/*
 * Runs whole-app tests of the Run List window against a local HTTP server that serves three pages.
 * SetUp builds the main window and AppWindows over a temporary profile, saves a Tour list holding
 * the server's three URLs, rebuilds the lists tree and types Tour into the run window's list box.
 * Tests call runOrStop and showTime by hand instead of waiting for the timer. shows waits up to 20
 * seconds for the highest-numbered browser tab to reach a page.
 */
#include "app/ui/AppWindows.h"
#include "app/ui/MainWindow.h"
#include "app/ui/PanelTabs.h"
#include "app/ui/StatusBar.h"
#include "browse/ui/BrowserTabs.h"
#include "lists/ui/ListEditor.h"
#include "lists/ui/ListsPanel.h"
#include "lists/ui/RunListWindow.h"

#include "HttpTestServer.h"
#include "TestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QWebEngineView>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

using namespace orvane;
using namespace orvane::app::ui;
using orvane::app::StartContext;

namespace {

class RunListTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        main = std::make_unique<MainWindow>(StartContext{dir.path(), {}, PathStyle::linuxStyle(), dir.path()},
                                            prompter, clock);
        // AppWindows is built on the main window, so main must exist first.
        windows = std::make_unique<AppWindows>(*main, prompter, clock, keys);
        main->show();
        lists::Lists& lists = windows->profile().lists();
        ASSERT_TRUE(lists.saveList(u"Tour"_s, u"Three pages"_s, u""_s));
        for (const QString& page : {u"/a.htm"_s, u"/b.htm"_s, u"/c.htm"_s}) {
            lists.siteTable.append();
            lists.siteTable.setField(lists::SiteListName, u"Tour"_s);
            lists.siteTable.setField(lists::SiteURL, server.url(page));
            lists.siteTable.post();
        }
        // The sites were posted directly to the table, so the panel's tree is rebuilt to include
        // them.
        main->panels().lists().rebuildTree();
        run().show();
        run().listBox()->setEditText(u"Tour"_s);
    }

    lists::ui::RunListWindow& run() { return windows->runListWindow(); }

    // Reads the tab with the highest number. If that browser is null, the wait runs out and
    // returns false.
    bool shows(const QString& page)
    {
        QWebEngineView* browser = main->browserTabs().browserNumbered(main->browserTabs().lastTabNumber());
        return QTest::qWaitFor([&] { return browser && browser->url().toString() == server.url(page); },
                               20000);
    }

    // Declared first, so it is destroyed last, after the windows that load its pages.
    test::HttpTestServer server{
        {{u"/a.htm"_s, "<html>A</html>"}, {u"/b.htm"_s, "<html>B</html>"}, {u"/c.htm"_s, "<html>C</html>"}}};
    QTemporaryDir dir;
    test::MemoryKeyStore keys;
    test::ScriptedPrompter prompter;
    test::FakeClock clock;
    std::unique_ptr<MainWindow> main;
    std::unique_ptr<AppWindows> windows;
};

TEST_F(RunListTest, ShowsEverySiteInOneTabOnceOrOverAndOver)
{
    run().runOrStop();
    EXPECT_EQ(run().runButton()->text(), u"Stop"_s);
    // The timer holds milliseconds: 15 seconds is 15000.
    EXPECT_EQ(run().timer().interval(), 15000);
    EXPECT_TRUE(shows(u"/a.htm"_s));
    run().showTime(); // 15 s
    EXPECT_TRUE(shows(u"/b.htm"_s));
    run().showTime(); // 30 s
    EXPECT_TRUE(shows(u"/c.htm"_s));
    // A third step after the last site ends a run that does not repeat, and its single tab stays
    // open.
    run().showTime(); // 45 s: the end
    EXPECT_EQ(run().runButton()->text(), u"Run"_s);
    EXPECT_EQ(main->browserTabWidget().count(), 1);

    run().repeatBox()->setChecked(true);
    run().timeBox()->setCurrentIndex(6); // "2 Minutes"
    run().runOrStop();
    // Time index 6 gives 120 seconds, which is 120000 ms.
    EXPECT_EQ(run().timer().interval(), 120000);
    // Two steps move from a to c; the third wraps back to a.
    run().showTime();
    run().showTime();
    EXPECT_TRUE(shows(u"/c.htm"_s));
    run().showTime(); // starts again
    EXPECT_TRUE(shows(u"/a.htm"_s));
    // Its first site was open in the first run's tab: this run still drove a tab of its own.
    EXPECT_EQ(main->browserTabWidget().count(), 2);

    run().runOrStop(); // Stop
    EXPECT_EQ(run().runButton()->text(), u"Run"_s);
    // Stopping puts the time box back at index 0 and the interval back to 15000.
    EXPECT_EQ(run().timeBox()->currentIndex(), 0);
    EXPECT_EQ(run().timer().interval(), 15000);
}

TEST_F(RunListTest, ClosingTheRunsTabEndsTheRun)
{
    run().runOrStop();
    EXPECT_TRUE(shows(u"/a.htm"_s));
    // Closes the current browser tab, which is the run's tab.
    QTest::mouseClick(main->findChild<QWidget*>(u"DeleteBtn"_s), Qt::LeftButton);
    // Lets the close finish before the next step looks for the tab.
    QCoreApplication::processEvents();
    run().showTime();
    EXPECT_EQ(run().runButton()->text(), u"Run"_s);
    EXPECT_EQ(main->status().statusLabel().text(), u"Run List ended: its tab was closed."_s);
    EXPECT_EQ(main->browserTabWidget().count(), 0);
}

TEST_F(RunListTest, ANameAndSitesAreNeeded)
{
    // A name made only of spaces counts as no list.
    run().listBox()->setEditText(u"  "_s);
    run().runOrStop();
    EXPECT_EQ(prompter.warnings.last(),
              u"You must Select a List to Run or Display Web Pages for the time interval ."_s);
    EXPECT_EQ(run().runButton()->text(), u"Run"_s);

    // "List 1" holds no sites: there is nothing to show, and no tab opens.
    run().listBox()->setEditText(u"List 1"_s);
    run().runOrStop();
    EXPECT_EQ(prompter.warnings.last(), u"The list List 1 holds no sites to show."_s);
    EXPECT_EQ(run().runButton()->text(), u"Run"_s);
    EXPECT_EQ(main->browserTabWidget().count(), 0);
}

} // namespace
