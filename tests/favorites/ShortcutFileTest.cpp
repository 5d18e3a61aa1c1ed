#include "favorites/ShortcutFile.h"

#include "TestSupport.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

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
        ASSERT_TRUE(orvane::test::writeFile(path, bytes));
        const ShortcutRead read = readShortcutFile(path);
        EXPECT_EQ(read.address, expected) << name;
        EXPECT_TRUE(read.error.isEmpty()) << name;
    }
}

TEST(ShortcutFile, ReadingRefusesWhatIsNoShortcutAndReportsWhatCannotBeRead)
{
    QTemporaryDir dir;
    const QString notes = dir.filePath("notes.txt");
    orvane::test::writeFile(notes, "URL=http://x.com/\r\n");
    EXPECT_EQ(readShortcutFile(notes).address, "");
    EXPECT_TRUE(readShortcutFile(notes).error.isEmpty());

    const ShortcutRead missing = readShortcutFile(dir.filePath("missing.url"));
    EXPECT_TRUE(missing.address.isEmpty());
    EXPECT_FALSE(missing.error.isEmpty());

    const QString huge = dir.filePath("huge.url");
    orvane::test::writeFile(huge, "URL=http://x.com/\r\n" + QByteArray(kMaxShortcutFileSize, 'x'));
    const ShortcutRead refused = readShortcutFile(huge);
    EXPECT_TRUE(refused.address.isEmpty());
    EXPECT_TRUE(refused.error.contains("too large"));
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
    ASSERT_EQ(writeShortcutFile(path, address), "");
    EXPECT_EQ(orvane::test::readFile(path), "[Default]\r\nBASEURL=" + address.toUtf8() +
                                                "\r\n[InternetShortcut]\r\nURL=" + address.toUtf8() + "\r\n");
    EXPECT_EQ(readShortcutFile(path).address, address);
    EXPECT_FALSE(writeShortcutFile(dir.filePath("no/such/folder/x.Url"), address).isEmpty());
}

} // namespace
