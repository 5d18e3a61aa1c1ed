/*
 * Drives a FavoritesPanel that is shown on screen, on a temporary user profile: it lists and walks
 * folders, opens shortcuts, lays out tiles, deletes with the Delete key, renames directly and
 * through the rename dialog, and fills the folder list only when it is first asked for. The
 * fixture connects the panel's hooks to a recorder of opened pages, a list of shown folders and
 * the rename dialog. A scripted prompter answers the panel's questions and collects its warnings.
 * Key presses need the panel window active and the tile view focused before the click is sent.
 */
#include "favorites/ui/FavoritesPanel.h"
#include "favorites/FavoriteFolders.h"
#include "favorites/ui/RenameFavoriteDialog.h"

#include "app/StartUp.h"

#include "TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QLineEdit>
#include <QListView>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

using namespace orvane;
using namespace orvane::favorites;

namespace {

class FavoritesPanelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Links, News, Google.url and readme.txt in ann's Favorites, and a hidden folder beside them.
        const test::UserProfile ann = test::makeUserProfile(dir.path(), {u"Links/Daily"_s, u"News"_s, u".cache"_s});
        // The path style passed below is the Linux one, which matches the "/" separators in every
        // expected name.
        favorites = ann.favorites;
        test::writeFile(favorites + u"/Google.url"_s, "[InternetShortcut]\r\nURL=http://google.com/\r\n");
        test::writeFile(favorites + u"/readme.txt"_s, "notes");
        app::prepareState(state, ann.workingFolder, PathStyle::linuxStyle(), QFileInfo(favorites).path());
        // The hooks record opened pages, collect every folder the panel shows, and open the rename
        // dialog on the row given.
        panel = std::make_unique<ui::FavoritesPanel>(
            state, prompter,
            ui::FavoritesPanel::Hooks{opened.hook(), [this](const QString& f) { shownFolders << f; },
                                      [this](int row) { dialog.editTile(*panel, row); }});
        // At 350 × 556 the tests expect three columns and five rows.
        panel->resize(350, 556);
        panel->show();
    }

    QStringList notes() const
    {
        QStringList out;
        for (const Tile& t : panel->tiles().tiles())
            out << t.notes;
        return out;
    }

    // Gives -1 when the name is not listed, since indexOf returns -1.
    int rowOf(const QString& name) const { return int(notes().indexOf(name)); }

    void select(const QString& name)
    {
        panel->tileView()->setCurrentIndex(panel->tileView()->model()->index(rowOf(name), 0));
    }

    void pressKey(Qt::Key key)
    {
        // A key click reaches only the focused widget of an active window, so the window is
        // activated and waited for, and the view is focused first. ASSERT_TRUE inside this void
        // helper ends only the helper, not the test.
        panel->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(panel.get()));
        panel->tileView()->setFocus();
        QTest::keyClick(panel->windowHandle(), key);
    }

    QTemporaryDir dir;
    QString favorites;
    SharedState state;
    test::ScriptedPrompter prompter;
    test::OpenedPages opened;
    QStringList shownFolders;
    // The dialog shares the scripted prompter, so its warnings also land in prompter.warnings.
    ui::RenameFavoriteDialog dialog{prompter, [] {}};
    // Declared last, so it is destroyed first, before the dialog, the state and the prompter it
    // was built with.
    std::unique_ptr<ui::FavoritesPanel> panel;
};

// The folder list the add-page dialog offers is scanned when first asked for; a folder the user makes joins
// it once, whether it was made before the scan or after.
TEST_F(FavoritesPanelTest, TheFolderListIsScannedWhenFirstAskedFor)
{
    // A folder made and added before the first scan must still appear only once.
    FavoriteFolders folders(state);
    ASSERT_TRUE(QDir(favorites).mkpath(u"News/Local"_s));
    folders.add(u"News/Local"_s);
    // add does not start the scan; only all() does.
    EXPECT_FALSE(folders.scanned());
    // "/" comes first, then the breadth-first scan, with the hidden .cache left out.
    EXPECT_EQ(folders.all(), (QStringList{u"/"_s, u"Links"_s, u"News"_s, u"Links/Daily"_s, u"News/Local"_s}));
    // After the scan a repeated add is ignored and a new folder is appended at the end.
    folders.add(u"News/Local"_s);
    folders.add(u"Links/Weekly"_s);
    EXPECT_EQ(folders.all().count(u"News/Local"_s), 1);
    EXPECT_EQ(folders.all().last(), u"Links/Weekly"_s);
}

TEST_F(FavoritesPanelTest, ListsWalksAndOpensLikeTheFolderTree)
{
    panel->showFavorites();
    // readme.txt and .cache are left out, and Google.url carries the ".URL" badge.
    EXPECT_EQ(notes(), (QStringList{u"."_s, u"Links"_s, u"News"_s, u"Google.url"_s}));
    EXPECT_EQ(panel->tiles().tiles()[3].badge, u".URL"_s);
    EXPECT_EQ(shownFolders.last(), favorites);
    EXPECT_EQ(panel->columns(), 3);
    EXPECT_EQ(panel->rows(), 5);

    // Opening a shortcut hands its address and its file name to the opened hook.
    panel->openTile(rowOf(u"Google.url"_s));
    EXPECT_EQ(opened.addresses, QStringList{u"http://google.com/"_s});
    EXPECT_EQ(opened.names.back(), u"Google.url"_s);

    // Opening a folder lists it, with the up tile in row 0.
    panel->openTile(rowOf(u"Links"_s));
    EXPECT_EQ(notes(), (QStringList{u"."_s, u"Daily"_s}));
    panel->openTile(0); // up: back to Favorites
    EXPECT_EQ(notes(), (QStringList{u"."_s, u"Links"_s, u"News"_s, u"Google.url"_s}));
    // One level above Favorites is the profile folder, which is also reported through the folder
    // hook.
    panel->openTile(0); // up: the profile folder
    EXPECT_EQ(shownFolders.last(), dir.filePath(u"home/ann"_s));
    EXPECT_EQ(notes(), (QStringList{u"."_s, u"App"_s, u"Favorites"_s}));
}

TEST_F(FavoritesPanelTest, TilesShowWholeNamesInTheirColumns)
{
    test::writeFile(favorites + u"/A very long name of a favourite that takes lines.url"_s, "URL=http://a.com/");
    test::writeFile(favorites + u"/Averylongnamewithoutanyblankthatmustbreakanywhere.url"_s,
                    "URL=http://b.com/");
    for (int i = 0; i < 20; ++i) // enough to need the scroll bar
        test::writeFile(favorites + u"/Site %1.url"_s.arg(i), "URL=http://c.com/");
    panel->showFavorites();
    QListView* view = panel->tileView();
    // Measures only after the scroll bar has appeared, so the tiles are placed with it in view.
    ASSERT_TRUE(QTest::qWaitFor([view] { return view->verticalScrollBar()->isVisible(); }));
    const auto place = [&](int row) { return view->visualRect(view->model()->index(row, 0)); };
    EXPECT_EQ(place(2).top(), place(0).top()); // three columns at 350 wide
    // Row 3 starts the second line.
    EXPECT_GT(place(3).top(), place(0).top());
    for (int row = 0; row < view->model()->rowCount(); ++row) {
        const QString name = view->model()->index(row, 0).data(Qt::AccessibleTextRole).toString();
        const QFontMetrics metrics(view->font());
        // The test allows 8 pixels of margin and wraps anywhere, so even a name without a blank
        // must fit; each tile has to be tall enough for this text plus the icon.
        const QRect needed = metrics.boundingRect(QRect(0, 0, place(row).width() - 8, 1000),
                                                  Qt::AlignHCenter | Qt::TextWrapAnywhere, name);
        EXPECT_GE(place(row).height(), needed.height() + view->iconSize().height()) << name.toStdString();
    }
}

TEST_F(FavoritesPanelTest, AShortcutWithoutAnAddressOpensNothing)
{
    // A section header with no URL line at all.
    test::writeFile(favorites + u"/Empty.url"_s, "[InternetShortcut]\r\n");
    panel->showFavorites();
    panel->openTile(rowOf(u"Empty.url"_s));
    EXPECT_TRUE(opened.addresses.isEmpty());
    // The warning names the full path of the shortcut.
    EXPECT_EQ(prompter.warnings, QStringList{favorites + u"/Empty.url holds no web address to open."_s});
}

TEST_F(FavoritesPanelTest, DeleteKeyAsksAndRemovesFileAndTile)
{
    panel->showFavorites();
    select(u"Google.url"_s);
    // Answers are used in order: the first Delete is declined and the file stays, the second is
    // accepted.
    prompter.answers = {false, true};
    pressKey(Qt::Key_Delete);
    EXPECT_EQ(prompter.questions.last(), u"Do you want to Delete - Google.url from the Favorites ?"_s);
    EXPECT_TRUE(QFile::exists(favorites + u"/Google.url"_s));
    pressKey(Qt::Key_Delete);
    EXPECT_FALSE(QFile::exists(favorites + u"/Google.url"_s));
    // The tile goes away together with its file.
    EXPECT_EQ(notes(), (QStringList{u"."_s, u"Links"_s, u"News"_s}));

    select(u"News"_s); // a folder is never deleted
    pressKey(Qt::Key_Delete);
    EXPECT_TRUE(QDir(favorites + u"/News"_s).exists());
}

TEST_F(FavoritesPanelTest, RenameAppendsUrlUnlessItIsThereInThatCase)
{
    panel->showFavorites();
    const int row = rowOf(u"Google.url"_s);
    // Both renames act on the same row, so the second starts from Bing.Url; "Bing.url" gets ".Url"
    // added because the check for the ending is case-sensitive.
    const std::vector<std::pair<QString, QString>> renames{{u"Bing"_s, u"Bing.Url"_s},
                                                           {u"Bing.url"_s, u"Bing.url.Url"_s}};
    for (const auto& [typed, expected] : renames) {
        const orvane::Result<Tile> renamed = panel->renameTile(row, typed);
        ASSERT_TRUE(renamed) << renamed.error().toStdString();
        EXPECT_EQ(renamed->notes, expected);
        EXPECT_TRUE(QFile::exists(favorites + u"/"_s + expected));
        EXPECT_EQ(panel->tiles().tiles()[size_t(row)].detailCaption, favorites + u"/"_s + expected);
    }

    // Through the dialog: it shows the name, OK renames, Delete removes file and tile and closes.
    QTimer::singleShot(0, [this] {
        // The zero timer fires inside the event loop that editTile runs, so this lambda works on
        // the open dialog, which starts out showing the tile's current name.
        EXPECT_EQ(dialog.nameBox()->text(), u"Bing.url.Url"_s);
        dialog.nameBox()->setText(u"Search"_s);
        dialog.applyRename();
        // After OK the box shows the name with the ending added.
        EXPECT_EQ(dialog.nameBox()->text(), u"Search.Url"_s);
        // Deleting closes the dialog, so editTile returns and the checks below run.
        dialog.deleteFavoriteFile();
    });
    dialog.editTile(*panel, row);
    EXPECT_FALSE(QFile::exists(favorites + u"/Search.Url"_s));
    EXPECT_EQ(notes(), (QStringList{u"."_s, u"Links"_s, u"News"_s}));
}

TEST_F(FavoritesPanelTest, AFailedRenameLeavesTheTileSoDeleteRemovesTheFileItNames)
{
    // A shortcut with the very name that a "Bing" rename would produce.
    test::writeFile(favorites + u"/Bing.Url"_s, "[InternetShortcut]\r\nURL=http://bing.com/\r\n");
    panel->showFavorites();
    QTimer::singleShot(0, [this] {
        dialog.nameBox()->setText(u"Bing"_s);
        dialog.applyRename(); // Bing.Url is there already
        // The box keeps what was typed, since nothing was renamed.
        EXPECT_EQ(dialog.nameBox()->text(), u"Bing"_s);
        // Rejecting closes the dialog, so editTile returns.
        dialog.reject();
    });
    dialog.editTile(*panel, rowOf(u"Google.url"_s));
    // The collision is reported as exactly one warning.
    ASSERT_EQ(prompter.warnings.size(), 1);
    // Google.url is still listed under its old name, and Bing.Url sorts before it.
    EXPECT_EQ(notes(), (QStringList{u"."_s, u"Links"_s, u"News"_s, u"Bing.Url"_s, u"Google.url"_s}));

    select(u"Google.url"_s);
    prompter.answers = {true};
    pressKey(Qt::Key_Delete);
    // The question names the file the tile still holds, and only that file is deleted; Bing.Url
    // keeps its content.
    EXPECT_EQ(prompter.questions.last(), u"Do you want to Delete - Google.url from the Favorites ?"_s);
    EXPECT_FALSE(QFile::exists(favorites + u"/Google.url"_s));
    EXPECT_EQ(test::readFile(favorites + u"/Bing.Url"_s), "[InternetShortcut]\r\nURL=http://bing.com/\r\n");
    EXPECT_EQ(notes(), (QStringList{u"."_s, u"Links"_s, u"News"_s, u"Bing.Url"_s}));
}

} // namespace
