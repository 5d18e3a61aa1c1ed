/*
 * Runs the whole program against local HTTP servers to check saved logins from end to end. A
 * page's sign-in form is found by the page script, and a submit brings up the login bar's
 * question. The answers Save, Update and Never for this site change the store. Later visits are
 * filled only on the same host and port, and never into hidden fields or frames of another origin.
 * Field values are read and set by running script in the page and waiting for its result. Clicks
 * go to points measured in the page, so the page layout is part of each test.
 */
#include "browse/ui/BrowserTabs.h"
#include "browse/ui/LoginBar.h"
#include "browse/ui/LoginScript.h"
#include "vault/SavedLogins.h"
#include "vault/ui/PasswordsWindow.h"

#include "BrowserFixture.h"
#include "HttpTestServer.h"
#include "ProgramUnderTest.h"
#include "UiSupport.h"

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QTableWidget>
#include <QToolButton>
#include <QWebEngineView>

using namespace Qt::StringLiterals;

using namespace orvane;
using browse::ui::BrowserTab;
using browse::ui::LoginBar;
using test::page;

namespace {

// Milliseconds allowed for each wait on the page or the bar; twenty seconds covers a slow engine
// start.
constexpr int kWait = 20000;

// The form submits by GET to /welcome.htm. The fixed sizes give the fields and button a known
// place, so the click measured in signIn lands on the button.
QByteArray signInPage(const char* title, const char* extra = "")
{
    return page(title,
                QByteArray("<form action='/welcome.htm' method='get'>"
                           "<input id='user' name='user' style='width:200px;height:30px'>"
                           "<input id='pw' name='pw' type='password' style='width:200px;height:30px'>"
                           "<button id='go' type='submit' style='width:200px;height:60px'>Sign in</button>"
                           "</form>") +
                    extra)
        .constData();
}

class LoginsTest : public ::testing::Test
{
protected:
    // The window must be exposed before any tab is opened, since clicks and page input go to a
    // shown window.
    void SetUp() override
    {
        program.main->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(program.main.get()));
    }

    vault::SavedLogins& logins() { return program.windows->savedLogins(); }

    // Opens the address in a tab of its own and waits until the page's script reported its sign-in form.
    BrowserTab* openSignIn(const QString& address)
    {
        // The tab is returned even when no form report came, after a failed check that names the
        // address.
        BrowserTab* tab = program.main->openInNewTab(address);
        auto* script = tab->browser->page()->findChild<browse::ui::LoginScript*>();
        QSignalSpy shown(script, &browse::ui::LoginScript::loginFormShown);
        EXPECT_TRUE(QTest::qWaitFor([&] { return shown.count() > 0; }, kWait)) << address.toStdString();
        return tab;
    }

    // runJavaScript answers through a callback, so the event loop is run until it fires; if it
    // never fires within kWait, an empty QVariant is returned after a failed check.
    static QVariant run(QWebEngineView* browser, const QString& code)
    {
        QVariant result;
        bool done = false;
        browser->page()->runJavaScript(code, [&](const QVariant& value) {
            result = value;
            done = true;
        });
        EXPECT_TRUE(QTest::qWaitFor([&] { return done; }, kWait));
        return result;
    }

    // Both fields are joined with a slash, so "/" means both are empty and "ann/one" means both
    // are filled.
    static QString fields(QWebEngineView* browser)
    {
        return run(browser,
                   u"document.getElementById('user').value + '/' + document.getElementById('pw').value"_s)
            .toString();
    }

    // What a person typed (the page sees the same values), then a click on the page's button.
    static void signIn(BrowserTab* tab, const QString& user, const QString& password)
    {
        // The values are put inside single-quoted script strings, so a test value must not hold a
        // quote or backslash.
        run(tab->browser, QStringLiteral("document.getElementById('user').value = '%1';"
                                         "document.getElementById('pw').value = '%2';")
                              .arg(user, password));
        // Measures a point 5 pixels inside the button's top-left corner in page coordinates; the
        // click then uses it as a point on the view.
        const QVariantList place =
            run(tab->browser, u"(function () { var r = document.getElementById('go')"
                              ".getBoundingClientRect(); return [r.x + 5, r.y + 5]; })()"_s)
                .toList();
        ASSERT_EQ(place.size(), 2);
        QTest::mouseClick(tab->browser->focusProxy(), Qt::LeftButton, {},
                          QPoint(place[0].toInt(), place[1].toInt()));
    }

    static LoginBar* bar(BrowserTab* tab) { return tab->findChild<LoginBar*>(); }
    // True once the bar is visible with exactly this question, or false after kWait.
    static bool asks(BrowserTab* tab, const QString& question)
    {
        return QTest::qWaitFor(
            [&] { return bar(tab)->isVisible() && bar(tab)->question()->text() == question; }, kWait);
    }
    // Logins are keyed by host and port, as the questions and the never-save file show them.
    QString site() const { return QStringLiteral("127.0.0.1:%1").arg(server.serverPort()); }
    // Every question for a plain http page ends with this warning.
    QString notSecure(const QString& question) const
    {
        return question + u" This site is not secure: the password was sent over plain http."_s;
    }

    test::ProgramUnderTest program;
    // "later" adds its fields 300 ms after loading. "hidden" puts a second pair inside an element
    // that is not displayed. "framed" has an empty frame that a test points at another server.
    test::HttpTestServer server{{
        {u"/signin.htm"_s, signInPage("Example sign-in")},
        {u"/welcome.htm"_s, page("Welcome")},
        {u"/private.htm"_s, page("Private")},
        {u"/later.htm"_s, page("Later", "<div id='place'></div><script>setTimeout(function () {"
                                        "document.getElementById('place').innerHTML = \"<input id='user'>"
                                        "<input id='pw' type='password'>\"; }, 300);</script>")},
        {u"/hidden.htm"_s, page("Hidden", "<div style='display:none'><input id='hiddenUser'>"
                                          "<input id='hiddenPw' type='password'></div>"
                                          "<input id='user'><input id='pw' type='password'>")},
        {u"/framed.htm"_s,
         signInPage("Framed", "<iframe id='frame' style='width:400px;height:200px'></iframe>")},
    }};
};

TEST_F(LoginsTest, SubmittedLoginIsSavedShownInPasswordsAndFilledOnTheNextVisit)
{
    // The Passwords window is open while the user signs in, and shows the login once it is saved.
    vault::ui::PasswordsWindow& window = program.windows->passwordsWindow();
    window.show();
    BrowserTab* tab = openSignIn(server.url(u"/signin.htm"_s));
    // No question is shown before anything was submitted.
    EXPECT_FALSE(bar(tab)->isVisible());
    signIn(tab, u"ann"_s, u"s3cret pass"_s);
    ASSERT_TRUE(asks(tab, notSecure(u"Save the password for ann on "_s + site() + u"?"_s)));
    EXPECT_EQ(test::accessibleName(bar(tab)->question()), bar(tab)->question()->text());
    for (const QString& caption : {u"Save"_s, u"Never for this site"_s, u"Not now"_s})
        EXPECT_TRUE(test::findByAccessibleName(bar(tab), caption)->isVisible()) << caption.toStdString();
    test::click(bar(tab), u"Save"_s);
    EXPECT_FALSE(bar(tab)->isVisible());

    QTableWidget* grid = window.passwordGrid();
    ASSERT_EQ(grid->rowCount(), 1);
    // Grid columns 1 to 3 hold the page title, the address and the user name.
    EXPECT_EQ(grid->item(0, 1)->text(), u"Example sign-in"_s);
    EXPECT_EQ(grid->item(0, 2)->text(), server.url(u"/signin.htm"_s));
    EXPECT_EQ(grid->item(0, 3)->text(), u"ann"_s);
    // The password box shows the password of the selected row, the only one here.
    EXPECT_EQ(window.passwordBox()->text(), u"s3cret pass"_s);
    window.hide();

    BrowserTab* again = openSignIn(server.url(u"/signin.htm"_s));
    EXPECT_TRUE(QTest::qWaitFor([&] { return fields(again->browser) == u"ann/s3cret pass"_s; }, kWait))
        << fields(again->browser).toStdString();
    // Also a form the page's script adds after it loaded.
    BrowserTab* later = openSignIn(server.url(u"/later.htm"_s));
    // A form the page's script adds after loading is filled as well.
    EXPECT_TRUE(QTest::qWaitFor([&] { return fields(later->browser) == u"ann/s3cret pass"_s; }, kWait));
}

TEST_F(LoginsTest, NothingIsFilledOnAnotherPortOrHost)
{
    test::HttpTestServer otherPort{{{u"/signin.htm"_s, signInPage("Other")}}};
    // store reports success with an empty error text.
    ASSERT_EQ(logins().store(u"Example"_s, QUrl(server.url(u"/signin.htm"_s)), u"ann"_s, u"secret"_s).error(),
              u""_s);
    for (const QString& address :
         {otherPort.url(u"/signin.htm"_s),
          QStringLiteral("http://localhost:%1/signin.htm").arg(server.serverPort())}) {
        BrowserTab* tab = openSignIn(address);
        EXPECT_EQ(fields(tab->browser), u"/"_s) << address.toStdString();
    }
    BrowserTab* same = openSignIn(server.url(u"/signin.htm"_s));
    EXPECT_TRUE(QTest::qWaitFor([&] { return fields(same->browser) == u"ann/secret"_s; }, kWait));
}

TEST_F(LoginsTest, AFrameOfAnotherOriginIsNeverFilled)
{
    // The frame's page tells the top page what its password field holds.
    test::HttpTestServer other{
        {{u"/signin.htm"_s, signInPage("Inner", "<script>setInterval(function () { parent.postMessage("
                                                "document.getElementById('user').value + '/' + "
                                                "document.getElementById('pw').value, '*'); }, 50);"
                                                "</script>")}}};
    ASSERT_EQ(logins().store(u"Example"_s, QUrl(server.url(u"/framed.htm"_s)), u"ann"_s, u"secret"_s).error(),
              u""_s);
    ASSERT_EQ(
        logins().store(u"Other"_s, QUrl(other.url(u"/signin.htm"_s)), u"bob"_s, u"other secret"_s).error(),
        u""_s);
    BrowserTab* tab = openSignIn(server.url(u"/framed.htm"_s));
    // The listener is set up before the frame's address, so no report from the frame is missed;
    // window.inner stays null until the first one.
    run(tab->browser,
        QStringLiteral("window.inner = null; addEventListener('message', function (e) { "
                       "window.inner = e.data; }); document.getElementById('frame').src = '%1';")
            .arg(other.url(u"/signin.htm"_s)));
    EXPECT_TRUE(QTest::qWaitFor([&] { return fields(tab->browser) == u"ann/secret"_s; }, kWait));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !run(tab->browser, u"window.inner"_s).isNull(); }, kWait));
    // The frame's origin has a stored login of its own, yet its fields stay empty inside this top
    // page.
    EXPECT_EQ(run(tab->browser, u"window.inner"_s).toString(), u"/"_s);
}

TEST_F(LoginsTest, SeveralLoginsAreOfferedInAMenuAndAFieldNotShownIsNeverFilled)
{
    ASSERT_EQ(logins().store(u"Example"_s, QUrl(server.url(u"/signin.htm"_s)), u"ann"_s, u"one"_s).error(),
              u""_s);
    BrowserTab* hidden = openSignIn(server.url(u"/hidden.htm"_s));
    EXPECT_TRUE(QTest::qWaitFor([&] { return fields(hidden->browser) == u"ann/one"_s; }, kWait));
    // The pair inside the element that is not displayed stays empty, while the visible pair is
    // filled.
    EXPECT_EQ(run(hidden->browser, u"document.getElementById('hiddenUser').value + '/' + "
                                   "document.getElementById('hiddenPw').value"_s)
                  .toString(),
              u"/"_s);

    ASSERT_EQ(logins().store(u"Example"_s, QUrl(server.url(u"/signin.htm"_s)), u"bob"_s, u"two"_s).error(),
              u""_s);
    BrowserTab* tab = openSignIn(server.url(u"/signin.htm"_s));
    // With two logins for the site, nothing is filled until one is chosen.
    ASSERT_TRUE(asks(tab, u"2 saved logins for "_s + site() + u"."_s));
    EXPECT_EQ(fields(tab->browser), u"/"_s);
    QMenu* menu = bar(tab)->loginMenu();
    QStringList choices;
    // The handler runs once the menu is shown. It records the captions in order and clicks the
    // second action, the login for bob.
    test::whenMenuOpens(menu, [&] {
        for (QAction* action : menu->actions())
            choices << action->text();
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(menu->actions().at(1)).center());
    });
    test::click(bar(tab), u"Choose a login"_s);
    EXPECT_EQ(choices, (QStringList{u"ann"_s, u"bob"_s}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return fields(tab->browser) == u"bob/two"_s; }, kWait));
    EXPECT_FALSE(bar(tab)->isVisible());
}

TEST_F(LoginsTest, AChangedPasswordIsOfferedAsAnUpdate)
{
    ASSERT_EQ(logins().store(u"Example"_s, QUrl(server.url(u"/signin.htm"_s)), u"ann"_s, u"old"_s).error(),
              u""_s);
    BrowserTab* tab = openSignIn(server.url(u"/signin.htm"_s));
    ASSERT_TRUE(QTest::qWaitFor([&] { return fields(tab->browser) == u"ann/old"_s; }, kWait));
    signIn(tab, u"ann"_s, u"new one"_s);
    ASSERT_TRUE(asks(tab, notSecure(u"Update the password for ann on "_s + site() + u"?"_s)));
    test::click(bar(tab), u"Update"_s);
    // The update replaced the stored login rather than adding a second one.
    const std::vector<vault::SavedLogin> stored = logins().loginsFor(QUrl(server.url(u"/"_s)));
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(logins().password(stored[0]).value(), u"new one"_s);
}

TEST_F(LoginsTest, NeverForThisSiteIsRememberedAndOtherSitesAreStillAsked)
{
    BrowserTab* tab = openSignIn(server.url(u"/signin.htm"_s));
    signIn(tab, u"ann"_s, u"secret"_s);
    ASSERT_TRUE(asks(tab, notSecure(u"Save the password for ann on "_s + site() + u"?"_s)));
    test::click(bar(tab), u"Never for this site"_s);
    EXPECT_FALSE(bar(tab)->isVisible());
    EXPECT_TRUE(logins().neverAsks(QUrl(server.url(u"/"_s))));
    // The refusal is written to NeverSavePasswords.txt in the working folder under the site's host
    // and port.
    EXPECT_TRUE(test::readFile(program.dir.filePath(u"NeverSavePasswords.txt"_s)).contains(site().toUtf8()));

    BrowserTab* again = openSignIn(server.url(u"/signin.htm"_s));
    QSignalSpy loaded(again->browser, &QWebEngineView::loadFinished);
    signIn(again, u"ann"_s, u"secret"_s);
    // The submit goes on to /welcome.htm without a question, and no login is stored.
    ASSERT_TRUE(loaded.wait(kWait));
    EXPECT_EQ(again->browser->url().path(), u"/welcome.htm"_s);
    EXPECT_FALSE(bar(again)->isVisible());
    EXPECT_TRUE(logins().loginsFor(QUrl(server.url(u"/"_s))).empty());
}

TEST_F(LoginsTest, ALocalPageIsNeverAsked)
{
    const QString file = program.dir.filePath(u"signin.htm"_s);
    ASSERT_TRUE(test::writeFile(file, signInPage("Local sign-in")));
    // The "File:" form of the address opens a local page.
    BrowserTab* tab = program.main->openInNewTab(QStringLiteral("File:") + file);
    QSignalSpy loaded(tab->browser, &QWebEngineView::loadFinished);
    ASSERT_TRUE(loaded.wait(kWait));
    signIn(tab, u"ann"_s, u"secret"_s);
    // The spy already holds the first load, so this wait is for the load after the submit.
    ASSERT_TRUE(loaded.wait(kWait));
    EXPECT_EQ(tab->browser->url().fileName(), u"welcome.htm"_s);
    EXPECT_FALSE(bar(tab)->isVisible());
}

TEST_F(LoginsTest, ASignInByScriptIsOfferedOnceThePageGoesOn)
{
    // The "button" is a div whose click changes the location by script after 10 ms, so no form is
    // submitted.
    test::HttpTestServer scripted{
        {{u"/signin.htm"_s,
          page("Scripted", "<input id='user'><input id='pw' type='password'>"
                           "<div id='go' style='width:200px;height:60px' onclick=\"setTimeout("
                           "function () { location.href = '/home.htm'; }, 10)\">Go</div>")},
         {u"/home.htm"_s, page("Home")}}};
    BrowserTab* tab = openSignIn(scripted.url(u"/signin.htm"_s));
    signIn(tab, u"ann"_s, u"pw"_s);
    EXPECT_TRUE(asks(
        tab,
        notSecure(QStringLiteral("Save the password for ann on 127.0.0.1:%1?").arg(scripted.serverPort()))));
}

TEST_F(LoginsTest, HttpSignInIsFilledFromTheStoreAndRemembered)
{
    // Finds a line edit in the dialog by its accessible name; a null pointer if there is none of
    // that type.
    const auto box = [](QDialog& dialog, const QString& name) {
        return qobject_cast<QLineEdit*>(test::findByAccessibleName(&dialog, name));
    };
    // The server answers /private.htm only with these credentials, given as user and password
    // joined by a colon.
    server.requireSignIn(u"/private.htm"_s, "ann:secret");
    // Nothing stored: the user types the login and ticks "Remember".
    test::whenDialogOpens([&](QDialog& dialog) {
        auto* remember = qobject_cast<QCheckBox*>(test::findByAccessibleName(&dialog, u"Remember"_s));
        ASSERT_NE(remember, nullptr);
        EXPECT_FALSE(remember->isChecked());
        test::typeText(box(dialog, u"User name"_s), u"ann"_s);
        test::typeText(box(dialog, u"Password"_s), u"secret"_s);
        // The click goes near the checkbox's left edge, the box itself, halfway down.
        QTest::mouseClick(remember, Qt::LeftButton, {}, QPoint(5, remember->height() / 2));
        test::click(&dialog, u"Sign in"_s);
    });
    BrowserTab* tab = program.main->openInNewTab(server.url(u"/private.htm"_s));
    QSignalSpy loaded(tab->browser, &QWebEngineView::loadFinished);
    ASSERT_TRUE(loaded.wait(kWait));
    const std::vector<vault::SavedLogin> remembered = logins().loginsFor(QUrl(server.url(u"/"_s)));
    ASSERT_EQ(remembered.size(), 1u);
    EXPECT_EQ(remembered[0].userId, u"ann"_s);
    EXPECT_EQ(logins().password(remembered[0]).value(), u"secret"_s);

    // A site with a stored login: the dialog comes filled (the engine keeps the first site's sign-in for
    // the run, so the second site is one it never signed in to).
    test::HttpTestServer other{{{u"/private.htm"_s, page("Private")}}};
    other.requireSignIn(u"/private.htm"_s, "bob:hidden");
    ASSERT_EQ(logins().store(u"Other"_s, QUrl(other.url(u"/"_s)), u"bob"_s, u"hidden"_s).error(), u""_s);
    QStringList offered;
    test::whenDialogOpens([&](QDialog& dialog) {
        // The two fields are read as the dialog shows them, before Sign in is pressed.
        offered << box(dialog, u"User name"_s)->text() << box(dialog, u"Password"_s)->text();
        test::click(&dialog, u"Sign in"_s);
    });
    BrowserTab* next = program.main->openInNewTab(other.url(u"/private.htm"_s));
    QSignalSpy nextLoaded(next->browser, &QWebEngineView::loadFinished);
    ASSERT_TRUE(nextLoaded.wait(kWait));
    EXPECT_EQ(offered, (QStringList{u"bob"_s, u"hidden"_s}));
    // The title proves the stored login was accepted and the page loaded.
    EXPECT_EQ(next->browser->title(), u"Private"_s);
}

} // namespace
