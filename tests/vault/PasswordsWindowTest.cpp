/*
 * Tests PasswordsWindow against a real Passwords file in a temporary directory. A scripted
 * prompter records warnings and questions and supplies answers. A recording hook collects the
 * pages opened with Go, and a lambda reports the active tab's page. make() reads the file again
 * for each window, as a new start of the program would. Tests check what the window shows, reopen
 * it to read logins back, and inspect the file bytes or a separate Passwords reader to see what
 * was actually written.
 */
#include "vault/ui/PasswordsWindow.h"

#include "app/StartUp.h"
#include "vault/KeyStore.h"
#include "vault/PasswordCipher.h"

#include "TestSupport.h"
#include "UiSupport.h"

#include <QLineEdit>
#include <deque>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <sqlite3.h>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

using namespace orvane;
using namespace orvane::vault;

namespace {

// Typed with the keyboard: spaces and both quotes, which a character substitution used to drop.
const QString kPassword = QStringLiteral("correct \"horse\" 'battery'");

class PasswordsWindowTest : public ::testing::Test
{
protected:
    // Points the shared state at the temporary directory with Linux path conventions, so
    // Passwords.cds is created there.
    void SetUp() override { app::prepareState(state, dir.path(), PathStyle::linuxStyle(), dir.path()); }

    // Each window shows the logins as read from the file when it is made, as the program's first is.
    std::unique_ptr<ui::PasswordsWindow> make()
    {
        // A deque keeps earlier elements in place when a new one is added, so a Passwords passed
        // by reference to an earlier window stays valid.
        Passwords& passwords = readLogins.emplace_back(state, clock);
        EXPECT_TRUE(passwords.open());
        return std::make_unique<ui::PasswordsWindow>(
            prompter, passwords, cipher,
            ui::PasswordsWindow::Hooks{opened.hook(), [] {}, [this] { return page; }});
    }

    std::unique_ptr<ui::PasswordsWindow> open()
    {
        auto window = make();
        window->show();
        return window;
    }

    // Raw file contents, used to show that no plaintext reaches the disk.
    QByteArray fileBytes() const { return test::readFile(dir.filePath(u"Passwords.cds"_s)); }

    QTemporaryDir dir;
    SharedState state;
    test::ScriptedPrompter prompter;
    test::FakeClock clock;
    test::MemoryKeyStore keys;
    PasswordCipher cipher{keys};
    CurrentPage page{u"Example News"_s, u"http://example.com/news"_s}; // the active tab's
    test::OpenedPages opened;
    std::deque<Passwords> readLogins;
};

TEST_F(PasswordsWindowTest, ANewLoginCarriesThePageAndIsStoredEncrypted)
{
    {
        auto window = open();
        EXPECT_EQ(window->windowTitle(), u"Passwords"_s);
        EXPECT_EQ(window->nameBox()->text(), u"Example News"_s);
        EXPECT_EQ(window->urlBox()->text(), u"http://example.com/news"_s);
        test::typeText(window->userIdBox(), u"ann"_s);
        test::typeText(window->passwordBox(), kPassword);
        EXPECT_EQ(window->passwordBox()->echoMode(), QLineEdit::Password);
        // After saving, no grid column may show any part of the password.
        test::click(window.get(), u"Save Password"_s);
        EXPECT_TRUE(prompter.warnings.isEmpty()) << prompter.warnings.join(u'\n').toStdString();
        ASSERT_EQ(window->passwordGrid()->rowCount(), 1);
        for (int column = 0; column < window->passwordGrid()->columnCount(); ++column) {
            const QTableWidgetItem* cell = window->passwordGrid()->item(0, column);
            EXPECT_FALSE(cell && cell->text().contains(u"horse"_s)) << column;
        }
    }
    // By now the first window has been destroyed, and the file must hold neither the whole
    // password nor a word from it.
    const QByteArray bytes = fileBytes();
    ASSERT_FALSE(bytes.isEmpty());
    EXPECT_FALSE(bytes.contains(kPassword.toUtf8()));
    EXPECT_FALSE(bytes.contains("horse"));

    // Read back by a new window: masked until the bulb is clicked, masked again by the second click.
    auto window = open();
    EXPECT_EQ(window->userIdBox()->text(), u"ann"_s);
    EXPECT_EQ(window->passwordBox()->text(), kPassword);
    EXPECT_EQ(window->passwordBox()->echoMode(), QLineEdit::Password);
    // The same button is found by its changing label, "Show Password" and then "Hide Password".
    test::click(window.get(), u"Show Password"_s);
    EXPECT_EQ(window->passwordBox()->echoMode(), QLineEdit::Normal);
    test::click(window.get(), u"Hide Password"_s);
    EXPECT_EQ(window->passwordBox()->echoMode(), QLineEdit::Password);

    // Go sends the stored address and site name through the opened-page hook.
    test::click(window.get(), u"Go"_s);
    EXPECT_EQ(opened.addresses, QStringList{u"http://example.com/news"_s});
    EXPECT_EQ(opened.names.back(), u"Example News"_s);
}

// A window made before any page exists takes the page when it is shown, and building it does not
// fetch the key.
TEST_F(PasswordsWindowTest, TheFirstLoginTakesThePageShownWhenTheWindowOpens)
{
    page = {};
    auto window = make(); // made at start, before any page
    EXPECT_TRUE(window->urlBox()->text().isEmpty());
    EXPECT_EQ(keys.asked, 0); // the key is not asked for while the program starts
    page = {u"Example News"_s, u"http://example.com/news"_s};
    window->show();
    EXPECT_EQ(window->nameBox()->text(), u"Example News"_s);
    EXPECT_EQ(window->urlBox()->text(), u"http://example.com/news"_s);
}

// A delete stays in memory until Passwords is closed. A separate reader sees 2 records before the
// close and 1 after, and the row begun by Add but never saved is not written.
TEST_F(PasswordsWindowTest, ADeleteWithoutSaveReachesTheFileWhenTheTableCloses)
{
    auto window = open();
    test::typeText(window->passwordBox(), u"first"_s);
    test::click(window.get(), u"Save Password"_s);
    page = {u"Other"_s, u"http://other.org/"_s};
    test::click(window.get(), u"Add Password"_s);
    EXPECT_EQ(window->urlBox()->text(), u"http://other.org/"_s);
    EXPECT_TRUE(window->passwordBox()->text().isEmpty()); // a new login starts without a password
    test::typeText(window->passwordBox(), u"second"_s);
    test::click(window.get(), u"Save Password"_s);
    ASSERT_EQ(window->passwordGrid()->rowCount(), 2);

    prompter.answers = {true};
    test::click(window.get(), u"Delete Password"_s);
    // The confirmation names the login by its site name.
    EXPECT_EQ(prompter.questions.last(), u"Do you want to Delete Password for - Other ?"_s);
    EXPECT_EQ(window->passwordGrid()->rowCount(), 1);
    Passwords stored(state, clock);
    EXPECT_TRUE(stored.open());
    EXPECT_EQ(stored.table.recordCount(), 2);  // not written yet
    test::click(window.get(), u"Add Password"_s); // begun, never saved
    ASSERT_TRUE(window->passwords().close());
    EXPECT_TRUE(stored.open());
    EXPECT_EQ(stored.table.recordCount(), 1);
}

// An unreadable stored password must produce a warning and an empty box, and saving other fields
// must leave the stored value untouched.
TEST_F(PasswordsWindowTest, APasswordThatCannotBeReadIsReportedAndKept)
{
    {
        auto window = open();
        test::typeText(window->passwordBox(), kPassword);
        test::click(window.get(), u"Save Password"_s);
    }
    // Releases every Passwords on the file before SQLite edits it directly.
    readLogins.clear(); // as at the program's end: the file is let go
    sqlite3* db = nullptr;
    sqlite3_open(QFile::encodeName(dir.filePath(u"Passwords.cds"_s)).constData(), &db);
    // Appending 'x' to every stored Password corrupts the values while keeping the rows valid.
    ASSERT_EQ(sqlite3_exec(db, "UPDATE Passwords SET Password = Password || 'x'", nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    const QByteArray damaged = fileBytes();

    auto window = open();
    ASSERT_FALSE(prompter.warnings.isEmpty());
    EXPECT_TRUE(prompter.warnings.last().contains(u"could not be read"_s));
    EXPECT_TRUE(window->passwordBox()->text().isEmpty());
    // Saving the other boxes leaves the stored value as it was rather than emptying it.
    test::typeText(window->userIdBox(), u"bob"_s);
    test::click(window.get(), u"Save Password"_s);
    Passwords stored(state, clock);
    EXPECT_TRUE(stored.open());
    EXPECT_EQ(stored.current(PasswordUserID), u"bob"_s);
    // The trailing 'x' shows the damaged value was written back unchanged rather than replaced.
    EXPECT_TRUE(stored.current(PasswordStored).endsWith(u'x'));
}

} // namespace
