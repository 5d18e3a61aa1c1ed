/*
 * Checks the reader and writer for the HTML bookmark file format, and the transfer between such
 * files and a Bookmarks store. Parsed trees are compared as flattened text, one line per folder
 * path and per "path: title = address" entry, next to the addresses the reader left out. The
 * transfer fixture prepares shared state in a fresh temporary directory and opens both tables
 * before each test, so imports and exports run against real, initially empty files.
 */
#include "favorites/BookmarkFile.h"
#include "favorites/BookmarkTransfer.h"

#include "app/StartUp.h"

#include "TestSupport.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

using namespace orvane;
using namespace orvane::favorites;

namespace {

// Each folder as "path/" and each bookmark as "path: title = address", in file order.
void flatten(const BookmarkNode& node, const QString& path, QStringList& out)
{
    // A node's bookmarks are listed before its folders. In the first shape "Top" therefore comes
    // ahead of "Bookmarks bar/", even though it follows that folder in the bytes.
    for (const BookmarkEntry& entry : node.bookmarks)
        out << path + QStringLiteral(": ") + entry.title + QStringLiteral(" = ") + entry.address;
    for (const BookmarkNode& folder : node.folders) {
        // The folder line and everything under it share one prefix ending in a slash, so nested
        // entries read like "Bookmarks bar/Work/: Wiki = ...".
        out << path + folder.name + u'/';
        flatten(folder, path + folder.name + u'/', out);
    }
}

QStringList flat(const BookmarkNode& node)
{
    QStringList out;
    // An empty starting path makes top-level bookmarks begin with ": " and top-level folders with
    // their bare name.
    flatten(node, {}, out);
    return out;
}

// One input to the reader. The `what` label names it in failure output, `expected` is its
// flattened tree, and `leftOut` lists the addresses the reader reports as not taken, in file
// order.
struct FileShape
{
    const char* what;
    QByteArray bytes;
    QStringList expected;
    QStringList leftOut;
};

// Shared preamble with the doctype, a UTF-8 character set declaration, a title and a heading.
// Shapes that test another preamble build their own bytes.
const QByteArray kHead = "<!DOCTYPE NETSCAPE-Bookmark-file-1>\n"
                         "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=UTF-8\">\n"
                         "<TITLE>Bookmarks</TITLE>\n<H1>Bookmarks</H1>\n";

std::vector<FileShape> fileShapes()
{
    // The 6000 repeated characters give a single address, and a single line, of over six thousand
    // characters, which must come back whole.
    const QByteArray longAddress = "https://example.com/search?q=" + QByteArray(6000, 'x');
    // The expected lists show the reader's rules. Dates, icons and the toolbar flag leave no
    // trace, and entities are decoded in titles and addresses. A DD description and an HR add
    // nothing, and the FEEDURL entry is neither kept nor left out. The javascript:, place: and
    // data: addresses go to leftOut. The declared single-byte set turns bytes \xe9 and \xfc into é
    // and ü. An empty folder name becomes "(no name)", while an empty title stays empty. A line
    // break inside a title becomes one space. Without closing tags, "After" still lands in Reise,
    // and plain text gives nothing.
    return {
        {"a bar folder with a nested folder, LF",
         kHead + "<DL><p>\n"
                 "    <DT><H3 ADD_DATE=\"1600000000\" LAST_MODIFIED=\"1600000001\" "
                 "PERSONAL_TOOLBAR_FOLDER=\"true\">"
                 "Bookmarks bar</H3>\n"
                 "    <DL><p>\n"
                 "        <DT><A HREF=\"https://news.example/\" ADD_DATE=\"1600000002\" "
                 "ICON=\"data:image/png;base64,AA==\">"
                 "News</A>\n"
                 "        <DT><H3 ADD_DATE=\"1600000003\">Work</H3>\n"
                 "        <DL><p>\n"
                 "            <DT><A HREF=\"http://intra.example/wiki\">Wiki</A>\n"
                 "        </DL><p>\n"
                 "    </DL><p>\n"
                 "    <DT><A HREF=\"https://top.example/\">Top</A>\n"
                 "</DL><p>\n",
         {u": Top = https://top.example/"_s, u"Bookmarks bar/"_s,
          u"Bookmarks bar/: News = https://news.example/"_s, u"Bookmarks bar/Work/"_s,
          u"Bookmarks bar/Work/: Wiki = http://intra.example/wiki"_s},
         {}},
        {"separators, descriptions, feeds and non-web addresses, entities",
         kHead + "<DL><p>\n"
                 "<DT><H3>Tom &amp; Jerry&#39;s &lt;b&gt; &#x263A; &quot;q&quot;</H3>\n"
                 "<DL><p>\n"
                 "<DT><A HREF=\"https://a.example/?x=1&amp;y=2\">A &amp; B</A>\n"
                 "<DD>A description that is not a bookmark\n"
                 "<HR>\n"
                 "<DT><A FEEDURL=\"https://feed.example/rss\" HREF=\"https://feed.example/\">Feed</A>\n"
                 "<DT><A HREF=\"javascript:alert(1)\">Bookmarklet</A>\n"
                 "<DT><A HREF=\"place:sort=8&amp;maxResults=10\">Recent</A>\n"
                 "<DT><A HREF=\"data:text/html,hi\">Data</A>\n"
                 "</DL><p>\n</DL><p>\n",
         {u"Tom & Jerry's <b> \u263A \"q\"/"_s,
          u"Tom & Jerry's <b> \u263A \"q\"/: A & B = https://a.example/?x=1&y=2"_s},
         {u"javascript:alert(1)"_s, u"place:sort=8&maxResults=10"_s, u"data:text/html,hi"_s}},
        {"CRLF lines, upper- and lower-case tags, a declared single-byte character set",
         QByteArray("<!DOCTYPE NETSCAPE-Bookmark-file-1>\r\n"
                    "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=windows-1252\">\r\n"
                    "<dl><p>\r\n<dt><h3 folded>Caf\xe9</h3>\r\n<dl><p>\r\n"
                    "<dt><a href=\"http://cafe.example/\" add_date=\"1000000000\">Men\xfc</a>\r\n"
                    "</dl><p>\r\n</dl><p>\r\n"),
         {u"Caf\u00e9/"_s, u"Caf\u00e9/: Men\u00fc = http://cafe.example/"_s},
         {}},
        {"empty titles, a title over two lines, a long line, unquoted attributes",
         kHead +
             "<DL><p><DT><H3></H3><DL><p><DT><A HREF=\"https://empty.example/\"></A>"
             "<DT><A HREF=https://bare.example/ ADD_DATE=1600000000>Two\n   lines</A>"
             "<DT><A HREF=\"" +
             longAddress + "\">Long</A></DL><p></DL><p>",
         {u"(no name)/"_s, u"(no name)/:  = https://empty.example/"_s,
          u"(no name)/: Two lines = https://bare.example/"_s,
          u"(no name)/: Long = "_s + QString::fromLatin1(longAddress)},
         {}},
        {"no </DL> at the end, no character set: UTF-8",
         QByteArray("<!DOCTYPE NETSCAPE-Bookmark-file-1>\n<DL><p>\n<DT><H3>Reise</H3>\n<DL><p>\n"
                    "<DT><A HREF=\"https://z\xc3\xbcrich.example/\">Z\xc3\xbcrich</A>\n"
                    "<DT><H3>Empty</H3>\n"
                    "<DT><A HREF=\"https://after.example/\">After</A>\n"),
         {u"Reise/"_s, u"Reise/: Z\u00fcrich = https://z\u00fcrich.example/"_s,
          u"Reise/: After = https://after.example/"_s, u"Reise/Empty/"_s},
         {}},
        {"no bookmark file at all", QByteArray("just some text < with > angles & things\0\xff", 41), {}, {}},
    };
}

TEST(BookmarkFileTest, RealWorldShapesGiveTheirFoldersAndBookmarks)
{
    // Streaming `what` after each check names the shape whose comparison failed, since the loop
    // itself gives no case name.
    for (const FileShape& shape : fileShapes()) {
        const BookmarkFileRead read = readBookmarkFile(shape.bytes);
        EXPECT_EQ(flat(read.root), shape.expected) << shape.what;
        EXPECT_EQ(read.leftOut, shape.leftOut) << shape.what;
    }
}

TEST(BookmarkFileTest, DatesAreSecondsAndStayUnsetWhenMissing)
{
    const BookmarkFileRead read =
        readBookmarkFile("<DL><p><DT><A HREF=\"http://a/\" ADD_DATE=\"1600000000\">s</A>"
                         "<DT><A HREF=\"http://b/\" ADD_DATE=\"1600000000123456\">us</A>"
                         "<DT><A HREF=\"http://c/\">none</A></DL>");
    ASSERT_EQ(read.root.bookmarks.size(), 3u);
    EXPECT_EQ(read.root.bookmarks[0].added.toSecsSinceEpoch(), 1600000000);
    // The value 1600000000123456 yields the same second as the first entry. That matches reading a
    // value this large as microseconds: 1600000000123456 / 1000000 = 1600000000.123456.
    EXPECT_EQ(read.root.bookmarks[1].added.toSecsSinceEpoch(), 1600000000);
    // With no ADD_DATE the date stays invalid rather than becoming the epoch.
    EXPECT_FALSE(read.root.bookmarks[2].added.isValid());
}

TEST(BookmarkFileTest, TheWriterEscapesTitlesAndAddresses)
{
    BookmarkNode root;
    // The braces fill name, added date, bookmarks and sub-folders in that order, as in the
    // transfer test; the one bookmark has no date.
    root.folders.push_back(
        {u"<Folder> & \"more\""_s, {}, {{u"It's <b>"_s, u"https://x.example/?a=1&b=\"2\""_s, {}}}, {}});
    const QByteArray bytes = writeBookmarkFile(root);
    EXPECT_TRUE(bytes.startsWith("<!DOCTYPE NETSCAPE-Bookmark-file-1>"));
    EXPECT_TRUE(bytes.contains("<H3>&lt;Folder&gt; &amp; &quot;more&quot;</H3>")) << bytes.constData();
    EXPECT_TRUE(bytes.contains("HREF=\"https://x.example/?a=1&amp;b=&quot;2&quot;\">It&#39;s &lt;b&gt;</A>"))
        << bytes.constData();
    // Reading the written bytes back gives the same flattened tree, so the writer's escaping and
    // the reader's decoding undo each other for these characters.
    EXPECT_EQ(flat(readBookmarkFile(bytes).root), flat(root));
}

// `marks` is declared after `state` and `clock` because members are built in declaration order and
// it is constructed from both.
class BookmarkTransferTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        app::prepareState(state, dir.path(), PathStyle::linuxStyle());
        EXPECT_TRUE(marks.openBookmarkFolders());
        EXPECT_TRUE(marks.openBookmarks());
    }

    QTemporaryDir dir;
    SharedState state;
    test::FakeClock clock;
    Bookmarks marks{state, clock};
};

TEST_F(BookmarkTransferTest, ExportThenImportLosesNothingAndASecondImportDoublesNothing)
{
    const QDateTime added = QDateTime::fromSecsSinceEpoch(1500000000);
    BookmarkNode original;
    original.bookmarks.push_back({u"Top & \"quoted\""_s, u"https://top.example/?a=1&b=2"_s, added});
    original.folders.push_back(
        {u"News"_s, added, {{u"Daily <news>"_s, u"https://news.example/"_s, added}}, {}});
    original.folders[0].folders.push_back(
        {u"Sport's"_s, added, {{u"Scores \u263A"_s, u"http://scores.example/"_s, added}}, {}});
    original.folders.push_back({u"Empty"_s, added, {}, {}});
    // The original goes through the writer and the reader first, so the import sees exactly what a
    // file would give.
    BookmarkFileRead file = readBookmarkFile(writeBookmarkFile(original));
    importBookmarkFile(marks, file, {}, {}, clock.now(), {}); // into the top level, as the program's own

    const QByteArray exported = writeBookmarkFile(bookmarkTree(marks, {}));
    // The export matches the original byte for byte, so the store kept every title, address, date
    // and the empty folder.
    EXPECT_EQ(exported, writeBookmarkFile(original));

    Bookmarks other(state, clock); // another profile reads the exported file into a folder of its own
    QTemporaryDir otherDir;
    // `other` opens its tables only after the shared state is prepared for a second directory. The
    // counts below need it to start with none of the bookmarks in `marks`.
    app::prepareState(state, otherDir.path(), PathStyle::linuxStyle());
    EXPECT_TRUE(other.openBookmarkFolders());
    EXPECT_TRUE(other.openBookmarks());
    const BookmarkFileRead read = readBookmarkFile(exported);
    const BookmarkImport first =
        importBookmarkFile(other, read, {}, u"Imported 2026-12-13"_s, clock.now(), {});
    // The three folders are News, Sport's and Empty; the named folder the import creates is not
    // counted.
    EXPECT_EQ(importReportText(first), u"3 bookmarks in 3 folders imported"_s);
    EXPECT_EQ(bookmarksInFolders(1, 1), u"1 bookmark in 1 folder"_s);
    const BookmarkImport again =
        importBookmarkFile(other, read, {}, u"Imported 2026-12-13"_s, clock.now(), {});
    // Importing the same file into the same named folder finds every bookmark already present, yet
    // its folders are still counted.
    EXPECT_EQ(importReportText(again), u"0 bookmarks in 3 folders imported, 3 already there"_s);
    // A folder reference is a parent and a name; an empty parent picks the named import folder at
    // the top level.
    const BookmarkNode imported = bookmarkTree(other, {{{}, u"Imported 2026-12-13"_s}});
    ASSERT_EQ(imported.folders.size(), 1u);
    // Writing that folder's contents as a root reproduces the export. So the first import lost
    // nothing and the second added nothing.
    EXPECT_EQ(writeBookmarkFile({{}, {}, imported.folders[0].bookmarks, imported.folders[0].folders}),
              exported);
}

TEST_F(BookmarkTransferTest, TheReportCountsWhatWasLeftOutAndChosenFoldersExportAlone)
{
    // Folder A holds a folder also named A. B holds two addresses the reader leaves out and one it
    // keeps, and no DL here is followed by <p>.
    const BookmarkFileRead read = readBookmarkFile(
        "<DL><DT><H3>A</H3><DL><DT><H3>A</H3><DL><DT><A HREF=\"http://inner/\">in</A></DL></DL>"
        "<DT><H3>B</H3><DL><DT><A HREF=\"javascript:void(0)\">js</A><DT><A HREF=\"about:blank\">x</A>"
        "<DT><A HREF=\"http://b/\">b</A></DL></DL>");
    const BookmarkImport import = importBookmarkFile(marks, read, {}, u"Mine"_s, clock.now(), {});
    EXPECT_EQ(importReportText(import),
              u"2 bookmarks in 3 folders imported, 2 left out: javascript:void(0), about:blank"_s);

    // A folder named as the one it lies in holds itself; the file still ends.
    EXPECT_EQ(flat(bookmarkTree(marks, {{u"Mine"_s, u"B"_s}, {u"A"_s, u"A"_s}})),
              (QStringList{u"B/"_s, u"B/: b = http://b/"_s, u"A/"_s, u"A/: in = http://inner/"_s, u"A/A/"_s,
                           u"A/A/: in = http://inner/"_s}));
}

} // namespace
