/*
 * Exercises the Add page dialog end to end. Each start builds a MainWindow and its AppWindows over
 * a temporary profile, optionally opens a page served by a local test server, and clicks
 * AddListBtn to show the dialog. Tests choose a target radio button, press OK and check the status
 * label against what was stored: shortcut files under the favorites folder, rows in the list and
 * bookmark tables, or links on the link strip. restart closes and rebuilds the whole program, so
 * that state read from disk at start-up can be checked.
 */
#include "favorites/ui/AddPageDialog.h"
#include "app/ui/AppWindows.h"
#include "app/ui/MainWindow.h"
#include "app/ui/PanelTabs.h"
#include "favorites/ShortcutFile.h"
#include "favorites/ui/BookmarksWindow.h"
#include "lists/ui/ListEditor.h"
#include "lists/ui/ListsPanel.h"
#include "quick/ui/LinkStrip.h"
#include "quick/ui/QuickPanels.h"

#include "HttpTestServer.h"
#include "TestSupport.h"
#include "UiSupport.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

using namespace orvane;
using namespace orvane::app::ui;
using orvane::app::StartContext;

namespace {

class AddFavListTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The favorites folder starts with one subfolder, Links, which becomes entry 1 of
        // favoritesBox.
        ann = test::makeUserProfile(dir.path(), {u"Links"_s});
        favorites = ann.favorites;
        start();
    }

    // The program as it starts, with its Add dialog shown for a page a panel opened (or for none).
    void start(bool withPage = true)
    {
        main = std::make_unique<MainWindow>(StartContext{ann.workingFolder, {}, ann.style}, prompter, clock);
        // The window collection is built from the main window and takes the memory key store;
        // dialog() reaches the dialog through it.
        windows = std::make_unique<AppWindows>(*main, prompter, clock, keys);
        main->show();
        // The name given here, not the served page's own title News, is the one later used for the
        // shortcut file and the toolbar.
        if (withPage)
            main->openAddress(server.url(u"/news"_s), u"Example News"_s);
        // Clicking AddListBtn shows the Add dialog, so every test starts with it visible.
        QTest::mouseClick(main->findChild<QWidget*>(u"AddListBtn"_s), Qt::LeftButton);
    }
    // The program ended and started again.
    void restart(bool withPage)
    {
        // Closing comes first so that the data is written out; the collection built from the main
        // window is released before the main window itself.
        main->close();
        windows.reset();
        main.reset();
        start(withPage);
    }

    favorites::ui::AddPageDialog& dialog()
    {
        return static_cast<favorites::ui::AddPageDialog&>(windows->window(WindowId::AddPage));
    }
    void ok() { QTest::mouseClick(test::findByAccessibleName(&dialog(), u"OK"_s), Qt::LeftButton); }
    QString status() { return dialog().statusLabel()->text(); }

    QTemporaryDir dir;
    test::HttpTestServer server{{{u"/news"_s, "<title>News</title>Today"}}}; // the page a panel opens
    test::UserProfile ann;
    test::MemoryKeyStore keys;
    QString favorites;
    test::ScriptedPrompter prompter;
    test::FakeClock clock;
    std::unique_ptr<MainWindow> main;
    std::unique_ptr<AppWindows> windows;
};

TEST_F(AddFavListTest, EveryTargetTakesThePage)
{
    ASSERT_TRUE(dialog().isVisible());
    EXPECT_EQ(status(), u"Add to Favorite - /"_s);
    EXPECT_TRUE(dialog().folderNameBox()->isVisible());
    ok();
    EXPECT_EQ(status(), u"Added to Favorite - /"_s);
    // The shortcut is named after the page and must read back as the server's address.
    EXPECT_EQ(favorites::readShortcutFile(favorites + u"/Example News.Url"_s).value(), server.url(u"/news"_s));

    // A folder made here can be chosen at once.
    dialog().favoritesBox()->setCurrentIndex(1);
    dialog().folderNameBox()->setText(u"Daily"_s);
    // Create Folder makes Daily under entry 1 (Links) and appends Links/Daily as entry 2, which
    // the next OK uses straight away.
    QTest::mouseClick(test::findByAccessibleName(&dialog(), u"Create Folder"_s), Qt::LeftButton);
    EXPECT_EQ(status(), u"New Folder Created for - Links/Daily"_s);
    EXPECT_EQ(dialog().favoritesBox()->itemText(2), u"Links/Daily"_s);
    dialog().favoritesBox()->setCurrentIndex(2);
    ok();
    EXPECT_EQ(status(), u"Added to Favorite - Links/Daily"_s);
    EXPECT_TRUE(QFile::exists(favorites + u"/Links/Daily/Example News.Url"_s));

    QTest::mouseClick(dialog().listChoice(), Qt::LeftButton);
    EXPECT_EQ(status(), u"Add to List - List 1"_s);
    EXPECT_FALSE(dialog().folderNameBox()->isVisible());
    // The Lists panel is shown once and then left, so the check below shows that it fills again
    // when shown again, not only when it is first built.
    main->panels().setCurrentWidget(&main->panels().lists());
    main->panels().setCurrentIndex(0);
    // Two presses add the page twice; the list keeps both, giving 2 rows.
    ok();
    ok();
    EXPECT_EQ(status(), u"Added to List - List 1"_s);
    EXPECT_EQ(windows->profile().lists().siteTable.recordCount(), 2);
    // The Lists panel, shown before, shows both sites when it is shown again.
    main->panels().setCurrentWidget(&main->panels().lists());
    QTreeWidget* tree = main->panels().lists().treeView();
    // One top-level item for List 1, with both sites as its children.
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    EXPECT_EQ(tree->topLevelItem(0)->childCount(), 2);

    QTest::mouseClick(dialog().bookmarkChoice(), Qt::LeftButton);
    ok();
    // The profile has no bookmark folder yet, so the bookmark target can only report that.
    EXPECT_EQ(status(), u"There is no bookmark folder to add the page to."_s);

    // The link strip starts hidden; the toolbar target shows it, sets showLinkStrip in the options
    // and adds one link.
    EXPECT_TRUE(main->linkStrip().isHidden());
    QTest::mouseClick(dialog().toolbarChoice(), Qt::LeftButton);
    EXPECT_EQ(status(), u"Add to ToolBar Example News"_s);
    ok();
    EXPECT_EQ(status(), u"Added to ToolBar Example News"_s);
    EXPECT_FALSE(main->linkStrip().isHidden());
    EXPECT_TRUE(main->state().options.showLinkStrip);
    EXPECT_EQ(main->linkStrip().links().count(), 1);

    // List sites are written when the program ends.
    main->close();
    // Closing must raise no warning, and the list detail file in the working folder must hold both
    // sites.
    EXPECT_TRUE(prompter.warnings.isEmpty());
    store::Table sites(store::layouts::listDtl());
    sites.setFileName(main->state().folders.workingFolder + u"/ListDtl.cds"_s);
    ASSERT_EQ(sites.open()->outcome, store::Opening::Outcome::Opened);
    EXPECT_EQ(sites.recordCount(), 2);
}

TEST_F(AddFavListTest, WithNoPageOpenNoTargetStoresAnything)
{
    // A folder is stored first, so that with no page open the bookmark target fails on the missing
    // page and not on a missing folder.
    EXPECT_TRUE(windows->profile().bookmarks().addFolder(u"Daily"_s));
    restart(false);
    // Every target, the toolbar included, must refuse with the same message.
    for (QRadioButton* target : {dialog().favoritesChoice(), dialog().listChoice(), dialog().bookmarkChoice(),
                                 dialog().toolbarChoice()}) {
        QTest::mouseClick(target, Qt::LeftButton);
        ok();
        EXPECT_EQ(status(), u"There is no page to add."_s) << target->text().toStdString();
    }
    // Nothing may be stored by any target: no shortcut, list site, bookmark or link, and the strip
    // stays hidden.
    EXPECT_TRUE(QDir(favorites).entryList(QDir::Files).isEmpty());
    EXPECT_EQ(windows->profile().lists().siteTable.recordCount(), 0);
    EXPECT_EQ(windows->profile().bookmarks().bookmarkTable.recordCount(), 0);
    EXPECT_EQ(main->linkStrip().links().count(), 0);
    EXPECT_TRUE(main->linkStrip().isHidden());
}

TEST_F(AddFavListTest, BookmarkFoldersComeFromTheBookmarksWindow)
{
    EXPECT_TRUE(windows->profile().bookmarks().addFolder(u"Daily"_s));
    // In a running program, the refill followed by a fresh showing is what brings the new folder
    // into bookmarksBox.
    windows->profile().bookmarks().refillBookmarkFolders();
    dialog().hide();
    dialog().show();
    QTest::mouseClick(dialog().bookmarksBox(), Qt::LeftButton); // a click into the box chooses it
    EXPECT_TRUE(dialog().bookmarkChoice()->isChecked());
    dialog().bookmarksBox()->hidePopup();
    // Two presses still give one bookmark: a second add to the same folder stores nothing.
    ok();
    ok();
    EXPECT_EQ(status(), u"Added to BookMarks - \\Daily"_s);
    EXPECT_EQ(windows->profile().bookmarks().bookmarkTable.recordCount(), 1);
}

// Folders stored by an earlier run are offered at the dialog's first showing, though the Bookmarks window
// was never opened.
TEST_F(AddFavListTest, StoredBookmarkFoldersAreOfferedAfterARestart)
{
    EXPECT_TRUE(windows->profile().bookmarks().addFolder(u"Daily"_s));
    // Here the folder was stored before the restart and the Bookmarks window was never opened, so
    // only the stored folder table can have filled the box.
    restart(true);
    QComboBox* box = dialog().bookmarksBox();
    ASSERT_EQ(box->count(), 1);
    EXPECT_EQ(box->itemText(0), u"\\Daily"_s);
    QTest::mouseClick(box, Qt::LeftButton);
    box->hidePopup();
    ok();
    ok();
    EXPECT_EQ(status(), u"Added to BookMarks - \\Daily"_s);
    EXPECT_EQ(windows->profile().bookmarks().bookmarkTable.recordCount(), 1);
}

} // namespace
