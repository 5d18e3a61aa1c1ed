#include "app/ui/AppWindows.h"
#include "app/ui/MainWindow.h"
#include "app/ui/TermSignals.h"
#include "mail/ui/ContactsWindow.h"
#include "mail/ui/MailSetupWindow.h"
#include "store/TableFile.h"
#include "vault/ui/PasswordsWindow.h"

#include "TestSupport.h"
#include "UiSupport.h"

#include <QApplication>
#include <QLineEdit>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

using namespace orvane;
using namespace orvane::app::ui;
using orvane::app::StartContext;

namespace {

// The program on a working folder that outlives it, started and ended as a person does. The keyring (the
// key store) outlives it too, as the desktop's does.
class Program
{
public:
    Program(const QString& folder, vault::KeyStore& keys)
        : main_(StartContext{folder, {}, PathStyle::linuxStyle(), folder}, prompter, clock_),
          windows_(main_, prompter, clock_, keys)
    {
        main_.show();
    }

    enum class End
    {
        Close, // the main window's ×
        Signal // SIGTERM, as a logout sends it
    };
    void end(End how)
    {
        if (how == End::Signal) {
            closeOnTermSignals(&main_);
            std::raise(SIGTERM);
            ASSERT_TRUE(QTest::qWaitFor([this] { return !main_.isVisible(); }, 10000));
        } else {
            main_.close();
        }
    }

    AppWindows& windows() { return windows_; }
    test::ScriptedPrompter prompter;

private:
    test::FakeClock clock_;
    MainWindow main_;
    AppWindows windows_;
};

// How a window is closed once the row is saved.
enum class Close
{
    Accept, // its OK button, or Enter where it has none
    Cancel, // Esc, as its Cancel button does
    Cross   // the title bar's ×
};

void closeWindow(QDialog& window, Close how)
{
    switch (how) {
    case Close::Accept:
        if (QWidget* ok = test::findByAccessibleName(&window, QStringLiteral("OK")))
            QTest::mouseClick(ok, Qt::LeftButton);
        else
            window.close();
        break;
    case Close::Cancel:
        QTest::keyClick(window.windowHandle(), Qt::Key_Escape);
        break;
    case Close::Cross:
        window.close();
        break;
    }
    EXPECT_FALSE(window.isVisible());
}

// A window that saves, what a person types into it, and how the saved row shows after a restart.
struct SavingWindow
{
    const char* what;
    WindowId id;
    const char* fileName;
    QString savedText; // what the row holds, in the file and on the window
    std::function<void(Program&)> openOthersFirst;
    std::function<void(QDialog&)> typeAndSave;
    std::function<QString(QDialog&)> shown;
};

std::vector<SavingWindow> savingWindows()
{
    return {
        {"a mail account", WindowId::MailSetup, "EMailCfg.cds", u"Home"_s,
         // The mail window holds the accounts table open first, as a person opens SetUp from it.
         [](Program& p) { p.windows().show(WindowId::Mail); },
         [](QDialog& w) {
             auto& setup = static_cast<mail::ui::MailSetupWindow&>(w);
             test::typeText(setup.accountNameBox(), u"Home"_s);
             test::typeText(setup.emailBox(), u"ann@example.com"_s);
             test::typeText(setup.popServerBox(), u"pop.example.com"_s);
             test::typeText(setup.popAccountBox(), u"ann"_s);
             test::typeText(setup.popPasswordBox(), u"pop-secret"_s);
             test::clickTab(setup.pages(), 1);
             test::typeText(setup.smtpAccountBox(), u"ann"_s);
             test::typeText(setup.smtpPasswordBox(), u"smtp-secret"_s);
             test::click(&setup, QStringLiteral("Save"));
         },
         [](QDialog& w) { return static_cast<mail::ui::MailSetupWindow&>(w).accountNameBox()->text(); }},
        {"a contact",
         WindowId::Contacts,
         "EMailAddr.cds",
         u"Carol"_s,
         {},
         [](QDialog& w) {
             auto& contacts = static_cast<mail::ui::ContactsWindow&>(w);
             test::click(&contacts, QStringLiteral("New"));
             test::typeText(contacts.nameBox(), u"Carol"_s);
             test::typeText(contacts.addressBox(), u"carol@example.org"_s);
             test::click(&contacts, QStringLiteral("Save"));
         },
         [](QDialog& w) { return static_cast<mail::ui::ContactsWindow&>(w).nameBox()->text(); }},
        {"a site password",
         WindowId::Passwords,
         "Passwords.cds",
         u"ann"_s,
         {},
         [](QDialog& w) {
             auto& passwords = static_cast<vault::ui::PasswordsWindow&>(w);
             test::typeText(passwords.userIdBox(), u"ann"_s);
             test::typeText(passwords.passwordBox(), u"site-secret"_s);
             test::click(&passwords, QStringLiteral("Save Password"));
         },
         [](QDialog& w) { return static_cast<vault::ui::PasswordsWindow&>(w).userIdBox()->text(); }},
    };
}

bool fileHolds(const QString& path, const QString& fileName, const QString& text)
{
    const store::TableLayout* layout = store::layouts::byFileName(fileName);
    if (!layout)
        return false;
    const Result<store::TableContent> read = store::tablefile::read(path, *layout);
    if (!read)
        return false;
    for (const auto& record : read->records) {
        for (qsizetype field = 0; field < record->values.size(); ++field) {
            if (record->values[field].toString() == text)
                return true;
        }
    }
    return false;
}

// Every saved row survives the window's close (three ways), the program's end (two ways) and a restart:
// it is in its file after the program ended, and the window shows it again in the next run.
TEST(SavedRowsTest, ARowSavedThroughItsWindowIsThereAfterTheProgramStartsAgain)
{
    test::MemoryKeyStore keyring;
    for (const SavingWindow& saving : savingWindows()) {
        for (Close close : {Close::Accept, Close::Cancel, Close::Cross}) {
            for (Program::End end : {Program::End::Close, Program::End::Signal}) {
                const std::string where = std::string(saving.what) + ", closed " +
                                          std::to_string(int(close)) + ", ended " + std::to_string(int(end));
                QTemporaryDir folder;
                {
                    Program first(folder.path(), keyring);
                    if (saving.openOthersFirst)
                        saving.openOthersFirst(first);
                    first.windows().show(saving.id);
                    QDialog& window = first.windows().window(saving.id);
                    saving.typeAndSave(window);
                    closeWindow(window, close);
                    first.end(end);
                    EXPECT_TRUE(first.prompter.warnings.isEmpty())
                        << where << ": " << first.prompter.warnings.join(u'\n').toStdString();
                }
                const QString path = folder.filePath(QString::fromLatin1(saving.fileName));
                EXPECT_TRUE(fileHolds(path, QString::fromLatin1(saving.fileName), saving.savedText)) << where;
                Program second(folder.path(), keyring);
                second.windows().show(saving.id);
                EXPECT_EQ(saving.shown(second.windows().window(saving.id)), saving.savedText) << where;
                second.end(Program::End::Close);
            }
        }
    }
}

} // namespace
