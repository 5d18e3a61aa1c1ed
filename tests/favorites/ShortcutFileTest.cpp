#include "favorites/ShortcutFile.h"

#include "app/StartUp.h"
#include "favorites/FavoritesFolder.h"
#include "favorites/ImportExport.h"

#include "TestSupport.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace orvane;
using namespace orvane::favorites;

namespace {

TEST(ShortcutFile, FilterFilesMatchesTheExtensionInAnyCase)
{
    std::array<QString, 51> masks;
    masks[0] = "*.URL";
    masks[1] = "*.HTM;*.HTML";
    const std::vector<std::tuple<QString, int, bool>> cases{
        {"Google.url", 0, true},      {"Google.URL", 0, true}, {"/a/b/Google.Url", 0, true},
        {"Google.url.txt", 0, false}, {"Google", 0, false},    {"Google.lnk", 0, false},
        {"dir.url/readme", 0, false}, {"page.html", 1, true},  {"page.htm", 1, true},
        {"anything at all", 2, true}, // slot filterCount: no filtering
        {"no extension", 3, true},    // an empty mask matches a name without extension
        {"name.txt", 3, false},
    };
    for (const auto& [name, slot, expected] : cases)
        EXPECT_EQ(passesFilter(name, slot, masks, 2), expected) << name.toStdString() << " slot " << slot;
}

TEST(ShortcutFile, GetFavoritesReadsTheFirstAddressLine)
{
    QTemporaryDir dir;
    const std::vector<std::tuple<const char*, QByteArray, QString>> cases{
        {"written.url", "[Default]\r\nBASEURL=http://a.com/\r\n[InternetShortcut]\r\nURL=http://b.com/\r\n",
         "http://a.com/"},
        {"no-equals.url", "[InternetShortcut]\r\nURLs are here\r\n", "URLs are here"},
        {"blank-first.url", "[InternetShortcut]\r\n  URL=http://x.com/\r\n", ""},
        {"lower-key.url", "[InternetShortcut]\r\nurl=http://x.com/\r\n", ""},
        {"query.url", "[InternetShortcut]\r\nURL=http://x.com/?a=1&b=2 \t\r\n", "http://x.com/?a=1&b=2"},
        {"empty.url", "", ""},
        {"lf-only.url",
         "[{000214A0-0000-0000-C000-000000000046}]\nProp3=19,11\n[InternetShortcut]\nIDList=\nURL=https://"
         "news.org/"
         "\nIconFile=https://news.org/favicon.ico\nIconIndex=1\nHotKey=0\nModified=20F06BA06D07BD014D\n",
         "https://news.org/"},
        {"cr-only.url", "[InternetShortcut]\rURL=http://mac.example/\r", "http://mac.example/"},
        {"latin1.url", QByteArray("[InternetShortcut]\r\nURL=http://caf\xe9.fr/\r\n"), "http://café.fr/"},
        {"binary.url", QByteArray("\x00\xff\xfe\x01URL\x00=\x02\x03", 12), ""},
    };
    for (const auto& [name, bytes, expected] : cases) {
        const QString path = dir.filePath(name);
        ASSERT_TRUE(test::writeFile(path, bytes));
        const ShortcutRead read = readShortcutFile(path);
        EXPECT_EQ(read.address, expected) << name;
        EXPECT_TRUE(read.error.isEmpty()) << name;
    }
}

TEST(ShortcutFile, ReadingRefusesWhatIsNoShortcutAndReportsWhatCannotBeRead)
{
    QTemporaryDir dir;
    const QString notes = dir.filePath("notes.txt");
    test::writeFile(notes, "URL=http://x.com/\r\n");
    EXPECT_EQ(readShortcutFile(notes).address, "");
    EXPECT_TRUE(readShortcutFile(notes).error.isEmpty());

    const ShortcutRead missing = readShortcutFile(dir.filePath("missing.url"));
    EXPECT_TRUE(missing.address.isEmpty());
    EXPECT_FALSE(missing.error.isEmpty());

    // The name is shown as it is, "%2" and all.
    const QString huge = dir.filePath("a%2b.url");
    test::writeFile(huge, "URL=http://x.com/\r\n" + QByteArray(kMaxShortcutFileSize, 'x'));
    const ShortcutRead refused = readShortcutFile(huge);
    EXPECT_TRUE(refused.address.isEmpty());
    EXPECT_TRUE(refused.error.contains("too large")) << refused.error.toStdString();
    EXPECT_TRUE(refused.error.contains(huge)) << refused.error.toStdString();
}

TEST(ShortcutFile, APlainFileNameNeverLeadsOutOfItsFolder)
{
    const std::vector<std::pair<QString, bool>> cases{
        {"Example News", true},
        {"127.0.0.1:8080", true},
        {".hidden", true},
        {"Café", true},
        {"", false},
        {"  ", false},
        {".", false},
        {"..", false},
        {"a/b", false},
        {"a\\b", false},
        {"line\nbreak", false},
        {"del\x7f", false},
    };
    for (const auto& [name, plain] : cases)
        EXPECT_EQ(isPlainFileName(name), plain) << name.toStdString();
}

TEST(ShortcutFile, OnlyAnAddressCanBeOpened)
{
    EXPECT_EQ(openingProblem("/f/a.url", {"http://a.com/", {}}), "");
    EXPECT_EQ(openingProblem("/f/a.url", {"", {}}), "/f/a.url holds no web address to open.");
    EXPECT_EQ(openingProblem("/f/a.url", {" ", {}}), "/f/a.url holds no web address to open.");
    EXPECT_EQ(openingProblem("/f/a.url", {"", "cannot be read"}), "cannot be read");
}

TEST(ShortcutFile, WrittenFilesHaveFourLinesAndReadBackTheSameAddress)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Café.Url");
    const QString address = "https://example.com/search?q=a=b&lang=ünï";
    ASSERT_TRUE(writeShortcutFile(path, address));
    EXPECT_EQ(test::readFile(path), "[Default]\r\nBASEURL=" + address.toUtf8() +
                                        "\r\n[InternetShortcut]\r\nURL=" + address.toUtf8() + "\r\n");
    EXPECT_EQ(readShortcutFile(path).address, address);
    EXPECT_FALSE(writeShortcutFile(dir.filePath("no/such/folder/x.Url"), address));
}

TEST(ShortcutFile, AddressesWithControlCharactersAreNeverWritten)
{
    QTemporaryDir dir;
    const std::vector<std::pair<QString, bool>> cases{
        {"http://a.com/\r\nURL=javascript:alert(1)\r\nIconFile=\\\\host\\share\\i.ico", false},
        {"http://a.com/\nx", false},
        {"http://a.com/\rx", false},
        {"http://a.com/\tx", false},
        {QString("http://a.com/") + QChar(0) + "x", false},
        {"http://a.com/\x7f", false},
        {QString("http://a.com/") + QChar(0x85), false}, // the C1 line break
        {"http://a.com/a b?c=d&e=ünï#top", true},
        {"", true},
    };
    for (const auto& [address, writable] : cases) {
        const QString path = dir.filePath("x.Url");
        QFile::remove(path);
        EXPECT_EQ(writeShortcutFile(path, address).ok(), writable) << address.toStdString();
        EXPECT_EQ(QFile::exists(path), writable) << address.toStdString();
    }
}

// Named pipes and devices among the favourites: a pipe's open waits for a writer, a device never ends.
class ShortcutSpecialFilesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const test::UserProfile ann = test::makeUserProfile(dir.path(), {"Links"});
        favorites = ann.favorites;
        app::prepareState(state, ann.workingFolder, ann.style);
        ASSERT_TRUE(test::writeFile(favorites + "/Google.url", "URL=http://google.com/\r\n"));
        ASSERT_TRUE(QFile::link(favorites + "/Google.url", favorites + "/Links/Linked.url"));
        pipe = favorites + "/pipe.url";
        ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0755), 0);
        ASSERT_TRUE(QFile::link("/dev/zero", favorites + "/zero.url"));
        ASSERT_TRUE(QFile::link(pipe, favorites + "/Links/Pipe folder")); // looks like a folder to a listing
    }

    // Runs `work` on a thread of its own and answers whether it ended within the deadline. After the
    // deadline the pipe's write end is opened until the work ends, so that a reader stuck in the pipe's
    // open goes on and the test itself ends.
    bool endsInTime(std::function<void()> work) const
    {
        auto done = std::async(std::launch::async, std::move(work));
        if (done.wait_for(std::chrono::seconds(10)) == std::future_status::ready)
            return true;
        while (done.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready) {
            const int writer = ::open(QFile::encodeName(pipe).constData(), O_WRONLY | O_NONBLOCK);
            if (writer >= 0)
                ::close(writer);
        }
        return false;
    }

    QTemporaryDir dir;
    QString favorites;
    QString pipe;
    SharedState state;
};

TEST_F(ShortcutSpecialFilesTest, ReadingRefusesThemWithoutWaiting)
{
    for (const QString name : {"pipe.url", "zero.url"}) {
        ShortcutRead read;
        EXPECT_TRUE(endsInTime([&] { read = readShortcutFile(favorites + "/" + name); }))
            << name.toStdString();
        EXPECT_EQ(read.address, "") << name.toStdString();
        EXPECT_FALSE(read.error.isEmpty()) << name.toStdString();
    }
    EXPECT_EQ(readShortcutFile(favorites + "/Links/Linked.url").address, "http://google.com/");
}

TEST_F(ShortcutSpecialFilesTest, ListingAndScanLeaveThemOut)
{
    QStringList top;
    QStringList links;
    QStringList scanned;
    EXPECT_TRUE(endsInTime([&] {
        for (const Tile& tile :
             favoritesFolderTiles(favorites, "/", shortcutFileFilters(), kShortcutFilterCount))
            top << tile.notes;
        for (const Tile& tile :
             favoritesFolderTiles(favorites + "/Links", "/", shortcutFileFilters(), kShortcutFilterCount))
            links << tile.notes;
        scanned = scanFavoritesFolders(favorites, "/", 100);
    }));
    EXPECT_EQ(top, (QStringList{".", "Links", "Google.url"}));
    EXPECT_EQ(links, (QStringList{".", "Linked.url"}));
    EXPECT_EQ(scanned, QStringList{"Links"});
}

TEST_F(ShortcutSpecialFilesTest, ImportTakesOnlyShortcutFiles)
{
    test::FakeClock clock;
    Bookmarks marks(state, clock);
    EXPECT_TRUE(marks.openBookmarkFolders());
    EXPECT_TRUE(marks.openBookmarks());
    state.favoriteFolders = QStringList{"/"} + scanFavoritesFolders(favorites, "/", 100);
    EXPECT_TRUE(endsInTime([&] { importFavorites(marks, state, clock.moment, [](const QString&) {}); }));
    QStringList imported;
    for (marks.bookmarkTable.first(); !marks.bookmarkTable.eof(); marks.bookmarkTable.next())
        imported << marks.bookmarkTable.field(BookmarkName).toString();
    imported.sort();
    EXPECT_EQ(imported, (QStringList{"Google.url", "Linked.url"}));
}

} // namespace
