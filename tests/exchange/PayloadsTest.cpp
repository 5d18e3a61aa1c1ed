/*
 * Checks that text payloads are written and read back correctly, that folder entries split into a
 * parent and a folder, and that the exchange tables are filled only from the checked bookmark
 * folders and site lists. The fill tests build a Collections fixture in SetUp. They then call
 * fillTranBookMrks or fillTranLists with the checked names and read back the rows written at the
 * layout's path. An empty error string from a fill means it succeeded.
 */
#include "exchange/Payloads.h"

#include "CollectionsFixture.h"
#include "exchange/ReceivedPayloads.h"

#include <QStringEncoder>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

using namespace orvane;
using namespace orvane::exchange;
using orvane::test::Collections;

namespace {

TEST(TextPayloadTest, LinesEndInCrLfAndReadBackWhatever)
{
    // textPayload ends every line with CRLF, the last one included, and encodes as UTF-8, so "ö"
    // becomes the two bytes C3 B6.
    EXPECT_EQ(textPayload({QStringLiteral("http://a.example/"), QStringLiteral("zwölf")}),
              QByteArray("http://a.example/\r\nzw\xc3\xb6lf\r\n"));
    // Each case pairs raw bytes with the lines payloadLines must return. Empty lines inside are
    // kept, a last line without CRLF still counts, empty input gives no lines, and a leading UTF-8
    // byte order mark is dropped.
    const std::vector<std::pair<QByteArray, QStringList>> cases{
        {"one\r\n\r\nthree\r\n", {u"one"_s, u""_s, u"three"_s}},
        {"no end", {u"no end"_s}},
        {"", {}},
        {"\xef\xbb\xbfmarked\r\n", {u"marked"_s}},
    };
    for (const auto& [bytes, lines] : cases)
        EXPECT_EQ(payloadLines(bytes), lines) << bytes.toStdString();
    // With WriteBom the encoder puts a UTF-16LE byte order mark first, so payloadLines must pick
    // the encoding from that mark rather than read the bytes as UTF-8.
    QStringEncoder utf16(QStringEncoder::Utf16LE, QStringEncoder::Flag::WriteBom);
    EXPECT_EQ(payloadLines(utf16(QStringLiteral("wide\r\n"))), QStringList{u"wide"_s});
}

TEST(TextPayloadTest, FolderEntriesSplitAtTheFirstBackslash)
{
    // Each case is an entry, its parent and its folder. The split is at the first backslash only,
    // so later backslashes stay in the folder. Only the folder is trimmed, so the parent keeps its
    // spaces, and an entry without a backslash has an empty parent.
    const std::vector<std::tuple<QString, QString, QString>> cases{
        {u"\\News"_s, u""_s, u"News"_s},
        {u"News\\ Sports "_s, u"News"_s, u"Sports"_s},
        {u" News \\A\\B"_s, u" News "_s, u"A\\B"_s},
        {u"  Alone "_s, u""_s, u"Alone"_s},
    };
    for (const auto& [entry, parent, folder] : cases) {
        const favorites::BookmarkFolderRef ref = folderOfEntry(entry);
        EXPECT_EQ(ref.parent, parent) << entry.toStdString();
        EXPECT_EQ(ref.folder, folder) << entry.toStdString();
    }
}

class FillTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // "Unchecked" is never named among the checked folders, so its bookmark must not appear in
        // what is sent.
        copy.addBookmark(u""_s, u"News"_s, u"Paper"_s, u"http://paper.example/"_s);
        copy.addBookmark(u"News"_s, u"Sports"_s, u"Scores"_s, u"http://scores.example/"_s);
        copy.addBookmark(u"News"_s, u"Sports"_s, u"Games"_s, u"http://games.example/"_s);
        copy.addBookmark(u""_s, kLongFolder, u"Long"_s, u"http://long.example/"_s);
        copy.addBookmark(u""_s, u"Unchecked"_s, u"Hidden"_s, u"http://hidden.example/"_s);
        copy.addList(u"Shops"_s, u"Where to buy"_s);
        copy.addSite(u"Shops"_s, u"http://shop.example/"_s);
        // "Ghost" and "Other" have sites but no list row. Ghost is checked in the first build and
        // Other only in the second.
        copy.addSite(u"Ghost"_s, u"http://ghost.example/"_s);
        copy.addSite(u"Other"_s, u"http://other.example/"_s);
    }

    const QString kLongFolder = QStringLiteral("A folder of twenty-five!");
    Collections copy;
};

TEST_F(FillTest, BookmarksOfTheCheckedFoldersOnlyWithWholeFolderNames)
{
    const QString path = copy.path(store::layouts::tranBookMrks());
    // Entries use the parent\folder form. "\Empty" names a folder with no bookmarks and so adds no
    // rows.
    ASSERT_EQ(fillTranBookMrks(path, copy.bookmarks.bookmarkTable,
                               {u"News\\Sports"_s, u"\\"_s + kLongFolder, u"\\Empty"_s, u"\\News"_s})
                  .error(),
              QString());
    const QList<QStringList> expected{
        {u"News"_s, u"Sports"_s, u"Scores"_s, u"http://scores.example/"_s},
        {u"News"_s, u"Sports"_s, u"Games"_s, u"http://games.example/"_s},
        {u""_s, kLongFolder, u"Long"_s, u"http://long.example/"_s},
        {u""_s, u"News"_s, u"Paper"_s, u"http://paper.example/"_s},
    };
    QList<QStringList> sent = copy.rows(store::layouts::tranBookMrks());
    // The two Sports rows may come in either order, so only the first two rows are sorted. The
    // later rows must follow the order of the checked entries.
    std::sort(sent.begin(), sent.begin() + 2);
    QList<QStringList> want = expected;
    std::sort(want.begin(), want.begin() + 2);
    EXPECT_EQ(sent, want);
    EXPECT_EQ(copy.bookmarks.bookmarkTable.recordCount(), 5); // no filter left behind
}

TEST_F(FillTest, SitesOfTheCheckedListsWithTheirDescription)
{
    const QString path = copy.path(store::layouts::tranLists());
    // " Shops " must still match the Shops list after trimming, and "None" matches nothing.
    ASSERT_EQ(
        fillTranLists(path, copy.lists.listTable, copy.lists.siteTable, {u" Shops "_s, u"Ghost"_s, u"None"_s})
            .error(),
        QString());
    // Ghost has no list row, so its description is sent as a single space.
    EXPECT_EQ(copy.rows(store::layouts::tranLists()),
              (QList<QStringList>{{u"Shops"_s, u"Where to buy"_s, u"http://shop.example/"_s},
                                  {u"Ghost"_s, u" "_s, u"http://ghost.example/"_s}}));
    // Filling leaves the site table reporting all three sites.
    EXPECT_EQ(copy.lists.siteTable.recordCount(), 3);
    // A second build replaces the first.
    ASSERT_EQ(fillTranLists(path, copy.lists.listTable, copy.lists.siteTable, {u"Other"_s}).error(),
              QString());
    // Only Other's one site remains, so the second build overwrote the first build's rows instead
    // of adding to them.
    EXPECT_EQ(copy.rows(store::layouts::tranLists()).size(), 1);
}

} // namespace
