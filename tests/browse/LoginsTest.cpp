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

using namespace orvane;
using browse::ui::BrowserTab;
using browse::ui::LoginBar;
using test::page;

namespace {

constexpr int kWait = 20000;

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
    void SetUp() override
    {
        program.main->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(program.main.get()));
    }

    vault::SavedLogins& logins() { return program.windows->savedLogins(); }

    // Opens the address in a tab of its own and waits until the page's script reported its sign-in form.
    BrowserTab* openSignIn(const QString& address)
    {
        BrowserTab* tab = program.main->openInNewTab(address);
        auto* script = tab->browser->page()->findChild<browse::ui::LoginScript*>();
        QSignalSpy shown(script, &browse::ui::LoginScript::loginFormShown);
        EXPECT_TRUE(QTest::qWaitFor([&] { return shown.count() > 0; }, kWait)) << address.toStdString();
        return tab;
    }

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

    static QString fields(QWebEngineView* browser)
    {
        return run(browser,
                   "document.getElementById('user').value + '/' + document.getElementById('pw').value")
            .toString();
    }

    // What a person typed (the page sees the same values), then a click on the page's button.
    static void signIn(BrowserTab* tab, const QString& user, const QString& password)
    {
        run(tab->browser, QStringLiteral("document.getElementById('user').value = '%1';"
                                         "document.getElementById('pw').value = '%2';")
                              .arg(user, password));
        const QVariantList place =
            run(tab->browser, "(function () { var r = document.getElementById('go')"
                              ".getBoundingClientRect(); return [r.x + 5, r.y + 5]; })()")
                .toList();
        ASSERT_EQ(place.size(), 2);
        QTest::mouseClick(tab->browser->focusProxy(), Qt::LeftButton, {},
                          QPoint(place[0].toInt(), place[1].toInt()));
    }

    static LoginBar* bar(BrowserTab* tab) { return tab->findChild<LoginBar*>(); }
    static bool asks(BrowserTab* tab, const QString& question)
    {
        return QTest::qWaitFor(
            [&] { return bar(tab)->isVisible() && bar(tab)->question()->text() == question; }, kWait);
    }
    QString site() const { return QStringLiteral("127.0.0.1:%1").arg(server.serverPort()); }
    QString notSecure(const QString& question) const
    {
        return question + " This site is not secure: the password was sent over plain http.";
    }

    test::ProgramUnderTest program;
    test::HttpTestServer server{{
        {"/signin.htm", signInPage("Example sign-in")},
        {"/welcome.htm", page("Welcome")},
        {"/private.htm", page("Private")},
        {"/later.htm", page("Later", "<div id='place'></div><script>setTimeout(function () {"
                                     "document.getElementById('place').innerHTML = \"<input id='user'>"
                                     "<input id='pw' type='password'>\"; }, 300);</script>")},
        {"/hidden.htm", page("Hidden", "<div style='display:none'><input id='hiddenUser'>"
                                       "<input id='hiddenPw' type='password'></div>"
                                       "<input id='user'><input id='pw' type='password'>")},
        {"/framed.htm",
         signInPage("Framed", "<iframe id='frame' style='width:400px;height:200px'></iframe>")},
    }};
};

TEST_F(LoginsTest, SubmittedLoginIsSavedShownInPasswordsAndFilledOnTheNextVisit)
{
    // The Passwords window is open while the user signs in, and shows the login once it is saved.
    vault::ui::PasswordsWindow& window = program.windows->passwordsWindow();
    window.show();
    BrowserTab* tab = openSignIn(server.url("/signin.htm"));
    EXPECT_FALSE(bar(tab)->isVisible());
    signIn(tab, "ann", "s3cret pass");
    ASSERT_TRUE(asks(tab, notSecure("Save the password for ann on " + site() + "?")));
    EXPECT_EQ(test::accessibleName(bar(tab)->question()), bar(tab)->question()->text());
    for (const char* caption : {"Save", "Never for this site", "Not now"})
        EXPECT_TRUE(test::findByAccessibleName(bar(tab), caption)->isVisible()) << caption;
    test::click(bar(tab), "Save");
    EXPECT_FALSE(bar(tab)->isVisible());

    QTableWidget* grid = window.passwordGrid();
    ASSERT_EQ(grid->rowCount(), 1);
    EXPECT_EQ(grid->item(0, 1)->text(), "Example sign-in");
    EXPECT_EQ(grid->item(0, 2)->text(), server.url("/signin.htm"));
    EXPECT_EQ(grid->item(0, 3)->text(), "ann");
    EXPECT_EQ(window.passwordBox()->text(), "s3cret pass");
    window.hide();

    BrowserTab* again = openSignIn(server.url("/signin.htm"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return fields(again->browser) == "ann/s3cret pass"; }, kWait))
        << fields(again->browser).toStdString();
    // Also a form the page's script adds after it loaded.
    BrowserTab* later = openSignIn(server.url("/later.htm"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return fields(later->browser) == "ann/s3cret pass"; }, kWait));
}

TEST_F(LoginsTest, NothingIsFilledOnAnotherPortOrHost)
{
    test::HttpTestServer otherPort{{{"/signin.htm", signInPage("Other")}}};
    ASSERT_EQ(logins().store("Example", QUrl(server.url("/signin.htm")), "ann", "secret").error(), "");
    for (const QString& address :
         {otherPort.url("/signin.htm"),
          QStringLiteral("http://localhost:%1/signin.htm").arg(server.serverPort())}) {
        BrowserTab* tab = openSignIn(address);
        EXPECT_EQ(fields(tab->browser), "/") << address.toStdString();
    }
    BrowserTab* same = openSignIn(server.url("/signin.htm"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return fields(same->browser) == "ann/secret"; }, kWait));
}

TEST_F(LoginsTest, AFrameOfAnotherOriginIsNeverFilled)
{
    // The frame's page tells the top page what its password field holds.
    test::HttpTestServer other{
        {{"/signin.htm", signInPage("Inner", "<script>setInterval(function () { parent.postMessage("
                                             "document.getElementById('user').value + '/' + "
                                             "document.getElementById('pw').value, '*'); }, 50);"
                                             "</script>")}}};
    ASSERT_EQ(logins().store("Example", QUrl(server.url("/framed.htm")), "ann", "secret").error(), "");
    ASSERT_EQ(logins().store("Other", QUrl(other.url("/signin.htm")), "bob", "other secret").error(), "");
    BrowserTab* tab = openSignIn(server.url("/framed.htm"));
    run(tab->browser,
        QStringLiteral("window.inner = null; addEventListener('message', function (e) { "
                       "window.inner = e.data; }); document.getElementById('frame').src = '%1';")
            .arg(other.url("/signin.htm")));
    EXPECT_TRUE(QTest::qWaitFor([&] { return fields(tab->browser) == "ann/secret"; }, kWait));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !run(tab->browser, "window.inner").isNull(); }, kWait));
    EXPECT_EQ(run(tab->browser, "window.inner").toString(), "/");
}

TEST_F(LoginsTest, SeveralLoginsAreOfferedInAMenuAndAFieldNotShownIsNeverFilled)
{
    ASSERT_EQ(logins().store("Example", QUrl(server.url("/signin.htm")), "ann", "one").error(), "");
    BrowserTab* hidden = openSignIn(server.url("/hidden.htm"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return fields(hidden->browser) == "ann/one"; }, kWait));
    EXPECT_EQ(run(hidden->browser, "document.getElementById('hiddenUser').value + '/' + "
                                   "document.getElementById('hiddenPw').value")
                  .toString(),
              "/");

    ASSERT_EQ(logins().store("Example", QUrl(server.url("/signin.htm")), "bob", "two").error(), "");
    BrowserTab* tab = openSignIn(server.url("/signin.htm"));
    ASSERT_TRUE(asks(tab, "2 saved logins for " + site() + "."));
    EXPECT_EQ(fields(tab->browser), "/");
    QMenu* menu = bar(tab)->loginMenu();
    QStringList choices;
    test::whenMenuOpens(menu, [&] {
        for (QAction* action : menu->actions())
            choices << action->text();
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(menu->actions().at(1)).center());
    });
    test::click(bar(tab), "Choose a login");
    EXPECT_EQ(choices, (QStringList{"ann", "bob"}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return fields(tab->browser) == "bob/two"; }, kWait));
    EXPECT_FALSE(bar(tab)->isVisible());
}

TEST_F(LoginsTest, AChangedPasswordIsOfferedAsAnUpdate)
{
    ASSERT_EQ(logins().store("Example", QUrl(server.url("/signin.htm")), "ann", "old").error(), "");
    BrowserTab* tab = openSignIn(server.url("/signin.htm"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return fields(tab->browser) == "ann/old"; }, kWait));
    signIn(tab, "ann", "new one");
    ASSERT_TRUE(asks(tab, notSecure("Update the password for ann on " + site() + "?")));
    test::click(bar(tab), "Update");
    const std::vector<vault::SavedLogin> stored = logins().loginsFor(QUrl(server.url("/")));
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(logins().password(stored[0]).password, "new one");
}

TEST_F(LoginsTest, NeverForThisSiteIsRememberedAndOtherSitesAreStillAsked)
{
    BrowserTab* tab = openSignIn(server.url("/signin.htm"));
    signIn(tab, "ann", "secret");
    ASSERT_TRUE(asks(tab, notSecure("Save the password for ann on " + site() + "?")));
    test::click(bar(tab), "Never for this site");
    EXPECT_FALSE(bar(tab)->isVisible());
    EXPECT_TRUE(logins().neverAsks(QUrl(server.url("/"))));
    EXPECT_TRUE(test::readFile(program.dir.filePath("NeverSavePasswords.txt")).contains(site().toUtf8()));

    BrowserTab* again = openSignIn(server.url("/signin.htm"));
    QSignalSpy loaded(again->browser, &QWebEngineView::loadFinished);
    signIn(again, "ann", "secret");
    ASSERT_TRUE(loaded.wait(kWait));
    EXPECT_EQ(again->browser->url().path(), "/welcome.htm");
    EXPECT_FALSE(bar(again)->isVisible());
    EXPECT_TRUE(logins().loginsFor(QUrl(server.url("/"))).empty());
}

TEST_F(LoginsTest, ALocalPageIsNeverAsked)
{
    const QString file = program.dir.filePath("signin.htm");
    ASSERT_TRUE(test::writeFile(file, signInPage("Local sign-in")));
    BrowserTab* tab = program.main->openInNewTab(QStringLiteral("File:") + file);
    QSignalSpy loaded(tab->browser, &QWebEngineView::loadFinished);
    ASSERT_TRUE(loaded.wait(kWait));
    signIn(tab, "ann", "secret");
    ASSERT_TRUE(loaded.wait(kWait));
    EXPECT_EQ(tab->browser->url().fileName(), "welcome.htm");
    EXPECT_FALSE(bar(tab)->isVisible());
}

TEST_F(LoginsTest, ASignInByScriptIsOfferedOnceThePageGoesOn)
{
    test::HttpTestServer scripted{
        {{"/signin.htm", page("Scripted", "<input id='user'><input id='pw' type='password'>"
                                          "<div id='go' style='width:200px;height:60px' onclick=\"setTimeout("
                                          "function () { location.href = '/home.htm'; }, 10)\">Go</div>")},
         {"/home.htm", page("Home")}}};
    BrowserTab* tab = openSignIn(scripted.url("/signin.htm"));
    signIn(tab, "ann", "pw");
    EXPECT_TRUE(asks(
        tab,
        notSecure(QStringLiteral("Save the password for ann on 127.0.0.1:%1?").arg(scripted.serverPort()))));
}

TEST_F(LoginsTest, HttpSignInIsFilledFromTheStoreAndRemembered)
{
    const auto box = [](QDialog& dialog, const char* name) {
        return qobject_cast<QLineEdit*>(test::findByAccessibleName(&dialog, name));
    };
    server.requireSignIn("/private.htm", "ann:secret");
    // Nothing stored: the user types the login and ticks "Remember".
    test::whenDialogOpens([&](QDialog& dialog) {
        auto* remember = qobject_cast<QCheckBox*>(test::findByAccessibleName(&dialog, "Remember"));
        ASSERT_NE(remember, nullptr);
        EXPECT_FALSE(remember->isChecked());
        test::typeText(box(dialog, "User name"), "ann");
        test::typeText(box(dialog, "Password"), "secret");
        QTest::mouseClick(remember, Qt::LeftButton, {}, QPoint(5, remember->height() / 2));
        test::click(&dialog, "Sign in");
    });
    BrowserTab* tab = program.main->openInNewTab(server.url("/private.htm"));
    QSignalSpy loaded(tab->browser, &QWebEngineView::loadFinished);
    ASSERT_TRUE(loaded.wait(kWait));
    const std::vector<vault::SavedLogin> remembered = logins().loginsFor(QUrl(server.url("/")));
    ASSERT_EQ(remembered.size(), 1u);
    EXPECT_EQ(remembered[0].userId, "ann");
    EXPECT_EQ(logins().password(remembered[0]).password, "secret");

    // A site with a stored login: the dialog comes filled (the engine keeps the first site's sign-in for
    // the run, so the second site is one it never signed in to).
    test::HttpTestServer other{{{"/private.htm", page("Private")}}};
    other.requireSignIn("/private.htm", "bob:hidden");
    ASSERT_EQ(logins().store("Other", QUrl(other.url("/")), "bob", "hidden").error(), "");
    QStringList offered;
    test::whenDialogOpens([&](QDialog& dialog) {
        offered << box(dialog, "User name")->text() << box(dialog, "Password")->text();
        test::click(&dialog, "Sign in");
    });
    BrowserTab* next = program.main->openInNewTab(other.url("/private.htm"));
    QSignalSpy nextLoaded(next->browser, &QWebEngineView::loadFinished);
    ASSERT_TRUE(nextLoaded.wait(kWait));
    EXPECT_EQ(offered, (QStringList{"bob", "hidden"}));
    EXPECT_EQ(next->browser->title(), "Private");
}

} // namespace
