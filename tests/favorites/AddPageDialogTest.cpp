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

using namespace orvane;
using namespace orvane::app::ui;
using orvane::app::StartContext;

namespace {

class AddFavListTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const test::UserProfile ann = test::makeUserProfile(dir.path(), {"Links"});
        favorites = ann.favorites;
        main = std::make_unique<MainWindow>(StartContext{ann.workingFolder, {}, ann.style}, prompter, clock);
        windows = std::make_unique<AppWindows>(*main, prompter, clock, keys);
        main->show();
        main->state().favoriteFolders = {"/", "Links"};
        main->state().currentPage.name = "Example News";
        main->state().currentPage.url = "http://example.com/news";
        QTest::mouseClick(main->findChild<QWidget*>("AddListBtn"), Qt::LeftButton);
    }

    favorites::ui::AddPageDialog& dialog()
    {
        return static_cast<favorites::ui::AddPageDialog&>(windows->window(WindowId::AddPage));
    }
    void ok() { QTest::mouseClick(test::findByAccessibleName(&dialog(), "OK"), Qt::LeftButton); }
    QString status() { return dialog().statusLabel()->text(); }

    QTemporaryDir dir;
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
    EXPECT_EQ(status(), "Add to Favorite - /");
    EXPECT_TRUE(dialog().folderNameBox()->isVisible());
    ok();
    EXPECT_EQ(status(), "Added to Favorite - /");
    EXPECT_EQ(favorites::readShortcutFile(favorites + "/Example News.Url").address,
              "http://example.com/news");

    // A folder made here can be chosen at once.
    dialog().favoritesBox()->setCurrentIndex(1);
    dialog().folderNameBox()->setText("Daily");
    QTest::mouseClick(test::findByAccessibleName(&dialog(), "Create Folder"), Qt::LeftButton);
    EXPECT_EQ(status(), "New Folder Created for - Links/Daily");
    EXPECT_EQ(dialog().favoritesBox()->itemText(2), "Links/Daily");
    dialog().favoritesBox()->setCurrentIndex(2);
    ok();
    EXPECT_EQ(status(), "Added to Favorite - Links/Daily");
    EXPECT_TRUE(QFile::exists(favorites + "/Links/Daily/Example News.Url"));

    QTest::mouseClick(dialog().listChoice(), Qt::LeftButton);
    EXPECT_EQ(status(), "Add to List - List 1");
    EXPECT_FALSE(dialog().folderNameBox()->isVisible());
    main->panels().setCurrentWidget(&main->panels().lists());
    main->panels().setCurrentIndex(0);
    ok();
    ok();
    EXPECT_EQ(status(), "Added to List - List 1");
    EXPECT_EQ(windows->profile().lists().siteTable.recordCount(), 2);
    // The Lists panel, shown before, shows both sites when it is shown again.
    main->panels().setCurrentWidget(&main->panels().lists());
    QTreeWidget* tree = main->panels().lists().treeView();
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    EXPECT_EQ(tree->topLevelItem(0)->childCount(), 2);

    QTest::mouseClick(dialog().bookmarkChoice(), Qt::LeftButton);
    ok();
    EXPECT_EQ(status(), "There is no bookmark folder to add the page to.");

    EXPECT_TRUE(main->linkStrip().isHidden());
    QTest::mouseClick(dialog().toolbarChoice(), Qt::LeftButton);
    EXPECT_EQ(status(), "Add to ToolBar Example News");
    ok();
    EXPECT_EQ(status(), "Added to ToolBar Example News");
    EXPECT_FALSE(main->linkStrip().isHidden());
    EXPECT_TRUE(main->state().options.showLinkStrip);
    EXPECT_EQ(main->linkStrip().links().count(), 1);

    // List sites are written when the program ends.
    main->close();
    EXPECT_TRUE(prompter.warnings.isEmpty());
    store::Table sites(store::layouts::listDtl());
    sites.setFileName(main->state().folders.workingFolder + "/ListDtl.cds");
    ASSERT_EQ(sites.open()->outcome, store::Opening::Outcome::Opened);
    EXPECT_EQ(sites.recordCount(), 2);
}

TEST_F(AddFavListTest, WithNoPageOpenNoTargetStoresAnything)
{
    EXPECT_TRUE(windows->profile().bookmarks().addFolder("Daily"));
    windows->profile().bookmarks().refillBookmarkFolders();
    dialog().hide();
    dialog().show();
    main->state().currentPage = {};
    for (QRadioButton* target : {dialog().favoritesChoice(), dialog().listChoice(), dialog().bookmarkChoice(),
                                 dialog().toolbarChoice()}) {
        QTest::mouseClick(target, Qt::LeftButton);
        ok();
        EXPECT_EQ(status(), "There is no page to add.") << target->text().toStdString();
    }
    EXPECT_TRUE(QDir(favorites).entryList(QDir::Files).isEmpty());
    EXPECT_EQ(windows->profile().lists().siteTable.recordCount(), 0);
    EXPECT_EQ(windows->profile().bookmarks().bookmarkTable.recordCount(), 0);
    EXPECT_EQ(main->linkStrip().links().count(), 0);
    EXPECT_TRUE(main->linkStrip().isHidden());
}

TEST_F(AddFavListTest, BookmarkFoldersComeFromTheBookmarksWindow)
{
    EXPECT_TRUE(windows->profile().bookmarks().addFolder("Daily"));
    windows->profile().bookmarks().refillBookmarkFolders();
    dialog().hide();
    dialog().show();
    QTest::mouseClick(dialog().bookmarksBox(), Qt::LeftButton); // a click into the box chooses it
    EXPECT_TRUE(dialog().bookmarkChoice()->isChecked());
    dialog().bookmarksBox()->hidePopup();
    ok();
    ok();
    EXPECT_EQ(status(), "Added to BookMarks - \\Daily");
    EXPECT_EQ(windows->profile().bookmarks().bookmarkTable.recordCount(), 1);
}

} // namespace
