#include "app/ui/AppWindows.h"
#include "app/ui/OrvaneM.h"
#include "browse/ui/BrowserTabs.h"
#include "lists/ui/AddList.h"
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

using namespace orvane;
using namespace orvane::app::ui;

namespace {

class RunListTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        main = std::make_unique<TOrvane1>(StartContext{dir.path(), {}, app::PathStyle::linuxStyle()},
                                          prompter, clock);
        windows = std::make_unique<AppWindows>(*main, prompter, clock);
        main->setWindows(windows.get());
        main->show();
        lists::Lists& lists = windows->addList().lists();
        ASSERT_TRUE(lists.SaveList("Tour", "Three pages", ""));
        for (const char* page : {"/a.htm", "/b.htm", "/c.htm"}) {
            lists.ClientDataSet2.append();
            lists.ClientDataSet2.setField(lists::SiteListName, "Tour");
            lists.ClientDataSet2.setField(lists::SiteURL, server.url(page));
            lists.ClientDataSet2.post();
        }
        main->listsPanel()->LoadTreeView1();
        run().show();
        run().CMBLIST()->setEditText("Tour");
    }

    lists::ui::TRunList1& run() { return windows->runList(); }

    bool shows(const char* page)
    {
        QWebEngineView* browser = main->browserTabs().WkWebBrowser(main->state().WKCOUNT);
        return QTest::qWaitFor([&] { return browser && browser->url().toString() == server.url(page); },
                               20000);
    }

    test::HttpTestServer server{
        {{"/a.htm", "<html>A</html>"}, {"/b.htm", "<html>B</html>"}, {"/c.htm", "<html>C</html>"}}};
    QTemporaryDir dir;
    test::ScriptedPrompter prompter;
    test::FakeClock clock;
    std::unique_ptr<TOrvane1> main;
    std::unique_ptr<AppWindows> windows;
};

TEST_F(RunListTest, ShowsEverySiteInOneTabOnceOrOverAndOver)
{
    run().OKBtnClick();
    EXPECT_EQ(run().OKBtn()->text(), "Stop");
    EXPECT_TRUE(main->state().RUNLIST_FLG);
    EXPECT_EQ(run().Timer1().interval(), 15000);
    EXPECT_TRUE(shows("/a.htm"));
    run().Timer1Timer(); // 15 s
    EXPECT_TRUE(shows("/b.htm"));
    run().Timer1Timer(); // 30 s
    EXPECT_TRUE(shows("/c.htm"));
    run().Timer1Timer(); // 45 s: the end
    EXPECT_EQ(run().OKBtn()->text(), "Run");
    EXPECT_FALSE(main->state().RUNLIST_FLG);
    EXPECT_EQ(main->TabControl2()->count(), 1);

    run().CHKLOOP()->setChecked(true);
    run().CMBTIME()->setCurrentIndex(6); // "2 Minutes"
    run().OKBtnClick();
    EXPECT_EQ(run().Timer1().interval(), 120000);
    run().Timer1Timer();
    run().Timer1Timer();
    EXPECT_TRUE(shows("/c.htm"));
    run().Timer1Timer(); // starts again
    EXPECT_TRUE(shows("/a.htm"));
    EXPECT_EQ(main->TabControl2()->count(), 1);

    run().OKBtnClick(); // Stop
    EXPECT_EQ(run().OKBtn()->text(), "Run");
    EXPECT_EQ(run().CMBTIME()->currentIndex(), 0);
    EXPECT_EQ(run().Timer1().interval(), 15000);
}

TEST_F(RunListTest, ClosingTheRunsTabEndsTheRun)
{
    run().OKBtnClick();
    EXPECT_TRUE(shows("/a.htm"));
    QTest::mouseClick(main->findChild<QWidget*>("DeleteBtn"), Qt::LeftButton);
    QCoreApplication::processEvents();
    run().Timer1Timer();
    EXPECT_EQ(run().OKBtn()->text(), "Run");
    EXPECT_EQ(main->Label2()->text(), "Run List ended: its tab was closed.");
    EXPECT_EQ(main->TabControl2()->count(), 0);
}

TEST_F(RunListTest, ANameIsNeeded)
{
    run().CMBLIST()->setEditText("  ");
    run().OKBtnClick();
    EXPECT_EQ(prompter.warnings.last(),
              "You must Select a List to Run or Display Web Pages for the time interval .");
    EXPECT_EQ(run().OKBtn()->text(), "Run");
}

} // namespace
