/*
 * Tests the helpers behind the Favorites panel: listing a folder as tiles, climbing up from a
 * folder, sizing the tile grid, building rename targets, scanning the folder tree, renaming a
 * favourite on disk, and the tile model. The listing tests build real folders under a
 * QTemporaryDir and reduce each tile to a "notes|badge|kind" string, so one comparison checks
 * order, badge and kind together. The rename fixture recreates the same four entries for each
 * test, and each case that renames puts the file back before the next case runs.
 */
#include "favorites/FavoritesFolder.h"

#include "TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

using namespace orvane::favorites;

namespace {

// Only slot 0 holds a mask and the other 50 stay empty; the listing calls pass 1 as the number of
// masks in use.
std::array<QString, 51> urlMasks()
{
    std::array<QString, 51> masks;
    masks[0] = u"*.URL"_s;
    return masks;
}

// Joins notes, badge and the kind as an integer with '|', so an up tile reads ".||0", a folder
// "Links||1" and a shortcut "bing.URL|.URL|2".
QStringList describe(const std::vector<Tile>& tiles)
{
    QStringList out;
    for (const Tile& t : tiles)
        out << t.notes + u'|' + t.badge + u'|' + QString::number(int(t.kind));
    return out;
}

TEST(FavoritesFolder, ListsUpThenFoldersThenShortcuts)
{
    QTemporaryDir dir;
    const QString root = dir.filePath(u"Favorites"_s);
    QDir().mkpath(root + u"/News"_s);
    QDir().mkpath(root + u"/Links"_s);
    QDir().mkpath(root + u"/.cache"_s); // hidden: never a favourite
    orvane::test::writeFile(root + u"/readme.txt"_s, "not a shortcut");
    orvane::test::writeFile(root + u"/Google.url"_s, "[InternetShortcut]\r\nURL=http://google.com/\r\n");
    orvane::test::writeFile(root + u"/bing.URL"_s, "[InternetShortcut]\r\nURL=http://bing.com/\r\n");

    // Expected order is the up tile, then folders, then shortcuts, with the hidden .cache and
    // readme.txt left out. bing.URL comes before Google.url, so names are compared without regard
    // to case; by code point 'G' would sort before 'b'.
    const auto tiles = favoritesFolderTiles(root, u"/"_s, urlMasks(), 1);
    EXPECT_EQ(describe(tiles), (QStringList{u".||0"_s, u"Links||1"_s, u"News||1"_s, u"bing.URL|.URL|2"_s,
                                            u"Google.url|.URL|2"_s}));
    // detailCaption holds the full path, while notes holds only the name.
    EXPECT_EQ(tiles[1].detailCaption, root + u"/Links"_s);
    EXPECT_EQ(tiles[4].detailCaption, root + u"/Google.url"_s);

    QDir().mkpath(dir.filePath(u"Empty"_s));
    // An empty folder and a folder that does not exist both list only the up tile.
    EXPECT_EQ(describe(favoritesFolderTiles(dir.filePath(u"Empty"_s), u"/"_s, urlMasks(), 1)),
              QStringList{u".||0"_s});
    EXPECT_EQ(describe(favoritesFolderTiles(dir.filePath(u"Missing"_s), u"/"_s, urlMasks(), 1)),
              QStringList{u".||0"_s});
}

TEST(FavoritesFolder, UpClimbsToTheProfileAndBackToFavorites)
{
    // Each case is (from, separator, expected). From Favorites the climb reaches the profile, from
    // C:\Users it reaches "C:", and "C:" wraps round to Favorites; with "/" the climb from "/home"
    // gives "" and "" wraps round to Favorites.
    const std::vector<std::tuple<QString, QString, QString>> cases{
        {uR"(C:\Users\ann\Favorites)"_s, u"\\"_s, uR"(C:\Users\ann)"_s},
        {uR"(C:\Users)"_s, u"\\"_s, u"C:"_s},
        {u"C:"_s, u"\\"_s, uR"(C:\Users\ann\Favorites)"_s},
        {u"/home/ann/Favorites"_s, u"/"_s, u"/home/ann"_s},
        {u"/home"_s, u"/"_s, u""_s},
        {u""_s, u"/"_s, u"/home/ann/Favorites"_s},
    };
    for (const auto& [from, sep, to] : cases) {
        // The Favorites folder passed in uses the same separator as the case, so the wrap-round
        // target has the same path style.
        const QString favorites = sep == u"/"_s ? u"/home/ann/Favorites"_s : uR"(C:\Users\ann\Favorites)"_s;
        EXPECT_EQ(climbUp(from, sep, favorites), to) << from.toStdString();
    }
    EXPECT_EQ(lastName(u"/home/ann/Favorites/Google.url"_s, u"/"_s), u"Google.url"_s);
    // A name without any separator comes back whole.
    EXPECT_EQ(lastName(u"Google.url"_s, u"/"_s), u"Google.url"_s);
}

TEST(FavoritesFolder, TileCountsAndRenameRule)
{
    // tileCount(350, 6) = 3 and tileCount(556, 6) = 5 match the three columns and five rows the
    // panel test expects at 350 × 556.
    EXPECT_EQ(tileCount(350, 6), 3);
    EXPECT_EQ(tileCount(556, 6), 5);
    EXPECT_EQ(tileCount(299, 6), 2);
    EXPECT_EQ(tileCount(999, 3), 7);
    EXPECT_EQ(tileCount(1200, 3), 3);

    // ".Url" is added unless the name already ends in ".Url" with exactly that case, so "Bing.url"
    // still gets it and becomes "Bing.url.Url".
    EXPECT_EQ(withUrlEnding(u"Bing"_s), u"Bing.Url"_s);
    EXPECT_EQ(withUrlEnding(u"Bing.url"_s), u"Bing.url.Url"_s);
    EXPECT_EQ(withUrlEnding(u"Bing.Url"_s), u"Bing.Url"_s);
    // The typed name is trimmed, then replaces the last part of the path.
    EXPECT_EQ(renamedPath(u"/home/ann/Favorites/Google.url"_s, u" Bing.Url "_s, u"/"_s),
              u"/home/ann/Favorites/Bing.Url"_s);
    // When the only separator is the leading one, the result is the bare new name, as for a path
    // with no separator.
    EXPECT_EQ(renamedPath(u"/Google.url"_s, u"Bing.Url"_s, u"/"_s), u"Bing.Url"_s);
    EXPECT_EQ(renamedPath(u"Google.url"_s, u"Bing.Url"_s, u"/"_s), u"Bing.Url"_s);
}

TEST(FavoritesFolder, ScanWalksTheFavoritesTreeBreadthFirstWithItsRealNames)
{
    QTemporaryDir dir;
    const QString favorites = dir.filePath(u"home/ann/Favorites"_s);
    for (const QString& folder :
         {u"Links/News"_s, u"Links/Sport"_s, u"Work"_s, u".cache/Deep"_s, u"Links/.hidden"_s})
        QDir().mkpath(favorites + u"/"_s + folder);
    QDir().mkpath(dir.filePath(u"home/bob/Favorites/Private"_s)); // another user's: never offered

    // Breadth-first with paths relative to Favorites: both top folders come before any child.
    // Hidden folders and everything under them are never listed, nor is the other user's
    // Favorites.
    EXPECT_EQ(scanFavoritesFolders(favorites, u"/"_s, 10000),
              (QStringList{u"Links"_s, u"Work"_s, u"Links/News"_s, u"Links/Sport"_s}));
    // A trailing separator on the root gives the same names.
    EXPECT_EQ(scanFavoritesFolders(favorites + u"/"_s, u"/"_s, 10000),
              (QStringList{u"Links"_s, u"Work"_s, u"Links/News"_s, u"Links/Sport"_s}));
    // The limit caps the number of names, so 3 stops after Links/News.
    EXPECT_EQ(scanFavoritesFolders(favorites, u"/"_s, 3),
              (QStringList{u"Links"_s, u"Work"_s, u"Links/News"_s}));
    EXPECT_TRUE(scanFavoritesFolders(dir.filePath(u"missing"_s), u"/"_s, 10000).isEmpty());
}

class RenameFavoriteTest : public ::testing::Test
{
protected:
    // Bing.Url is the name a "Bing" rename would collide with, and News the name a folder rename
    // would collide with.
    void SetUp() override
    {
        QDir().mkpath(dir.filePath(u"Links"_s));
        QDir().mkpath(dir.filePath(u"News"_s));
        orvane::test::writeFile(dir.filePath(u"Google.url"_s), "URL=http://google.com/\r\n");
        orvane::test::writeFile(dir.filePath(u"Bing.Url"_s), "URL=http://bing.com/\r\n");
    }
    // Tiles are built straight from path and name, true for the shortcut and false for the folder,
    // so each case starts from a fresh tile.
    Tile shortcut() const { return favoriteTile(dir.filePath(u"Google.url"_s), u"Google.url"_s, true); }
    Tile folder() const { return favoriteTile(dir.filePath(u"Links"_s), u"Links"_s, false); }

    QTemporaryDir dir;
};

TEST_F(RenameFavoriteTest, TheTileChangesOnlyWithItsFile)
{
    struct Case
    {
        bool isFolder;
        QString typed;
        QString notes; // what the tile shows afterwards
        bool renamed;
    };
    const std::vector<Case> cases{
        {false, u"Bing"_s, u"Google.url"_s, false},      // Bing.Url exists: nothing changes
        {false, u"../Escape"_s, u"Google.url"_s, false}, // a name, never a path
        {false, u"Yahoo"_s, u"Yahoo.Url"_s, true},       //
        {true, u"News"_s, u"Links"_s, false},            // exists
        {true, u"Daily News"_s, u"Daily News"_s, true},  // folders keep the name typed
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        // The shortcut is back under its first name here, because a case that renames moves the
        // file back at the end of the loop.
        const Tile before = c.isFolder ? folder() : shortcut();
        const orvane::Result<Tile> renamed = renameFavorite(before, c.typed, u"/"_s);
        EXPECT_EQ(renamed.ok(), c.renamed);
        const Tile after = renamed ? *renamed : before; // the tile changes only when the file was renamed
        EXPECT_EQ(after.notes, c.notes);
        EXPECT_EQ(after.detailCaption, dir.filePath(c.notes));
        EXPECT_EQ(after.kind, before.kind);
        // Whatever the outcome, the name the tile shows must exist on disk, and the old path
        // survives only when nothing was renamed.
        EXPECT_TRUE(QFileInfo::exists(dir.filePath(c.notes)));
        EXPECT_EQ(QFileInfo::exists(before.detailCaption), !c.renamed);
        if (c.renamed) // back again for the next case
            QFile::rename(after.detailCaption, before.detailCaption);
    }
    // The refused "Bing" rename left the existing Bing.Url content untouched.
    EXPECT_EQ(orvane::test::readFile(dir.filePath(u"Bing.Url"_s)), "URL=http://bing.com/\r\n");
    // "../Escape" must not have produced a file in the parent of the temporary directory.
    EXPECT_FALSE(QFile::exists(QFileInfo(dir.path()).dir().filePath(u"Escape.Url"_s)));
}

TEST(FavoritesFolder, TheModelShowsNotesAndBadgeAndKeepsThePath)
{
    TileModel model;
    model.setTiles({upTile(), favoriteTile(u"/f/Google.url"_s, u"Google.url"_s, true)});
    // The display role joins notes and badge with a newline, the accessible text is the name
    // alone, and DetailCaptionRole gives the path.
    EXPECT_EQ(model.index(1).data().toString(), u"Google.url\n.URL"_s);
    EXPECT_EQ(model.index(1).data(Qt::AccessibleTextRole).toString(), u"Google.url"_s);
    EXPECT_EQ(model.index(1).data(TileModel::DetailCaptionRole).toString(), u"/f/Google.url"_s);
    // Removing row 0, the up tile, leaves the shortcut as the only row.
    model.removeTile(0);
    EXPECT_EQ(model.rowCount(), 1);
}

} // namespace
