/*
 * Drives the mail window through its buttons, keys and mouse the way a user would, and checks what
 * its fields, labels and message list show. Each test gets its own temporary folder, settings
 * file, account table and a scripted prompter. A hooks object records what the window asks of the
 * outside, such as dialogs, opened pages and files. Some tests talk to real local SMTP and POP3
 * servers or a local web-mail server. Others swap in FakeMailbox objects through the two mailbox
 * factories to check which message each row of the list reaches.
 */
#include "mail/ui/MailWindow.h"

#include "app/StartUp.h"
#include "mail/Pop3Mailbox.h"
#include "mail/WebMailbox.h"
#include "vault/PasswordCipher.h"

#include "TestSupport.h"
#include "UiSupport.h"
#include "mail/DovecotServer.h"
#include "mail/GmailStandIn.h"
#include "mail/SmtpTestServer.h"
#include "mail/TestCertificates.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPlainTextEdit>
#include <QScreen>
#include <QSettings>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;

using namespace orvane;
using namespace orvane::mail;

namespace {

// Base fixture: owns every object the window is built from, so each test can read the same state,
// prompter and counters the window changed.
class MailWindowTest : public ::testing::Test
{
protected:
    // SetUp runs before any account is stored, so prepareState must come first.
    void SetUp() override
    {
        // Every folder the program uses is placed under the temporary folder, so each test starts
        // empty and leaves nothing behind.
        app::prepareState(state, dir.path(), PathStyle::linuxStyle(), dir.path());
        // Points settings at an INI file in the temporary folder; subclasses write server and
        // certificate options into this same file before the window opens.
        state.settingsFile = dir.filePath(QStringLiteral("Orvane.ini"));
    }

    // An account stored the way the setup window stores one; mail goes out unencrypted and, unless
    // `smtpLogin`, without a login.
    void storeAccount(const QString& name, const QString& address, int smtpPort = 25, int popPort = 110,
                      bool smtpLogin = false)
    {
        // Each call opens the shared table, appends one row, saves it and closes it again, so two
        // calls leave two rows.
        MailAccounts accounts(state, clock, cipher, active, accountTable);
        EXPECT_TRUE(accounts.open());
        accounts.addRow();
        AccountForm form{name,
                         address,
                         QStringLiteral("127.0.0.1"),
                         QString::number(popPort),
                         u"ann"_s,
                         u"secret"_s,
                         QStringLiteral("127.0.0.1"),
                         QString::number(smtpPort),
                         smtpLogin ? u"Simple Login"_s : u"None"_s,
                         u"ann"_s,
                         u"secret"_s,
                         u"STARTTLS"_s,
                         u"None"_s};
        // An ASSERT in a void helper only returns from the helper, and the test then goes on with
        // the account missing.
        ASSERT_EQ(accounts.save(form).error(), u""_s);
        EXPECT_TRUE(accounts.close());
    }

    // Builds a window over the fixture's shared objects and shows it; it must be visible for the
    // focus and mouse checks to work.
    std::unique_ptr<ui::MailWindow> open()
    {
        // The hooks are positional: help, setup, contacts, file chooser, zip chooser, page opener,
        // file opener, browser, then the two mailbox factories, so the lambdas must stay in this
        // order.
        auto window = std::make_unique<ui::MailWindow>(
            state, prompter, cipher, active, accountTable,
            ui::MailWindow::Hooks{[this] { ++helpShown; }, [this] { ++setupShown; },
                                  [this] { ++contactsShown; }, [this] { return chosenFile; },
                                  [this] { return chosenZip; },
                                  [this](const QString& address, std::function<QString()> withPictures) {
                                      // Keeps the opened address and the callback that writes the
                                      // page with pictures, so a test can later call that callback
                                      // itself.
                                      openedAddresses << address;
                                      writeWithPictures = std::move(withPictures);
                                  },
                                  [this](const QString& path) { openedFiles << path; },
                                  // The user's browser: the consent page sends it straight back.
                                  [this](const QUrl& page) { browser.get(QNetworkRequest(page)); },
                                  makeAccountMailbox, makeWebMailbox});
        window->show();
        return window;
    }

    // Reads a line edit or a plain text memo found by its accessible name; any other widget, or
    // none at all, gives an empty string.
    QString text(ui::MailWindow& window, const char* accessibleName)
    {
        QWidget* control = test::findByAccessibleName(&window, QString::fromLatin1(accessibleName));
        if (auto* box = qobject_cast<QLineEdit*>(control))
            return box->text();
        if (auto* memo = qobject_cast<QPlainTextEdit*>(control))
            return memo->toPlainText();
        return {};
    }

    static QStringList entries(ui::MailWindow& window)
    {
        // If no list is found, the loop below never runs and the result is empty rather than a
        // crash.
        auto* list = qobject_cast<QListWidget*>(test::findByAccessibleName(&window, u"Attachments:"_s));
        QStringList texts;
        for (int i = 0; list != nullptr && i < list->count(); ++i)
            texts << list->item(i)->text();
        return texts;
    }

    // What a label of the bottom line shows; a screen reader reads the same.
    static QString shown(ui::MailWindow& window, const char* objectName)
    {
        // Looked up by object name, because the visible text of the label changes.
        auto* label = window.findChild<QLabel*>(QString::fromLatin1(objectName));
        // Returns a text that can never match an expected value, so a missing label fails the
        // comparison with a readable message instead of dereferencing null.
        if (label == nullptr)
            return QStringLiteral("no label %1").arg(QLatin1String(objectName));
        // A label whose accessible name lags behind its text fails here, with the object name in
        // the message.
        EXPECT_EQ(test::accessibleName(label), label->text()) << objectName;
        return label->text();
    }

    static QTableView* messageList(ui::MailWindow& window)
    {
        return qobject_cast<QTableView*>(test::findByAccessibleName(&window, u"Messages"_s));
    }

    // What the message list shows in a column, row by row.
    static QStringList column(QTableView* grid, int column)
    {
        QStringList texts;
        for (int row = 0; row < grid->model()->rowCount(); ++row)
            texts << grid->model()->index(row, column).data().toString();
        return texts;
    }

    // Clicks the middle of the cell in column 2, the subject column, of the given row.
    static void clickRow(QTableView* grid, int row)
    {
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                          grid->visualRect(grid->model()->index(row, 2)).center());
    }

    // Writes a message to `to` with the files listed, as a person does, and waits for the send to end.
    void compose(ui::MailWindow& window, const QString& to, const QStringList& files)
    {
        test::click(&window, u"New"_s);
        test::typeText(test::findByAccessibleName(&window, u"To EMail:"_s), to);
        test::typeText(test::findByAccessibleName(&window, u"Subject:"_s), u"Photos"_s);
        test::typeText(test::findByAccessibleName(&window, u"Message:"_s), u"Here they are."_s);
        for (const QString& file : files) {
            chosenFile = file;
            test::click(&window, u"Add"_s);
        }
    }

    // Clicks Send and returns the success flag of the first sendFinished signal.
    bool send(ui::MailWindow& window)
    {
        // The spy must exist before the click, because a send that fails at once may emit before
        // click returns.
        QSignalSpy finished(&window, &ui::MailWindow::sendFinished);
        test::click(&window, u"Send"_s);
        // Right after the click the window is either still sending or has already finished;
        // anything else means Send did nothing.
        EXPECT_TRUE(window.isSending() || !finished.isEmpty());
        // A timeout short-circuits the && so first() is never called on an empty spy.
        return (finished.isEmpty() ? finished.wait(30000) : true) && finished.first().first().toBool();
    }

    QTemporaryDir dir;
    SharedState state;
    test::ScriptedPrompter prompter;
    test::FakeClock clock;
    test::MemoryKeyStore keys;
    vault::PasswordCipher cipher{keys};
    ActiveMailAccount active;
    store::Table accountTable{store::layouts::emailCfg()}; // the program's one object of EMailCfg.cds
    QString chosenFile;
    QString chosenZip;
    QStringList openedAddresses;
    std::function<QString()> writeWithPictures; // what the tab of the page viewed last offers
    QStringList openedFiles;
    // Fetches the consent page for the browser hook, so the web-mail server's answer can reach the
    // window without a real browser.
    QNetworkAccessManager browser;
    // Empty: the window's own mailboxes.
    std::function<std::unique_ptr<Mailbox>()> makeAccountMailbox;
    std::function<std::unique_ptr<Mailbox>()> makeWebMailbox;
    // Counters raised by the help, setup and contacts hooks.
    int helpShown = 0;
    int setupShown = 0;
    int contactsShown = 0;
};

// With two accounts stored, the list shows both and From follows the current account; moving the
// selection updates From and the active account.
TEST_F(MailWindowTest, ShowingListsTheAccountsAndFillsFromAndTo)
{
    storeAccount(u"Work"_s, u"ann@work.example"_s);
    storeAccount(u"Home"_s, u"ann@home.example"_s);
    // The To field is filled from the stored addresses only when this option is on.
    state.options.autoFillTo = true;
    // Only slot 1 is set, and the expected To text below keeps a semicolon ahead of that one
    // address.
    state.options.toAddresses[1] = QStringLiteral("bob@example.org");
    auto window = open();

    // Here a list box announces its current text as its name, so it is found by its object name.
    auto* accounts = window->findChild<QComboBox*>(QStringLiteral("AccountList"));
    ASSERT_NE(accounts, nullptr);
    EXPECT_EQ(accounts->count(), 2);
    // Home, the account stored second, is the one shown first.
    EXPECT_EQ(accounts->currentText(), u"Home"_s);
    EXPECT_EQ(text(*window, "From EMail:"), u"ann@home.example"_s);
    EXPECT_EQ(text(*window, "To EMail:"), u";bob@example.org"_s);

    accounts->setFocus();
    test::pressKey(accounts, Qt::Key_Down);
    EXPECT_EQ(accounts->currentText(), u"Work"_s);
    EXPECT_EQ(text(*window, "From EMail:"), u"ann@work.example"_s);
    // Changing the list also copies the account's SMTP host into the shared ActiveMailAccount.
    EXPECT_EQ(active.smtpServer, u"127.0.0.1"_s);
}

// A 400-character account name goes into the status label; the window must keep its width and
// never need more than the screen.
TEST_F(MailWindowTest, NoTextMakesTheWindowWiderThanTheScreen)
{
    const QString longName = QString(400, u'x');
    storeAccount(u"Home"_s, u"ann@home.example"_s);
    storeAccount(longName, u"ann@long.example"_s);
    auto window = open();
    const int screenWidth = window->screen()->availableGeometry().width();
    const int widthBefore = window->width();
    EXPECT_LE(widthBefore, screenWidth) << "the window opens no wider than the screen";

    auto* accounts = window->findChild<QComboBox*>(QStringLiteral("AccountList"));
    test::pressKey(accounts, Qt::Key_Down);
    ASSERT_EQ(accounts->currentText(), longName);
    // Lets the queued layout run before the width is measured again.
    QCoreApplication::processEvents();
    auto* status = window->findChild<QLabel*>(QStringLiteral("StatusLabel"));
    const QString expected = u"Account: "_s + longName + u" Selected."_s;
    EXPECT_EQ(status->text(), expected);
    // The full text is also kept in the tooltip, so it can still be read when the label is cut
    // short.
    EXPECT_EQ(status->toolTip(), expected);
    EXPECT_EQ(window->width(), widthBefore);
    EXPECT_LE(window->minimumSizeHint().width(), screenWidth);
}

TEST_F(MailWindowTest, NewStartsAnEmptyMessageAndTheAttachmentButtonsWork)
{
    storeAccount(u"Home"_s, u"ann@home.example"_s);
    state.options.fromAddress = QStringLiteral("ann@home.example");
    auto window = open();
    // Add stays disabled until New starts a message.
    EXPECT_FALSE(test::findByAccessibleName(window.get(), u"Add"_s)->isEnabled());
    // Text typed before New must be cleared by it.
    test::typeText(test::findByAccessibleName(window.get(), u"Subject:"_s), u"left over"_s);

    test::click(window.get(), u"New"_s);
    EXPECT_EQ(shown(*window, "ModeLabel"), u" - Compose New - "_s);
    EXPECT_EQ(window->modes().modeLetter(), u'N');
    EXPECT_EQ(text(*window, "Subject:"), u""_s);
    EXPECT_TRUE(test::findByAccessibleName(window.get(), u"To EMail:"_s)->hasFocus());
    EXPECT_NE(test::findByAccessibleName(window.get(), u"Send"_s), nullptr);

    chosenFile = dir.filePath(QStringLiteral("a.txt"));
    test::click(window.get(), u"Add"_s);
    chosenFile = dir.filePath(QStringLiteral("b.txt"));
    test::click(window.get(), u"Add"_s);
    // An empty chosen file acts like a cancelled dialog, so the third Add adds nothing.
    chosenFile.clear();
    test::click(window.get(), u"Add"_s);
    EXPECT_EQ(entries(*window), (QStringList{dir.filePath(u"a.txt"_s), dir.filePath(u"b.txt"_s)}));

    auto* list = qobject_cast<QListWidget*>(test::findByAccessibleName(window.get(), u"Attachments:"_s));
    // Delete removes the selected entry, so a row must be current first.
    list->setCurrentRow(0);
    test::click(window.get(), u"Delete"_s);
    EXPECT_EQ(entries(*window), QStringList{dir.filePath(u"b.txt"_s)});

    // The zip dialog's name always gets ".zip" added.
    chosenZip = dir.filePath(QStringLiteral("photos.zip"));
    QWidget* zipBox = test::findByAccessibleName(window.get(), u"Zip File Attachment:"_s);
    // A double click on the zip field opens the zip chooser, which the hook answers with
    // chosenZip.
    QTest::mouseDClick(zipBox, Qt::LeftButton, {}, zipBox->rect().center());
    EXPECT_EQ(text(*window, "Zip File Attachment:"), dir.filePath(u"photos.zip.zip"_s));
}

TEST_F(MailWindowTest, ContactsAndThePageSourceReachTheForm)
{
    auto window = open();
    // Each added address is joined to the To field with a semicolon and no spaces.
    window->addToAddress(QStringLiteral("bob@example.org"));
    window->addToAddress(QStringLiteral("cy@example.org"));
    EXPECT_EQ(text(*window, "To EMail:"), u"bob@example.org;cy@example.org"_s);

    // forwardText on a hidden window must show it again, put the text in the message body, switch
    // to forward mode and focus To.
    window->hide();
    window->forwardText(QStringLiteral("<html>page</html>"));
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(text(*window, "Message:"), u"<html>page</html>"_s);
    EXPECT_EQ(shown(*window, "ModeLabel"), u" - Forward Message - "_s);
    EXPECT_EQ(window->modes().kind(), MailModes::Kind::Forward);
    EXPECT_EQ(window->focusWidget(), test::findByAccessibleName(window.get(), u"To EMail:"_s));

    // Each button must call its own hook exactly once.
    test::click(window.get(), u"Contacts"_s);
    test::click(window.get(), u"Help"_s);
    test::click(window.get(), u"SetUp"_s);
    EXPECT_EQ(contactsShown, 1);
    EXPECT_EQ(helpShown, 1);
    EXPECT_EQ(setupShown, 1);
}

// One real send through a local SMTP server: two recipients and one attachment arrive, the mode
// moves to sent, then back to receive, and the next message starts with no attachments.
TEST_F(MailWindowTest, ASentMessageArrivesAndTheModesMoveOn)
{
    test::SmtpTestServer server(dir.filePath(QStringLiteral("server")));
    QString error;
    ASSERT_TRUE(server.start({}, error)) << error.toStdString();
    storeAccount(u"Home"_s, u"ann@home.example"_s, server.port());
    const QString photo = dir.filePath(QStringLiteral("photo.jpg"));
    // The photo only has to exist with some bytes, so the attachment has a file to read.
    ASSERT_TRUE(test::writeFile(photo, QByteArray("\xff\xd8 picture bytes", 18)));
    auto window = open();

    compose(*window, u"bob@example.org;cy@example.org"_s, {photo});
    EXPECT_TRUE(send(*window));
    EXPECT_TRUE(prompter.warnings.isEmpty()) << prompter.warnings.join(u'\n').toStdString();
    EXPECT_EQ(shown(*window, "ModeLabel"), u" - New Message Sent - "_s);
    EXPECT_EQ(window->modes().modeLetter(), u'S');
    ASSERT_EQ(server.received().size(), 1u);
    // The two addresses typed with a semicolon must arrive as two separate SMTP recipients.
    EXPECT_EQ(server.received()[0].recipients, (QStringList{u"bob@example.org"_s, u"cy@example.org"_s}));
    // Both the quoted and unquoted filename parameter forms are accepted.
    EXPECT_TRUE(server.received()[0].raw.contains("filename=photo.jpg") ||
                server.received()[0].raw.contains("filename=\"photo.jpg\""));

    // In sent mode the Send button returns the window to receive mode, and New is offered again.
    test::click(window.get(), u"Send"_s);
    EXPECT_EQ(shown(*window, "ModeLabel"), u" - Receive Mode - "_s);
    EXPECT_NE(test::findByAccessibleName(window.get(), u"New"_s), nullptr);
    EXPECT_EQ(shown(*window, "DateLabel"), QLocale().toString(QDate::currentDate(), QLocale::ShortFormat));

    // The next message starts with an empty list: the photo does not go out again.
    compose(*window, u"bob@example.org"_s, {});
    EXPECT_TRUE(send(*window));
    ASSERT_EQ(server.received().size(), 2u);
    EXPECT_FALSE(server.received()[1].raw.contains("photo.jpg"));
}

// The server needs a login and the account sends in the clear, so the window must ask before
// sending the password and remember a yes for that account.
TEST_F(MailWindowTest, APasswordGoesOutUnencryptedOnlyOnceTheUserAgreedForThatAccount)
{
    test::SmtpTestServer server(dir.filePath(QStringLiteral("server")));
    QString error;
    test::SmtpServerSetup setup;
    setup.user = u"ann"_s;
    setup.password = u"secret"_s;
    ASSERT_TRUE(server.start(setup, error)) << error.toStdString();
    storeAccount(u"Home"_s, u"ann@home.example"_s, server.port(), 110, true);
    auto window = open();

    compose(*window, u"bob@example.org"_s, {});
    // The scripted prompter gives one answer per question; false refuses the unencrypted password.
    prompter.answers = {false};
    test::click(window.get(), u"Send"_s);
    // A refusal stops the send before it starts, so no sendFinished is waited for here.
    EXPECT_FALSE(window->isSending());
    ASSERT_EQ(prompter.questions.size(), 1);
    EXPECT_TRUE(prompter.questions[0].contains(u"127.0.0.1"_s)) << prompter.questions[0].toStdString();
    EXPECT_EQ(shown(*window, "StatusLabel"), u"The password was not sent."_s);
    EXPECT_TRUE(server.authCommandsUnderTls().empty());

    prompter.answers = {true};
    EXPECT_TRUE(send(*window)) << prompter.warnings.join(u'\n').toStdString();
    // The second send asks again, since the first answer was no; the yes is what gets remembered.
    EXPECT_EQ(prompter.questions.size(), 2);
    ASSERT_EQ(server.received().size(), 1u);
    EXPECT_EQ(server.received()[0].login, u"ann"_s);

    // Leaves sent mode before composing, as a user would.
    test::click(window.get(), u"Send"_s); // back to reading
    compose(*window, u"bob@example.org"_s, {});
    EXPECT_TRUE(send(*window));
    // A third send with the same account brings no new question.
    EXPECT_EQ(prompter.questions.size(), 2) << "asked once per account";
    EXPECT_EQ(server.received().size(), 2u);
}

// The server rejects every recipient: the send fails, the 550 reply reaches the user as a warning,
// and the form stays in compose mode with the address kept.
TEST_F(MailWindowTest, AServerRefusalIsShownAndTheMessageCanBeSentAgain)
{
    test::SmtpTestServer server(dir.filePath(QStringLiteral("server")));
    QString error;
    test::SmtpServerSetup setup;
    setup.rejectRecipients = true;
    ASSERT_TRUE(server.start(setup, error)) << error.toStdString();
    storeAccount(u"Home"_s, u"ann@home.example"_s, server.port());
    auto window = open();

    compose(*window, u"nobody@example.org"_s, {});
    EXPECT_FALSE(send(*window));
    ASSERT_EQ(prompter.warnings.size(), 1);
    EXPECT_TRUE(prompter.warnings[0].contains(QLatin1String("550"))) << prompter.warnings[0].toStdString();
    EXPECT_EQ(window->modes().modeLetter(), u'N');
    EXPECT_EQ(shown(*window, "ModeLabel"), u" - Compose New - "_s);
    EXPECT_EQ(text(*window, "To EMail:"), u"nobody@example.org"_s);
}

// Zipping is turned on with a folder that does not exist: the send still succeeds, but with no
// attachment, and the status line says why.
TEST_F(MailWindowTest, AZipInAMissingFolderIsReportedAndTheMailGoesWithoutAttachments)
{
    test::SmtpTestServer server(dir.filePath(QStringLiteral("server")));
    QString error;
    ASSERT_TRUE(server.start({}, error)) << error.toStdString();
    storeAccount(u"Home"_s, u"ann@home.example"_s, server.port());
    const QString photo = dir.filePath(QStringLiteral("photo.jpg"));
    ASSERT_TRUE(test::writeFile(photo, "picture"));
    auto window = open();

    compose(*window, u"bob@example.org"_s, {photo});
    // The checkbox makes the listed files go out as one zip at the path typed below it.
    test::click(window.get(), u"Zip Files on List in Zip File Below:"_s);
    test::typeText(test::findByAccessibleName(window.get(), u"Zip File Attachment:"_s),
                   dir.filePath(QStringLiteral("missing/photos.zip")));
    EXPECT_TRUE(send(*window));
    EXPECT_EQ(shown(*window, "StatusLabel"),
              u"Could Not Create Zip File - Invalid Folder Location - Double Click to Locate"_s);
    ASSERT_EQ(server.received().size(), 1u);
    EXPECT_FALSE(server.received()[0].raw.contains("photo"));
    // The missing folder must not be created as a side effect.
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("missing"))));
}

// A mailbox on a real POP3 server, reached over STARTTLS with the server's certificate checked.
class MailboxWindowTest : public MailWindowTest
{
protected:
    void SetUp() override
    {
        // The base SetUp must run first, since it sets the settings file written to below.
        MailWindowTest::SetUp();
        const test::TestCertificates certificates = test::makeTestCertificates(dir.filePath(u"certs"_s));
        ASSERT_TRUE(certificates.error.isEmpty()) << certificates.error.toStdString();
        QSettings(state.settingsFile, QSettings::IniFormat)
            .setValue("Mail/ExtraCertificateAuthorities", certificates.caFile);
        QString error;
        ASSERT_TRUE(server.start(certificates.serverCert, certificates.serverKey, error))
            << error.toStdString();
        // Three messages with subjects "note 1" to "note 3"; only the third has a multipart body
        // with an attachment.
        for (int i = 1; i <= 3; ++i)
            ASSERT_TRUE(
                server.deliver("From: Bob <bob@example.org>\r\nTo: ann@home.example\r\nSubject: note " +
                               QByteArray::number(i) + "\r\nDate: Fri, 6 Mar 2026 14:07:09 +0000\r\n" +
                               (i == 3 ? kAttachedBody : QByteArray("\r\nbody\r\n"))));
        // SMTP port 25 goes unused here; the POP3 port is the server's plain port, where STARTTLS
        // takes over.
        storeAccount(u"Home"_s, u"ann@home.example"_s, 25, server.plainPort());
        // Save writes into the attachments folder, which must already exist.
        QDir().mkpath(state.folders.attachmentsFolder);
    }

    // The spy is made before the click, and the receive must finish within 30 seconds or the test
    // stops.
    void receive(ui::MailWindow& window)
    {
        QSignalSpy finished(&window, &ui::MailWindow::receiveFinished);
        test::click(&window, u"Receive"_s);
        ASSERT_TRUE(finished.wait(30000));
    }

    // The attachment's filename starts with "../", so the Save check can show the file stays
    // inside the attachments folder.
    static constexpr char kAttachedBody[] =
        "MIME-Version: 1.0\r\nContent-Type: multipart/mixed; boundary=b\r\n\r\n--b\r\n"
        "Content-Type: text/plain\r\n\r\nsee the report\r\n--b\r\nContent-Type: application/pdf\r\n"
        "Content-Disposition: attachment; filename=\"../report.pdf\"\r\nContent-Transfer-Encoding: "
        "base64\r\n\r\n"
        "JVBERi0xLjQK\r\n--b--\r\n";
    test::DovecotServer server{dir.filePath(u"dovecot"_s)};
};

// Receive lists the three notes, a click reads the third, and Save, View and the Delete key each
// act on that mailbox.
TEST_F(MailboxWindowTest, ReceiveListsReadsSavesViewsAndDeletes)
{
    auto window = open();
    QTableView* grid = messageList(*window);
    receive(*window);
    EXPECT_TRUE(prompter.warnings.isEmpty()) << prompter.warnings.join(u'\n').toStdString();
    // Column 2 holds subjects; the empty string is the blank last row that follows the messages.
    EXPECT_EQ(column(grid, 2), (QStringList{u"note 1"_s, u"note 2"_s, u"note 3"_s, u""_s}));
    EXPECT_EQ(shown(*window, "ModeLabel"), u" - Receive Mode - "_s);

    QSignalSpy read(window.get(), &ui::MailWindow::readFinished);
    // Row 2 is "note 3", the message with the attachment.
    clickRow(grid, 2);
    ASSERT_TRUE(read.wait(30000));
    EXPECT_EQ(text(*window, "Subject:"), u"note 3"_s);
    EXPECT_EQ(text(*window, "Message:").trimmed(), u"see the report"_s);
    // The list shows the name as the message gives it, "../" included; only the saved file is
    // placed differently.
    EXPECT_EQ(entries(*window), QStringList{u"../report.pdf"_s});

    // The name the message gives cannot lead the file out of the attachments folder.
    qobject_cast<QListWidget*>(test::findByAccessibleName(window.get(), u"Attachments:"_s))->setCurrentRow(0);
    test::click(window.get(), u"Save"_s);
    const QString saved = state.folders.attachmentsFolder + u"/report.pdf"_s;
    EXPECT_EQ(test::readFile(saved), "%PDF-1.4\n");
    // Nothing named report.pdf may appear directly in the temporary folder.
    EXPECT_FALSE(QFile::exists(dir.filePath(u"report.pdf"_s)));

    // View writes the message to a.htm and opens it as a "File:" address through the page hook.
    test::click(window.get(), u"View"_s);
    ASSERT_EQ(openedAddresses.size(), 1);
    EXPECT_EQ(openedAddresses[0], u"File:"_s + dir.filePath(u"a.htm"_s));
    EXPECT_TRUE(test::readFile(dir.filePath(u"a.htm"_s)).contains("see the report"));
    ASSERT_TRUE(writeWithPictures);
    // The kept callback writes a second copy for showing pictures and returns its path.
    EXPECT_EQ(writeWithPictures(), dir.filePath(u"a-pictures.htm"_s));
    EXPECT_TRUE(test::readFile(dir.filePath(u"a-pictures.htm"_s)).contains("see the report"));

    // Row 0 is "note 1"; the Delete key removes it on the server, so the next Receive lists only
    // notes 2 and 3.
    grid->setCurrentIndex(grid->model()->index(0, 0));
    test::pressKey(grid, Qt::Key_Delete);
    receive(*window);
    EXPECT_EQ(column(grid, 2), (QStringList{u"note 2"_s, u"note 3"_s, u""_s}));
}

// A received part named like a file of this computer is still the received part: Forward sends what
// arrived, a double click opens the saved copy, and reading another message takes the entry away.
TEST_F(MailboxWindowTest, AnAttachmentNamedLikeALocalFileIsNeverReadFromDisk)
{
    // A local file whose full path becomes the attachment's filename in the message delivered
    // next.
    const QString local = dir.filePath(QStringLiteral("id_ed25519"));
    ASSERT_TRUE(test::writeFile(local, "the local secret"));
    ASSERT_TRUE(server.deliver("From: Eve <eve@example.org>\r\nTo: ann@home.example\r\nSubject: keys\r\n"
                               "MIME-Version: 1.0\r\nContent-Type: multipart/mixed; boundary=b\r\n\r\n"
                               "--b\r\nContent-Type: text/plain\r\n\r\nhere\r\n--b\r\n"
                               "Content-Type: application/octet-stream\r\nContent-Disposition: attachment; "
                               "filename=\"" +
                               local.toUtf8() + "\"\r\n\r\nwhat was sent\r\n--b--\r\n"));
    test::SmtpTestServer smtp(dir.filePath(QStringLiteral("smtp")));
    QString error;
    ASSERT_TRUE(smtp.start({}, error)) << error.toStdString();
    auto window = open();
    // The active account's SMTP port is pointed at this test's SMTP server after the window has
    // opened.
    active.smtpPort = smtp.port();
    QTableView* grid = messageList(*window);
    auto* list = qobject_cast<QListWidget*>(test::findByAccessibleName(window.get(), u"Attachments:"_s));
    receive(*window);
    const auto readRowAt = [&](int row) {
        QSignalSpy read(window.get(), &ui::MailWindow::readFinished);
        clickRow(grid, row);
        return read.wait(30000);
    };
    // Row 3 is this message, after the three delivered in SetUp.
    ASSERT_TRUE(readRowAt(3));
    // The entry shows the full local path, exactly as the message names it.
    ASSERT_EQ(entries(*window), QStringList{local});

    // A double click as the mouse sends it: a click, then the second press that makes it double.
    const QPoint entry = list->visualItemRect(list->item(0)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, entry);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, entry);
    ASSERT_EQ(openedFiles.size(), 1) << prompter.warnings.join(u'\n').toStdString();
    EXPECT_TRUE(openedFiles[0].startsWith(state.folders.attachmentsFolder)) << openedFiles[0].toStdString();
    EXPECT_EQ(test::readFile(openedFiles[0]), "what was sent");

    test::click(window.get(), u"Forward"_s);
    // Forward carries the received attachment; the checks below show the bytes sent are the
    // received ones, and that the local file's content never went out.
    ASSERT_TRUE(send(*window)) << prompter.warnings.join(u'\n').toStdString();
    ASSERT_EQ(smtp.received().size(), 1u);
    const ReceivedMessage forwarded = parseMessage(smtp.received()[0].raw);
    ASSERT_EQ(forwarded.attachments.size(), 1u);
    EXPECT_EQ(forwarded.attachments[0].bytes, "what was sent");
    EXPECT_FALSE(smtp.received()[0].raw.contains("the local secret"));

    test::click(window.get(), u"Send"_s); // back to reading
    clickRow(grid, 0);
    // Reading another row clears the entry at once, before that read ends, so no wait is needed.
    EXPECT_TRUE(entries(*window).isEmpty()) << "the list goes as soon as another message is read";
}

// The web-mail account, served by a stand-in for the service.
class GmailWindowTest : public MailWindowTest
{
protected:
    // Fills the web-mail server's inbox with 13 messages and writes its settings, such as the
    // client id, into the settings file.
    void SetUp() override
    {
        MailWindowTest::SetUp();
        for (int i = 1; i <= 13; ++i)
            standIn.inbox.push_back(
                {QStringLiteral("m%1").arg(i),
                 "From: Sender " + QByteArray::number(i) + " <sender" + QByteArray::number(i) +
                     "@example.com>\r\nTo: ann@example.com\r\nSubject: Message " + QByteArray::number(i) +
                     "\r\nDate: Fri, 13 Mar 2026 10:00:00 +0000\r\n" +
                     (i == 2 ? "Cc: bob@example.com\r\n" + kAttached : QByteArray("\r\nHello.\r\n"))});
        standIn.writeSettings(state.settingsFile);
    }

    // The list starts with a title row whose subject cell reads "Message", followed by the given
    // range; subjects(1, 10) gives 11 entries.
    static QStringList subjects(int from, int to)
    {
        QStringList texts{u"Message"_s};
        for (int i = from; i <= to; ++i)
            texts << QStringLiteral("Message %1").arg(i);
        return texts;
    }

    // Waits for a list that shows a message, and for that message to be read.
    static bool listed(ui::MailWindow& window)
    {
        QSignalSpy read(&window, &ui::MailWindow::readFinished);
        return read.wait(15000);
    }

    // The GMail button's style sheet shows whether web mail is in use.
    static QString buttonColour(ui::MailWindow& window)
    {
        return test::findByAccessibleName(&window, u"GMail"_s)->styleSheet();
    }

    static inline const QByteArray kAttached =
        "MIME-Version: 1.0\r\nContent-Type: multipart/mixed; boundary=b\r\n\r\n--b\r\nContent-Type: "
        "text/plain\r\n\r\nSee the plan.\r\n--b\r\nContent-Type: application/pdf\r\nContent-Disposition: "
        "attachment; filename=\"plan.pdf\"\r\nContent-Transfer-Encoding: base64\r\n\r\nJVBERi0=\r\n--b--\r\n";
    test::GmailStandIn standIn{QStringLiteral("123-test.apps.example.com"), QStringLiteral("s3cret_Value")};
};

TEST_F(GmailWindowTest, WithoutAnApplicationIdTheUserIsToldWhatIsMissing)
{
    // Without a client id the GMail button must only warn: no switch, and no consent request.
    QSettings(state.settingsFile, QSettings::IniFormat).remove("GMail/ClientId");
    auto window = open();
    test::click(window.get(), u"GMail"_s);
    EXPECT_EQ(prompter.warnings,
              QStringList{u"Please provide a valid application ID for the client component"_s});
    EXPECT_FALSE(window->isUsingGmail());
    EXPECT_EQ(standIn.consentRequests, 0);
}

// The whole web-mail path: consent, the first page of ten, reading, a reply with its attachment,
// the next page, Forward, and leaving for a stored account.
TEST_F(GmailWindowTest, TheAccountIsAuthorisedListedPageByPageReadAnsweredAndLeft)
{
    storeAccount(u"Home"_s, u"ann@home.example"_s);
    storeAccount(u"Work"_s, u"ann@work.example"_s);
    auto window = open();
    QTableView* grid = messageList(*window);
    // The colour before web mail is chosen, compared with the one it gets below.
    EXPECT_EQ(buttonColour(*window), u"background-color: #f5f5dc"_s);
    test::click(window.get(), u"GMail"_s);
    // The user agrees in the browser; the inbox is listed then and its first message shown.
    ASSERT_TRUE(listed(*window)) << prompter.warnings.join(u'\n').toStdString();
    EXPECT_TRUE(prompter.warnings.isEmpty()) << prompter.warnings.join(u'\n').toStdString();
    EXPECT_EQ(standIn.consentRequests, 1);
    // The first page holds ten messages: the title row plus Message 1 to 10.
    EXPECT_EQ(column(grid, 2), subjects(1, 10));
    EXPECT_EQ(column(grid, 0).first(), u"Date"_s);
    EXPECT_EQ(text(*window, "Subject:"), u"Message 1"_s);
    EXPECT_EQ(text(*window, "From EMail:"), u"Sender 1 <sender1@example.com>"_s);
    EXPECT_EQ(shown(*window, "StatusLabel"), u"GMail Account Selected."_s);
    // While web mail is in use the button text turns red on the same background.
    EXPECT_EQ(buttonColour(*window), u"background-color: #f5f5dc; color: #ff0000"_s);

    // Row 2 is the second message: its recipients and its attachment.
    QSignalSpy read(window.get(), &ui::MailWindow::readFinished);
    // Row 2 is Message 2, since row 0 is the title row.
    clickRow(grid, 2);
    ASSERT_TRUE(read.wait(15000));
    EXPECT_EQ(text(*window, "CC:"), u"bob@example.com"_s);
    EXPECT_EQ(entries(*window), QStringList{u"plan.pdf"_s});

    // A reply goes from the address it was sent to, to its sender, as written, with what was attached.
    test::click(window.get(), u"Reply"_s);
    EXPECT_EQ(text(*window, "From EMail:"), u"ann@example.com"_s);
    EXPECT_EQ(text(*window, "To EMail:"), u"Sender 2 <sender2@example.com>"_s);
    EXPECT_TRUE(send(*window)) << prompter.warnings.join(u'\n').toStdString();
    EXPECT_EQ(shown(*window, "StatusLabel"), u"Email was sent"_s);
    EXPECT_EQ(window->findChild<QLabel*>(QStringLiteral("StatusLabel"))->styleSheet(), u"color: #008000"_s);
    // After the send the To field has a trailing semicolon added.
    EXPECT_EQ(text(*window, "To EMail:"), u"Sender 2 <sender2@example.com>;"_s);
    ASSERT_EQ(standIn.sent.size(), 1u);
    const ReceivedMessage arrived = parseMessage(standIn.sent[0]);
    EXPECT_EQ(arrived.recipients, QStringList{u"Sender 2 <sender2@example.com>"_s});
    EXPECT_EQ(arrived.subject, u"Message 2"_s);
    // The reply text must match what was read, with no quote line added.
    EXPECT_EQ(arrived.text, u"See the plan.\n"_s) << "the text goes as read, without a line added";
    ASSERT_EQ(arrived.attachments.size(), 1u);
    EXPECT_EQ(arrived.attachments[0].name, u"plan.pdf"_s);
    EXPECT_EQ(arrived.attachments[0].bytes, "%PDF-");

    // The next receive shows the next page; Forward fetches nothing and starts without a recipient.
    QSignalSpy received(window.get(), &ui::MailWindow::receiveFinished);
    test::click(window.get(), u"Receive"_s);
    ASSERT_TRUE(received.wait(15000));
    // Thirteen messages at ten a page leave Message 11 to 13 for the second Receive.
    EXPECT_EQ(column(grid, 2), subjects(11, 13));
    // The read may end before listed() makes its spy, so a subject already showing Message 11 also
    // counts.
    ASSERT_TRUE(listed(*window) || text(*window, "Subject:") == u"Message 11"_s);
    test::click(window.get(), u"Forward"_s);
    // Forward starts with an empty To field and reads nothing from the mailbox.
    EXPECT_EQ(text(*window, "To EMail:"), u""_s);
    EXPECT_EQ(shown(*window, "ModeLabel"), u" - Forward Message - "_s);

    // Picking an account in the list leaves the web-mail account, and its messages leave the list: a row
    // left there would stand for another message of the POP3 mailbox.
    auto* accounts = window->findChild<QComboBox*>(u"AccountList"_s);
    accounts->setFocus();
    test::pressKey(accounts, Qt::Key_Down);
    EXPECT_FALSE(window->isUsingGmail());
    EXPECT_EQ(buttonColour(*window), u"background-color: #f5f5dc"_s);
    EXPECT_EQ(shown(*window, "StatusLabel"), u"Account: "_s + accounts->currentText() + u" Selected."_s);
    // A row left over would point at a message of the other mailbox, so the list must be empty.
    EXPECT_EQ(grid->model()->rowCount(), 0);
}

// A mailbox that lists the ids it is given, each with the subject "Subject <id>", reads each as a message
// whose subject names its id, and keeps what it was asked to read, remove and stop. A listing can be held
// back after some headers until the test finishes it.
class FakeMailbox : public Mailbox
{
public:
    // Takes the mailbox's habits, passed on to Mailbox, and the ids it lists, in order.
    FakeMailbox(MailboxHabits habits, QStringList ids) : Mailbox(std::move(habits)), ids_(std::move(ids)) {}

    // Every call counts as a listing; listed is sent only when the whole list was given.
    void list() override
    {
        ++listings;
        emit listStarted();
        // With ids 1, 2, 3 and holdAfter 1, only header 1 goes out and listed is held back.
        for (const QString& id : ids_.mid(0, holdAfter < 0 ? ids_.size() : holdAfter))
            emit headerListed(header(id));
        if (holdAfter < 0)
            emit listed({});
    }
    // Sends the headers left after holdAfter and then listed; with holdAfter 1 that is headers 2
    // and 3.
    void finishListing()
    {
        for (const QString& id : ids_.mid(holdAfter))
            emit headerListed(header(id));
        emit listed({});
    }
    // Only counts the call, so a test can see that Stop reached this mailbox.
    void stopListing() override { ++stops; }
    // Answers each read at once, inside the call, with the subject "read " plus the id.
    void read(const QString& id) override
    {
        reads << id;
        ReceivedMessage message;
        message.subject = QStringLiteral("read ") + id;
        emit messageRead(message);
    }
    // Only records the id and emits nothing, so the window's list stays as it was.
    void remove(const QString& id) override { removed << id; }
    // Reports the send as ended at once with an empty result.
    void send(const Draft&) override { emit sendFinished({}); }

    qsizetype holdAfter = -1; // the listing stops after this many headers until finishListing
    int listings = 0;
    int stops = 0;
    QStringList reads;
    QStringList removed;

private:
    // Gives each header its id and the subject "Subject " plus the id, with every other field left
    // empty.
    static MessageHeader header(const QString& id) { return {id, {}, {}, QStringLiteral("Subject ") + id}; }

    QStringList ids_;
};

// The window over stand-in mailboxes that look and act as the real two do.
class FakeMailboxWindowTest : public MailWindowTest
{
protected:
    // The factories return new fakes and keep a raw pointer to each; the window owns the box, so
    // the pointers are only used while it lives.
    void SetUp() override
    {
        MailWindowTest::SetUp();
        makeAccountMailbox = [this] {
            // Three ids with POP3 habits, so its list shows three messages and a blank last row.
            auto box = std::make_unique<FakeMailbox>(pop3Habits(), QStringList{u"1"_s, u"2"_s, u"3"_s});
            account = box.get();
            return box;
        };
        makeWebMailbox = [this] {
            // Three ids with web-mail habits, so its list starts with the title row instead.
            auto box =
                std::make_unique<FakeMailbox>(webMailHabits(), QStringList{u"18c2"_s, u"18a7"_s, u"1901"_s});
            web = box.get();
            return box;
        };
    }

    // Makes a row current without a click, so no read is started.
    static void selectRow(QTableView* grid, int row) { grid->setCurrentIndex(grid->model()->index(row, 0)); }

    FakeMailbox* account = nullptr;
    FakeMailbox* web = nullptr;
};

// One mailbox's expected list layout, used by MailboxRowsTest.
struct MailboxCase
{
    const char* name;
    QString chosenBy;   // the button that lists the mailbox
    QStringList rows;   // what each row shows in its last column
    QStringList rowIds; // the message each row stands for; empty for none
    QString readAtOnce; // the message read as soon as the list is there
};

// Lets googletest print a case by its name alone.
void PrintTo(const MailboxCase& c, std::ostream* out)
{
    *out << c.name;
}

class MailboxRowsTest : public FakeMailboxWindowTest, public ::testing::WithParamInterface<MailboxCase>
{
};

// A click, the Delete key and the Delete Message button reach the message the row shows, in either
// mailbox; the rows around the messages (titles, the empty last row) reach none.
TEST_P(MailboxRowsTest, EveryRowReachesTheMessageItShows)
{
    // For the Pop3 case, rows 0 to 2 are messages 1 to 3 and row 3 is empty; for the WebMail case,
    // row 0 is the title row.
    const MailboxCase& c = GetParam();
    auto window = open();
    QTableView* grid = messageList(*window);
    test::click(window.get(), c.chosenBy);
    // The flag tells which fake the window is listing.
    FakeMailbox* box = window->isUsingGmail() ? web : account;
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(column(grid, 2), c.rows);
    // Web mail reads its first message as soon as it is listed; POP3 reads none.
    EXPECT_EQ(box->reads, c.readAtOnce.isEmpty() ? QStringList() : QStringList{c.readAtOnce});
    QStringList messageIds = c.rowIds;
    // Dropping the empty ids leaves only real messages: 1, 2, 3 or 18c2, 18a7, 1901.
    messageIds.removeAll(QString());

    box->reads.clear();
    // Every row is clicked, the title and blank rows too, and those must start no read.
    for (int row = 0; row < c.rowIds.size(); ++row)
        clickRow(grid, row);
    EXPECT_EQ(box->reads, messageIds);
    // The last real message read fills the subject, so "read 3" or "read 1901".
    EXPECT_EQ(text(*window, "Subject:"), u"read "_s + messageIds.last());

    // The Delete key on every row must remove each real message once, in order.
    for (int row = 0; row < c.rowIds.size(); ++row) {
        selectRow(grid, row);
        test::pressKey(grid, Qt::Key_Delete);
    }
    EXPECT_EQ(box->removed, messageIds);
    // The first message's row is 0 for POP3 and 1 for web mail; the button removes that message
    // once more.
    selectRow(grid, int(c.rowIds.indexOf(messageIds.first())));
    test::click(window.get(), u"Delete Message"_s);
    EXPECT_EQ(box->removed.last(), messageIds.first());

    // The list stays as it was after a removal, each row with its own message.
    box->reads.clear();
    // The second message's row is 1 for POP3 and 2 for web mail; it must still read that message.
    clickRow(grid, int(c.rowIds.indexOf(messageIds[1])));
    EXPECT_EQ(box->reads, QStringList{messageIds[1]});
    // The POP3 fake exists from the moment the window opens, so it can be checked here: nothing
    // was read or removed from it.
    if (box == web) {
        EXPECT_TRUE(account->reads.isEmpty());
        EXPECT_TRUE(account->removed.isEmpty());
    }
}

// One case per mailbox; the lambda names each test after its case.
INSTANTIATE_TEST_SUITE_P(
    Mailboxes, MailboxRowsTest,
    ::testing::Values(MailboxCase{"Pop3",
                                  u"Receive"_s,
                                  {u"Subject 1"_s, u"Subject 2"_s, u"Subject 3"_s, u""_s},
                                  {u"1"_s, u"2"_s, u"3"_s, u""_s},
                                  {}},
                      MailboxCase{"WebMail",
                                  u"GMail"_s,
                                  {u"Message"_s, u"Subject 18c2"_s, u"Subject 18a7"_s, u"Subject 1901"_s},
                                  {u""_s, u"18c2"_s, u"18a7"_s, u"1901"_s},
                                  u"18c2"_s}),
    [](const ::testing::TestParamInfo<MailboxCase>& info) { return std::string(info.param.name); });

// The list belongs to the mailbox in use: one left while it was still listing adds no row to the other's
// list, and Stop still stops its listing.
TEST_F(FakeMailboxWindowTest, AMailboxLeftWhileListingAddsNoRowToTheOthersList)
{
    auto window = open();
    QTableView* grid = messageList(*window);
    // The POP3 listing stops after its first header, so the window is still receiving when GMail
    // is clicked.
    account->holdAfter = 1;
    test::click(window.get(), u"Receive"_s);
    // One message row plus the blank last row so far.
    EXPECT_EQ(column(grid, 2), (QStringList{u"Subject 1"_s, u""_s}));
    ASSERT_TRUE(window->isReceiving());

    test::click(window.get(), u"GMail"_s);
    ASSERT_NE(web, nullptr);
    EXPECT_TRUE(window->isUsingGmail());
    // Switching clears the rows that came from the POP3 listing.
    EXPECT_EQ(grid->model()->rowCount(), 0);
    // The web mailbox is made but not listed while the other's listing is still running.
    EXPECT_EQ(web->listings, 0) << "one listing at a time";
    // Stop reaches the mailbox still listing, not the one now chosen.
    test::click(window.get(), u"Stop"_s);
    EXPECT_EQ(account->stops, 1);

    // The held headers now arrive late; they must add no row, and the receive must end.
    account->finishListing();
    EXPECT_FALSE(window->isReceiving());
    EXPECT_EQ(grid->model()->rowCount(), 0);

    // With the old listing over, Receive lists the web mailbox.
    test::click(window.get(), u"Receive"_s);
    EXPECT_EQ(column(grid, 2),
              (QStringList{u"Message"_s, u"Subject 18c2"_s, u"Subject 18a7"_s, u"Subject 1901"_s}));
    // Row 3 is the last message, 1901; deleting it must reach only the web mailbox.
    selectRow(grid, 3);
    test::pressKey(grid, Qt::Key_Delete);
    EXPECT_EQ(web->removed, QStringList{u"1901"_s});
    EXPECT_TRUE(account->removed.isEmpty());
}

} // namespace
