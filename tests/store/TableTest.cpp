/*
 * Tests a Table's in-memory behaviour: ordering by index fields, exact-match filters, locate,
 * remove and post. Also covers how record numbers and file ownership hold across objects, and how
 * RecordValues packs each kind of value. The FoldersTable fixture fills a favFolders table with
 * eleven rows, including equal keys, mixed case, and values holding quotes, brackets and a
 * backslash. Each test walks the rows with first, next and eof.
 */
#include "store/Table.h"
#include "store/Record.h"
#include "store/TableFile.h"

#include <QTemporaryDir>
#include <QTimeZone>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

using namespace orvane::store;

namespace {

// Field indexes in the favFolders layout. Index 0 is the ID.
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
        // Leaves the cursor on the first record.
        table.first();
    }

    void add(const QString& parent, const QString& folder)
    {
        table.append();
        table.setField(ParentFldr, parent);
        table.setField(Folder, folder);
        table.post();
    }

    // Lists the given field for every record visible under the current index and filter, leaving
    // the cursor at eof.
    QStringList shown(int field = Folder)
    {
        QStringList out;
        for (table.first(); !table.eof(); table.next())
            out << table.field(field).toString();
        return out;
    }

    // Rows with quotes, brackets and a backslash check that filter and locate compare values as
    // plain data. The two News/Sports rows share a key.
    const std::vector<std::pair<QString, QString>> rows{
        {u""_s, u"News"_s},          {u"News"_s, u"Sports"_s},  {u""_s, u"apple"_s},       {u"News"_s, u"Weather"_s},
        {u""_s, u"Zebra"_s},         {u"News"_s, u"Sports"_s},  {u"It's"_s, u"O'Brien"_s}, {u"a] AND [Folder"_s, u"x"_s},
        {u"News' AND 'x"_s, u"y"_s}, {u""_s, u"Back\\slash"_s}, {u""_s, u"news"_s},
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
    // An empty index and the ID index both give the added order. Folder sorts by character code,
    // so "Back\slash" and the upper-case names come before the lower-case ones. ParentFldr;Folder
    // puts the empty parents first, then "It's", "News", "News' AND 'x" and "a] AND [Folder".
    const std::vector<Case> cases{
        {u""_s,
         Folder,
         {u"News"_s, u"Sports"_s, u"apple"_s, u"Weather"_s, u"Zebra"_s, u"Sports"_s, u"O'Brien"_s, u"x"_s, u"y"_s, u"Back\\slash"_s,
          u"news"_s}},
        {u"Folder"_s,
         Folder,
         {u"Back\\slash"_s, u"News"_s, u"O'Brien"_s, u"Sports"_s, u"Sports"_s, u"Weather"_s, u"Zebra"_s, u"apple"_s, u"news"_s, u"x"_s,
          u"y"_s}},
        {u"ParentFldr;Folder"_s,
         Folder,
         {u"Back\\slash"_s, u"News"_s, u"Zebra"_s, u"apple"_s, u"news"_s, u"O'Brien"_s, u"Sports"_s, u"Sports"_s, u"Weather"_s, u"y"_s,
          u"x"_s}},
        {u"ID"_s,
         Folder,
         {u"News"_s, u"Sports"_s, u"apple"_s, u"Weather"_s, u"Zebra"_s, u"Sports"_s, u"O'Brien"_s, u"x"_s, u"y"_s, u"Back\\slash"_s,
          u"news"_s}},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(table.setIndexFieldNames(c.index)) << c.index.toStdString();
        EXPECT_EQ(shown(c.field), c.expected) << c.index.toStdString();
    }
    // Equal keys: the two "News/Sports" records keep the order in which they were added.
    table.setIndexFieldNames(u"ParentFldr;Folder"_s);
    // Locate finds the first Sports in index order. The next record must be the other Sports with
    // a higher ID, so equal keys keep their added order.
    ASSERT_TRUE(table.locate(u"Folder"_s, {u"Sports"_s}));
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
    // An empty filter shows all rows. Values with quotes or brackets match only the row holding
    // that exact text. Matching is case-sensitive, so NEWS matches nothing, and an empty value
    // matches the rows whose parent is empty text.
    const std::vector<Case> cases{
        {{},
         {u"News"_s, u"Sports"_s, u"apple"_s, u"Weather"_s, u"Zebra"_s, u"Sports"_s, u"O'Brien"_s, u"x"_s, u"y"_s, u"Back\\slash"_s,
          u"news"_s}},
        {{{u"ParentFldr"_s, u"News"_s}}, {u"Sports"_s, u"Weather"_s, u"Sports"_s}},
        {{{u"ParentFldr"_s, u"News"_s}, {u"Folder"_s, u"Sports"_s}}, {u"Sports"_s, u"Sports"_s}},
        {{{u"ParentFldr"_s, u"It's"_s}}, {u"O'Brien"_s}},
        {{{u"Folder"_s, u"O'Brien"_s}}, {u"O'Brien"_s}},
        {{{u"ParentFldr"_s, u"a] AND [Folder"_s}}, {u"x"_s}},
        {{{u"ParentFldr"_s, u"News' AND 'x"_s}}, {u"y"_s}},
        {{{u"Folder"_s, u"Back\\slash"_s}}, {u"Back\\slash"_s}},
        {{{u"Folder"_s, u"news"_s}}, {u"news"_s}},
        {{{u"Folder"_s, u"NEWS"_s}}, {}},
        {{{u"ParentFldr"_s, u""_s}}, {u"News"_s, u"apple"_s, u"Zebra"_s, u"Back\\slash"_s, u"news"_s}},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(table.setFilter(c.filter));
        EXPECT_EQ(shown(), c.expected);
        // recordCount counts only the records the filter shows.
        EXPECT_EQ(table.recordCount(), c.expected.size());
    }
    // A filter on an unknown field is refused with false.
    EXPECT_FALSE(table.setFilter({{u"NoSuchField"_s, u"x"_s}}));
}

TEST_F(FoldersTable, LocateSearchesOnlyWhatTheFilterShows)
{
    // locate takes field names joined by ';' and one value per field.
    ASSERT_TRUE(table.locate(u"ParentFldr;Folder"_s, {u"News"_s, u"Weather"_s}));
    EXPECT_EQ(table.field(Folder).toString(), u"Weather"_s);

    table.setFilter({{u"ParentFldr"_s, u""_s}});
    // Weather's parent is News, so the filter hides it from locate. The case-sensitive match also
    // misses "zebra".
    EXPECT_FALSE(table.locate(u"Folder"_s, {u"Weather"_s}));
    EXPECT_TRUE(table.locate(u"Folder"_s, {u"Zebra"_s}));
    EXPECT_FALSE(table.locate(u"Folder"_s, {u"zebra"_s}));
}

TEST_F(FoldersTable, DeleteMovesToTheNextRecordAndToTheEndAfterTheLast)
{
    table.setIndexFieldNames(u"Folder"_s);
    ASSERT_TRUE(table.locate(u"Folder"_s, {u"Weather"_s}));
    // Under the Folder index Zebra follows Weather, so remove moves to the next record in the
    // current order.
    ASSERT_TRUE(table.remove());
    EXPECT_EQ(table.field(Folder).toString(), u"Zebra"_s);
    EXPECT_FALSE(table.eof());

    table.last();
    // Removing y, the last record in order, leaves the cursor at eof while field still reads the
    // new last record, x.
    ASSERT_TRUE(table.remove());
    EXPECT_TRUE(table.eof());
    EXPECT_EQ(table.field(Folder).toString(), u"x"_s);
    EXPECT_EQ(table.recordCount(), int(rows.size()) - 2);

    // Deleting while walking visits every record once.
    for (table.first(); !table.eof();)
        table.remove();
    EXPECT_EQ(table.recordCount(), 0);
}

TEST_F(FoldersTable, PostedRecordsTakeTheirPlaceInIndexAndFilter)
{
    table.setIndexFieldNames(u"Folder"_s);
    table.setFilter({{u"ParentFldr"_s, u"News"_s}});
    ASSERT_TRUE(table.locate(u"Folder"_s, {u"Weather"_s}));
    // Weather becomes Art and moves to the front of the Folder order, with the cursor staying on
    // it.
    ASSERT_TRUE(table.edit());
    table.setField(Folder, u"Art"_s);
    table.post();
    EXPECT_EQ(table.field(Folder).toString(), u"Art"_s);
    EXPECT_EQ(shown(), (QStringList{u"Art"_s, u"Sports"_s, u"Sports"_s}));

    add(u"Elsewhere"_s, u"Hidden"_s); // does not match the filter: not shown
    EXPECT_EQ(table.recordCount(), 3);
    // A matching record takes its index place, between Art and Sports.
    add(u"News"_s, u"Music"_s);
    EXPECT_EQ(shown(), (QStringList{u"Art"_s, u"Music"_s, u"Sports"_s, u"Sports"_s}));
}

TEST(Table, AutoincrementNumbersAreNeverReused)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"History.cds"_s);
    {
        Table t(layouts::history());
        t.setFileName(path);
        t.create();
        for (int i = 0; i < 3; ++i) {
            t.append();
            t.setField(1, u"page %1"_s.arg(i));
            t.post();
        }
        // IDs 1 to 3 are given and 3 is removed. The file must keep next key 4, so the appended
        // record gets 4, not a reused 3.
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
    const QString path = dir.filePath(u"EMailCfg.cds"_s);
    // Sets a file name, opens, and answers the outcome of the open.
    const auto bound = [&](Table& table, const QString& file) {
        table.setFileName(file);
        return table.open()->outcome;
    };
    Table first(layouts::emailCfg());
    ASSERT_EQ(bound(first, path), Opening::Outcome::Created);
    Table reader(layouts::emailCfg());
    // The same file under a path containing "./". This reader opens it too, yet its later close
    // must not write over the file.
    ASSERT_EQ(bound(reader, dir.path() + u"/./EMailCfg.cds"_s), Opening::Outcome::Created);
    {
        Table stale(layouts::emailCfg());
        // A third object on the path already held by first is refused at write time, with an error
        // saying the file is held open.
        ASSERT_EQ(bound(stale, path), Opening::Outcome::Created);
        stale.append();
        stale.post();
        EXPECT_FALSE(stale.writeToFile());
        EXPECT_TRUE(stale.lastError().contains(u"held open"_s)) << stale.lastError().toStdString();
    }

    Record written{1, QVariantList(qsizetype(layouts::emailCfg().fields.size()))};
    written.values.set(0, QStringLiteral("Home"));
    // Another writer puts one record in the file while first and reader hold it unchanged. Both
    // closes then succeed and leave that record in place.
    ASSERT_TRUE(tablefile::writeWhole(path, layouts::emailCfg(), {&written}, 2).ok());
    ASSERT_TRUE(first.close());
    ASSERT_TRUE(reader.close());
    EXPECT_EQ(tablefile::read(path, layouts::emailCfg()).value().records.size(), 1u);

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
    // Covers null, texts (one empty, one starting with an unpaired surrogate), ints, bools, bytes
    // holding a NUL, a moment with a one-hour offset, and a 300-character text.
    const QVariantList values{QVariant(),
                              u"ünïcödé 'x'"_s,
                              QString(),
                              QString(QChar(0xD800)) + u"tail"_s,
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
        // Types are compared too, so an empty QString must not come back as null, nor a bool as an
        // int.
        EXPECT_EQ(packed.value(i).typeId(), values[i].typeId()) << i;
    }
    EXPECT_EQ(packed.value(3).toString(), values[3].toString());
    EXPECT_EQ(packed.value(9).toDateTime().offsetFromUtc(), 3600);
    // Reading one past the end gives an invalid QVariant.
    EXPECT_FALSE(packed.value(values.size()).isValid());

    // A value changed in the middle leaves its neighbours as they were, in a compact copy too.
    packed.set(3, u"a much longer text than the one before"_s);
    const RecordValues copy = packed.compacted();
    EXPECT_EQ(copy.value(3).toString(), u"a much longer text than the one before"_s);
    // Indexes 2 and 4 are the changed value's neighbours; 8 and 10 lie further on.
    for (qsizetype i : {2, 4, 8, 10})
        EXPECT_EQ(copy.value(i), values[i]) << i;
}

} // namespace
