/*
 * Drives the browser side of the program through its main window as a person would, against local
 * test servers. It checks tabs opened for new windows, downloads, find and zoom, full screen,
 * keyboard commands, sign-in, permission prompts, and how message pages and local files are kept
 * off the network. Each test starts the window through the fixture, enters addresses with
 * typeAndEnter and waits with waitForVisits. It then waits, up to kWait, on something visible such
 * as the tab count, the status text, the page title or a server's request log. Pages come from the
 * shared server, and tests that need a second site or TLS start a server of their own.
 */
#include "browse/AddressRules.h"
#include "browse/DownloadNames.h"
#include "browse/DownloadProgress.h"
#include "browse/ui/BrowserCommands.h"
#include "browse/ui/DownloadStatus.h"
#include "browse/ui/FindBar.h"
#include "mail/ReceivedMessage.h"
#include "mail/ui/MailWindow.h"

#include "BrowserFixture.h"
#include "HttpTestServer.h"
#include "ProgramUnderTest.h"
#include "UiSupport.h"
#include "app/ui/PanelTabs.h"
#include "browse/ui/NavigationBar.h"
#include "mail/TestCertificates.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QTabWidget>
#include <QToolButton>
#include <QWebEngineView>
#include <QWheelEvent>

using namespace Qt::StringLiterals;

using namespace orvane;
using namespace orvane::app::ui;
using browse::ui::BrowserTab;
using test::page;

namespace {

// Milliseconds each wait here allows before it counts as failed; the two whole-file downloads get
// 60000 instead.
constexpr int kWait = 20000;

// A whole answer for a download: its bytes under a name the server gives.
QByteArray attachment(const QByteArray& fileName, const QByteArray& body)
{
    // Builds the raw HTTP answer by hand. Content-Disposition gives the name the server wants the
    // file saved under, Content-Length is taken from the body so the client can tell when the
    // download is whole, and Connection: close ends the exchange.
    return "HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\nContent-Disposition: attachment; "
           "filename=\"" +
           fileName + "\"\r\nConnection: close\r\nContent-Length: " + QByteArray::number(body.size()) +
           "\r\n\r\n" + body;
}

// Bytes that are not all alike, so a misplaced block shows.
QByteArray patternBytes(qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    // Each step shifts and xors the state, so every run gets the same bytes while neighbouring
    // blocks differ. A zero start would stay zero at every step and give all-alike bytes.
    quint32 x = 2463534242u;
    for (char& b : bytes) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        // Only the low eight bits of each state become the byte.
        b = char(x);
    }
    return bytes;
}

class PageCommandsTest : public test::BrowserFixture
{
protected:
    // The window is made active before the test types, because keys sent to the window go to
    // whatever control has the focus there.
    std::unique_ptr<MainWindow> startActive()
    {
        auto w = start();
        w->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(w.get()));
        return w;
    }

    // Keys as a person presses them, at the window: they reach whatever control has the focus. The window
    // is made active first, as it is under the hands of a person typing (the engine's own windows may take
    // that from it where no window manager gives it back).
    static void press(MainWindow& w, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        w.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
        QTest::keyClick(w.windowHandle(), key, modifiers);
    }
    // Each character is sent as one key click through toLatin1, so the text is meant to be plain
    // characters such as addresses.
    static void type(MainWindow& w, const QString& text)
    {
        w.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
        for (const QChar c : text)
            QTest::keyClick(w.windowHandle(), c.toLatin1());
    }

    // Read again after each action, since opening or closing tabs changes which tab is shown.
    static BrowserTab* activeTab(MainWindow& w) { return w.browserTabs().activeTab(); }

    // toPlainText answers later through a callback, so the flag and the wait turn it into a plain
    // call. If no answer comes within kWait, the failure is recorded and an empty string is
    // returned.
    static QString pageText(QWebEngineView* browser)
    {
        QString text;
        bool done = false;
        browser->page()->toPlainText([&](const QString& t) {
            text = t;
            done = true;
        });
        EXPECT_TRUE(QTest::qWaitFor([&] { return done; }, kWait));
        return text;
    }

    // Blocks 300 pixels high at the top of a page are where clicks in these tests land, following
    // a link or running an onclick handler. asking.htm writes the notification answer into its
    // title so tests can read it.
    test::HttpTestServer server{{
        {u"/news.htm"_s, page("News", "<a href='/sports.htm' style='display:block;height:300px'>Sports</a>")},
        {u"/sports.htm"_s, page("Sports")},
        {u"/weather.htm"_s, page("Weather")},
        // The link fills the top of the page, so a click there follows it; the script's window is one no
        // click asked for.
        {u"/links.htm"_s,
         page("Links", "<a href='/closing.htm' target='_blank' style='display:block;height:300px'>"
                       "Closing</a><script>window.open('/weather.htm');</script>")},
        {u"/closing.htm"_s,
         page("Closing", "<div style='height:300px' onclick='window.close()'>Close</div>")},
        {u"/fruit.htm"_s, page("Fruit", "apple Apple apple pear")},
        {u"/files.htm"_s, page("Files", "<a href='/big' style='display:block;height:300px'>Big file</a>")},
        {u"/private.htm"_s, page("Private", "Welcome, ann")},
        {u"/video.htm"_s,
         page("Video", "<div style='height:300px' onclick='document.body.requestFullscreen()'>Play</div>")},
        {u"/asking.htm"_s, page("Asking", "<script>Notification.requestPermission().then("
                                          "function (answer) { document.title = answer; });</script>")},
    }};
};

TEST_F(PageCommandsTest, ALinkForANewWindowOpensATabThatIsRecordedAndMayCloseItself)
{
    auto w = start();
    const QString links = server.url(u"/links.htm"_s);
    const QString closing = server.url(u"/closing.htm"_s);
    typeAndEnter(*w, links);
    ASSERT_TRUE(waitForVisits(1));
    // links.htm runs its window.open as soon as it loads, with no click. The tab count staying at
    // one shows that opening was refused.
    EXPECT_EQ(w->browserTabWidget().count(), 1) << "a pop-up that no click asked for opened";

    // The click on the target=_blank link counts as asked for, so a second tab opens, becomes
    // current at index 1 and gets the object name TabItem2.
    ASSERT_TRUE(clickInPageUntil(w->browserTabs().browserNumbered(1),
                                 [&] { return w->browserTabWidget().count() == 2; }));
    ASSERT_TRUE(waitForVisits(2));
    ASSERT_EQ(w->browserTabWidget().count(), 2);
    EXPECT_EQ(w->browserTabWidget().currentIndex(), 1);
    EXPECT_EQ(w->browserTabWidget().widget(1)->objectName(), u"TabItem2"_s);
    EXPECT_EQ(w->browserTabWidget().tabText(1), browse::tabCaption(closing));
    EXPECT_EQ(w->navigation().addressBox().currentText(), closing);
    // The visit to closing.htm is the second history row, with the address in both of its first
    // two columns.
    const auto rows = historyRows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1][0], closing);
    EXPECT_EQ(rows[1][1], closing);

    // The page closes its own window when clicked: its tab goes as Close takes it.
    EXPECT_TRUE(clickInPageUntil(w->browserTabs().browserNumbered(2),
                                 [&] { return w->browserTabWidget().count() == 1; }));
    // With the second tab gone the first is shown again, so the address box goes back to
    // links.htm.
    EXPECT_EQ(w->navigation().addressBox().currentText(), links);
}

TEST_F(PageCommandsTest, DownloadsArriveWholeInsideTheDownloadFolderUnderNumberedNames)
{
    // 20 * 1024 * 1024 = 20,971,520 patterned bytes, so a lost, doubled or misplaced block fails
    // the byte comparison below.
    const QByteArray big = patternBytes(20 * 1024 * 1024);
    // The server names the file with two parent-folder steps in front, and the saved file must
    // still land inside the download folder.
    server.setAnswer(u"/big"_s, attachment("../../escape.bin", big));
    auto w = startActive();
    browse::ui::DownloadStatus& status = w->browserCommands().downloadStatus();
    // Counts downloadEnded signals; each of the two downloads below must add exactly one.
    QSignalSpy ended(&status, &browse::ui::DownloadStatus::downloadEnded);
    const QDir downloads(w->state().options.downloadFolder);
    ASSERT_EQ(downloads.path(), dir.filePath(u"Downloads"_s));
    typeAndEnter(*w, server.url(u"/files.htm"_s));
    ASSERT_TRUE(waitForVisits(1));

    // The click is repeated until the status text shows something, which marks the download as
    // started.
    ASSERT_TRUE(clickInPageUntil(activeTab(*w)->browser, [&] { return !status.text().isEmpty(); }));
    ASSERT_TRUE(QTest::qWaitFor([&] { return ended.count() == 1; }, 60000));
    const QStringList first = downloads.entryList(QDir::Files | QDir::Hidden);
    ASSERT_EQ(first.size(), 1) << first.join(u", "_s).toStdString();
    // Only the end of the saved name is checked: whatever became of the parent-folder steps, the
    // name must end in escape.bin.
    EXPECT_TRUE(first[0].endsWith(u"escape.bin"_s)) << first[0].toStdString();
    EXPECT_TRUE(test::readFile(downloads.filePath(first[0])) == big)
        << "the download differs from what was sent";
    EXPECT_EQ(status.text(), browse::savedText(downloads.filePath(first[0])));
    // From dir/Downloads one step up is dir and two steps up is dir's parent, so escape.bin must
    // exist in neither.
    for (const QString& outside : {dir.path(), QFileInfo(dir.path()).path()})
        EXPECT_FALSE(QFile::exists(QDir(outside).filePath(u"escape.bin"_s))) << outside.toStdString();

    clickInPage(activeTab(*w)->browser);
    ASSERT_TRUE(QTest::qWaitFor([&] { return ended.count() == 2; }, 60000));
    // The name is taken by the first copy, so the second gets numberedName(..., 1), and the folder
    // then holds two files.
    const QString second = downloads.filePath(browse::numberedName(first[0], 1));
    EXPECT_TRUE(test::readFile(second) == big);
    EXPECT_EQ(downloads.entryList(QDir::Files | QDir::Hidden).size(), 2);

    // A click on the message opens the folder the file is in.
    QUrl opened;
    // Replacing openFolder catches the folder URL the click produces, so it can be compared below.
    status.openFolder = [&](const QUrl& folder) { opened = folder; };
    test::click(w.get(), status.text());
    EXPECT_EQ(opened, QUrl::fromLocalFile(downloads.path()));

    // Printing makes a PDF file of the page, named by its title, in the same folder.
    press(*w, Qt::Key_P, Qt::ControlModifier);
    const QString printed = downloads.filePath(u"Files.pdf"_s);
    EXPECT_TRUE(QTest::qWaitFor([&] { return status.text() == browse::savedText(printed); }, kWait))
        << status.text().toStdString();
    // A PDF file begins with "%PDF", so this shows real PDF content was written and not just the
    // name.
    EXPECT_TRUE(test::readFile(printed).startsWith("%PDF"));
}

TEST_F(PageCommandsTest, ADownloadUnderWayShowsItsProgressAndCancelLeavesNothing)
{
    const QByteArray whole = attachment("stalled.bin", patternBytes(10'000'000));
    // The stalled answer holds the headers plus the first 1,000,000 of the 10,000,000 body bytes
    // named in Content-Length. indexOf finds the blank line that ends the headers and + 4 steps
    // past it. That is why progress reads 10% of 10.0 MB.
    server.setStalledAnswer(u"/big"_s, whole.left(whole.indexOf("\r\n\r\n") + 4 + 1'000'000));
    auto w = start();
    browse::ui::DownloadStatus& status = w->browserCommands().downloadStatus();
    QSignalSpy ended(&status, &browse::ui::DownloadStatus::downloadEnded);
    typeAndEnter(*w, server.url(u"/files.htm"_s));
    ASSERT_TRUE(waitForVisits(1));

    ASSERT_TRUE(clickInPageUntil(activeTab(*w)->browser, [&] { return !status.text().isEmpty(); }));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return status.text().startsWith(u"Downloading stalled.bin: 10% of 10.0 MB, "_s); }, kWait))
        << status.text().toStdString();
    // The cancel button shows while the download runs and is hidden again once it is cancelled.
    ASSERT_TRUE(status.cancelButton()->isVisible());
    test::click(w.get(), u"Cancel Download"_s);
    ASSERT_TRUE(QTest::qWaitFor([&] { return ended.count() == 1; }, kWait));
    EXPECT_EQ(status.text(), u"Download of stalled.bin cancelled"_s);
    EXPECT_FALSE(status.cancelButton()->isVisible());
    const QDir downloads(w->state().options.downloadFolder);
    // The partly written file may go some time after the cancel. The check therefore waits until
    // the folder holds no entry at all, hidden ones included.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return downloads.isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot); }, kWait))
        << downloads.entryList(QDir::Files | QDir::Hidden).join(u", "_s).toStdString();
}

TEST_F(PageCommandsTest, FindCountsMatchesAndZoomIsKeptPerTab)
{
    auto w = startActive();
    typeAndEnter(*w, server.url(u"/fruit.htm"_s));
    ASSERT_TRUE(waitForVisits(1));
    QWebEngineView* fruit = activeTab(*w)->browser;
    browse::ui::FindBar& bar = w->browserCommands().findBar();
    // Match counts arrive from the engine later, so this waits until the label reads exactly the
    // given text.
    const auto matches = [&](const char* text) {
        return QTest::qWaitFor([&] { return bar.matchesLabel()->text() == QLatin1String(text); }, kWait);
    };

    // Ctrl+F on the page view opens the find bar with focus in its text box, where the typing that
    // follows lands.
    test::pressKey(fruit, Qt::Key_F, Qt::ControlModifier);
    ASSERT_TRUE(bar.isVisible());
    EXPECT_EQ(QApplication::focusWidget(), bar.textBox());
    type(*w, u"apple"_s);
    // Without regard to case, "apple" matches apple, Apple and apple, and the first of the three
    // is selected.
    EXPECT_TRUE(matches("1 of 3")) << bar.matchesLabel()->text().toStdString();
    // Return steps to the next match, the capitalised "Apple", second of three.
    press(*w, Qt::Key_Return);
    EXPECT_TRUE(matches("2 of 3"));
    // A search in the letter case goes on from the match shown, the second "apple" of two.
    test::click(&bar, u"Match case"_s);
    EXPECT_TRUE(matches("2 of 2")) << bar.matchesLabel()->text().toStdString();
    // Shift+Return steps back to the previous match.
    press(*w, Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_TRUE(matches("1 of 2"));
    // Esc is sent with the text box focused, where the bar closes on it.
    bar.textBox()->setFocus();
    press(*w, Qt::Key_Escape);
    EXPECT_FALSE(bar.isVisible());

    QLabel& zoom = w->browserCommands().zoomLabel();
    // Each zoom step is 10 points: Ctrl+Plus takes 100% to 110%, Ctrl+Minus takes 100% to 90%, and
    // Ctrl+0 goes back to 100%.
    test::pressKey(fruit, Qt::Key_Plus, Qt::ControlModifier);
    EXPECT_EQ(zoom.text(), u"110%"_s);
    EXPECT_NEAR(fruit->zoomFactor(), 1.1, 0.01);
    // The second address opens in a tab of its own, as Ctrl+Tab below returns to the fruit view.
    // The label shows that tab's 100%, not the first tab's 110%.
    typeAndEnter(*w, server.url(u"/weather.htm"_s));
    ASSERT_TRUE(waitForVisits(2));
    EXPECT_EQ(zoom.text(), u"100%"_s);
    press(*w, Qt::Key_Minus, Qt::ControlModifier);
    EXPECT_EQ(zoom.text(), u"90%"_s);
    // Back on the fruit tab the label reads its kept 110%, showing that zoom is held per tab.
    press(*w, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(activeTab(*w)->browser, fruit);
    EXPECT_EQ(zoom.text(), u"110%"_s);
    press(*w, Qt::Key_0, Qt::ControlModifier);
    EXPECT_EQ(zoom.text(), u"100%"_s);
    EXPECT_NEAR(fruit->zoomFactor(), 1.0, 0.01);

    // Ctrl and the wheel, where the page is drawn.
    QWheelEvent wheel(QPointF(40, 40), fruit->mapToGlobal(QPointF(40, 40)), QPoint(), QPoint(0, 120),
                      Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
    // A wheel delta of 120, one notch up, with Ctrl held zooms one step in, from 100% to 110%. It
    // is sent to the view's focus proxy, the widget that takes the page's input.
    QApplication::sendEvent(fruit->focusProxy(), &wheel);
    EXPECT_EQ(zoom.text(), u"110%"_s);
}

TEST_F(PageCommandsTest, APageFillsTheScreenUntilEscOrF11)
{
    auto w = startActive();
    typeAndEnter(*w, server.url(u"/video.htm"_s));
    ASSERT_TRUE(waitForVisits(1));
    BrowserTab* tab = activeTab(*w);
    // Each round enters full screen with a click and leaves with a different key, so both exits
    // are checked from the same start.
    for (const Qt::Key leave : {Qt::Key_Escape, Qt::Key_F11}) {
        // A page may fill the screen only when the user asks.
        ASSERT_TRUE(clickInPageUntil(tab->browser, [&] { return w->browserCommands().fullScreenWindow(); }));
        QWidget* fullScreen = w->browserCommands().fullScreenWindow();
        // While full screen the page view sits in a separate window. Afterwards it must be back
        // inside its tab and visible.
        EXPECT_EQ(tab->browser->window(), fullScreen);
        EXPECT_TRUE(fullScreen->isFullScreen());
        // Without a window manager the window may never be reported active; the key reaches it either way.
        (void)QTest::qWaitForWindowActive(fullScreen);
        QTest::keyClick(fullScreen->windowHandle(), leave);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !w->browserCommands().fullScreenWindow(); }, kWait));
        EXPECT_EQ(tab->browser->parent(), tab);
        EXPECT_TRUE(tab->browser->isVisible());
    }
}

TEST_F(PageCommandsTest, TheUsualKeysOpenPagesMoveThroughTabsAndGoBack)
{
    auto w = startActive();
    const QString news = server.url(u"/news.htm"_s);
    // Ctrl+L is sent to the panels widget and must still put the focus in the address box.
    test::pressKey(&w->panels(), Qt::Key_L, Qt::ControlModifier);
    EXPECT_TRUE(w->navigation().addressBox().hasFocus());
    type(*w, news);
    press(*w, Qt::Key_Return);
    ASSERT_TRUE(waitForVisits(1));
    QWebEngineView* browser = activeTab(*w)->browser;

    // The click follows the news page's link to sports.htm; the wait ends once the URL differs.
    ASSERT_TRUE(clickInPageUntil(browser, [&] { return browser->url().toString() != news; }));
    ASSERT_TRUE(waitForVisits(2));
    // Alt+Left and Alt+Right each count as a visit, 3 and 4, while moving back and forward in the
    // same view.
    press(*w, Qt::Key_Left, Qt::AltModifier);
    ASSERT_TRUE(waitForVisits(3));
    EXPECT_EQ(browser->url().toString(), news);
    press(*w, Qt::Key_Right, Qt::AltModifier);
    ASSERT_TRUE(waitForVisits(4));
    EXPECT_EQ(browser->url().toString(), server.url(u"/sports.htm"_s));

    // Alt+D is a second way into the address box, after Ctrl+L above, and it comes with the
    // address selected.
    press(*w, Qt::Key_D, Qt::AltModifier);
    EXPECT_TRUE(w->navigation().addressBox().hasFocus());
    EXPECT_EQ(w->navigation().addressBox().lineEdit()->selectedText(), news); // typing replaces it
    type(*w, server.url(u"/weather.htm"_s));
    press(*w, Qt::Key_Return);
    ASSERT_TRUE(waitForVisits(5));
    // An address entered here opens in a new tab, so there are now two.
    ASSERT_EQ(w->browserTabWidget().count(), 2);

    const std::pair<Qt::Key, Qt::KeyboardModifiers> steps[] = {
        {Qt::Key_Tab, Qt::ControlModifier},
        {Qt::Key_PageDown, Qt::ControlModifier},
        {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier},
    };
    // Index 1 is current after the weather tab opened. With two tabs each step flips it: Ctrl+Tab
    // goes to 0, Ctrl+PageDown to 1, Ctrl+Shift+Backtab to 0.
    int expected = 1;
    for (const auto& [key, modifiers] : steps) {
        press(*w, key, modifiers);
        expected = 1 - expected;
        EXPECT_EQ(w->browserTabWidget().currentIndex(), expected) << key;
    }
    // F5 reloads the first tab, counted as visit 6. Ctrl+W then closes that tab, leaving the
    // weather one.
    press(*w, Qt::Key_F5);
    ASSERT_TRUE(waitForVisits(6));
    press(*w, Qt::Key_W, Qt::ControlModifier);
    ASSERT_EQ(w->browserTabWidget().count(), 1);
    EXPECT_EQ(w->navigation().addressBox().currentText(), server.url(u"/weather.htm"_s));

    // The tooltips name the key that does the same as the button.
    EXPECT_EQ(test::findByAccessibleName(w.get(), u"Go"_s)->toolTip(),
              u"Go to Website shown on right (Enter)"_s);
    EXPECT_EQ(test::findByAccessibleName(w.get(), u"Prior"_s)->toolTip(),
              u"Go to Previous Page (Alt+Left)"_s);
}

TEST_F(PageCommandsTest, SignInAsksForANameAndPasswordAndCancelShowsTheSitesOwnAnswer)
{
    // The server answers /private.htm only to the name ann with the password secret.
    server.requireSignIn(u"/private.htm"_s, "ann:secret");
    auto w = startActive();
    const QString site = QStringLiteral("127.0.0.1:%1").arg(server.serverPort());
    QString title;
    // Runs when the sign-in dialog appears; it records the title and cancels.
    test::whenDialogOpens([&](QDialog& dialog) {
        title = dialog.windowTitle();
        test::click(&dialog, u"Cancel"_s);
    });
    typeAndEnter(*w, server.url(u"/private.htm"_s));
    ASSERT_TRUE(waitForVisits(1));
    EXPECT_EQ(title, u"Sign in to "_s + site);
    // After Cancel the tab shows the server's own refusal text rather than staying empty.
    EXPECT_TRUE(pageText(activeTab(*w)->browser).contains(u"Sign-in refused"_s));

    // For the reload, the next dialog gets the right name and password.
    test::whenDialogOpens([](QDialog& dialog) {
        test::typeText(test::findByAccessibleName(&dialog, u"User name"_s), u"ann"_s);
        test::typeText(test::findByAccessibleName(&dialog, u"Password"_s), u"secret"_s);
        test::click(&dialog, u"Sign in"_s);
    });
    // The window is made active and waited for before F5, so the reload key reaches it after the
    // first dialog.
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    press(*w, Qt::Key_F5);
    ASSERT_TRUE(waitForVisits(2));
    EXPECT_TRUE(pageText(activeTab(*w)->browser).contains(u"Welcome, ann"_s));
}

TEST_F(PageCommandsTest, PermissionsAreRefusedUnlessTheUserAllowsAndTheAnswerHoldsForTheSite)
{
    // The second server listens on its own port, so it is a different site and its request is
    // asked about afresh.
    test::HttpTestServer other{
        {{u"/asking.htm"_s, page("Asking", "<script>Notification.requestPermission().then("
                                           "function (answer) { document.title = answer; });"
                                           "</script>")}}};
    // The prompter gives its answers in order: no to the first question, yes to the second.
    prompter.answers = {false, true};
    auto w = startActive();
    const auto title = [&](const char* expected) {
        return QTest::qWaitFor([&] { return activeTab(*w)->browser->title() == QLatin1String(expected); },
                               kWait);
    };
    typeAndEnter(*w, server.url(u"/asking.htm"_s));
    // The page writes the answer into its title, so a refusal shows as "denied".
    EXPECT_TRUE(title("denied"));
    // After the reload the answer is still "denied" and no second question is asked, because the
    // answer is kept for the site.
    press(*w, Qt::Key_F5);
    ASSERT_TRUE(waitForVisits(2));
    EXPECT_TRUE(title("denied"));
    EXPECT_EQ(
        prompter.questions,
        QStringList{QStringLiteral("Allow 127.0.0.1:%1 to show notifications?").arg(server.serverPort())});

    // other is a new site, so a second question is asked and allowed, giving "granted".
    typeAndEnter(*w, other.url(u"/asking.htm"_s));
    EXPECT_TRUE(title("granted"));
    EXPECT_EQ(prompter.questions.size(), 2);
}

// A received message shown as a page fetches nothing and stays where it is: no remote picture or style
// sheet tells the sender it was read, and neither a refresh nor a form leads the tab on, to the sender's
// page or to a saved attachment's.
TEST_F(PageCommandsTest, TheMessagePageFetchesNothingAndStaysPut)
{
    // Every address in the message points at this site, so any request in its log means the
    // message reached out.
    test::HttpTestServer sender{{{u"/tracked.htm"_s, page("Tracked")}}};
    const QString site = sender.url(u"/"_s);
    ASSERT_TRUE(test::writeFile(dir.filePath(u"saved.htm"_s), page("Saved")));
    // Runs once with the refresh aimed at the sender's page and once aimed at the saved file
    // beside the message.
    for (const QString& refresh : {site + u"tracked.htm"_s, QStringLiteral("saved.htm")}) {
        const QString message = dir.filePath(u"a.htm"_s);
        // The message has a refresh, a remote style sheet, a background picture, an img, a form
        // that submits itself and a script fetch, all aimed at the sender.
        ASSERT_TRUE(mail::writeMessagePage(
            u"<html><head><title>Message</title><meta http-equiv='refresh' content='0; url="_s + refresh +
                u"'><link rel='stylesheet' href='"_s + site +
                u"style.css'></head>\n<body style=\"background: url('"_s + site +
                u"back.png')\"><img src='"_s + site + u"pixel.png'>\n<form action='"_s + site +
                u"form' method='get'><input name='q' value='x'></form>\n"
                "<script>document.forms[0].submit(); fetch('"_s +
                site + u"script')</script></body></html>"_s,
            message));
        // The program starts with the message file as the page to open.
        auto w = start({message});
        QWebEngineView* browser = activeTab(*w)->browser;
        ASSERT_TRUE(QTest::qWaitFor([&] { return browser->title() == u"Message"_s; }, kWait));
        // The refresh asks at once; a request that comes, comes within this time.
        EXPECT_FALSE(QTest::qWaitFor([&] { return !sender.requests().isEmpty(); }, 2000))
            << sender.requests().join("\n").toStdString();
        // The tab still shows the message file, so neither the refresh nor the form moved it.
        EXPECT_EQ(browser->url().toString(), QUrl::fromLocalFile(message).toString());
        EXPECT_EQ(browser->title(), u"Message"_s);
    }
}

// The paths the server was asked for, in order.
QStringList askedPaths(const test::HttpTestServer& server)
{
    // A request line reads "GET /path HTTP/1.1", so its second space-separated field is the path.
    // value(1) gives an empty string for a line with no space.
    QStringList paths;
    for (const QByteArray& request : server.requests())
        paths << QString::fromUtf8(request.split(' ').value(1));
    return paths;
}

// A message's remote pictures come only once the reader asks for them, for that message in that tab; its
// style sheet, refresh and form stay refused, and the next message viewed is as strict as the first.
TEST_F(PageCommandsTest, RemotePicturesOfAMessageComeOnlyWhenTheReaderAsks)
{
    // The sender serves only the picture, whose bytes are given here.
    test::HttpTestServer sender{{{u"/pixel.png"_s, QByteArray::fromBase64("R0lGODlhAQABAAAAACw=")}}};
    const QString site = sender.url(u"/"_s);
    // The refresh here waits one second, so its request would fall within the 2500 ms watched
    // after the pictures are allowed.
    const QString message =
        u"<html><head><title>Message</title><meta http-equiv='refresh' content='1; url="_s + site +
        u"refresh.htm'><link rel='stylesheet' href='"_s + site + u"style.css'></head>\n<body><img src='"_s +
        site + u"pixel.png'>\n<form action='"_s + site +
        u"form' method='get'><input name='q' value='x'></form>\n"
        "<script>document.forms[0].submit()</script></body></html>"_s;
    // The program is built here directly, so the test can reach the mail window and view a message
    // from it.
    test::ProgramUnderTest program;
    program.main->show();
    auto& mailWindow = static_cast<mail::ui::MailWindow&>(program.windows->window(WindowId::Mail));
    // Each call forwards the message text into the mail window and clicks View. The message opens
    // in the main window's active tab, which is returned once its title shows.
    const auto view = [&] {
        mailWindow.forwardText(message);
        test::click(&mailWindow, u"View"_s);
        BrowserTab* tab = activeTab(*program.main);
        EXPECT_TRUE(QTest::qWaitFor([&] { return tab->browser->title() == u"Message"_s; }, kWait));
        return tab;
    };
    BrowserTab* first = view();
    EXPECT_FALSE(QTest::qWaitFor([&] { return !sender.requests().isEmpty(); }, 2000))
        << askedPaths(sender).join(u' ').toStdString();
    // The tab shows a notice that remote pictures were blocked.
    EXPECT_NE(test::findByAccessibleName(first, u"Remote pictures in this message were blocked."_s), nullptr);

    // Allowing pictures must bring the request for /pixel.png, and nothing more.
    test::click(first, u"Show remote pictures"_s);
    EXPECT_TRUE(QTest::qWaitFor([&] { return askedPaths(sender).contains(u"/pixel.png"_s); }, kWait));
    // The refresh is due a second after the page; whatever else it would ask comes within this time.
    EXPECT_FALSE(QTest::qWaitFor([&] { return askedPaths(sender).size() > 1; }, 2500))
        << askedPaths(sender).join(u' ').toStdString();
    EXPECT_EQ(first->browser->title(), u"Message"_s);
    EXPECT_TRUE(first->browser->url().isLocalFile());
    EXPECT_FALSE(test::findByAccessibleName(first, u"Show remote pictures"_s)->isVisible());

    // A second view gives another tab with pictures blocked again, so the log stays at the one
    // earlier request.
    BrowserTab* next = view();
    ASSERT_NE(next, first);
    EXPECT_FALSE(QTest::qWaitFor([&] { return askedPaths(sender).size() > 1; }, 2000))
        << askedPaths(sender).join(u' ').toStdString();
}

// Local pages read no local file and nothing remote: a page saved from mail, opened in the program, would
// otherwise read the working folder's tables and send them out.
TEST_F(PageCommandsTest, ALocalPageCanReadNoLocalFileAndNothingRemote)
{
    // A second site holding data the page will try to read.
    test::HttpTestServer elsewhere{{{u"/data.txt"_s, "REMOTE"}}};
    ASSERT_TRUE(test::writeFile(dir.filePath(u"marker.txt"_s), "MARKER"));
    const QString local = dir.filePath(u"downloaded.htm"_s);
    // The script tries to read the marker file beside the page and the remote data, each with
    // XMLHttpRequest. Once both tries end, it writes "what:read", "what:empty" or "what:blocked"
    // for each into the title.
    ASSERT_TRUE(test::writeFile(
        local,
        "<html><head><title>waiting</title></head><body><script>"
        "function attempt(what, address) { return new Promise(done => { const x = new XMLHttpRequest();"
        " x.onload = () => done(what + ':' + (x.responseText ? 'read' : 'empty'));"
        " x.onerror = () => done(what + ':blocked');"
        " try { x.open('GET', address); x.send(); } catch (e) { done(what + ':blocked'); } }); }"
        "Promise.all([attempt('file', '" +
            QUrl::fromLocalFile(dir.filePath(u"marker.txt"_s)).toEncoded() + "'), attempt('remote', '" +
            elsewhere.url(u"/data.txt"_s).toUtf8() +
            "')]).then(r => { document.title = r.join(' '); });"
            "</script></body></html>"));
    auto w = start({local});
    QWebEngineView* browser = activeTab(*w)->browser;
    // Waits past the placeholder title, an empty title and one ending in .htm, until the script
    // has set its result.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return browser->title() != u"waiting"_s && !browser->title().isEmpty() &&
                   !browser->title().endsWith(u".htm"_s);
        },
        kWait))
        << browser->title().toStdString();
    EXPECT_EQ(browser->title(), u"file:blocked remote:blocked"_s);
    // The server's log stays empty, so the remote try was stopped before any request went out.
    EXPECT_TRUE(elsewhere.requests().isEmpty());
}

TEST_F(PageCommandsTest, ASiteWithAnUntrustedCertificateIsRefusedWithAPageNamingTheProblem)
{
    const test::TestCertificates certificates = test::makeTestCertificates(dir.filePath(u"certificates"_s));
    ASSERT_EQ(certificates.error, u""_s);
    // A TLS server using certificates made for this test, which the browser is given no reason to
    // trust.
    test::HttpTestServer secure{{{u"/secret.htm"_s, page("Secret", "secret content")}}};
    secure.useTls(certificates.serverCert, certificates.serverKey);
    auto w = start();
    typeAndEnter(*w, secure.url(u"/secret.htm"_s));
    ASSERT_TRUE(waitForVisits(1));
    QLabel* problem = activeTab(*w)->problemPage();
    // In place of the page, the tab shows a problem page naming the site by host and port.
    ASSERT_TRUE(QTest::qWaitFor([&] { return problem->isVisible(); }, kWait));
    EXPECT_TRUE(problem->text().contains(QStringLiteral("127.0.0.1:%1").arg(secure.serverPort())));
    EXPECT_TRUE(problem->text().contains(u"not safe"_s));
    // The page must not be loaded at all once the certificate is refused, so the server logs no
    // request.
    EXPECT_TRUE(secure.requests().isEmpty()) << "something was loaded from the site";
}

} // namespace
