/*
 * Drives a whole main window against a local HTTP server. Typed addresses, links, Prior, Next,
 * Close, start pages, command-line shortcuts and the Open command all go through the window. The
 * tests then check tabs, address box, status label and the history rows written to the working
 * folder. Visit counts come from the fixture's spy on page loads, which counts every load since
 * start, so each wait names the running total. The last two tests check the order of start-up: the
 * first page loads before the panels are filled, and a SIGTERM during loading saves the window
 * size.
 */
#include "app/ui/MainWindow.h"
#include "app/ui/PanelTabs.h"
#include "app/ui/StatusBar.h"
#include "app/ui/TermSignals.h"
#include "browse/AddressRules.h"
#include "browse/ui/BrowserTabs.h"
#include "browse/ui/NavigationBar.h"
#include "favorites/ui/FavoritesPanel.h"
#include "history/History.h"
#include "store/Options.h"

#include "BrowserFixture.h"
#include "HttpTestServer.h"
#include "TestSupport.h"
#include "UiSupport.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QWebEngineView>

#include <gtest/gtest.h>

#include <csignal>

using namespace Qt::StringLiterals;

using namespace orvane;
using namespace orvane::app::ui;
using test::page;

namespace {

class BrowsingTest : public test::BrowserFixture
{
protected:
    // Finds the control by its accessible name, so a caption that is not found gives a null widget
    // to the click.
    void click(MainWindow& w, const char* caption)
    {
        QTest::mouseClick(test::findByAccessibleName(&w, QString::fromLatin1(caption)), Qt::LeftButton);
    }

    // Writes the options file into the working folder before the window starts, so the window
    // reads these start pages; ASSERT inside a void helper only leaves the helper.
    void setStartPages(const std::array<QString, 5>& pages)
    {
        store::Table options(store::layouts::options());
        store::RunningOptions o;
        EXPECT_TRUE(store::openOptions(options, dir.filePath(u"Options.cds"_s), o));
        o.showStartPages = true;
        o.startPages = pages;
        ASSERT_TRUE(store::saveOptions(options, o, QDateTime::currentDateTime()));
    }

    // Pages are served at fixed paths; server.url turns a path into the full http address on the
    // server's port.
    test::HttpTestServer server{{
        // The link fills the top of the page, so a click there follows it.
        {u"/news.htm"_s, page("News", "<a href='/sports.htm' style='display:block;height:300px'>Sports</a>")},
        {u"/sports.htm"_s, page("Sports")},
        {u"/weather.htm"_s, page("Weather")},
    }};
};

TEST_F(BrowsingTest, ATypedAddressOpensInATabAndIsRecordedInHistory)
{
    auto w = start();
    const QString news = server.url(u"/news.htm"_s);
    typeAndEnter(*w, news);
    ASSERT_TRUE(waitForVisits(1));

    ASSERT_EQ(w->browserTabWidget().count(), 1);
    EXPECT_EQ(w->browserTabWidget().tabText(0), browse::tabCaption(news));
    // Tabs are numbered from one, both in the object name and in browserNumbered.
    EXPECT_EQ(w->browserTabWidget().widget(0)->objectName(), u"TabItem1"_s);
    EXPECT_EQ(w->status().statusLabel().text(), news);
    EXPECT_EQ(w->currentPage().url, news);
    EXPECT_EQ(w->navigation().addressBox().itemText(0), news);

    const auto rows = historyRows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0], (QStringList{news, news, news.mid(7), history::timeStamp(clock.moment)}));

    // The same text again: the tab that holds it is enough.
    typeAndEnter(*w, news);
    EXPECT_EQ(w->browserTabWidget().count(), 1);

    // A link followed in the page, then Prior and Next, move within the tab's own pages; each page is
    // shown and recorded under its own address.
    auto* browser = w->browserTabs().browserNumbered(1);
    // Clicks are repeated until the view's URL has moved off the news page, since one click right
    // after a load may be ignored.
    ASSERT_TRUE(clickInPageUntil(browser, [&] { return browser->url().toString() != news; }));
    ASSERT_TRUE(waitForVisits(2));
    const QString sports = server.url(u"/sports.htm"_s);
    EXPECT_EQ(browser->url().toString(), sports);
    EXPECT_EQ(w->status().statusLabel().text(), sports);
    click(*w, "Prior");
    ASSERT_TRUE(waitForVisits(3));
    EXPECT_EQ(browser->url().toString(), news);
    EXPECT_EQ(w->status().statusLabel().text(), news);
    click(*w, "Next");
    ASSERT_TRUE(waitForVisits(4));
    EXPECT_EQ(w->currentPage().url, sports);
    QStringList visited;
    for (const QStringList& row : historyRows())
        visited << row[1];
    // Prior and Next each add a row of their own, so four visits give four rows in ID order.
    EXPECT_EQ(visited, (QStringList{news, sports, news, sports}));
}

TEST_F(BrowsingTest, ClosingTheThirdOfThreeTabsLeavesTheSecondActive)
{
    auto w = start();
    for (const QString& path : {u"/news.htm"_s, u"/sports.htm"_s, u"/weather.htm"_s})
        typeAndEnter(*w, server.url(path));
    ASSERT_TRUE(waitForVisits(3));
    ASSERT_EQ(w->browserTabWidget().count(), 3);
    EXPECT_EQ(w->browserTabWidget().currentIndex(), 2);
    for (const QStringList& row : historyRows())
        EXPECT_EQ(row[0], row[1]) << "a typed page is named by its address";
    // Enter on an address that is open brings its tab to the front, without a second tab.
    typeAndEnter(*w, server.url(u"/news.htm"_s));
    EXPECT_EQ(w->browserTabWidget().count(), 3);
    // Enter on an open address switches to that tab, here index 0, instead of loading it again.
    EXPECT_EQ(w->browserTabWidget().currentIndex(), 0);
    w->browserTabWidget().setCurrentIndex(2);

    // Closing the last of three tabs makes index 1 current, and the address box and status label
    // follow the new current tab.
    click(*w, "Close");
    EXPECT_EQ(w->browserTabWidget().count(), 2);
    EXPECT_EQ(w->browserTabWidget().currentIndex(), 1);
    EXPECT_EQ(w->navigation().addressBox().currentText(), server.url(u"/sports.htm"_s));
    EXPECT_EQ(w->status().statusLabel().text(), server.url(u"/sports.htm"_s));
    // The background stays hidden while any tab is open and shows again once the last tab is
    // closed.
    EXPECT_TRUE(w->background().isHidden());

    click(*w, "Close");
    click(*w, "Close");
    EXPECT_EQ(w->browserTabWidget().count(), 0);
    EXPECT_FALSE(w->background().isHidden());
}

TEST_F(BrowsingTest, StartPagesOpenInOrderAndALocalFileOpensThroughOpen)
{
    // Only the non-empty slots open, in slot order, so this list gives two tabs.
    setStartPages({server.url(u"/news.htm"_s), u""_s, server.url(u"/weather.htm"_s), u""_s, u""_s});
    // A parameter that names no file opens nothing, so the start pages still open.
    auto w = start({u"/no/such/file.url"_s}); // a parameter that names nothing is ignored
    ASSERT_TRUE(waitForVisits(2));
    ASSERT_EQ(w->browserTabWidget().count(), 2);
    EXPECT_EQ(w->browserTabWidget().tabText(0), browse::tabCaption(server.url(u"/news.htm"_s)));
    EXPECT_EQ(w->browserTabWidget().tabText(1), browse::tabCaption(server.url(u"/weather.htm"_s)));

    const QString file = dir.filePath(u"local page.htm"_s);
    ASSERT_TRUE(test::writeFile(file, page("Local")));
    // Replacing chooseFile keeps any file dialog from opening during the test.
    w->chooseFile = [&] { return file; };
    click(*w, "Open");
    ASSERT_TRUE(waitForVisits(3));
    ASSERT_EQ(w->browserTabWidget().count(), 3);
    EXPECT_EQ(w->browserTabs().browserNumbered(3)->url(), QUrl::fromLocalFile(file));
    // A local file is shown in the address box as "File:" followed by its path.
    EXPECT_EQ(w->navigation().addressBox().currentText(), u"File:"_s + file);
    click(*w, "Open"); // a file opens in a new tab even when one holds it
    EXPECT_EQ(w->browserTabWidget().count(), 4);
}

TEST_F(BrowsingTest, AShortcutNamedOnTheCommandLineOpensInsteadOfTheStartPages)
{
    setStartPages({server.url(u"/weather.htm"_s), u""_s, u""_s, u""_s, u""_s});
    const QString shortcut = dir.filePath(u"News.url"_s);
    ASSERT_TRUE(test::writeFile(shortcut,
                                "[InternetShortcut]\r\nURL=" + server.url(u"/news.htm"_s).toUtf8() + "\r\n"));
    // The option-like parameter is ignored; the shortcut opens instead of the start pages, and
    // focus is not left in the address box.
    auto w = start({u"--some-option"_s, shortcut});
    ASSERT_TRUE(waitForVisits(1));
    ASSERT_EQ(w->browserTabWidget().count(), 1);
    EXPECT_EQ(w->status().statusLabel().text(), server.url(u"/news.htm"_s));
    EXPECT_NE(QApplication::focusWidget(), w->navigation().addressBox().lineEdit());
}

// The Favorites panel waits for the first page, then follows its load at once; the Favorites tree is not
// scanned at all until a window asks for its folders.
TEST_F(BrowsingTest, TheFirstPageStartsBeforeThePanelsAreFilled)
{
    const QString shortcut = dir.filePath(u"News.url"_s);
    ASSERT_TRUE(test::writeFile(shortcut,
                                "[InternetShortcut]\r\nURL=" + server.url(u"/news.htm"_s).toUtf8() + "\r\n"));
    auto w = start({shortcut});
    // The tab exists at once, before its page has loaded and before the Favorites tiles have any
    // row.
    ASSERT_EQ(w->browserTabWidget().count(), 1);
    EXPECT_EQ(w->panels().favorites().tiles().rowCount(), 0);
    ASSERT_TRUE(waitForVisits(1));
    EXPECT_TRUE(QTest::qWaitFor([&] { return w->panels().favorites().tiles().rowCount() > 0; }));
    EXPECT_EQ(w->findChild<QLabel*>(u"FolderLabel"_s)->text(), dir.filePath(u"Favorites"_s));
    // Filling the panel shows the folder's path without scanning the Favorites tree.
    EXPECT_FALSE(w->profile().favoriteFolders().scanned());
}

// SIGTERM while the first page is still loading: the window place is saved, no question is asked, and what
// waited for the page is never started.
TEST_F(BrowsingTest, ATermSignalDuringStartUpSavesAndLeavesTheRestUndone)
{
    // The server sends headers and part of a page and then stalls, so the first load never
    // finishes.
    server.setStalledAnswer(u"/slow.htm"_s,
                            "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\n\r\n<html><title>Slow");
    const QString shortcut = dir.filePath(u"Slow.url"_s);
    ASSERT_TRUE(test::writeFile(shortcut,
                                "[InternetShortcut]\r\nURL=" + server.url(u"/slow.htm"_s).toUtf8() + "\r\n"));
    auto w = start({shortcut});
    w->resize(900, 600);
    app::ui::closeOnTermSignals(w.get());
    // raise delivers the signal at once; the handler installed just above makes it close the
    // window.
    ASSERT_EQ(::raise(SIGTERM), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w->isVisible(); }, 5000));
    EXPECT_TRUE(prompter.questions.isEmpty());
    EXPECT_TRUE(prompter.warnings.isEmpty()) << prompter.warnings.join(u"\n"_s).toStdString();
    // Waits past the panels' wait for the first page, to show that the panels are never filled
    // after the close.
    QTest::qWait(2500); // past the time the panels would wait for the first page
    EXPECT_EQ(w->panels().favorites().tiles().rowCount(), 0);

    store::Table options(store::layouts::options());
    store::RunningOptions stored;
    EXPECT_TRUE(store::openOptions(options, dir.filePath(u"Options.cds"_s), stored));
    // The size set before the signal was written to the options file on close.
    EXPECT_EQ(QSize(stored.windowWidth, stored.windowHeight), QSize(900, 600));
}

} // namespace
