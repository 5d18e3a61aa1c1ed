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
    void open(const QUrl& url) { opened << url; }
};

class MailSetupWindowTest : public ::testing::Test
{
protected:
    void SetUp() override { app::prepareState(state, dir.path(), PathStyle::linuxStyle(), dir.path()); }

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
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(page).center());
    }

    // Types a whole account on both pages, as a person fills a new one.
    void typeAccount(ui::MailSetupWindow& window)
    {
        test::typeText(window.emailBox(), "ann@example.com");
        test::typeText(window.accountNameBox(), "Home");
        test::typeText(window.popServerBox(), "pop.example.com");
        test::typeText(window.popAccountBox(), "ann");
        test::typeText(window.popPasswordBox(), "pop-secret");
        test::pressKey(window.popPasswordBox(), Qt::Key_Tab);
        showPage(window, 1);
        test::typeText(window.smtpAccountBox(), "ann");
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
    EXPECT_EQ(window->windowTitle(), "EMail Setup");
    EXPECT_EQ(window->pages()->tabText(0), "POP 3 Settings");
    EXPECT_EQ(window->pages()->tabText(1), "SMTP 3 Settings");
    EXPECT_EQ(window->popPortBox()->text(), "110");
    EXPECT_EQ(window->smtpPortBox()->text(), "25");
    EXPECT_EQ(window->authTypeBox()->currentText(), "Simple Login");
    EXPECT_FALSE(window->secureBox()->isChecked());
    EXPECT_EQ(window->popPasswordBox()->echoMode(), QLineEdit::Password);
    EXPECT_EQ(window->smtpPasswordBox()->echoMode(), QLineEdit::Password);
    EXPECT_FALSE(test::findByAccessibleName(window.get(), "Send")->isEnabled());

    test::click(window.get(), "Use SSL Connection");
    EXPECT_EQ(window->popPortBox()->text(), "995");
    EXPECT_EQ(window->smtpPortBox()->text(), "465");
    test::click(window.get(), "Use SSL Connection");
    EXPECT_EQ(window->popPortBox()->text(), "110");
    EXPECT_EQ(window->smtpPortBox()->text(), "25");
}

TEST_F(MailSetupWindowTest, AStoredSecurePortSetsTheBoxWithoutChangingTheSmtpPort)
{
    {
        auto window = open();
        typeAccount(*window);
        showPage(*window, 0);
        window->popPortBox()->clear();
        test::typeText(window->popPortBox(), "995");
        window->smtpPortBox()->clear();
        test::typeText(window->smtpPortBox(), "587");
        test::click(window.get(), "Save");
        EXPECT_TRUE(prompter.warnings.isEmpty()) << prompter.warnings.join('\n').toStdString();
        test::click(window.get(), "Cancel");
    }
    auto window = open();
    EXPECT_TRUE(window->secureBox()->isChecked());
    EXPECT_EQ(window->popPortBox()->text(), "995");
    EXPECT_EQ(window->smtpPortBox()->text(), "587");
}

TEST_F(MailSetupWindowTest, TheSecurityFollowsThePortUntilNoneIsPickedWhichIsWarnedOfAndStored)
{
    {
        auto window = open();
        auto* popWarning = window->findChild<QLabel*>("PopSecurityBoxWarning");
        auto* smtpWarning = window->findChild<QLabel*>("SmtpSecurityBoxWarning");
        ASSERT_NE(popWarning, nullptr);
        ASSERT_NE(smtpWarning, nullptr);
        EXPECT_EQ(window->popSecurityBox()->currentText(), "STARTTLS");
        EXPECT_EQ(window->smtpSecurityBox()->currentText(), "STARTTLS");
        // A list box announces its current text; its label's text is its accessible name.
        EXPECT_EQ(window->popSecurityBox()->accessibleName(), "Connection security:");
        EXPECT_EQ(window->smtpSecurityBox()->accessibleName(), "Connection security:");
        EXPECT_TRUE(popWarning->isHidden());
        EXPECT_TRUE(smtpWarning->isHidden());

        typeAccount(*window);
        showPage(*window, 0);
        test::click(window.get(), "Use SSL Connection");
        EXPECT_EQ(window->popSecurityBox()->currentText(), "SSL/TLS");
        EXPECT_EQ(window->smtpSecurityBox()->currentText(), "SSL/TLS");
        window->popPortBox()->clear();
        test::typeText(window->popPortBox(), "110");
        EXPECT_EQ(window->popSecurityBox()->currentText(), "STARTTLS");
        window->popPortBox()->clear();
        test::typeText(window->popPortBox(), "995");
        EXPECT_EQ(window->popSecurityBox()->currentText(), "SSL/TLS");

        showPage(*window, 1);
        test::pressKey(window->smtpSecurityBox(), Qt::Key_End);
        EXPECT_EQ(window->smtpSecurityBox()->currentText(), "None");
        EXPECT_FALSE(smtpWarning->isHidden());
        EXPECT_FALSE(smtpWarning->text().isEmpty());
        EXPECT_EQ(test::accessibleName(smtpWarning), smtpWarning->text());
        window->smtpPortBox()->clear();
        test::typeText(window->smtpPortBox(), "2525");
        EXPECT_EQ(window->smtpSecurityBox()->currentText(), "None") << "a port never undoes None";
        test::click(window.get(), "Save");
        EXPECT_TRUE(prompter.warnings.isEmpty()) << prompter.warnings.join('\n').toStdString();
        test::click(window.get(), "Cancel");
    }
    auto window = open();
    EXPECT_EQ(window->popSecurityBox()->currentText(), "SSL/TLS");
    EXPECT_EQ(window->smtpSecurityBox()->currentText(), "None");
    EXPECT_FALSE(window->findChild<QLabel*>("SmtpSecurityBoxWarning")->isHidden());
    EXPECT_EQ(window->smtpPortBox()->text(), "2525");
    test::click(window.get(), "OK");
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
        window->popServerBox()->clear();
        window->smtpServerBox()->setText(QString::fromLatin1(c.smtpBefore));
        test::typeText(window->popServerBox(), QString::fromLatin1(c.pop));
        test::pressKey(window->popServerBox(), Qt::Key_Tab);
        EXPECT_EQ(window->smtpServerBox()->text(), c.smtpAfter) << c.pop;
    }
}

TEST_F(MailSetupWindowTest, TheLoginFillsCopyTheAddressAndThePopPassword)
{
    auto window = open();
    test::typeText(window->emailBox(), "ann@example.com");
    test::click(window.get(), "EMail");
    EXPECT_EQ(window->popAccountBox()->text(), "ann@example.com");
    EXPECT_EQ(window->smtpAccountBox()->text(), "ann@example.com");
    test::typeText(window->popPasswordBox(), "pop-secret");
    test::pressKey(window->popPasswordBox(), Qt::Key_Tab);
    EXPECT_EQ(window->smtpPasswordBox()->text(), "pop-secret");

    QWidget* showButton = window->findChild<QWidget*>("PasswordBtn");
    ASSERT_NE(showButton, nullptr);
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
    test::click(window.get(), "OK");
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->focusWidget(), window->accountNameBox());

    showPage(*window, 1);
    test::click(window.get(), "OK"); // the blank name is on the other page
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(window->result(), QDialog::Accepted);
    EXPECT_EQ(active.popServer, "pop.example.com");
    EXPECT_EQ(active.smtpServer, "smtp.example.com");
    EXPECT_EQ(active.smtpPassword, "pop-secret");
    EXPECT_EQ(active.authType, SmtpAuth::SimpleLogin);
    EXPECT_EQ(state.options.fromAddress, "ann@example.com");
}

TEST_F(MailSetupWindowTest, SaveEncryptsThePasswordsAndABlankBoxKeepsTheStoredOne)
{
    {
        auto window = open();
        typeAccount(*window);
        test::click(window.get(), "Save");
        EXPECT_TRUE(prompter.warnings.isEmpty()) << prompter.warnings.join('\n').toStdString();
        test::click(window.get(), "Cancel");
    }
    const QByteArray bytes = test::readFile(dir.filePath("EMailCfg.cds"));
    EXPECT_TRUE(bytes.contains("pop.example.com"));
    EXPECT_FALSE(bytes.contains("pop-secret"));

    auto window = open();
    EXPECT_EQ(window->accountNameBox()->text(), "Home");
    EXPECT_EQ(window->popPasswordBox()->text(), "pop-secret");
    window->popPasswordBox()->clear();
    test::click(window.get(), "Save");
    EXPECT_TRUE(active.popPassword.isEmpty());
    test::click(window.get(), "Cancel");
    window = open();
    EXPECT_EQ(window->popPasswordBox()->text(), "pop-secret");
}

TEST_F(MailSetupWindowTest, GoOpensTheServerListAndHelpAsksForItsPage)
{
    UrlCatcher catcher;
    QDesktopServices::setUrlHandler("https", &catcher, "open");
    auto window = open();
    test::click(window.get(), "Go");
    QDesktopServices::unsetUrlHandler("https");
    EXPECT_EQ(catcher.opened, QList<QUrl>{QUrl(QString::fromLatin1(kServerListPage))});
    test::click(window.get(), "Help");
    EXPECT_EQ(helpShown, 1);
}

TEST_F(MailSetupWindowTest, AddStartsAnEmptyAccountAndDeleteRemovesTheShownOne)
{
    auto window = open();
    typeAccount(*window);
    test::click(window.get(), "Save");
    test::click(window.get(), "Add");
    EXPECT_TRUE(window->accountNameBox()->text().isEmpty());
    EXPECT_TRUE(window->popAccountBox()->text().isEmpty());
    EXPECT_TRUE(window->popPasswordBox()->text().isEmpty());
    EXPECT_EQ(window->focusWidget(), window->emailBox());
    test::click(window.get(), "Prior");
    EXPECT_EQ(window->accountNameBox()->text(), "Home");
    test::click(window.get(), "Delete");
    EXPECT_TRUE(window->accountNameBox()->text().isEmpty());
    test::click(window.get(), "Cancel");
    EXPECT_FALSE(test::readFile(dir.filePath("EMailCfg.cds")).contains("pop.example.com"));
}

} // namespace

#include "MailSetupWindowTest.moc"
