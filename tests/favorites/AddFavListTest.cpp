/*
 * Drives the Add dialog through the main window as a user would. SetUp builds a test profile,
 * starts the main window, hands it its window collection, puts the current page into shared state
 * and clicks AddListBtn to show the dialog. Each test picks a target, presses OK, then checks the
 * status label and what was stored in the favorites folder, the list tables, the bookmark table or
 * the second toolbar.
 */
#include "favorites/ui/AddFavList.h"
#include "app/ui/AppWindows.h"
#include "app/ui/OrvaneM.h"
#include "favorites/ShortcutFile.h"
#include "favorites/ui/BookMarksWindow.h"
#include "lists/ui/AddList.h"
#include "quick/ui/QuickPanels.h"

#include "TestSupport.h"
#include "UiSupport.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::app::ui;

namespace {

class AddFavListTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The favorites folder starts with one subfolder, links, which is the second entry of
        // CMBFAVORITES.
        const test::UserProfile ann = test::makeUserProfile(dir.path(), {"links"});
        favorites = ann.favorites;
        main = std::make_unique<TOrvane1>(StartContext{ann.workingFolder, {}, ann.style}, prompter, clock);
        windows = std::make_unique<AppWindows>(*main, prompter, clock);
        main->setWindows(windows.get());
        main->show();
        // No page is opened; the favorites entries, page name and address are put straight into
        // shared state for the dialog to use.
        main->state().CMBFAVORITES = {"/", "links"};
        main->state().CURWIN_URLNAME = "Example News";
        main->state().CURWIN_URL = "http://example.com/news";
        QTest::mouseClick(main->findChild<QWidget*>("AddListBtn"), Qt::LeftButton);
    }

    favorites::ui::TAddFav1& dialog()
    {
        return static_cast<favorites::ui::TAddFav1&>(windows->window(WindowId::AddFav));
    }
    void ok() { QTest::mouseClick(test::findByAccessibleName(&dialog(), "OK"), Qt::LeftButton); }
    QString status() { return dialog().Label1()->text(); }

    QTemporaryDir dir;
    QString favorites;
    test::ScriptedPrompter prompter;
    test::FakeClock clock;
    std::unique_ptr<TOrvane1> main;
    std::unique_ptr<AppWindows> windows;
};

TEST_F(AddFavListTest, EveryTargetTakesThePage)
{
    ASSERT_TRUE(dialog().isVisible());
    EXPECT_EQ(status(), "Add to Favorite - /");
    EXPECT_TRUE(dialog().Edit1()->isVisible());
    // With the favorites target, OK writes a shortcut named after the page into the chosen entry,
    // here the root.
    ok();
    EXPECT_EQ(status(), "Added to Favorite - /");
    EXPECT_EQ(favorites::GetFavorites(favorites + "/Example News.Url").address, "http://example.com/news");

    // A folder made here can be chosen at once.
    dialog().CMBFAVORITES()->setCurrentIndex(1);
    dialog().Edit1()->setText("Daily");
    // Creating Daily under entry 1 (links) appends links/Daily as entry 2 of the combo box.
    QTest::mouseClick(test::findByAccessibleName(&dialog(), "Create Folder"), Qt::LeftButton);
    EXPECT_EQ(status(), "New Folder Created for - links/Daily");
    EXPECT_EQ(dialog().CMBFAVORITES()->itemText(2), "links/Daily");

    QTest::mouseClick(dialog().RDLIST(), Qt::LeftButton);
    EXPECT_EQ(status(), "Add to List - List 1");
    EXPECT_FALSE(dialog().Edit1()->isVisible());
    // Two presses add the same page twice, so the list holds two sites, and the list refresh flag
    // is raised.
    ok();
    ok();
    EXPECT_EQ(status(), "Added to List - List 1");
    EXPECT_EQ(windows->addList().lists().ClientDataSet2.recordCount(), 2);
    EXPECT_TRUE(main->state().REFRESHLIST_FLG);

    QTest::mouseClick(dialog().RDBOOKMARK(), Qt::LeftButton);
    ok();
    EXPECT_EQ(status(), "There is no bookmark folder to add the page to.");

    // The second toolbar starts hidden; adding to it shows it, turns its display option on and
    // puts one entry in ListBox2.
    EXPECT_TRUE(main->ToolBar2()->isHidden());
    QTest::mouseClick(dialog().RDTOOLBAR(), Qt::LeftButton);
    EXPECT_EQ(status(), "Add to ToolBar Example News");
    ok();
    EXPECT_EQ(status(), "Added to ToolBar Example News");
    EXPECT_FALSE(main->ToolBar2()->isHidden());
    EXPECT_TRUE(main->state().options.DISPTOOLBAR2_FLG);
    EXPECT_EQ(main->ListBox2()->count(), 1);

    // List sites are written when the program ends.
    main->close();
    // Closing must raise no warning, and the list detail file read back from the root folder must
    // hold both sites.
    EXPECT_TRUE(prompter.warnings.isEmpty());
    store::Table sites(store::layouts::listDtl());
    sites.setFileName(main->state().folders.ROOTPATH + "/ListDtl.cds");
    ASSERT_EQ(sites.open().outcome, store::OpenReport::Outcome::Opened);
    EXPECT_EQ(sites.recordCount(), 2);
}

TEST_F(AddFavListTest, BookmarkFoldersComeFromTheBookmarksWindow)
{
    // A folder added in the bookmarks window reaches the dialog only after the refill and a fresh
    // showing, hence the hide and show.
    windows->bookMarks().bookMarks().AddBookMarkFolder("Daily");
    windows->bookMarks().bookMarks().refillBookmarkFolders();
    dialog().hide();
    dialog().show();
    QTest::mouseClick(dialog().CMBBOOKMARKS(), Qt::LeftButton); // a click into the box chooses it
    EXPECT_TRUE(dialog().RDBOOKMARK()->isChecked());
    dialog().CMBBOOKMARKS()->hidePopup();
    // Two presses still leave a single bookmark in the folder.
    ok();
    ok();
    EXPECT_EQ(status(), "Added to BookMarks - \\Daily");
    EXPECT_EQ(windows->bookMarks().bookMarks().ClientDataSet8.recordCount(), 1);
}

} // namespace
