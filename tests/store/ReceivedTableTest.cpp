/*
 * Checks that a bookmark exchange file from a peer is read only when its schema holds exactly the
 * expected table. Each case builds a two-row file with tablefile::writeWhole, changes it through
 * orvane::test::runSql, and passes it to tablefile::readReceived. readReceived returns a Result
 * holding either the table content or an error text.
 */
#include "store/TableFile.h"

#include <QTemporaryDir>

#include "TestSupport.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

using namespace orvane;
using namespace orvane::store;

namespace {

// A bookmark exchange file of two rows as this program writes it, then changed by `sql` the way a peer
// could change it before sending.
QString exchangeFile(const QTemporaryDir& dir, const char* sql)
{
    const QString path = dir.filePath(QStringLiteral("TranBookMrks.cds"));
    Record first{1, QVariantList{1, u""_s, u"News"_s, u"Paper"_s, u"http://paper.example/"_s}};
    Record second{2, QVariantList{2, u""_s, u"News"_s, u"Radio"_s, u"http://radio.example/"_s}};
    // Keys 1 and 2 are taken, so the next free key handed to writeWhole is 3. An empty error text
    // from either step means it succeeded.
    EXPECT_EQ(tablefile::writeWhole(path, layouts::tranBookMrks(), {&first, &second}, 3).error(), QString());
    EXPECT_EQ(orvane::test::runSql(path, sql), QString());
    return path;
}

// Whatever a received file's schema holds besides the table, none of it runs: the file is refused at once.
TEST(ReceivedTableTest, OnlyTheExactTableIsReadNeverAViewTriggerOrVirtualTable)
{
    const std::vector<std::pair<const char*, const char*>> hostile{
        {"a view over an endless recursive query", orvane::test::kEndlessViewSql},
        {"an fts5 virtual table", orvane::test::kVirtualTableSql},
        {"a trigger", "CREATE TRIGGER t AFTER INSERT ON TranBookMrks BEGIN SELECT 1; END"},
        {"an index of its own", "CREATE INDEX byAddress ON TranBookMrks(URL)"},
        {"a view beside the table", "CREATE VIEW v AS SELECT * FROM TranBookMrks"},
        {"another table", "CREATE TABLE other(x)"},
        {"the table with a constraint of its own",
         "ALTER TABLE TranBookMrks RENAME TO old; CREATE TABLE \"TranBookMrks\"(\"ID\" INTEGER PRIMARY KEY, "
         "\"ParentFldr\" VARCHAR(100), \"Folder\" VARCHAR(20), \"URLName\" VARCHAR(50), \"URL\" VARCHAR(150) "
         "CHECK (length(URL) < 1000)); INSERT INTO TranBookMrks SELECT * FROM old; DROP TABLE old"},
        {"the settings table as a view",
         "DROP TABLE orvane_meta; CREATE VIEW orvane_meta(key, value) AS SELECT 'layout', 'TranBookMrks.cds'"},
    };
    // Each case gets its own temporary folder, so no changed file carries over into the next case.
    for (const auto& [what, sql] : hostile) {
        QTemporaryDir dir;
        const Result<TableContent> read =
            tablefile::readReceived(exchangeFile(dir, sql), layouts::tranBookMrks());
        EXPECT_FALSE(read.ok()) << what;
        EXPECT_FALSE(read.error().isEmpty()) << what;
    }
}

TEST(ReceivedTableTest, ASoundFileIsReadWhileOneNeedingMoreWorkThanAllowedIsNot)
{
    QTemporaryDir dir;
    // The recursive insert adds keys 3 through 2000, which is 1998 rows beside the two written and
    // 2000 in all. The next key read back is therefore 2001. user_version is also changed, and
    // that change must not stop the read.
    const QString path = exchangeFile(
        dir, "PRAGMA user_version = 7; WITH RECURSIVE n(i) AS (SELECT 3 UNION ALL SELECT i + 1 FROM n WHERE i < "
             "2000) INSERT INTO TranBookMrks SELECT i, '', 'News', 'Site', 'http://site.example/' FROM n");
    const Result<TableContent> read = tablefile::readReceived(path, layouts::tranBookMrks());
    ASSERT_TRUE(read.ok()) << read.error().toStdString();
    ASSERT_EQ(read->records.size(), 2000u);
    // records[1] is the second written row. Its value at index 3 is URLName, Radio.
    EXPECT_EQ(read->records[1]->values.value(3).toString(), u"Radio"_s);
    EXPECT_EQ(read->nextKey, 2001);

    // A third argument of 1 is enough to refuse the same sound file, with the fixed error text
    // below.
    const Result<TableContent> bounded = tablefile::readReceived(path, layouts::tranBookMrks(), 1);
    EXPECT_FALSE(bounded.ok());
    EXPECT_EQ(bounded.error(), u"reading it takes too much work"_s);
    // The same file read against another layout is refused.
    EXPECT_FALSE(tablefile::readReceived(path, layouts::tranLists()).ok());
}

} // namespace
