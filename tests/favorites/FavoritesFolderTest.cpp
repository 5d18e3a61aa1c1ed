#include "favorites/FavoritesFolder.h"

#include "TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace orvane::favorites;

namespace {

std::array<QString, 51> urlMasks()
{
    std::array<QString, 51> masks;
    masks[0] = "*.URL";
    return masks;
}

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
    const QString root = dir.filePath("Favorites");
    QDir().mkpath(root + "/News");
    QDir().mkpath(root + "/Links");
    QDir().mkpath(root + "/.cache"); // hidden: never a favourite
    orvane::test::writeFile(root + "/readme.txt", "not a shortcut");
    orvane::test::writeFile(root + "/Google.url", "[InternetShortcut]\r\nURL=http://google.com/\r\n");
    orvane::test::writeFile(root + "/bing.URL", "[InternetShortcut]\r\nURL=http://bing.com/\r\n");

    const auto tiles = favoritesFolderTiles(root, "/", urlMasks(), 1);
    EXPECT_EQ(describe(tiles),
              (QStringList{".||0", "Links||1", "News||1", "bing.URL|.URL|2", "Google.url|.URL|2"}));
    EXPECT_EQ(tiles[1].detailCaption, root + "/Links");
    EXPECT_EQ(tiles[4].detailCaption, root + "/Google.url");

    QDir().mkpath(dir.filePath("Empty"));
    EXPECT_EQ(describe(favoritesFolderTiles(dir.filePath("Empty"), "/", urlMasks(), 1)), QStringList{".||0"});
    EXPECT_EQ(describe(favoritesFolderTiles(dir.filePath("Missing"), "/", urlMasks(), 1)),
              QStringList{".||0"});
}

TEST(FavoritesFolder, UpClimbsToTheProfileAndBackToFavorites)
{
    const std::vector<std::tuple<QString, QString, QString>> cases{
        {R"(C:\Users\ann\Favorites)", "\\", R"(C:\Users\ann)"},
        {R"(C:\Users)", "\\", "C:"},
        {"C:", "\\", R"(C:\Users\ann\Favorites)"},
        {"/home/ann/Favorites", "/", "/home/ann"},
        {"/home", "/", ""},
        {"", "/", "/home/ann/Favorites"},
    };
    for (const auto& [from, sep, to] : cases) {
        const QString favorites = sep == "/" ? "/home/ann/Favorites" : R"(C:\Users\ann\Favorites)";
        EXPECT_EQ(climbUp(from, sep, favorites), to) << from.toStdString();
    }
    EXPECT_EQ(lastName("/home/ann/Favorites/Google.url", "/"), "Google.url");
    EXPECT_EQ(lastName("Google.url", "/"), "Google.url");
}

TEST(FavoritesFolder, TileCountsAndRenameRule)
{
    EXPECT_EQ(tileCount(350, 6), 3);
    EXPECT_EQ(tileCount(556, 6), 5);
    EXPECT_EQ(tileCount(299, 6), 2);
    EXPECT_EQ(tileCount(999, 3), 7);
    EXPECT_EQ(tileCount(1200, 3), 3);

    EXPECT_EQ(withUrlEnding("Bing"), "Bing.Url");
    EXPECT_EQ(withUrlEnding("Bing.url"), "Bing.url.Url");
    EXPECT_EQ(withUrlEnding("Bing.Url"), "Bing.Url");
    EXPECT_EQ(renamedPath("/home/ann/Favorites/Google.url", " Bing.Url ", "/"),
              "/home/ann/Favorites/Bing.Url");
    EXPECT_EQ(renamedPath("/Google.url", "Bing.Url", "/"), "Bing.Url");
    EXPECT_EQ(renamedPath("Google.url", "Bing.Url", "/"), "Bing.Url");
}

TEST(FavoritesFolder, ScanWalksTheFavoritesTreeBreadthFirstWithItsRealNames)
{
    QTemporaryDir dir;
    const QString favorites = dir.filePath("home/ann/Favorites");
    for (const char* folder : {"Links/News", "Links/Sport", "Work", ".cache/Deep", "Links/.hidden"})
        QDir().mkpath(favorites + "/" + folder);
    QDir().mkpath(dir.filePath("home/bob/Favorites/Private")); // another user's: never offered

    EXPECT_EQ(scanFavoritesFolders(favorites, "/", 10000),
              (QStringList{"Links", "Work", "Links/News", "Links/Sport"}));
    EXPECT_EQ(scanFavoritesFolders(favorites + "/", "/", 10000),
              (QStringList{"Links", "Work", "Links/News", "Links/Sport"}));
    EXPECT_EQ(scanFavoritesFolders(favorites, "/", 3), (QStringList{"Links", "Work", "Links/News"}));
    EXPECT_TRUE(scanFavoritesFolders(dir.filePath("missing"), "/", 10000).isEmpty());
}

class RenameFavoriteTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QDir().mkpath(dir.filePath("Links"));
        QDir().mkpath(dir.filePath("News"));
        orvane::test::writeFile(dir.filePath("Google.url"), "URL=http://google.com/\r\n");
        orvane::test::writeFile(dir.filePath("Bing.Url"), "URL=http://bing.com/\r\n");
    }
    Tile shortcut() const { return favoriteTile(dir.filePath("Google.url"), "Google.url", true); }
    Tile folder() const { return favoriteTile(dir.filePath("Links"), "Links", false); }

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
        {false, "Bing", "Google.url", false},      // Bing.Url exists: nothing changes
        {false, "../Escape", "Google.url", false}, // a name, never a path
        {false, "Yahoo", "Yahoo.Url", true},       //
        {true, "News", "Links", false},            // exists
        {true, "Daily News", "Daily News", true},  // folders keep the name typed
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        const Tile before = c.isFolder ? folder() : shortcut();
        const orvane::Result<Tile> renamed = renameFavorite(before, c.typed, "/");
        EXPECT_EQ(renamed.ok(), c.renamed);
        const Tile after = renamed ? *renamed : before; // the tile changes only when the file was renamed
        EXPECT_EQ(after.notes, c.notes);
        EXPECT_EQ(after.detailCaption, dir.filePath(c.notes));
        EXPECT_EQ(after.kind, before.kind);
        EXPECT_TRUE(QFileInfo::exists(dir.filePath(c.notes)));
        EXPECT_EQ(QFileInfo::exists(before.detailCaption), !c.renamed);
        if (c.renamed) // back again for the next case
            QFile::rename(after.detailCaption, before.detailCaption);
    }
    EXPECT_EQ(orvane::test::readFile(dir.filePath("Bing.Url")), "URL=http://bing.com/\r\n");
    EXPECT_FALSE(QFile::exists(QFileInfo(dir.path()).dir().filePath("Escape.Url")));
}

TEST(FavoritesFolder, TheModelShowsNotesAndBadgeAndKeepsThePath)
{
    TileModel model;
    model.setTiles({upTile(), favoriteTile("/f/Google.url", "Google.url", true)});
    EXPECT_EQ(model.index(1).data().toString(), "Google.url\n.URL");
    EXPECT_EQ(model.index(1).data(Qt::AccessibleTextRole).toString(), "Google.url");
    EXPECT_EQ(model.index(1).data(TileModel::DetailCaptionRole).toString(), "/f/Google.url");
    model.removeTile(0);
    EXPECT_EQ(model.rowCount(), 1);
}

} // namespace
