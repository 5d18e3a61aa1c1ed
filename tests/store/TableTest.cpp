#include "store/Table.h"
#include "store/Record.h"
#include "store/TableFile.h"

#include <QTemporaryDir>
#include <QTimeZone>

#include <gtest/gtest.h>

using namespace orvane::store;

namespace {

enum FolderField
{
    ParentFldr = 1,
    Folder = 2
};

// A folders table held in memory, records added in the order given.
class FoldersTable : public ::testing::Test
{
protected:
    void SetUp() override
    {
        table.create();
        for (const auto& [parent, folder] : rows)
            add(parent, folder);
        table.first();
    }

    void add(const QString& parent, const QString& folder)
    {
        table.append();
        table.setField(ParentFldr, parent);
        table.setField(Folder, folder);
        table.post();
    }

    QStringList shown(int field = Folder)
    {
        QStringList out;
        for (table.first(); !table.eof(); table.next())
            out << table.field(field).toString();
        return out;
    }

    const std::vector<std::pair<QString, QString>> rows{
        {"", "News"},          {"News", "Sports"},  {"", "apple"},       {"News", "Weather"},
        {"", "Zebra"},         {"News", "Sports"},  {"It's", "O'Brien"}, {"a] AND [Folder", "x"},
        {"News' AND 'x", "y"}, {"", "Back\\slash"}, {"", "news"},
    };
    Table table{layouts::favFolders()};
};

TEST_F(FoldersTable, IndexOrdersCaseSensitivelyAndKeepsTheAddedOrderForEqualKeys)
{
    struct Case
    {
        QString index;
        int field;
        QStringList expected;
    };
    const std::vector<Case> cases{
        {"",
         Folder,
         {"News", "Sports", "apple", "Weather", "Zebra", "Sports", "O'Brien", "x", "y", "Back\\slash",
          "news"}},
        {"Folder",
         Folder,
         {"Back\\slash", "News", "O'Brien", "Sports", "Sports", "Weather", "Zebra", "apple", "news", "x",
          "y"}},
        {"ParentFldr;Folder",
         Folder,
         {"Back\\slash", "News", "Zebra", "apple", "news", "O'Brien", "Sports", "Sports", "Weather", "y",
          "x"}},
        {"ID",
         Folder,
         {"News", "Sports", "apple", "Weather", "Zebra", "Sports", "O'Brien", "x", "y", "Back\\slash",
          "news"}},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(table.setIndexFieldNames(c.index)) << c.index.toStdString();
        EXPECT_EQ(shown(c.field), c.expected) << c.index.toStdString();
    }
    // Equal keys: the two "News/Sports" records keep the order in which they were added.
    table.setIndexFieldNames("ParentFldr;Folder");
    ASSERT_TRUE(table.locate("Folder", {"Sports"}));
    const int firstId = table.field(0).toInt();
    table.next();
    EXPECT_LT(firstId, table.field(0).toInt());
}

TEST_F(FoldersTable, FiltersMatchHostileValuesExactlyAndNothingElse)
{
    struct Case
    {
        TableFilter filter;
        QStringList expected;
    };
    const std::vector<Case> cases{
        {{},
         {"News", "Sports", "apple", "Weather", "Zebra", "Sports", "O'Brien", "x", "y", "Back\\slash",
          "news"}},
        {{{"ParentFldr", "News"}}, {"Sports", "Weather", "Sports"}},
        {{{"ParentFldr", "News"}, {"Folder", "Sports"}}, {"Sports", "Sports"}},
        {{{"ParentFldr", "It's"}}, {"O'Brien"}},
        {{{"Folder", "O'Brien"}}, {"O'Brien"}},
        {{{"ParentFldr", "a] AND [Folder"}}, {"x"}},
        {{{"ParentFldr", "News' AND 'x"}}, {"y"}},
        {{{"Folder", "Back\\slash"}}, {"Back\\slash"}},
        {{{"Folder", "news"}}, {"news"}},
        {{{"Folder", "NEWS"}}, {}},
        {{{"ParentFldr", ""}}, {"News", "apple", "Zebra", "Back\\slash", "news"}},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(table.setFilter(c.filter));
        EXPECT_EQ(shown(), c.expected);
        EXPECT_EQ(table.recordCount(), c.expected.size());
    }
    EXPECT_FALSE(table.setFilter({{"NoSuchField", "x"}}));
}

TEST_F(FoldersTable, LocateSearchesOnlyWhatTheFilterShows)
{
    ASSERT_TRUE(table.locate("ParentFldr;Folder", {"News", "Weather"}));
    EXPECT_EQ(table.field(Folder).toString(), "Weather");

    table.setFilter({{"ParentFldr", ""}});
    EXPECT_FALSE(table.locate("Folder", {"Weather"}));
    EXPECT_TRUE(table.locate("Folder", {"Zebra"}));
    EXPECT_FALSE(table.locate("Folder", {"zebra"}));
}

TEST_F(FoldersTable, DeleteMovesToTheNextRecordAndToTheEndAfterTheLast)
{
    table.setIndexFieldNames("Folder");
    ASSERT_TRUE(table.locate("Folder", {"Weather"}));
    ASSERT_TRUE(table.remove());
    EXPECT_EQ(table.field(Folder).toString(), "Zebra");
    EXPECT_FALSE(table.eof());

    table.last();
    ASSERT_TRUE(table.remove());
    EXPECT_TRUE(table.eof());
    EXPECT_EQ(table.field(Folder).toString(), "x");
    EXPECT_EQ(table.recordCount(), int(rows.size()) - 2);

    // Deleting while walking visits every record once.
    for (table.first(); !table.eof();)
        table.remove();
    EXPECT_EQ(table.recordCount(), 0);
}

TEST_F(FoldersTable, PostedRecordsTakeTheirPlaceInIndexAndFilter)
{
    table.setIndexFieldNames("Folder");
    table.setFilter({{"ParentFldr", "News"}});
    ASSERT_TRUE(table.locate("Folder", {"Weather"}));
    ASSERT_TRUE(table.edit());
    table.setField(Folder, "Art");
    table.post();
    EXPECT_EQ(table.field(Folder).toString(), "Art");
    EXPECT_EQ(shown(), (QStringList{"Art", "Sports", "Sports"}));

    add("Elsewhere", "Hidden"); // does not match the filter: not shown
    EXPECT_EQ(table.recordCount(), 3);
    add("News", "Music");
    EXPECT_EQ(shown(), (QStringList{"Art", "Music", "Sports", "Sports"}));
}

TEST(Table, AutoincrementNumbersAreNeverReused)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("History.cds");
    {
        Table t(layouts::history());
        t.setFileName(path);
        t.create();
        for (int i = 0; i < 3; ++i) {
            t.append();
            t.setField(1, QString("page %1").arg(i));
            t.post();
        }
        t.last();
        t.remove();
        ASSERT_TRUE(t.close());
    }
    Table t(layouts::history());
    t.setFileName(path);
    ASSERT_EQ(t.open()->outcome, Opening::Outcome::Opened);
    t.append();
    t.post();
    EXPECT_EQ(t.field(0).toInt(), 4);
}

// One file, one writer: a second table object of this program may read a file another holds but not
// write it, and a table that started without a file and changed nothing never writes its empty copy over
// the file that someone else wrote meanwhile.
TEST(Table, AFileIsWrittenByOneObjectAndAnUnchangedCopyNeverReplacesIt)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("EMailCfg.cds");
    const auto bound = [&](Table& table, const QString& file) {
        table.setFileName(file);
        return table.open()->outcome;
    };
    Table first(layouts::emailCfg());
    ASSERT_EQ(bound(first, path), Opening::Outcome::Created);
    Table reader(layouts::emailCfg());
    ASSERT_EQ(bound(reader, dir.path() + "/./EMailCfg.cds"), Opening::Outcome::Created);
    {
        Table stale(layouts::emailCfg());
        ASSERT_EQ(bound(stale, path), Opening::Outcome::Created);
        stale.append();
        stale.post();
        EXPECT_FALSE(stale.writeToFile());
        EXPECT_TRUE(stale.lastError().contains("held open")) << stale.lastError().toStdString();
    }

    Record written{1, QVariantList(qsizetype(layouts::emailCfg().fields.size()))};
    written.values.set(0, QStringLiteral("Home"));
    ASSERT_TRUE(tablefile::writeWhole(path, layouts::emailCfg(), {&written}, 2).ok());
    ASSERT_TRUE(first.close());
    ASSERT_TRUE(reader.close());
    EXPECT_EQ(tablefile::read(path, layouts::emailCfg()).content.records.size(), 1u);

    Table next(layouts::emailCfg()); // the file is free again once its holder closed
    ASSERT_EQ(bound(next, path), Opening::Outcome::Opened);
    next.append();
    next.post();
    EXPECT_TRUE(next.writeToFile()) << next.lastError().toStdString();
}

// A record keeps its values packed: each kind comes back as it was given, the awkward ones too (a text
// that is not whole UTF-16, an empty text beside a null, bytes holding NULs, a moment with its offset).
TEST(RecordValues, EveryKindOfValueComesBackAsItWasGiven)
{
    const QDateTime moment(QDate(2026, 12, 2), QTime(9, 30, 5, 250), QTimeZone(3600));
    const QVariantList values{QVariant(),
                              QString("ünïcödé 'x'"),
                              QString(),
                              QString(QChar(0xD800)) + "tail",
                              42,
                              -7,
                              true,
                              false,
                              QByteArray("a\0b", 3),
                              moment,
                              QString(300, u'x')};
    RecordValues packed(values);
    ASSERT_EQ(packed.size(), values.size());
    for (qsizetype i = 0; i < values.size(); ++i) {
        EXPECT_EQ(packed.value(i), values[i]) << i;
        EXPECT_EQ(packed.value(i).typeId(), values[i].typeId()) << i;
    }
    EXPECT_EQ(packed.value(3).toString(), values[3].toString());
    EXPECT_EQ(packed.value(9).toDateTime().offsetFromUtc(), 3600);
    EXPECT_FALSE(packed.value(values.size()).isValid());

    // A value changed in the middle leaves its neighbours as they were, in a compact copy too.
    packed.set(3, QString("a much longer text than the one before"));
    const RecordValues copy = packed.compacted();
    EXPECT_EQ(copy.value(3).toString(), "a much longer text than the one before");
    for (qsizetype i : {2, 4, 8, 10})
        EXPECT_EQ(copy.value(i), values[i]) << i;
}

} // namespace
