/*
 * Drives the mail setup dialog through real mouse clicks, key presses and tab changes, checking
 * what the boxes show and what reaches the account in use, the shared state and the file. The
 * fixture builds each window with the same collaborators as the account tests, plus a scripted
 * prompter that collects warnings and three hooks: one counts Help presses, one returns false, one
 * ignores a list. Every window reads the stored table when it opens, so tests that check storage
 * save in one scoped window, cancel it, and then open a second window to see what was kept.
 */
#include "mail/ui/MailSetupWindow.h"

#include "app/StartUp.h"
#include "vault/PasswordCipher.h"

#include "TestSupport.h"
#include "UiSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QLabel>
#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

using namespace orvane;
using namespace orvane::mail;

namespace {

// Stands in for the desktop's browser: keeps the addresses Go asks it to open.
class UrlCatcher : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    // Registered by name through QDesktopServices::setUrlHandler, which calls the handler by its
    // slot name, so this must stay a slot called open; the class needs Q_OBJECT and the moc
    // include at the file's end.
    void open(const QUrl& url) { opened << url; }
};

class MailSetupWindowTest : public ::testing::Test
{
protected:
    void SetUp() override { app::prepareState(state, dir.path(), PathStyle::linuxStyle(), dir.path()); }

    // Shows the window so that focus changes and visibility behave as they do for a user.
    std::unique_ptr<ui::MailSetupWindow> open()
    {
        auto window = std::make_unique<ui::MailSetupWindow>(
            state, prompter, clock, cipher, active, accountTable,
            ui::MailSetupWindow::Hooks{[this] { ++helpShown; }, [] { return false; },
                                       [](const QStringList&) {}});
        window->show();
        return window;
    }

    void showPage(ui::MailSetupWindow& window, int page)
    {
        QTabBar* tabs = window.pages()->tabBar();
        // Clicks the centre of the tab, so the page change goes through the tab bar as a user's
        // click would.
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(page).center());
    }

    // Types a whole account on both pages, as a person fills a new one.
    void typeAccount(ui::MailSetupWindow& window)
    {
        test::typeText(window.emailBox(), u"ann@example.com"_s);
        test::typeText(window.accountNameBox(), u"Home"_s);
        test::typeText(window.popServerBox(), u"pop.example.com"_s);
        test::typeText(window.popAccountBox(), u"ann"_s);
        test::typeText(window.popPasswordBox(), u"pop-secret"_s);
        // Leaving the POP password box copies it into the SMTP password, which is why OK later
        // finds the POP password in use for SMTP.
        test::pressKey(window.popPasswordBox(), Qt::Key_Tab);
        // The SMTP account box is on the second page, so that page is shown before typing into it.
        showPage(window, 1);
        test::typeText(window.smtpAccountBox(), u"ann"_s);
    }

    QTemporaryDir dir;
    SharedState state;
    test::ScriptedPrompter prompter;
    test::FakeClock clock;
    test::MemoryKeyStore keys;
    vault::PasswordCipher cipher{keys};
    ActiveMailAccount active;
    store::Table accountTable{store::layouts::emailCfg()}; // the program's one object of EMailCfg.cds
    int helpShown = 0;
};

TEST_F(MailSetupWindowTest, ANewAccountShowsThePlainPortsAndTheBoxSwitchesThemBothWays)
{
    auto window = open();
    EXPECT_EQ(window->windowTitle(), u"EMail Setup"_s);
    EXPECT_EQ(window->pages()->tabText(0), u"POP 3 Settings"_s);
    EXPECT_EQ(window->pages()->tabText(1), u"SMTP 3 Settings"_s);
    EXPECT_EQ(window->popPortBox()->text(), u"110"_s);
    EXPECT_EQ(window->smtpPortBox()->text(), u"25"_s);
    EXPECT_EQ(window->authTypeBox()->currentText(), u"Simple Login"_s);
    EXPECT_FALSE(window->secureBox()->isChecked());
    EXPECT_EQ(window->popPasswordBox()->echoMode(), QLineEdit::Password);
    EXPECT_EQ(window->smtpPasswordBox()->echoMode(), QLineEdit::Password);
    // Send stays disabled for the blank new account.
    EXPECT_FALSE(test::findByAccessibleName(window.get(), u"Send"_s)->isEnabled());

    // Checking the box sets both secure ports, and unchecking sets both plain ports back.
    test::click(window.get(), u"Use SSL Connection"_s);
    EXPECT_EQ(window->popPortBox()->text(), u"995"_s);
    EXPECT_EQ(window->smtpPortBox()->text(), u"465"_s);
    test::click(window.get(), u"Use SSL Connection"_s);
    EXPECT_EQ(window->popPortBox()->text(), u"110"_s);
    EXPECT_EQ(window->smtpPortBox()->text(), u"25"_s);
}

TEST_F(MailSetupWindowTest, AStoredSecurePortSetsTheBoxWithoutChangingTheSmtpPort)
{
    {
        auto window = open();
        typeAccount(*window);
        showPage(*window, 0);
        window->popPortBox()->clear();
        // Port 995 checks the secure box when the account is loaded again, but the SMTP port keeps
        // 587 rather than becoming 465.
        test::typeText(window->popPortBox(), u"995"_s);
        window->smtpPortBox()->clear();
        test::typeText(window->smtpPortBox(), u"587"_s);
        test::click(window.get(), u"Save"_s);
        EXPECT_TRUE(prompter.warnings.isEmpty()) << prompter.warnings.join(u'\n').toStdString();
        test::click(window.get(), u"Cancel"_s);
    }
    auto window = open();
    EXPECT_TRUE(window->secureBox()->isChecked());
    EXPECT_EQ(window->popPortBox()->text(), u"995"_s);
    EXPECT_EQ(window->smtpPortBox()->text(), u"587"_s);
}

TEST_F(MailSetupWindowTest, TheSecurityFollowsThePortUntilNoneIsPickedWhichIsWarnedOfAndStored)
{
    {
        auto window = open();
        auto* popWarning = window->findChild<QLabel*>(u"PopSecurityBoxWarning"_s);
        auto* smtpWarning = window->findChild<QLabel*>(u"SmtpSecurityBoxWarning"_s);
        ASSERT_NE(popWarning, nullptr);
        ASSERT_NE(smtpWarning, nullptr);
        EXPECT_EQ(window->popSecurityBox()->currentText(), u"STARTTLS"_s);
        EXPECT_EQ(window->smtpSecurityBox()->currentText(), u"STARTTLS"_s);
        // A list box announces its current text; its label's text is its accessible name.
        EXPECT_EQ(window->popSecurityBox()->accessibleName(), u"Connection security:"_s);
        EXPECT_EQ(window->smtpSecurityBox()->accessibleName(), u"Connection security:"_s);
        // Both warnings stay hidden while neither side uses None.
        EXPECT_TRUE(popWarning->isHidden());
        EXPECT_TRUE(smtpWarning->isHidden());

        typeAccount(*window);
        showPage(*window, 0);
        // The box sets the secure ports, and the security lists follow the ports; typing 110 and
        // then 995 moves the POP list back and forth.
        test::click(window.get(), u"Use SSL Connection"_s);
        EXPECT_EQ(window->popSecurityBox()->currentText(), u"SSL/TLS"_s);
        EXPECT_EQ(window->smtpSecurityBox()->currentText(), u"SSL/TLS"_s);
        window->popPortBox()->clear();
        test::typeText(window->popPortBox(), u"110"_s);
        EXPECT_EQ(window->popSecurityBox()->currentText(), u"STARTTLS"_s);
        window->popPortBox()->clear();
        test::typeText(window->popPortBox(), u"995"_s);
        EXPECT_EQ(window->popSecurityBox()->currentText(), u"SSL/TLS"_s);

        showPage(*window, 1);
        // End picks the last entry, "None", which shows the warning; the label's accessible name
        // equals its text.
        test::pressKey(window->smtpSecurityBox(), Qt::Key_End);
        EXPECT_EQ(window->smtpSecurityBox()->currentText(), u"None"_s);
        EXPECT_FALSE(smtpWarning->isHidden());
        EXPECT_FALSE(smtpWarning->text().isEmpty());
        EXPECT_EQ(test::accessibleName(smtpWarning), smtpWarning->text());
        window->smtpPortBox()->clear();
        test::typeText(window->smtpPortBox(), u"2525"_s);
        // Once None is picked, a new port no longer moves the list.
        EXPECT_EQ(window->smtpSecurityBox()->currentText(), u"None"_s) << "a port never undoes None";
        test::click(window.get(), u"Save"_s);
        EXPECT_TRUE(prompter.warnings.isEmpty()) << prompter.warnings.join(u'\n').toStdString();
        test::click(window.get(), u"Cancel"_s);
    }
    auto window = open();
    EXPECT_EQ(window->popSecurityBox()->currentText(), u"SSL/TLS"_s);
    EXPECT_EQ(window->smtpSecurityBox()->currentText(), u"None"_s);
    EXPECT_FALSE(window->findChild<QLabel*>(u"SmtpSecurityBoxWarning"_s)->isHidden());
    EXPECT_EQ(window->smtpPortBox()->text(), u"2525"_s);
    // OK applies the reloaded choices to the account in use.
    test::click(window.get(), u"OK"_s);
    EXPECT_EQ(active.popSecurity, TransportSecurity::ImplicitTls);
    EXPECT_EQ(active.smtpSecurity, TransportSecurity::None);
}

TEST_F(MailSetupWindowTest, LeavingThePopServerFillsAnEmptySmtpServerFromALowerCasePop)
{
    struct Case
    {
        const char* pop;
        const char* smtpBefore;
        const char* smtpAfter;
    };
    const Case cases[] = {{"mypop1", "", "mysmtp1"},
                          {"MYPOP1", "", ""},
                          {"pop.example.com", "out.example.com", "out.example.com"}};
    auto window = open();
    for (const Case& c : cases) {
        // One window serves every case, so each starts by clearing the POP box and setting the
        // SMTP box before the text is typed.
        window->popServerBox()->clear();
        window->smtpServerBox()->setText(QString::fromLatin1(c.smtpBefore));
        test::typeText(window->popServerBox(), QString::fromLatin1(c.pop));
        // The fill happens on leaving the POP box; the upper-case name and the already filled SMTP
        // box are left alone.
        test::pressKey(window->popServerBox(), Qt::Key_Tab);
        EXPECT_EQ(window->smtpServerBox()->text(), QString::fromLatin1(c.smtpAfter)) << c.pop;
    }
}

TEST_F(MailSetupWindowTest, TheLoginFillsCopyTheAddressAndThePopPassword)
{
    auto window = open();
    test::typeText(window->emailBox(), u"ann@example.com"_s);
    // The "EMail" button copies the address into both account boxes.
    test::click(window.get(), u"EMail"_s);
    EXPECT_EQ(window->popAccountBox()->text(), u"ann@example.com"_s);
    EXPECT_EQ(window->smtpAccountBox()->text(), u"ann@example.com"_s);
    test::typeText(window->popPasswordBox(), u"pop-secret"_s);
    test::pressKey(window->popPasswordBox(), Qt::Key_Tab);
    EXPECT_EQ(window->smtpPasswordBox()->text(), u"pop-secret"_s);

    QWidget* showButton = window->findChild<QWidget*>(u"PasswordBtn"_s);
    ASSERT_NE(showButton, nullptr);
    // Each click of this button flips the POP password box between hidden and plain echo.
    QTest::mouseClick(showButton, Qt::LeftButton);
    EXPECT_EQ(window->popPasswordBox()->echoMode(), QLineEdit::Normal);
    QTest::mouseClick(showButton, Qt::LeftButton);
    EXPECT_EQ(window->popPasswordBox()->echoMode(), QLineEdit::Password);
}

TEST_F(MailSetupWindowTest, OkChecksOnlyThePageShown)
{
    auto window = open();
    typeAccount(*window);
    window->accountNameBox()->clear();
    showPage(*window, 0);
    // The blank name is on the page shown, so the window stays open and focus moves to that box.
    test::click(window.get(), u"OK"_s);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->focusWidget(), window->accountNameBox());

    showPage(*window, 1);
    test::click(window.get(), u"OK"_s); // the blank name is on the other page
    EXPECT_FALSE(window->isVisible());
    // Accepting applies the typed account: the SMTP server came from the POP server name, and the
    // SMTP password from the POP password.
    EXPECT_EQ(window->result(), QDialog::Accepted);
    EXPECT_EQ(active.popServer, u"pop.example.com"_s);
    EXPECT_EQ(active.smtpServer, u"smtp.example.com"_s);
    EXPECT_EQ(active.smtpPassword, u"pop-secret"_s);
    EXPECT_EQ(active.authType, SmtpAuth::SimpleLogin);
    EXPECT_EQ(state.options.fromAddress, u"ann@example.com"_s);
}

TEST_F(MailSetupWindowTest, SaveEncryptsThePasswordsAndABlankBoxKeepsTheStoredOne)
{
    {
        auto window = open();
        typeAccount(*window);
        test::click(window.get(), u"Save"_s);
        EXPECT_TRUE(prompter.warnings.isEmpty()) << prompter.warnings.join(u'\n').toStdString();
        test::click(window.get(), u"Cancel"_s);
    }
    const QByteArray bytes = test::readFile(dir.filePath(u"EMailCfg.cds"_s));
    EXPECT_TRUE(bytes.contains("pop.example.com"));
    // The typed password never appears in plain text in the file.
    EXPECT_FALSE(bytes.contains("pop-secret"));

    auto window = open();
    EXPECT_EQ(window->accountNameBox()->text(), u"Home"_s);
    EXPECT_EQ(window->popPasswordBox()->text(), u"pop-secret"_s);
    // An emptied password box and Save leave no password in use, while the stored one remains for
    // the next window.
    window->popPasswordBox()->clear();
    test::click(window.get(), u"Save"_s);
    EXPECT_TRUE(active.popPassword.isEmpty());
    test::click(window.get(), u"Cancel"_s);
    window = open();
    EXPECT_EQ(window->popPasswordBox()->text(), u"pop-secret"_s);
}

TEST_F(MailSetupWindowTest, GoOpensTheServerListAndHelpAsksForItsPage)
{
    UrlCatcher catcher;
    // Catches https links in place of the desktop browser, and is unset right after the click so
    // that other tests keep the normal handler.
    QDesktopServices::setUrlHandler(u"https"_s, &catcher, "open");
    auto window = open();
    test::click(window.get(), u"Go"_s);
    QDesktopServices::unsetUrlHandler(u"https"_s);
    EXPECT_EQ(catcher.opened, QList<QUrl>{QUrl(QString::fromLatin1(kServerListPage))});
    test::click(window.get(), u"Help"_s);
    EXPECT_EQ(helpShown, 1);
}

TEST_F(MailSetupWindowTest, AddStartsAnEmptyAccountAndDeleteRemovesTheShownOne)
{
    auto window = open();
    typeAccount(*window);
    test::click(window.get(), u"Save"_s);
    // Add shows a blank account with focus in the email box; Prior goes back to the saved one.
    test::click(window.get(), u"Add"_s);
    EXPECT_TRUE(window->accountNameBox()->text().isEmpty());
    EXPECT_TRUE(window->popAccountBox()->text().isEmpty());
    EXPECT_TRUE(window->popPasswordBox()->text().isEmpty());
    EXPECT_EQ(window->focusWidget(), window->emailBox());
    test::click(window.get(), u"Prior"_s);
    EXPECT_EQ(window->accountNameBox()->text(), u"Home"_s);
    test::click(window.get(), u"Delete"_s);
    EXPECT_TRUE(window->accountNameBox()->text().isEmpty());
    test::click(window.get(), u"Cancel"_s);
    // After Delete and Cancel, the file no longer holds the saved server name.
    EXPECT_FALSE(test::readFile(dir.filePath(u"EMailCfg.cds"_s)).contains("pop.example.com"));
}

} // namespace

#include "MailSetupWindowTest.moc"
