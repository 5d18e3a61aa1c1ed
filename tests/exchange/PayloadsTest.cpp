#include "exchange/Payloads.h"

#include "CollectionsFixture.h"
#include "exchange/ReceivedPayloads.h"

#include <QStringEncoder>

#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::exchange;
using orvane::test::Collections;

namespace {

TEST(TextPayloadTest, LinesEndInCrLfAndReadBackWhatever)
{
    EXPECT_EQ(textPayload({QStringLiteral("http://a.example/"), QStringLiteral("zwölf")}),
              QByteArray("http://a.example/\r\nzw\xc3\xb6lf\r\n"));
    const std::vector<std::pair<QByteArray, QStringList>> cases{
        {"one\r\n\r\nthree\r\n", {"one", "", "three"}},
        {"no end", {"no end"}},
        {"", {}},
        {"\xef\xbb\xbfmarked\r\n", {"marked"}},
    };
    for (const auto& [bytes, lines] : cases)
        EXPECT_EQ(payloadLines(bytes), lines) << bytes.toStdString();
    QStringEncoder utf16(QStringEncoder::Utf16LE, QStringEncoder::Flag::WriteBom);
    EXPECT_EQ(payloadLines(utf16(QStringLiteral("wide\r\n"))), QStringList{"wide"});
}

TEST(TextPayloadTest, FolderEntriesSplitAtTheFirstBackslash)
{
    const std::vector<std::tuple<QString, QString, QString>> cases{
        {"\\News", "", "News"},
        {"News\\ Sports ", "News", "Sports"},
        {" News \\A\\B", " News ", "A\\B"},
        {"  Alone ", "", "Alone"},
    };
    for (const auto& [entry, parent, folder] : cases) {
        const BookmarkFolderRef ref = folderOfEntry(entry);
        EXPECT_EQ(ref.parent, parent) << entry.toStdString();
        EXPECT_EQ(ref.folder, folder) << entry.toStdString();
    }
}

class FillTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        copy.addBookmark("", "News", "Paper", "http://paper.example/");
        copy.addBookmark("News", "Sports", "Scores", "http://scores.example/");
        copy.addBookmark("News", "Sports", "Games", "http://games.example/");
        copy.addBookmark("", kLongFolder, "Long", "http://long.example/");
        copy.addBookmark("", "Unchecked", "Hidden", "http://hidden.example/");
        copy.addList("Shops", "Where to buy");
        copy.addSite("Shops", "http://shop.example/");
        copy.addSite("Ghost", "http://ghost.example/");
        copy.addSite("Other", "http://other.example/");
    }

    const QString kLongFolder = QStringLiteral("A folder of twenty-five!");
    Collections copy;
};

TEST_F(FillTest, BookmarksOfTheCheckedFoldersOnlyWithWholeFolderNames)
{
    const QString path = copy.path(store::layouts::tranBookMrks());
    ASSERT_EQ(fillTranBookMrks(path, copy.bookmarks.bookmarkTable,
                               {"News\\Sports", "\\" + kLongFolder, "\\Empty", "\\News"})
                  .error(),
              QString());
    const QList<QStringList> expected{
        {"News", "Sports", "Scores", "http://scores.example/"},
        {"News", "Sports", "Games", "http://games.example/"},
        {"", kLongFolder, "Long", "http://long.example/"},
        {"", "News", "Paper", "http://paper.example/"},
    };
    QList<QStringList> sent = copy.rows(store::layouts::tranBookMrks());
    std::sort(sent.begin(), sent.begin() + 2);
    QList<QStringList> want = expected;
    std::sort(want.begin(), want.begin() + 2);
    EXPECT_EQ(sent, want);
    EXPECT_EQ(copy.bookmarks.bookmarkTable.recordCount(), 5); // no filter left behind
}

TEST_F(FillTest, SitesOfTheCheckedListsWithTheirDescription)
{
    const QString path = copy.path(store::layouts::tranLists());
    ASSERT_EQ(
        fillTranLists(path, copy.lists.listTable, copy.lists.siteTable, {" Shops ", "Ghost", "None"}).error(),
        QString());
    EXPECT_EQ(copy.rows(store::layouts::tranLists()),
              (QList<QStringList>{{"Shops", "Where to buy", "http://shop.example/"},
                                  {"Ghost", " ", "http://ghost.example/"}}));
    EXPECT_EQ(copy.lists.siteTable.recordCount(), 3);
    // A second build replaces the first.
    ASSERT_EQ(fillTranLists(path, copy.lists.listTable, copy.lists.siteTable, {"Other"}).error(), QString());
    EXPECT_EQ(copy.rows(store::layouts::tranLists()).size(), 1);
}

} // namespace
