/*
 * Drives the help window through its page requests, its Find panel and search box, and its About
 * button. It uses a temporary working folder and a scripted prompter that collects warnings
 * instead of showing them. The fixture's hook gathers every address the window asks to open
 * outside itself, so About can be checked without starting a browser. A last test builds the whole
 * program and clicks each window's Help button, checking that the help window turns to a page file
 * that exists.
 */
#include "help/ui/HelpWindow.h"

#include "app/StartUp.h"

#include "ProgramUnderTest.h"
#include "TestSupport.h"
#include "UiSupport.h"

#include <QComboBox>
#include <QFileInfo>
#include <QListWidget>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QWebEngineView>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

using namespace orvane;
using namespace orvane::help::ui;

namespace {

// Each test gets a fresh state in its own temporary folder and a new help window wired to the
// recording hook.
class HelpWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        app::prepareState(state, dir.path(), PathStyle::linuxStyle(), dir.path());
        // The settings file lives in the temporary folder. The About test writes the companion
        // page address there, and the window reads it on the next click.
        state.settingsFile = dir.filePath(u"Orvane.ini"_s);
        // The hook appends each address the window asks to open to `opened`; it captures `this`,
        // so it relies on the fixture outliving the window.
        window = std::make_unique<HelpWindow>(
            state, prompter, HelpWindow::Hooks{[this](const QString& address) { opened << address; }});
    }

    // Sets the requested page and then shows the window, which is when the window loads it.
    void showAsking(const char* page)
    {
        window->setPage(QString::fromLatin1(page));
        window->show();
    }

    // Builds the expected address by plain concatenation with the help folder, the same form
    // requestedPage is compared against.
    QUrl page(const QString& file) const { return QUrl::fromLocalFile(state.folders.helpFolder + file); }
    // Assumes a topic is selected; currentItem would be null otherwise.
    QString topic() const { return window->indexList()->currentItem()->text(); }

    // Clicks once before the double click, as a real double click starts with a press and release,
    // so the row is current when the double click arrives.
    void doubleClickTopic(int row)
    {
        QListWidget* list = window->indexList();
        const QPoint at = list->visualItemRect(list->item(row)).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    }

    // What the window shows: the Find panel, the page, and whether the next Find closes the panel.
    void expectShown(bool panel, bool page, bool findOpen) const
    {
        EXPECT_EQ(window->findPanel()->isVisible(), panel);
        EXPECT_EQ(window->browser()->isVisible(), page);
        EXPECT_EQ(window->findShown(), findOpen);
    }

    QTemporaryDir dir;
    SharedState state;
    test::ScriptedPrompter prompter;
    QStringList opened;
    // Declared last so it is destroyed first, before the prompter and the `opened` list that its
    // hook and constructor refer to.
    std::unique_ptr<HelpWindow> window;
};

TEST_F(HelpWindowTest, EachShowingLoadsThePageAskedForWhateverTheLetterCaseOfItsName)
{
    EXPECT_EQ(window->windowTitle(), u"Help with Orvane"_s);
    EXPECT_TRUE(prompter.warnings.isEmpty()) << prompter.warnings.join(u"\n"_s).toStdString();
    showAsking("set_orvane_colors.htm");
    EXPECT_EQ(window->requestedPage(), page(u"set_orvane_colors.htm"_s));
    EXPECT_TRUE(window->browser()->isVisible());

    window->hide();
    // Blanks around the name are dropped and the file is looked up in lower case, so " Index.htm "
    // resolves to index.htm.
    showAsking(" Index.htm ");
    EXPECT_EQ(window->requestedPage(), page(u"index.htm"_s));
    EXPECT_TRUE(QFileInfo::exists(window->requestedPage().toLocalFile()));

    showAsking("using_orvane.htm");
    // The Index button requests index.htm, while page() keeps the name as "Index.htm", so the name
    // and the file address can differ in letter case.
    test::click(window.get(), u"Index"_s);
    EXPECT_EQ(window->requestedPage(), page(u"index.htm"_s));
    EXPECT_EQ(window->page(), u"Index.htm"_s);
    for (const QString& caption : {u"Next"_s, u"Prior"_s, u"Find"_s, u"About"_s})
        EXPECT_NE(test::findByAccessibleName(window.get(), caption), nullptr) << caption.toStdString();
}

TEST_F(HelpWindowTest, TypingInTheSearchBoxSelectsTheFirstTopicThatStartsWithIt)
{
    showAsking("index.htm");
    test::click(window.get(), u"Find"_s);
    expectShown(true, false, true);
    EXPECT_EQ(window->focusWidget(), window->searchBox());
    // Opening Find puts focus in the search box over an index of 40 topics.
    EXPECT_EQ(window->indexList()->count(), 40);

    test::typeText(window->searchBox(), u"set"_s);
    EXPECT_EQ(topic(), u"Set Orvane Colors"_s);
    for (int i = 0; i < 3; ++i)
        test::pressKey(window->searchBox(), Qt::Key_Backspace);
    EXPECT_EQ(topic(), u"About Orvane"_s); // the empty text matches the first topic
    // Matching ignores letter case: "SET Orvane O" selects "Set Orvane Options".
    test::typeText(window->searchBox(), u"SET Orvane O"_s);
    EXPECT_EQ(topic(), u"Set Orvane Options"_s);
    test::typeText(window->searchBox(), u"x"_s); // no topic: the selection stays
    EXPECT_EQ(topic(), u"Set Orvane Options"_s);
}

TEST_F(HelpWindowTest, EnterKeepsTheTypedTextInTheDropDownUntilTheWindowIsShownAgain)
{
    showAsking("index.htm");
    QComboBox* box = window->searchBox();
    // The drop-down starts with the same 40 entries, including both "index.htm" and "Index.htm",
    // which differ only in case.
    EXPECT_EQ(box->count(), 40);
    EXPECT_EQ(box->itemText(4), u"index.htm"_s);
    EXPECT_EQ(box->itemText(33), u"Index.htm"_s);
    test::click(window.get(), u"Find"_s);
    test::typeText(box, u"colors"_s);
    // Each Return appends the typed text, even when it repeats the last entry, so two presses take
    // the count from 40 to 42.
    test::pressKey(box, Qt::Key_Return);
    test::pressKey(box, Qt::Key_Return); // repeats are kept too
    EXPECT_EQ(box->count(), 42);
    EXPECT_EQ(box->itemText(41), u"colors"_s);
    EXPECT_EQ(window->requestedPage(), page(u"index.htm"_s)); // Enter opens no page
    EXPECT_TRUE(window->isVisible());

    window->hide();
    window->show();
    // Showing the window again drops the typed entries and returns to the 40 topics.
    EXPECT_EQ(box->count(), 40);
}

TEST_F(HelpWindowTest, ADoubleClickedTopicOpensItsPageAndTheNextFindHidesThePanel)
{
    showAsking("index.htm");
    test::click(window.get(), u"Find"_s);
    // Row 28 is the topic whose page is set_orvane_colors.htm, and row 33 is the one for
    // index.htm.
    doubleClickTopic(28);
    EXPECT_EQ(window->requestedPage(), page(u"set_orvane_colors.htm"_s));
    // After a double click the panel and the page are both visible, and Find still counts as open.
    expectShown(true, true, true);
    doubleClickTopic(33);
    EXPECT_EQ(window->requestedPage(), page(u"index.htm"_s));

    test::click(window.get(), u"Find"_s);
    // Because Find was open, this click closes the panel and leaves only the page.
    expectShown(false, true, false);
}

TEST_F(HelpWindowTest, ShowingAgainForgetsTheFindStateButNotThePanel)
{
    showAsking("index.htm");
    test::click(window.get(), u"Find"_s);
    window->hide();
    showAsking("index.htm");
    // Showing the window resets the Find state but leaves the panel as it was, so the next Find
    // opens it again with the page hidden.
    EXPECT_FALSE(window->findShown());
    EXPECT_TRUE(window->findPanel()->isVisible());
    test::click(window.get(), u"Find"_s);
    expectShown(true, false, true);
}

TEST_F(HelpWindowTest, AboutOpensTheCompanionAppsPageOnceItsAddressIsSet)
{
    showAsking("index.htm");
    test::click(window.get(), u"About"_s);
    EXPECT_TRUE(opened.isEmpty());
    // With no address stored, About warns once and opens nothing.
    ASSERT_EQ(prompter.warnings.size(), 1);
    EXPECT_TRUE(prompter.warnings.front().startsWith(u"No address is set for the companion app's page."_s));

    // The temporary QSettings writes to the file when it is destroyed at the end of the statement,
    // before the next click reads it.
    QSettings(state.settingsFile, QSettings::IniFormat)
        .setValue(HelpWindow::companionPageKey(), u"https://apps.example/orvane"_s);
    test::click(window.get(), u"About"_s);
    EXPECT_EQ(opened, QStringList{u"https://apps.example/orvane"_s});
    // Once the address is set, About opens it and adds no further warning.
    EXPECT_EQ(prompter.warnings.size(), 1);
}

// Every window's Help button turns the help window, open or not, to a page of the manual.
TEST(HelpButtonsTest, EveryWindowsHelpOpensAnExistingPage)
{
    using app::ui::WindowId;
    // Builds the main window together with all its dialogs, sharing one state, so the Help window
    // here is the one the other windows turn to.
    test::ProgramUnderTest program;
    app::ui::MainWindow& main = *program.main;
    app::ui::AppWindows& windows = *program.windows;
    // window() returns every window as a QDialog, so the help window is cast back to its own type.
    auto& help = static_cast<HelpWindow&>(windows.window(WindowId::Help));

    const std::pair<WindowId, QString> asked[] = {
        {WindowId::ListEditor, u"creating_and_using_favorite_list.htm"_s},
        {WindowId::AddPage, u"creating_and_using_favorites.htm"_s},
        {WindowId::Bookmarks, u"creating_and_using_book_marks.htm"_s},
        {WindowId::Options, u"set_orvane_option.htm"_s},
        {WindowId::Source, u"viewing_web_page_source_code.htm"_s},
        {WindowId::RunList, u"running_a_web_site_list.htm"_s},
        {WindowId::Passwords, u"creating_and_saving_passwords.htm"_s},
        {WindowId::AddFolder, u"creating_new_folders_for_favorit.htm"_s},
        {WindowId::Mail, u"receiving_pictures_by_email.htm"_s},
        {WindowId::MailSetup, u"email_configuration.htm"_s},
        {WindowId::Contacts, u"email_address_list.htm"_s},
        {WindowId::RenameFavorite, u"deleting_and_renaming_favorites.htm"_s},
    };
    // For each dialog, clicking its Help button shows the help window at that dialog's page, and
    // the page file must exist in the help folder.
    for (const auto& [id, expected] : asked) {
        QDialog& window = windows.window(id);
        window.show();
        test::click(&window, u"Help"_s);
        EXPECT_EQ(help.page(), expected);
        EXPECT_TRUE(help.isVisible()) << expected.toStdString();
        EXPECT_EQ(help.requestedPage(), QUrl::fromLocalFile(main.state().folders.helpFolder + expected));
        EXPECT_TRUE(QFileInfo::exists(help.requestedPage().toLocalFile())) << expected.toStdString();
        window.hide();
    }
    // The main window's Help button opens the index page.
    test::click(&main, u"Help"_s);
    EXPECT_EQ(help.requestedPage(), QUrl::fromLocalFile(main.state().folders.helpFolder + u"index.htm"_s));
}

} // namespace
