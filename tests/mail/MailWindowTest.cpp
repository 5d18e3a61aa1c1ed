#include "mail/ui/MailWindow.h"

#include "app/StartUp.h"
#include "vault/PasswordCipher.h"

#include "TestSupport.h"
#include "UiSupport.h"
#include "mail/SmtpTestServer.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::mail;

namespace {

class MailWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        app::prepareState(state, dir.path(), PathStyle::linuxStyle(), dir.path());
        state.settingsFile = dir.filePath(QStringLiteral("Orvane.ini"));
    }

    // An account stored the way the setup window stores one.
    void storeAccount(const QString& name, const QString& address, int smtpPort = 25)
    {
        MailAccounts accounts(state, clock, cipher, active);
        accounts.open();
        accounts.addRow();
        AccountForm form{name,
                         address,
                         QStringLiteral("127.0.0.1"),
                         QStringLiteral("110"),
                         "ann",
                         "secret",
                         QStringLiteral("127.0.0.1"),
                         QString::number(smtpPort),
                         "None",
                         "ann",
                         "secret"};
        ASSERT_TRUE(accounts.save(form)) << accounts.lastError().toStdString();
        accounts.close();
    }

    std::unique_ptr<ui::MailWindow> open()
    {
        auto window = std::make_unique<ui::MailWindow>(
            state, prompter, cipher, active,
            ui::MailWindow::Hooks{[this] { ++helpShown; }, [this] { ++setupShown; },
                                  [this] { ++contactsShown; }, [this] { return chosenFile; },
                                  [this] { return chosenZip; }});
        window->show();
        return window;
    }

    QString text(ui::MailWindow& window, const char* accessibleName)
    {
        QWidget* control = test::findByAccessibleName(&window, QString::fromLatin1(accessibleName));
        if (auto* box = qobject_cast<QLineEdit*>(control))
            return box->text();
        if (auto* label = qobject_cast<QLabel*>(control))
            return label->text();
        if (auto* memo = qobject_cast<QPlainTextEdit*>(control))
            return memo->toPlainText();
        return {};
    }

    static QStringList entries(ui::MailWindow& window)
    {
        auto* list = qobject_cast<QListWidget*>(test::findByAccessibleName(&window, "Attachments:"));
        QStringList texts;
        for (int i = 0; list != nullptr && i < list->count(); ++i)
            texts << list->item(i)->text();
        return texts;
    }

    // Writes a message to `to` with the files listed, as a person does, and waits for the send to end.
    void compose(ui::MailWindow& window, const QString& to, const QStringList& files)
    {
        test::click(&window, "New");
        test::typeText(test::findByAccessibleName(&window, "To EMail:"), to);
        test::typeText(test::findByAccessibleName(&window, "Subject:"), "Photos");
        test::typeText(test::findByAccessibleName(&window, "Message:"), "Here they are.");
        for (const QString& file : files) {
            chosenFile = file;
            test::click(&window, "Add");
        }
    }

    bool send(ui::MailWindow& window)
    {
        QSignalSpy finished(&window, &ui::MailWindow::sendFinished);
        test::click(&window, "Send");
        EXPECT_TRUE(window.isSending() || !finished.isEmpty());
        return (finished.isEmpty() ? finished.wait(30000) : true) && finished.first().first().toBool();
    }

    QTemporaryDir dir;
    SharedState state;
    test::ScriptedPrompter prompter;
    test::FakeClock clock;
    test::MemoryKeyStore keys;
    vault::PasswordCipher cipher{keys};
    ActiveMailAccount active;
    QString chosenFile;
    QString chosenZip;
    int helpShown = 0;
    int setupShown = 0;
    int contactsShown = 0;
};

TEST_F(MailWindowTest, ShowingListsTheAccountsAndFillsFromAndTo)
{
    storeAccount("Work", "ann@work.example");
    storeAccount("Home", "ann@home.example");
    state.options.autoFillTo = true;
    state.options.toAddresses[1] = QStringLiteral("bob@example.org");
    auto window = open();

    // Here a list box announces its current text as its name, so it is found by its object name.
    auto* accounts = window->findChild<QComboBox*>(QStringLiteral("AccountList"));
    ASSERT_NE(accounts, nullptr);
    EXPECT_EQ(accounts->count(), 2);
    EXPECT_EQ(accounts->currentText(), "Home");
    EXPECT_EQ(text(*window, "From EMail:"), "ann@home.example");
    EXPECT_EQ(text(*window, "To EMail:"), ";bob@example.org");

    accounts->setFocus();
    test::pressKey(accounts, Qt::Key_Down);
    EXPECT_EQ(accounts->currentText(), "Work");
    EXPECT_EQ(text(*window, "From EMail:"), "ann@work.example");
    EXPECT_EQ(active.smtpServer, "127.0.0.1");
}

TEST_F(MailWindowTest, NewStartsAnEmptyMessageAndTheAttachmentButtonsWork)
{
    storeAccount("Home", "ann@home.example");
    state.options.fromAddress = QStringLiteral("ann@home.example");
    auto window = open();
    EXPECT_FALSE(test::findByAccessibleName(window.get(), "Add")->isEnabled());
    test::typeText(test::findByAccessibleName(window.get(), "Subject:"), "left over");

    test::click(window.get(), "New");
    EXPECT_EQ(text(*window, "Mode"), " - Compose New - ");
    EXPECT_EQ(window->modes().modeLetter(), u'N');
    EXPECT_EQ(text(*window, "Subject:"), "");
    EXPECT_TRUE(test::findByAccessibleName(window.get(), "To EMail:")->hasFocus());
    EXPECT_NE(test::findByAccessibleName(window.get(), "Send"), nullptr);

    chosenFile = dir.filePath(QStringLiteral("a.txt"));
    test::click(window.get(), "Add");
    chosenFile = dir.filePath(QStringLiteral("b.txt"));
    test::click(window.get(), "Add");
    chosenFile.clear();
    test::click(window.get(), "Add");
    EXPECT_EQ(entries(*window), (QStringList{dir.filePath("a.txt"), dir.filePath("b.txt")}));

    auto* list = qobject_cast<QListWidget*>(test::findByAccessibleName(window.get(), "Attachments:"));
    list->setCurrentRow(0);
    test::click(window.get(), "Delete");
    EXPECT_EQ(entries(*window), QStringList{dir.filePath("b.txt")});

    // The zip dialog's name always gets ".zip" added.
    chosenZip = dir.filePath(QStringLiteral("photos.zip"));
    QWidget* zipBox = test::findByAccessibleName(window.get(), "Zip File Attachment:");
    QTest::mouseDClick(zipBox, Qt::LeftButton, {}, zipBox->rect().center());
    EXPECT_EQ(text(*window, "Zip File Attachment:"), dir.filePath("photos.zip.zip"));
}

TEST_F(MailWindowTest, ContactsAndThePageSourceReachTheForm)
{
    auto window = open();
    window->addToAddress(QStringLiteral("bob@example.org"));
    window->addToAddress(QStringLiteral("cy@example.org"));
    EXPECT_EQ(text(*window, "To EMail:"), "bob@example.org;cy@example.org");

    window->hide();
    window->forwardText(QStringLiteral("<html>page</html>"));
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(text(*window, "Message:"), "<html>page</html>");
    EXPECT_EQ(text(*window, "Mode"), " - Forward Message - ");
    EXPECT_EQ(window->modes().kind(), MailModes::Kind::Forward);
    EXPECT_EQ(window->focusWidget(), test::findByAccessibleName(window.get(), "To EMail:"));

    test::click(window.get(), "Contacts");
    test::click(window.get(), "Help");
    test::click(window.get(), "SetUp");
    EXPECT_EQ(contactsShown, 1);
    EXPECT_EQ(helpShown, 1);
    EXPECT_EQ(setupShown, 1);
}

TEST_F(MailWindowTest, ASentMessageArrivesAndTheModesMoveOn)
{
    test::SmtpTestServer server(dir.filePath(QStringLiteral("server")));
    QString error;
    ASSERT_TRUE(server.start({}, error)) << error.toStdString();
    storeAccount("Home", "ann@home.example", server.port());
    const QString photo = dir.filePath(QStringLiteral("photo.jpg"));
    ASSERT_TRUE(test::writeFile(photo, QByteArray("\xff\xd8 picture bytes", 18)));
    auto window = open();

    compose(*window, "bob@example.org;cy@example.org", {photo});
    EXPECT_TRUE(send(*window));
    EXPECT_TRUE(prompter.warnings.isEmpty()) << prompter.warnings.join('\n').toStdString();
    EXPECT_EQ(text(*window, "Mode"), " - New Message Sent - ");
    EXPECT_EQ(window->modes().modeLetter(), u'S');
    ASSERT_EQ(server.received().size(), 1u);
    EXPECT_EQ(server.received()[0].recipients, (QStringList{"bob@example.org", "cy@example.org"}));
    EXPECT_TRUE(server.received()[0].raw.contains("filename=photo.jpg") ||
                server.received()[0].raw.contains("filename=\"photo.jpg\""));

    test::click(window.get(), "Send");
    EXPECT_EQ(text(*window, "Mode"), " - Receive Mode - ");
    EXPECT_NE(test::findByAccessibleName(window.get(), "New"), nullptr);
    EXPECT_EQ(text(*window, "Date"), QLocale().toString(QDate::currentDate(), QLocale::ShortFormat));

    // The next message starts with an empty list: the photo does not go out again.
    compose(*window, "bob@example.org", {});
    EXPECT_TRUE(send(*window));
    ASSERT_EQ(server.received().size(), 2u);
    EXPECT_FALSE(server.received()[1].raw.contains("photo.jpg"));
}

TEST_F(MailWindowTest, AServerRefusalIsShownAndTheMessageCanBeSentAgain)
{
    test::SmtpTestServer server(dir.filePath(QStringLiteral("server")));
    QString error;
    test::SmtpServerSetup setup;
    setup.rejectRecipients = true;
    ASSERT_TRUE(server.start(setup, error)) << error.toStdString();
    storeAccount("Home", "ann@home.example", server.port());
    auto window = open();

    compose(*window, "nobody@example.org", {});
    EXPECT_FALSE(send(*window));
    ASSERT_EQ(prompter.warnings.size(), 1);
    EXPECT_TRUE(prompter.warnings[0].contains(QLatin1String("550"))) << prompter.warnings[0].toStdString();
    EXPECT_EQ(window->modes().modeLetter(), u'N');
    EXPECT_EQ(text(*window, "Mode"), " - Compose New - ");
    EXPECT_EQ(text(*window, "To EMail:"), "nobody@example.org");
}

TEST_F(MailWindowTest, AZipInAMissingFolderIsReportedAndTheMailGoesWithoutAttachments)
{
    test::SmtpTestServer server(dir.filePath(QStringLiteral("server")));
    QString error;
    ASSERT_TRUE(server.start({}, error)) << error.toStdString();
    storeAccount("Home", "ann@home.example", server.port());
    const QString photo = dir.filePath(QStringLiteral("photo.jpg"));
    ASSERT_TRUE(test::writeFile(photo, "picture"));
    auto window = open();

    compose(*window, "bob@example.org", {photo});
    test::click(window.get(), "Zip Files on List in Zip File Below:");
    test::typeText(test::findByAccessibleName(window.get(), "Zip File Attachment:"),
                   dir.filePath(QStringLiteral("missing/photos.zip")));
    EXPECT_TRUE(send(*window));
    EXPECT_EQ(text(*window, "Status"),
              "Could Not Create Zip File - Invalid Folder Location - Double Click to Locate");
    ASSERT_EQ(server.received().size(), 1u);
    EXPECT_FALSE(server.received()[0].raw.contains("photo"));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("missing"))));
}

} // namespace
