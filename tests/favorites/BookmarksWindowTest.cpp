/*
 * Drives the bookmarks window through its buttons, keys, mouse and the dialogs it opens. A
 * scripted prompter answers questions and records warnings, and hook lambdas stand in for the rest
 * of the program. The hooks record opened addresses and file-chooser calls, and return whatever
 * `chosenFile` and `page` hold when called, so each test sets those before clicking. Modal dialogs
 * block the click that opens them, so each answer is queued with a zero timer first and runs
 * inside the dialog's own event loop.
 */
#include "favorites/ui/BookmarksWindow.h"
#include "favorites/BookmarkFile.h"
#include "favorites/FavoriteFolders.h"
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

using namespace Qt::StringLiterals;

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
        // Hooks are given in order: open an address, a fixed true answer, ask the Add Folder
        // dialog under a parent, a no-op taking a name, the file chooser, the favorite folders
        // list and the current page.
        window = std::make_unique<ui::BookmarksWindow>(
            state, prompter, clock, bookmarks,
            ui::BookmarksWindow::Hooks{
                [this](const QString& a) { opened << a; }, [] { return true; },
                [this](const QString& parent) { return addFolder.ask(parent); }, [](const QString&) {},
                [this](bool forSaving) {
                    // The last test expects two calls for opening, then one for saving.
                    fileDialogs << forSaving;
                    return chosenFile;
                },
                [this]() -> const QStringList& { return favoriteFolders.all(); }, [this] { return page; }});
        window->show();
    }

    // Answers the Add Folder dialog with `typed` (OK pressed) as soon as it shows.
    void answerAddFolder(const QString& typed)
    {
        // The click below blocks while the dialog is open, so this answer runs from within that
        // dialog's loop.
        QTimer::singleShot(0, [this, typed] {
            addFolder.nameBox()->setText(typed);
            QTest::mouseClick(test::findByAccessibleName(&addFolder, u"OK"_s), Qt::LeftButton);
            // A refused name leaves the dialog open after its warning; rejecting it lets the click
            // return.
            if (addFolder.isVisible()) // refused: close it as the user would
                addFolder.reject();
        });
        QTest::mouseClick(test::findByAccessibleName(window.get(), u"Add Folder"_s), Qt::LeftButton);
    }

    void clickTile(const QString& notes)
    {
        const auto& tiles = window->bookmarks().tiles().tiles();
        for (size_t i = 0; i < tiles.size(); ++i) {
            if (tiles[i].notes == notes) {
                QListView* view = window->tileView();
                // Tile order and model row order are taken to be the same.
                const QModelIndex index = view->model()->index(int(i), 0);
                QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
                return;
            }
        }
        // The failure is non-fatal, so the test goes on and reports each missing tile.
        ADD_FAILURE() << "no tile " << notes.toStdString();
    }

    void addPage(const QString& name, const QString& url)
    {
        page = {name, url};
        QTest::mouseClick(test::findByAccessibleName(window.get(), u"Add URL"_s), Qt::LeftButton);
    }

    // The key goes to the window, so the focused tile view receives it.
    void pressKey(Qt::Key key) { QTest::keyClick(window->windowHandle(), key); }

    QString current() const
    {
        const QModelIndex index = window->tileView()->currentIndex();
        const bool selected = window->tileView()->selectionModel()->isSelected(index);
        // Empty when the current index is not selected, so a current row that was never selected
        // reads as nothing.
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
    FavoriteFolders favoriteFolders{state};
    CurrentPage page;        // the active tab's
    QList<bool> fileDialogs; // each time it was shown: whether for saving
    // Declared before `window`, so it is destroyed after the window whose hook uses it.
    ui::AddFolderDialog addFolder{prompter, [] {}};
    std::unique_ptr<ui::BookmarksWindow> window;
};

TEST_F(BookMarksWindowTest, AFolderIsMadeEnteredFilledAndEmptiedAgain)
{
    answerAddFolder(u"   "_s);
    // A name of blanks counts as no name, which gives a warning and no folder.
    EXPECT_EQ(prompter.warnings, QStringList{u" You Must Enter a BookMark Folder Name."_s});
    EXPECT_TRUE(shown().isEmpty());

    answerAddFolder(u"News"_s);
    EXPECT_EQ(addFolder.messageLabel()->text(), u"Add Folder Name Entered Above to "_s);
    EXPECT_EQ(shown(), QStringList{u"News"_s});

    clickTile(u"News"_s);
    page = {u"Today"_s, u"http://news.com/today"_s};
    QTest::mouseClick(test::findByAccessibleName(window.get(), u"Add URL"_s), Qt::LeftButton);
    EXPECT_EQ(shown(), (QStringList{u"."_s, u"Today"_s}));
    clickTile(u"Today"_s);
    EXPECT_EQ(opened, QStringList{u"http://news.com/today"_s});

    // Delete: the bookmark after the question, then the folder once it is empty.
    window->tileView()->setCurrentIndex(window->tileView()->model()->index(1, 0));
    prompter.answers = {true};
    QTest::mouseClick(test::findByAccessibleName(window.get(), u"Delete"_s), Qt::LeftButton);
    EXPECT_EQ(prompter.questions.last(), u"Do you want to Delete - Today from the BookMarks ?"_s);
    EXPECT_EQ(shown(), QStringList{u"."_s});
    clickTile(u"."_s);
    // Back at the top, News is row 0; now empty, it is deleted with no answer queued.
    window->tileView()->setCurrentIndex(window->tileView()->model()->index(0, 0));
    QTest::mouseClick(test::findByAccessibleName(window.get(), u"Delete"_s), Qt::LeftButton);
    EXPECT_TRUE(shown().isEmpty());

    // A fresh store reading the files finds no tiles and no records, so each delete was written at
    // once.
    Bookmarks reread(state, clock);
    EXPECT_TRUE(reread.openBookmarkFolders());
    EXPECT_TRUE(reread.openBookmarks());
    EXPECT_EQ(reread.tiles().rowCount(), 0);
    EXPECT_EQ(reread.bookmarkTable.recordCount(), 0);
}

TEST_F(BookMarksWindowTest, WithNoPageOpenAddUrlStoresNothing)
{
    addPage(u""_s, u""_s);
    EXPECT_EQ(prompter.warnings, QStringList{u"There is no page to add."_s});
    EXPECT_TRUE(shown().isEmpty());
    EXPECT_EQ(window->bookmarks().bookmarkTable.recordCount(), 0);
}

TEST_F(BookMarksWindowTest, TheKeyboardSelectsOpensAndDeletes)
{
    answerAddFolder(u"News"_s);
    addPage(u"One"_s, u"http://one.com/"_s);
    addPage(u"Two"_s, u"http://two.com/"_s);
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    window->tileView()->setFocus();

    pressKey(Qt::Key_Right);
    pressKey(Qt::Key_Right);
    EXPECT_EQ(current(), u"Two"_s);
    pressKey(Qt::Key_Left);
    EXPECT_EQ(current(), u"One"_s);
    EXPECT_TRUE(opened.isEmpty()); // moving opens nothing
    pressKey(Qt::Key_Return);
    EXPECT_EQ(opened, QStringList{u"http://one.com/"_s});

    // The first Delete is answered no and leaves the list as it was; the second, answered yes,
    // removes One.
    prompter.answers = {false, true};
    pressKey(Qt::Key_Delete);
    EXPECT_EQ(prompter.questions.last(), u"Do you want to Delete - One from the BookMarks ?"_s);
    EXPECT_EQ(shown(), (QStringList{u"News"_s, u"One"_s, u"Two"_s}));
    pressKey(Qt::Key_Delete);
    EXPECT_EQ(shown(), (QStringList{u"News"_s, u"Two"_s}));
}

TEST_F(BookMarksWindowTest, ARightClickOffersDeleteForTheTileUnderIt)
{
    addPage(u"One"_s, u"http://one.com/"_s);
    addPage(u"Two"_s, u"http://two.com/"_s);
    QListView* view = window->tileView();
    const QRect two = view->visualRect(view->model()->index(1, 0));
    // The popup menu runs its own loop, so it is inspected and clicked from a queued call; it must
    // hold exactly one action, Delete.
    QTimer::singleShot(0, [] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        ASSERT_EQ(menu->actions().size(), 1);
        QAction* remove = menu->actions().first();
        EXPECT_EQ(remove->text(), u"Delete"_s);
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(remove).center());
    });
    prompter.answers = {true};
    QTest::mouseClick(view->viewport(), Qt::RightButton, {}, two.center());
    // The question names Two, the tile under the cursor.
    EXPECT_EQ(prompter.questions, QStringList{u"Do you want to Delete - Two from the BookMarks ?"_s});
    EXPECT_EQ(shown(), QStringList{u"One"_s});
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(BookMarksWindowTest, ANonEmptyFolderIsRefusedAndEveryButtonCarriesItsHint)
{
    answerAddFolder(u"News"_s);
    clickTile(u"News"_s);
    answerAddFolder(u"Sports"_s);
    clickTile(u"."_s);
    window->tileView()->setCurrentIndex(window->tileView()->model()->index(0, 0));
    QTest::mouseClick(test::findByAccessibleName(window.get(), u"Delete"_s), Qt::LeftButton);
    // A folder holding a sub-folder is refused with a warning before any question is asked.
    EXPECT_TRUE(prompter.questions.isEmpty());
    EXPECT_EQ(prompter.warnings.last(),
              u"The folder News still holds bookmarks or folders. Delete them first."_s);
    EXPECT_EQ(shown(), QStringList{u"News"_s});

    const std::vector<std::pair<QString, QString>> hints{
        {u"Add Folder"_s, u"Create New Folder for Bookmarks"_s},
        {u"Add URL"_s, u"Add current Url to Bookmarks"_s},
        {u"Delete"_s, u"Delete current Url to Bookmarks"_s},
        {u"Import Favorites"_s, u"Import Favorites from Internet Explorer."_s},
        {u"Export BookMarks"_s, u"Export Favorites to Internet Explorer."_s},
        {u"Help"_s, u"Help with Bookmarks"_s},
    };
    // Each tooltip is looked up through the button's accessible name.
    for (const auto& [caption, hint] : hints)
        EXPECT_EQ(test::findByAccessibleName(window.get(), caption)->toolTip(), hint)
            << caption.toStdString();
}

TEST_F(BookMarksWindowTest, ABookmarkFileIsImportedIntoAFolderOfItsDateAndChosenFoldersExported)
{
    chosenFile = dir.filePath(u"from-another-browser.html"_s);
    QFile file(chosenFile);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<!DOCTYPE NETSCAPE-Bookmark-file-1>\n<DL><p>\n<DT><H3>Bar</H3>\n<DL><p>\n"
               "<DT><A HREF=\"https://a.example/\">A &amp; B</A>\n<DT><H3>Deep</H3>\n<DL><p>\n"
               "<DT><A HREF=\"https://deep.example/\">Deep one</A>\n</DL><p>\n"
               "<DT><A HREF=\"javascript:go()\">Script</A>\n</DL><p>\n</DL><p>\n");
    file.close();
    // The proposed name comes from the file's last-modified date, so the expectation follows the
    // file just written.
    const QString dated =
        u"Imported "_s + QFileInfo(chosenFile).lastModified().date().toString(u"yyyy-MM-dd"_s);

    // Cancelled at the folder question: nothing comes in.
    QTimer::singleShot(0, [this] { window->importFolderDialog().reject(); });
    test::click(window.get(), u"Import File"_s);
    EXPECT_TRUE(shown().isEmpty());

    QString proposed;
    QTimer::singleShot(0, [this, &proposed] {
        ui::ImportFolderDialog& dialog = window->importFolderDialog();
        proposed = dialog.nameBox()->text();
        test::click(&dialog, u"Import"_s);
    });
    test::click(window.get(), u"Import File"_s);
    EXPECT_EQ(proposed, dated);
    EXPECT_EQ(window->findChild<QLabel*>(u"StatusLabel"_s)->text(),
              u"2 bookmarks in 2 folders imported, 1 left out: javascript:go()"_s);
    EXPECT_EQ(shown(), QStringList{dated});
    clickTile(dated);
    clickTile(u"Bar"_s);
    // After the up tile, folders come before bookmarks, and the &amp; in the title is decoded.
    EXPECT_EQ(shown(), (QStringList{u"."_s, u"Deep"_s, u"A & B"_s}));
    clickTile(u"A & B"_s);
    EXPECT_EQ(opened, QStringList{u"https://a.example/"_s});

    // Export: only the folder ticked, with all it holds.
    clickTile(u"."_s);
    clickTile(u"."_s);
    chosenFile = dir.filePath(u"for-another-browser.html"_s);
    QTimer::singleShot(0, [this, dated] {
        ui::ExportFoldersDialog& dialog = window->exportFoldersDialog();
        QListWidget* list = dialog.folderList();
        ASSERT_EQ(list->count(), 3);
        // Entries read as Parent\Name, so Bar is found under the dated folder.
        const auto bar = list->findItems(dated + u"\\Bar"_s, Qt::MatchExactly);
        ASSERT_EQ(bar.size(), 1);
        // Down is pressed once per row above Bar, which assumes the current row starts at the
        // first; Space then ticks it.
        for (int row = 0; row < list->row(bar[0]); ++row)
            QTest::keyClick(dialog.windowHandle(), Qt::Key_Down);
        QTest::keyClick(dialog.windowHandle(), Qt::Key_Space);
        test::click(&dialog, u"Export"_s);
    });
    test::click(window.get(), u"Export File"_s);
    // Both import attempts asked for a file to open, and the export asked for one to save.
    EXPECT_EQ(fileDialogs, (QList<bool>{false, false, true}));
    ASSERT_TRUE(QFile::exists(chosenFile));
    QFile written(chosenFile);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const BookmarkFileRead read = readBookmarkFile(written.readAll());
    ASSERT_EQ(read.root.folders.size(), 1u);
    EXPECT_EQ(read.root.folders[0].name, u"Bar"_s);
    // The count includes nested bookmarks: A & B in Bar and Deep one in Deep. Only the ticked
    // folder is written, not its dated parent.
    EXPECT_EQ(read.bookmarkCount, 2);
    EXPECT_EQ(window->findChild<QLabel*>(u"StatusLabel"_s)->text(),
              u"2 bookmarks in 2 folders exported to "_s + chosenFile);
}

} // namespace
