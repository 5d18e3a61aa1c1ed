/*
 * Tests reading and writing internet shortcut files and the checks around them: extension filters,
 * which line gives the address, refusing large or unreadable files, plain-name checks, what may be
 * opened, the exact bytes written, and the refusal of control characters. A second fixture places
 * a named pipe, a link to /dev/zero and symbolic links among the favourites. It runs each call
 * under a deadline, so a call that blocks fails the test instead of hanging it. Reading, listing,
 * scanning and import are each checked to leave those special files out.
 */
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

using namespace Qt::StringLiterals;

using namespace orvane;
using namespace orvane::favorites;

namespace {

TEST(ShortcutFile, FilterFilesMatchesTheExtensionInAnyCase)
{
    // Slot 1 holds two patterns joined by ';'. Slots from 2 on are empty, and 2 is passed as the
    // number of slots in use.
    std::array<QString, 51> masks;
    masks[0] = u"*.URL"_s;
    masks[1] = u"*.HTM;*.HTML"_s;
    // Each case is (name, slot, match). Only the last extension counts, a folder in the path does
    // not, and letter case is ignored.
    const std::vector<std::tuple<QString, int, bool>> cases{
        {u"Google.url"_s, 0, true},      {u"Google.URL"_s, 0, true}, {u"/a/b/Google.Url"_s, 0, true},
        {u"Google.url.txt"_s, 0, false}, {u"Google"_s, 0, false},    {u"Google.lnk"_s, 0, false},
        {u"dir.url/readme"_s, 0, false}, {u"page.html"_s, 1, true},  {u"page.htm"_s, 1, true},
        {u"anything at all"_s, 2, true}, // slot filterCount: no filtering
        {u"no extension"_s, 3, true},    // an empty mask matches a name without extension
        {u"name.txt"_s, 3, false},
    };
    for (const auto& [name, slot, expected] : cases)
        EXPECT_EQ(passesFilter(name, slot, masks, 2), expected) << name.toStdString() << " slot " << slot;
}

TEST(ShortcutFile, GetFavoritesReadsTheFirstAddressLine)
{
    QTemporaryDir dir;
    // Each case is (file, bytes, expected). A BASEURL line before the [InternetShortcut] section
    // wins. A line starting with "URL" but with no '=' comes back whole. A line with leading
    // blanks or a lower-case key gives nothing. Trailing blanks and tabs are cut, and LF-only and
    // CR-only endings work the same way CRLF does.
    const std::vector<std::tuple<QString, QByteArray, QString>> cases{
        {u"written.url"_s,
         "[Default]\r\nBASEURL=http://a.com/\r\n[InternetShortcut]\r\nURL=http://b.com/\r\n",
         u"http://a.com/"_s},
        {u"no-equals.url"_s, "[InternetShortcut]\r\nURLs are here\r\n", u"URLs are here"_s},
        {u"blank-first.url"_s, "[InternetShortcut]\r\n  URL=http://x.com/\r\n", u""_s},
        {u"lower-key.url"_s, "[InternetShortcut]\r\nurl=http://x.com/\r\n", u""_s},
        {u"query.url"_s, "[InternetShortcut]\r\nURL=http://x.com/?a=1&b=2 \t\r\n",
         u"http://x.com/?a=1&b=2"_s},
        {u"empty.url"_s, "", u""_s},
        {u"lf-only.url"_s,
         "[{000214A0-0000-0000-C000-000000000046}]\nProp3=19,11\n[InternetShortcut]\nIDList=\nURL=https://"
         "news.org/"
         "\nIconFile=https://news.org/favicon.ico\nIconIndex=1\nHotKey=0\nModified=20F06BA06D07BD014D\n",
         u"https://news.org/"_s},
        {u"cr-only.url"_s, "[InternetShortcut]\rURL=http://mac.example/\r", u"http://mac.example/"_s},
        {u"latin1.url"_s, QByteArray("[InternetShortcut]\r\nURL=http://caf\xe9.fr/\r\n"),
         u"http://café.fr/"_s},
        {u"binary.url"_s, QByteArray("\x00\xff\xfe\x01URL\x00=\x02\x03", 12), u""_s},
    };
    // Reading must succeed for every case, the empty and binary files included; only the address
    // differs.
    for (const auto& [name, bytes, expected] : cases) {
        const QString path = dir.filePath(name);
        ASSERT_TRUE(test::writeFile(path, bytes));
        const Result<QString> read = readShortcutFile(path);
        ASSERT_TRUE(read.ok()) << name.toStdString() << ": " << read.error().toStdString();
        EXPECT_EQ(*read, expected) << name.toStdString();
    }
}

TEST(ShortcutFile, ReadingRefusesWhatIsNoShortcutAndReportsWhatCannotBeRead)
{
    QTemporaryDir dir;
    const QString notes = dir.filePath(u"notes.txt"_s);
    test::writeFile(notes, "URL=http://x.com/\r\n");
    // A file outside the shortcut masks reads as a success with an empty address, not as an error.
    EXPECT_EQ(readShortcutFile(notes).value(), u""_s);

    // A file that cannot be opened gives a failure with a message.
    const Result<QString> missing = readShortcutFile(dir.filePath(u"missing.url"_s));
    EXPECT_FALSE(missing.ok());
    EXPECT_FALSE(missing.error().isEmpty());

    // The name is shown as it is, "%2" and all.
    const QString huge = dir.filePath(u"a%2b.url"_s);
    // The address line plus kMaxShortcutFileSize more bytes puts the file just over the limit.
    test::writeFile(huge, "URL=http://x.com/\r\n" + QByteArray(kMaxShortcutFileSize, 'x'));
    const Result<QString> refused = readShortcutFile(huge);
    EXPECT_FALSE(refused.ok());
    EXPECT_TRUE(refused.error().contains(u"too large"_s)) << refused.error().toStdString();
    EXPECT_TRUE(refused.error().contains(huge)) << refused.error().toStdString();
}

TEST(ShortcutFile, APlainFileNameNeverLeadsOutOfItsFolder)
{
    // Names with spaces, colons, a leading dot or non-ASCII letters pass. The empty and blank
    // names, "." and "..", either separator and control characters are refused.
    const std::vector<std::pair<QString, bool>> cases{
        {u"Example News"_s, true},
        {u"127.0.0.1:8080"_s, true},
        {u".hidden"_s, true},
        {u"Café"_s, true},
        {u""_s, false},
        {u"  "_s, false},
        {u"."_s, false},
        {u".."_s, false},
        {u"a/b"_s, false},
        {u"a\\b"_s, false},
        {u"line\nbreak"_s, false},
        {u"del\x7f"_s, false},
    };
    for (const auto& [name, plain] : cases)
        EXPECT_EQ(isPlainFileName(name), plain) << name.toStdString();
}

TEST(ShortcutFile, OnlyAnAddressCanBeOpened)
{
    QTemporaryDir dir;
    // Each case gives the bytes and the error text expected after the path, where empty means no
    // error; an address of blanks counts as no address.
    const std::vector<std::pair<QByteArray, QString>> cases{
        {"URL=http://a.com/\r\n", u""_s},
        {"[InternetShortcut]\r\n", u" holds no web address to open."_s},
        {"URL= \r\n", u" holds no web address to open."_s},
    };
    const QString path = dir.filePath(u"a.url"_s);
    for (const auto& [bytes, problem] : cases) {
        ASSERT_TRUE(test::writeFile(path, bytes));
        EXPECT_EQ(addressToOpen(path).error(), problem.isEmpty() ? QString() : path + problem)
            << bytes.data();
    }
    // A failure to read is passed on unchanged.
    EXPECT_EQ(addressToOpen(dir.filePath(u"missing.url"_s)).error(),
              readShortcutFile(dir.filePath(u"missing.url"_s)).error());
}

TEST(ShortcutFile, WrittenFilesHaveFourLinesAndReadBackTheSameAddress)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"Café.Url"_s);
    const QString address = u"https://example.com/search?q=a=b&lang=ünï"_s;
    // The address holds '=' and '&', so reading back must split the line at the first '=' only;
    // its non-ASCII letters are written as UTF-8.
    ASSERT_TRUE(writeShortcutFile(path, address));
    // Four CRLF lines: a [Default] section with BASEURL and an [InternetShortcut] section with
    // URL, both holding the same address.
    EXPECT_EQ(test::readFile(path), "[Default]\r\nBASEURL=" + address.toUtf8() +
                                        "\r\n[InternetShortcut]\r\nURL=" + address.toUtf8() + "\r\n");
    EXPECT_EQ(readShortcutFile(path).value(), address);
    // A missing folder makes the write fail.
    EXPECT_FALSE(writeShortcutFile(dir.filePath(u"no/such/folder/x.Url"_s), address));
}

TEST(ShortcutFile, AddressesWithControlCharactersAreNeverWritten)
{
    QTemporaryDir dir;
    // The first case would add extra keys to the file through CR LF. Each control character, DEL
    // and the C1 line break is refused, while spaces, query characters, non-ASCII letters and the
    // empty address pass.
    const std::vector<std::pair<QString, bool>> cases{
        {u"http://a.com/\r\nURL=javascript:alert(1)\r\nIconFile=\\\\host\\share\\i.ico"_s, false},
        {u"http://a.com/\nx"_s, false},
        {u"http://a.com/\rx"_s, false},
        {u"http://a.com/\tx"_s, false},
        {u"http://a.com/"_s + QChar(0) + u"x"_s, false},
        {u"http://a.com/\x7f"_s, false},
        {u"http://a.com/"_s + QChar(0x85), false}, // the C1 line break
        {u"http://a.com/a b?c=d&e=ünï#top"_s, true},
        {u""_s, true},
    };
    for (const auto& [address, writable] : cases) {
        const QString path = dir.filePath(u"x.Url"_s);
        // Removes the file left by an earlier writable case, so the existence check below covers
        // this write alone.
        QFile::remove(path);
        EXPECT_EQ(writeShortcutFile(path, address).ok(), writable) << address.toStdString();
        // A refused address leaves no file behind.
        EXPECT_EQ(QFile::exists(path), writable) << address.toStdString();
    }
}

// Named pipes and devices among the favourites: a pipe's open waits for a writer, a device never ends.
class ShortcutSpecialFilesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const test::UserProfile ann = test::makeUserProfile(dir.path(), {u"Links"_s});
        favorites = ann.favorites;
        app::prepareState(state, ann.workingFolder, ann.style);
        ASSERT_TRUE(test::writeFile(favorites + u"/Google.url"_s, "URL=http://google.com/\r\n"));
        // A symbolic link to a regular shortcut, which must still be read and imported.
        ASSERT_TRUE(QFile::link(favorites + u"/Google.url"_s, favorites + u"/Links/Linked.url"_s));
        pipe = favorites + u"/pipe.url"_s;
        // A FIFO named like a shortcut; opening it for reading waits for a writer.
        ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0755), 0);
        // A link to a device that yields endless zero bytes.
        ASSERT_TRUE(QFile::link(u"/dev/zero"_s, favorites + u"/zero.url"_s));
        ASSERT_TRUE(
            QFile::link(pipe, favorites + u"/Links/Pipe folder"_s)); // looks like a folder to a listing
    }

    // Runs `work` on a thread of its own and answers whether it ended within the deadline. After the
    // deadline the pipe's write end is opened until the work ends, so that a reader stuck in the pipe's
    // open goes on and the test itself ends.
    bool endsInTime(std::function<void()> work) const
    {
        // The future from std::async blocks in its destructor until the work ends, so a stuck call
        // must be freed before this function returns.
        auto done = std::async(std::launch::async, std::move(work));
        if (done.wait_for(std::chrono::seconds(10)) == std::future_status::ready)
            return true;
        // Opening the write end without blocking succeeds only once a reader is waiting in open,
        // and that reader then goes on. The open is tried every 50 ms until the work ends.
        while (done.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready) {
            const int writer = ::open(QFile::encodeName(pipe).constData(), O_WRONLY | O_NONBLOCK);
            if (writer >= 0)
                ::close(writer);
        }
        // Still false, because the work ended only after it was freed.
        return false;
    }

    QTemporaryDir dir;
    QString favorites;
    QString pipe;
    SharedState state;
};

TEST_F(ShortcutSpecialFilesTest, ReadingRefusesThemWithoutWaiting)
{
    for (const QString& name : {u"pipe.url"_s, u"zero.url"_s}) {
        // Starts as a success, so the checks below show that the call replaced it with a failure.
        Result<QString> read = QString();
        EXPECT_TRUE(endsInTime([&] { read = readShortcutFile(favorites + u"/"_s + name); }))
            << name.toStdString();
        EXPECT_FALSE(read.ok()) << name.toStdString();
        EXPECT_FALSE(read.error().isEmpty()) << name.toStdString();
    }
    // A link to a regular file is followed and read like the file itself.
    EXPECT_EQ(readShortcutFile(favorites + u"/Links/Linked.url"_s).value(), u"http://google.com/"_s);
}

TEST_F(ShortcutSpecialFilesTest, ListingAndScanLeaveThemOut)
{
    QStringList top;
    QStringList links;
    QStringList scanned;
    EXPECT_TRUE(endsInTime([&] {
        // Uses the real shortcut filters and their count.
        for (const Tile& tile :
             favoritesFolderTiles(favorites, u"/"_s, shortcutFileFilters(), kShortcutFilterCount))
            top << tile.notes;
        for (const Tile& tile : favoritesFolderTiles(favorites + u"/Links"_s, u"/"_s, shortcutFileFilters(),
                                                     kShortcutFilterCount))
            links << tile.notes;
        scanned = scanFavoritesFolders(favorites, u"/"_s, 100);
    }));
    // pipe.url and zero.url are left out of the top listing.
    EXPECT_EQ(top, (QStringList{u"."_s, u"Links"_s, u"Google.url"_s}));
    // "Pipe folder" links to the pipe and is listed neither as a folder nor as a shortcut, while
    // Linked.url is listed.
    EXPECT_EQ(links, (QStringList{u"."_s, u"Linked.url"_s}));
    // The scan does not enter the link to the pipe.
    EXPECT_EQ(scanned, QStringList{u"Links"_s});
}

TEST_F(ShortcutSpecialFilesTest, ImportTakesOnlyShortcutFiles)
{
    test::FakeClock clock;
    Bookmarks marks(state, clock);
    // Both bookmark tables must open before the import.
    EXPECT_TRUE(marks.openBookmarkFolders());
    EXPECT_TRUE(marks.openBookmarks());
    // The root "/" followed by the scanned folders, the same shape as the list FavoriteFolders
    // offers.
    const QStringList folders = QStringList{u"/"_s} + scanFavoritesFolders(favorites, u"/"_s, 100);
    EXPECT_TRUE(
        endsInTime([&] { importFavorites(marks, state, folders, clock.moment, [](const QString&) {}); }));
    QStringList imported;
    for (marks.bookmarkTable.first(); !marks.bookmarkTable.eof(); marks.bookmarkTable.next())
        imported << marks.bookmarkTable.field(BookmarkName).toString();
    // Sorted, because the order of the import is not what is being checked.
    imported.sort();
    // Only the regular file and the link to it are imported.
    EXPECT_EQ(imported, (QStringList{u"Google.url"_s, u"Linked.url"_s}));
}

} // namespace
