#include "favorites/ui/BookmarksWindow.h"
#include "favorites/BookmarkFile.h"
#include "favorites/ui/AddFolderDialog.h"
#include "favorites/ui/BookmarkFileDialogs.h"

#include "app/StartUp.h"

#include "TestSupport.h"
#include "UiSupport.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::favorites;

namespace {

class BookMarksWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        app::prepareState(state, dir.path(), PathStyle::linuxStyle());
        EXPECT_TRUE(bookmarks.openBookmarkFolders());
        EXPECT_TRUE(bookmarks.openBookmarks());
        window = std::make_unique<ui::BookmarksWindow>(
            state, prompter, clock, bookmarks,
            ui::BookmarksWindow::Hooks{[this](const QString& a) { opened << a; }, [] { return true; },
                                       [this](const QString& parent) { return addFolder.ask(parent); },
                                       [](const QString&) {},
                                       [this](bool forSaving) {
                                           fileDialogs << forSaving;
                                           return chosenFile;
                                       }});
        window->show();
    }

    // Answers the Add Folder dialog with `typed` (OK pressed) as soon as it shows.
    void answerAddFolder(const QString& typed)
    {
        QTimer::singleShot(0, [this, typed] {
            addFolder.nameBox()->setText(typed);
            QTest::mouseClick(test::findByAccessibleName(&addFolder, "OK"), Qt::LeftButton);
            if (addFolder.isVisible()) // refused: close it as the user would
                addFolder.reject();
        });
        QTest::mouseClick(test::findByAccessibleName(window.get(), "Add Folder"), Qt::LeftButton);
    }

    void clickTile(const QString& notes)
    {
        const auto& tiles = window->bookmarks().tiles().tiles();
        for (size_t i = 0; i < tiles.size(); ++i) {
            if (tiles[i].notes == notes) {
                QListView* view = window->tileView();
                const QModelIndex index = view->model()->index(int(i), 0);
                QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
                return;
            }
        }
        ADD_FAILURE() << "no tile " << notes.toStdString();
    }

    void addPage(const QString& name, const QString& url)
    {
        state.currentPage.name = name;
        state.currentPage.url = url;
        QTest::mouseClick(test::findByAccessibleName(window.get(), "Add URL"), Qt::LeftButton);
    }

    void pressKey(Qt::Key key) { QTest::keyClick(window->windowHandle(), key); }

    QString current() const
    {
        const QModelIndex index = window->tileView()->currentIndex();
        const bool selected = window->tileView()->selectionModel()->isSelected(index);
        return selected ? window->bookmarks().tiles().tiles()[size_t(index.row())].notes : QString();
    }

    QStringList shown() const
    {
        QStringList out;
        for (const Tile& t : window->bookmarks().tiles().tiles())
            out << t.notes;
        return out;
    }

    QTemporaryDir dir;
    SharedState state;
    test::ScriptedPrompter prompter;
    test::FakeClock clock;
    Bookmarks bookmarks{state, clock};
    QStringList opened;
    QString chosenFile;      // what the file dialog answers
    QList<bool> fileDialogs; // each time it was shown: whether for saving
    ui::AddFolderDialog addFolder{prompter, [] {}};
    std::unique_ptr<ui::BookmarksWindow> window;
};

TEST_F(BookMarksWindowTest, AFolderIsMadeEnteredFilledAndEmptiedAgain)
{
    answerAddFolder("   ");
    EXPECT_EQ(prompter.warnings, QStringList{" You Must Enter a BookMark Folder Name."});
    EXPECT_TRUE(shown().isEmpty());

    answerAddFolder("News");
    EXPECT_EQ(addFolder.messageLabel()->text(), "Add Folder Name Entered Above to ");
    EXPECT_EQ(shown(), QStringList{"News"});

    clickTile("News");
    state.currentPage.name = "Today";
    state.currentPage.url = "http://news.com/today";
    QTest::mouseClick(test::findByAccessibleName(window.get(), "Add URL"), Qt::LeftButton);
    EXPECT_EQ(shown(), (QStringList{".", "Today"}));
    clickTile("Today");
    EXPECT_EQ(opened, QStringList{"http://news.com/today"});

    // Delete: the bookmark after the question, then the folder once it is empty.
    window->tileView()->setCurrentIndex(window->tileView()->model()->index(1, 0));
    prompter.answers = {true};
    QTest::mouseClick(test::findByAccessibleName(window.get(), "Delete"), Qt::LeftButton);
    EXPECT_EQ(prompter.questions.last(), "Do you want to Delete - Today from the BookMarks ?");
    EXPECT_EQ(shown(), QStringList{"."});
    clickTile(".");
    window->tileView()->setCurrentIndex(window->tileView()->model()->index(0, 0));
    QTest::mouseClick(test::findByAccessibleName(window.get(), "Delete"), Qt::LeftButton);
    EXPECT_TRUE(shown().isEmpty());

    Bookmarks reread(state, clock);
    EXPECT_TRUE(reread.openBookmarkFolders());
    EXPECT_TRUE(reread.openBookmarks());
    EXPECT_EQ(reread.tiles().rowCount(), 0);
    EXPECT_EQ(reread.bookmarkTable.recordCount(), 0);
}

TEST_F(BookMarksWindowTest, WithNoPageOpenAddUrlStoresNothing)
{
    addPage("", "");
    EXPECT_EQ(prompter.warnings, QStringList{"There is no page to add."});
    EXPECT_TRUE(shown().isEmpty());
    EXPECT_EQ(window->bookmarks().bookmarkTable.recordCount(), 0);
}

TEST_F(BookMarksWindowTest, TheKeyboardSelectsOpensAndDeletes)
{
    answerAddFolder("News");
    addPage("One", "http://one.com/");
    addPage("Two", "http://two.com/");
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    window->tileView()->setFocus();

    pressKey(Qt::Key_Right);
    pressKey(Qt::Key_Right);
    EXPECT_EQ(current(), "Two");
    pressKey(Qt::Key_Left);
    EXPECT_EQ(current(), "One");
    EXPECT_TRUE(opened.isEmpty()); // moving opens nothing
    pressKey(Qt::Key_Return);
    EXPECT_EQ(opened, QStringList{"http://one.com/"});

    prompter.answers = {false, true};
    pressKey(Qt::Key_Delete);
    EXPECT_EQ(prompter.questions.last(), "Do you want to Delete - One from the BookMarks ?");
    EXPECT_EQ(shown(), (QStringList{"News", "One", "Two"}));
    pressKey(Qt::Key_Delete);
    EXPECT_EQ(shown(), (QStringList{"News", "Two"}));
}

TEST_F(BookMarksWindowTest, ARightClickOffersDeleteForTheTileUnderIt)
{
    addPage("One", "http://one.com/");
    addPage("Two", "http://two.com/");
    QListView* view = window->tileView();
    const QRect two = view->visualRect(view->model()->index(1, 0));
    QTimer::singleShot(0, [] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        ASSERT_EQ(menu->actions().size(), 1);
        QAction* remove = menu->actions().first();
        EXPECT_EQ(remove->text(), "Delete");
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(remove).center());
    });
    prompter.answers = {true};
    QTest::mouseClick(view->viewport(), Qt::RightButton, {}, two.center());
    EXPECT_EQ(prompter.questions, QStringList{"Do you want to Delete - Two from the BookMarks ?"});
    EXPECT_EQ(shown(), QStringList{"One"});
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(BookMarksWindowTest, ANonEmptyFolderIsRefusedAndEveryButtonCarriesItsHint)
{
    answerAddFolder("News");
    clickTile("News");
    answerAddFolder("Sports");
    clickTile(".");
    window->tileView()->setCurrentIndex(window->tileView()->model()->index(0, 0));
    QTest::mouseClick(test::findByAccessibleName(window.get(), "Delete"), Qt::LeftButton);
    EXPECT_TRUE(prompter.questions.isEmpty());
    EXPECT_EQ(prompter.warnings.last(),
              "The folder News still holds bookmarks or folders. Delete them first.");
    EXPECT_EQ(shown(), QStringList{"News"});

    const std::vector<std::pair<const char*, const char*>> hints{
        {"Add Folder", "Create New Folder for Bookmarks"},
        {"Add URL", "Add current Url to Bookmarks"},
        {"Delete", "Delete current Url to Bookmarks"},
        {"Import Favorites", "Import Favorites from Internet Explorer."},
        {"Export BookMarks", "Export Favorites to Internet Explorer."},
        {"Help", "Help with Bookmarks"},
    };
    for (const auto& [caption, hint] : hints)
        EXPECT_EQ(test::findByAccessibleName(window.get(), caption)->toolTip(), hint) << caption;
}

TEST_F(BookMarksWindowTest, ABookmarkFileIsImportedIntoAFolderOfItsDateAndChosenFoldersExported)
{
    chosenFile = dir.filePath("from-another-browser.html");
    QFile file(chosenFile);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<!DOCTYPE NETSCAPE-Bookmark-file-1>\n<DL><p>\n<DT><H3>Bar</H3>\n<DL><p>\n"
               "<DT><A HREF=\"https://a.example/\">A &amp; B</A>\n<DT><H3>Deep</H3>\n<DL><p>\n"
               "<DT><A HREF=\"https://deep.example/\">Deep one</A>\n</DL><p>\n"
               "<DT><A HREF=\"javascript:go()\">Script</A>\n</DL><p>\n</DL><p>\n");
    file.close();
    const QString dated = "Imported " + QFileInfo(chosenFile).lastModified().date().toString("yyyy-MM-dd");

    // Cancelled at the folder question: nothing comes in.
    QTimer::singleShot(0, [this] { window->importFolderDialog().reject(); });
    test::click(window.get(), "Import File");
    EXPECT_TRUE(shown().isEmpty());

    QString proposed;
    QTimer::singleShot(0, [this, &proposed] {
        ui::ImportFolderDialog& dialog = window->importFolderDialog();
        proposed = dialog.nameBox()->text();
        test::click(&dialog, "Import");
    });
    test::click(window.get(), "Import File");
    EXPECT_EQ(proposed, dated);
    EXPECT_EQ(window->findChild<QLabel*>("StatusLabel")->text(),
              "2 bookmarks in 2 folders imported, 1 left out: javascript:go()");
    EXPECT_EQ(shown(), QStringList{dated});
    clickTile(dated);
    clickTile("Bar");
    EXPECT_EQ(shown(), (QStringList{".", "Deep", "A & B"}));
    clickTile("A & B");
    EXPECT_EQ(opened, QStringList{"https://a.example/"});

    // Export: only the folder ticked, with all it holds.
    clickTile(".");
    clickTile(".");
    chosenFile = dir.filePath("for-another-browser.html");
    QTimer::singleShot(0, [this, dated] {
        ui::ExportFoldersDialog& dialog = window->exportFoldersDialog();
        QListWidget* list = dialog.folderList();
        ASSERT_EQ(list->count(), 3);
        const auto bar = list->findItems(dated + "\\Bar", Qt::MatchExactly);
        ASSERT_EQ(bar.size(), 1);
        for (int row = 0; row < list->row(bar[0]); ++row)
            QTest::keyClick(dialog.windowHandle(), Qt::Key_Down);
        QTest::keyClick(dialog.windowHandle(), Qt::Key_Space);
        test::click(&dialog, "Export");
    });
    test::click(window.get(), "Export File");
    EXPECT_EQ(fileDialogs, (QList<bool>{false, false, true}));
    ASSERT_TRUE(QFile::exists(chosenFile));
    QFile written(chosenFile);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const BookmarkFileRead read = readBookmarkFile(written.readAll());
    ASSERT_EQ(read.root.folders.size(), 1u);
    EXPECT_EQ(read.root.folders[0].name, "Bar");
    EXPECT_EQ(read.bookmarkCount, 2);
    EXPECT_EQ(window->findChild<QLabel*>("StatusLabel")->text(),
              "2 bookmarks in 2 folders exported to " + chosenFile);
}

} // namespace
