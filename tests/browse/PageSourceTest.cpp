/*
 * Tests the parts behind showing a page's source. findNext steps through matches of a search text,
 * and decodePageText chooses a character set for raw page bytes. PageSourceFetcher loads a web
 * page or local file and emits fetched with its text or failed with a message. nextShownBatch
 * hands long text over a batch at a time, cutting long lines into pieces, and colourLine colours
 * one line of HTML, carrying an open comment or quote on to the next line. The fetcher tests need
 * a Qt event loop, which the fixture creates once per suite.
 */
#include "browse/PageSource.h"
#include "browse/SourceText.h"

#include "HttpTestServer.h"
#include "TestSupport.h"
#include "mail/TestCertificates.h"

#include <QCoreApplication>
#include <QFile>
#include <QSignalSpy>
#include <QSslCertificate>
#include <QSslKey>
#include <QSslServer>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>

using namespace Qt::StringLiterals;

using namespace orvane;
using namespace orvane::browse;

namespace {

// ---- Find ----

struct FindCase
{
    // One find: the text, a 1-based position to search from and the needle, then the expected
    // found flag, 0-based start, length and next position.
    const char* text;
    qsizetype position;
    const char* needle;
    bool found;
    qsizetype start;
    qsizetype length;
    qsizetype next;
};

TEST(FindNextTest, SelectsTheFirstMatchFromThePositionAndMovesOneOn)
{
    // For example, "abcabc" from position 1 finds "bc" at index 1 and moves on to 3. That is start
    // + 2, the 1-based place just after the match's first character. A miss always sends the next
    // search back to 1.
    const FindCase cases[] = {
        {"abcabc", 1, "bc", true, 1, 2, 3},  {"abcabc", 3, "bc", true, 4, 2, 6},
        {"abcabc", 6, "bc", false, 0, 0, 1}, // none left: the next search starts from the top
        {"abcabc", 1, "BC", false, 0, 0, 1}, // letter case counts
        {"aaa", 2, "aa", true, 1, 2, 3},     // matches may overlap
        {"abc", 1, "abcd", false, 0, 0, 1},  // a match must lie whole inside the text
        {"abc", 1, "", true, 0, 0, 2},       // an empty text matches at once, one character on
        {"abc", 3, "", true, 2, 0, 4},       {"abc", 4, "", false, 0, 0, 1},  // past the end
        {"", 1, "", false, 0, 0, 1},         {"abc", 0, "a", false, 0, 0, 1}, // positions count from 1
    };
    for (const FindCase& c : cases) {
        const FindStep step = findNext(QString::fromUtf8(c.text), c.position, QString::fromUtf8(c.needle));
        const std::string where = std::string(c.text) + " @" + std::to_string(c.position) + " " + c.needle;
        EXPECT_EQ(step.found, c.found) << where;
        EXPECT_EQ(step.nextPosition, c.next) << where;
        // Start and length matter only when something was found.
        if (c.found) {
            EXPECT_EQ(step.start, c.start) << where;
            EXPECT_EQ(step.length, c.length) << where;
        }
    }
}

TEST(FindNextTest, RepeatedFindsStepThroughEveryMatchFindNothingOnceAndStartAgain)
{
    const QString text = QStringLiteral("one two one two one");
    // Five presses: "one" sits at indexes 0, 8 and 16. The fourth press finds none and resets to
    // 1, so the fifth starts over at 0.
    qsizetype position = 1;
    QList<qsizetype> selected;
    for (int press = 0; press < 5; ++press) {
        const FindStep step = findNext(text, position, u"one");
        selected << (step.found ? step.start : -1);
        position = step.nextPosition;
    }
    EXPECT_EQ(selected, (QList<qsizetype>{0, 8, 16, -1, 0}));
}

// ---- Character sets ----

TEST(DecodePageTextTest, TheMarkTheServerThePageAndTheBytesDecideInThatOrder)
{
    // Raw bytes, the Content-Type header as sent, and the text they must decode to.
    struct Case
    {
        QByteArray bytes;
        QByteArray contentType;
        QString text;
    };
    // A byte order mark beats the header's charset, as the UTF-16 and UTF-8 marks show against
    // iso-8859-1 and windows-1252. A meta tag is used when the header names no charset. An
    // iso-8859-1 label is read as windows-1252, so \x80 gives €. Bytes that are not UTF-8, with no
    // charset named or an unknown one, decode as the cases with é and curly quotes show.
    const Case cases[] = {
        {"caf\xc3\xa9", "text/html", QStringLiteral(u"café")},
        {"caf\xc3\xa9", "text/html; charset=UTF-8", QStringLiteral(u"café")},
        {"caf\xe9", "text/html; charset=ISO-8859-1", QStringLiteral(u"café")},
        {"\x80", "text/html; charset=\"iso-8859-1\"", QStringLiteral(u"€")}, // read as browsers read it
        {"caf\xe9 \x93q\x94", "text/html", QStringLiteral(u"café “q”")},     // not UTF-8, named nowhere
        {"\x83\x65\x83\x58\x83\x67", "text/html;charset=Shift_JIS", QStringLiteral(u"テスト")},
        {"<meta charset=\"koi8-r\">\xc3", "text/html", QStringLiteral(u"<meta charset=\"koi8-r\">ц")},
        {"<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1252\">\x80", "",
         QStringLiteral(u"<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1252\">€")},
        {QByteArray("\xff\xfeh\0i\0", 6), "text/html; charset=iso-8859-1", QStringLiteral("hi")},
        {"\xef\xbb\xbfok", "text/html; charset=windows-1252", QStringLiteral("ok")},
        {"caf\xe9", "text/html; charset=no-such-set", QStringLiteral(u"café")},
    };
    // Failures print the bytes as hex, since they may not be printable.
    for (const Case& c : cases)
        EXPECT_EQ(decodePageText(c.bytes, c.contentType), c.text) << c.bytes.toHex().toStdString();
}

// ---- Fetching ----

class PageSourceFetchTest : public ::testing::Test
{
protected:
    // A QCoreApplication is made only if none exists yet, and it is dropped after the suite.
    static void SetUpTestSuite()
    {
        if (!QCoreApplication::instance())
            app_.emplace(argc_, argv_);
    }
    static void TearDownTestSuite() { app_.reset(); }

    // finished marks that either signal came; fetched says which one.
    struct Outcome
    {
        bool finished = false;
        bool fetched = false;
        QString text; // the page's text, or the message
    };

    // The connections hang on a local context object, so they drop when this call returns and a
    // late signal cannot write into a gone Outcome. If nothing comes within 20 s, the failure is
    // recorded and finished stays false.
    static Outcome fetch(PageSourceFetcher& fetcher, const QString& address)
    {
        Outcome outcome;
        QObject context;
        QObject::connect(&fetcher, &PageSourceFetcher::fetched, &context, [&](const QString& text) {
            outcome = {true, true, text};
        });
        QObject::connect(&fetcher, &PageSourceFetcher::failed, &context, [&](const QString& text) {
            outcome = {true, false, text};
        });
        fetcher.fetch(address);
        if (!QTest::qWaitFor([&] { return outcome.finished; }, 20000))
            ADD_FAILURE() << "no answer for " << address.toStdString();
        return outcome;
    }
    // A fresh fetcher for each call, so no cookie or running fetch carries over.
    static Outcome fetch(const QString& address)
    {
        PageSourceFetcher fetcher;
        return fetch(fetcher, address);
    }

    QTemporaryDir dir;

private:
    // QCoreApplication keeps references to argc and argv, so they live in static storage for as
    // long as the application does.
    static inline int argc_ = 1;
    static inline char name_[20] = "PageSourceFetchTest";
    static inline char* argv_[2] = {name_, nullptr};
    static inline std::optional<QCoreApplication> app_;
};

TEST_F(PageSourceFetchTest, APageArrivesAsItsTextWithTheAcceptHeaderAndUserAgent)
{
    // The body's \r\n line ends must come back unchanged.
    const QByteArray page = "<html><body>\r\n<p>Hello</p>\r\n</body></html>";
    test::HttpTestServer server({{u"/page.htm"_s, page}});
    const Outcome outcome = fetch(server.url(u"/page.htm"_s));
    ASSERT_TRUE(outcome.fetched) << outcome.text.toStdString();
    EXPECT_EQ(outcome.text, QString::fromUtf8(page));
    ASSERT_EQ(server.requests().size(), 1);
    // Lowercased so that header names match in whatever case they were sent.
    const QByteArray request = server.requests().front().toLower();
    EXPECT_TRUE(request.startsWith("get /page.htm ")) << request.toStdString();
    EXPECT_TRUE(
        request.contains("\r\naccept: text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8\r\n"))
        << request.toStdString();
    EXPECT_TRUE(request.contains("\r\nuser-agent: mozilla/3.0 (compatible; indy library)"))
        << request.toStdString();
}

TEST_F(PageSourceFetchTest, RedirectsAreFollowedAndTheirCookiesKept)
{
    test::HttpTestServer server({{u"/new"_s, "<p>moved here</p>"}});
    // /old redirects to /new and sets a cookie, so the second request must carry it.
    server.setAnswer(u"/old"_s, "HTTP/1.1 302 Found\r\nLocation: /new\r\nSet-Cookie: visit=42; Path=/\r\n"
                                "Content-Length: 0\r\nConnection: close\r\n\r\n");
    PageSourceFetcher fetcher;
    const Outcome outcome = fetch(fetcher, server.url(u"/old"_s));
    ASSERT_TRUE(outcome.fetched) << outcome.text.toStdString();
    EXPECT_EQ(outcome.text, u"<p>moved here</p>"_s);
    ASSERT_EQ(server.requests().size(), 2);
    EXPECT_TRUE(server.requests()[1].contains("\r\nCookie: visit=42")) << server.requests()[1].toStdString();

    // The cookie goes with the next fetch too.
    ASSERT_TRUE(fetch(fetcher, server.url(u"/new"_s)).fetched);
    EXPECT_TRUE(server.requests().back().contains("\r\nCookie: visit=42"));
}

TEST_F(PageSourceFetchTest, APageInAnotherCharacterSetArrivesAsText)
{
    test::HttpTestServer server({});
    // Content-Length 13 counts "<p>" as 3, "caf\xe9" as 4, the space as 1, "\x80" as 1 and "</p>"
    // as 4. In windows-1252, \xe9 is é and \x80 is €.
    server.setAnswer(u"/latin"_s, "HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=windows-1252\r\n"
                                  "Content-Length: 13\r\nConnection: close\r\n\r\n<p>caf\xe9 \x80</p>");
    const Outcome outcome = fetch(server.url(u"/latin"_s));
    ASSERT_TRUE(outcome.fetched) << outcome.text.toStdString();
    EXPECT_EQ(outcome.text, QStringLiteral(u"<p>café €</p>"));
}

TEST_F(PageSourceFetchTest, FailuresAreSaidInsteadOfAText)
{
    test::HttpTestServer server({});
    // Listening and then closing leaves a port nothing serves, so connecting to it fails.
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const QString unreachable = QStringLiteral("http://127.0.0.1:%1/page.htm").arg(closed.serverPort());
    closed.close();
    const QString missingFile = dir.filePath(u"missing.htm"_s);
    struct Case
    {
        QString address;
        QStringList said; // parts of the message
    };
    const Case cases[] = {
        {server.url(u"/missing.htm"_s), {u"404 Not Found"_s, server.url(u"/missing.htm"_s)}},
        {unreachable, {unreachable}},
        {QStringLiteral("ftp://127.0.0.1/page.htm"), {u"ftp://127.0.0.1/page.htm"_s, u"http://"_s}},
        {QStringLiteral("about:blank"), {u"about:blank"_s}},
        {QString(), {u"only web pages"_s}},
        {QStringLiteral("File:") + missingFile, {missingFile}},
    };
    for (const Case& c : cases) {
        const Outcome outcome = fetch(c.address);
        EXPECT_TRUE(outcome.finished && !outcome.fetched) << c.address.toStdString();
        for (const QString& part : c.said)
            EXPECT_TRUE(outcome.text.contains(part))
                << outcome.text.toStdString() << " lacks " << part.toStdString();
    }
}

TEST_F(PageSourceFetchTest, ALocalPageShowsItsFileInEitherAddressForm)
{
    // The name has a space, which the file URL form holds as %20 while the "File:" form keeps it
    // plain.
    const QString file = dir.filePath(u"local page.htm"_s);
    ASSERT_TRUE(test::writeFile(file, "<html>\n<body>local</body>\n</html>\n"));
    for (const QString& address :
         {QStringLiteral("File:") + file, QUrl::fromLocalFile(file).toString(QUrl::FullyEncoded)}) {
        const Outcome outcome = fetch(address);
        ASSERT_TRUE(outcome.fetched) << address.toStdString() << ": " << outcome.text.toStdString();
        EXPECT_EQ(outcome.text, u"<html>\n<body>local</body>\n</html>\n"_s);
    }
}

TEST_F(PageSourceFetchTest, AServerCertificateNoAuthorityVouchesForEndsTheFetch)
{
    const test::TestCertificates certificates = test::makeTestCertificates(dir.filePath(u"tls"_s));
    ASSERT_TRUE(certificates.error.isEmpty()) << certificates.error.toStdString();
    // The server presents the certificate made for this test, which no authority known to the
    // fetcher vouches for.
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setLocalCertificate(QSslCertificate::fromPath(certificates.serverCert).value(0));
    QFile keyFile(certificates.serverKey);
    ASSERT_TRUE(keyFile.open(QIODevice::ReadOnly));
    tls.setPrivateKey(QSslKey(&keyFile, QSsl::Rsa));
    QSslServer server;
    server.setSslConfiguration(tls);
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    const QString address = QStringLiteral("https://localhost:%1/").arg(server.serverPort());
    const Outcome outcome = fetch(address);
    EXPECT_TRUE(outcome.finished && !outcome.fetched);
    EXPECT_TRUE(outcome.text.contains(address)) << outcome.text.toStdString();
}

TEST_F(PageSourceFetchTest, ANewFetchDropsTheOneStillRunning)
{
    QTcpServer silent; // takes the connection and never answers
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    test::HttpTestServer server({{u"/second"_s, "second"}});
    PageSourceFetcher fetcher;
    QSignalSpy failed(&fetcher, &PageSourceFetcher::failed);
    // The first fetch never gets an answer. Starting the second must drop it without any failed
    // signal.
    fetcher.fetch(QStringLiteral("http://127.0.0.1:%1/first").arg(silent.serverPort()));
    EXPECT_TRUE(fetcher.isFetching());
    const Outcome outcome = fetch(fetcher, server.url(u"/second"_s));
    EXPECT_TRUE(outcome.fetched);
    EXPECT_EQ(outcome.text, u"second"_s);
    EXPECT_EQ(failed.count(), 0);
    EXPECT_FALSE(fetcher.isFetching());
}

// ---- Showing ----

// The source text again from batches: the pieces of a line joined, lines joined by "\n".
QString joinBatches(const QString& text, qsizetype batchSize, int* batches = nullptr)
{
    // Rebuilds the text from batches. Pieces in a batch are split on "\n", and a piece listed in
    // continued runs on into the next piece with no newline between. pieceContinues carries that
    // across a batch boundary. Each batch is also checked for its pieceCount and for no piece
    // longer than kLongestShownPiece, and batches, if given, receives the number of calls.
    QString joined;
    qsizetype from = 0;
    bool first = true;
    bool pieceContinues = false;
    for (int count = 1;; ++count) {
        const ShownBatch batch = nextShownBatch(text, from, batchSize);
        const QStringList pieces = batch.text.split(u'\n');
        EXPECT_EQ(pieces.size(), batch.pieceCount);
        for (int i = 0; i < pieces.size(); ++i) {
            EXPECT_LE(pieces[i].size(), kLongestShownPiece);
            if (!first && !pieceContinues)
                joined += u'\n';
            first = false;
            joined += pieces[i];
            pieceContinues =
                std::find(batch.continued.begin(), batch.continued.end(), i) != batch.continued.end();
        }
        // Each batch starts where the last one ended; the loop stops only on finished.
        from = batch.end;
        if (batch.finished) {
            if (batches)
                *batches = count;
            return joined;
        }
    }
}

TEST(ShownBatchTest, LinesComeWholeAndLongOnesInPiecesThatJoinAgain)
{
    // The emoji's surrogate pair would straddle the kLongestShownPiece cut, the last y being one
    // short of it.
    const QString longLine(10000, u'x');
    QString surrogateAtCut = QString(kLongestShownPiece - 1, u'y') + QStringLiteral(u"😀z");
    struct Case
    {
        QString text;
        QString joined; // line ends as the editor has them
    };
    // \r\n and a lone \r both come back as \n, and a trailing newline stays.
    const Case cases[] = {
        {QString(), QString()},
        {QStringLiteral("ab\r\ncd\ne\rf"), QStringLiteral("ab\ncd\ne\nf")},
        {QStringLiteral("abc\n"), QStringLiteral("abc\n")},
        {QStringLiteral("\n\n"), QStringLiteral("\n\n")},
        {longLine, longLine},
        {longLine + QStringLiteral("\r\n") + longLine + u'\n', longLine + u'\n' + longLine + u'\n'},
        {surrogateAtCut, surrogateAtCut},
    };
    for (const Case& c : cases) {
        // Batch sizes of 1, 5000 and 1 << 20 must all give the same text back.
        for (const qsizetype batchSize : {qsizetype(1), qsizetype(5000), qsizetype(1) << 20})
            EXPECT_EQ(joinBatches(c.text, batchSize), c.joined) << c.text.left(20).toStdString();
    }
}

TEST(ShownBatchTest, ALongLineIsCutEveryFewThousandCharactersNeverInsideASurrogatePair)
{
    // In one batch the 10000 characters become two full pieces and a rest of 10000 - 2 *
    // kLongestShownPiece, the first two marked continued.
    const ShownBatch batch = nextShownBatch(QString(10000, u'x'), 0, 1 << 20);
    EXPECT_EQ(batch.text.split(u'\n').size(), 3);
    EXPECT_EQ(batch.text.split(u'\n')[2].size(), 10000 - 2 * kLongestShownPiece);
    EXPECT_EQ(batch.continued, (std::vector<int>{0, 1}));
    EXPECT_TRUE(batch.finished);

    // The pair would end one past the limit, so the cut comes before it and the emoji goes whole
    // into the second piece.
    const ShownBatch pair =
        nextShownBatch(QString(kLongestShownPiece - 1, u'y') + QStringLiteral(u"😀"), 0, 1 << 20);
    EXPECT_EQ(pair.text.split(u'\n')[0].size(), kLongestShownPiece - 1);
    EXPECT_EQ(pair.text.split(u'\n')[1], QStringLiteral(u"😀"));
}

TEST(ShownBatchTest, ALargeTextComesInManyBatches)
{
    QString text;
    // Each row is 23 fixed characters plus 1 to 5 digits, 548,890 characters in all, about 8.4
    // times 64 * 1024.
    for (int i = 0; i < 20000; ++i)
        text += QStringLiteral("<tr><td>row %1</td></tr>\n").arg(i);
    int batches = 0;
    EXPECT_EQ(joinBatches(text, 64 * 1024, &batches), text);
    EXPECT_GT(batches, 5);
}

// ---- Colours ----

TEST(ColourLineTest, CommentsKeywordsAndQuotedTextsGetTheirColours)
{
    using C = SourceColour;
    using S = SourceState;
    struct Case
    {
        const char* line;
        S start;
        std::vector<ColourSpan> spans;
        S end;
    };
    // Spans are start, length and colour, and a tag's span covers the "<" and its name: "<html" is
    // 0, 5 and "</TD" is 17, 4, with names matched in any case. href and src are coloured only as
    // whole words followed by "=", spaces allowed. A comment or quote left open becomes the end
    // state that the next line starts from.
    const Case cases[] = {
        {"<html><body>", S::Text, {{0, 5, C::HtmlKeyword}, {6, 5, C::HtmlKeyword}}, S::Text},
        {"<table class=\"x\"></TD>",
         S::Text,
         {{0, 6, C::TableKeyword}, {13, 3, C::QuotedText}, {17, 4, C::TableKeyword}},
         S::Text},
        {"<!-- c --> <a href=\"u\">",
         S::Text,
         {{0, 10, C::Comment}, {11, 2, C::LinkKeyword}, {14, 4, C::LinkKeyword}, {19, 3, C::QuotedText}},
         S::Text},
        {"<img SRC = 'p.png'>", S::Text, {{0, 4, C::HtmlKeyword}, {5, 3, C::LinkKeyword}}, S::Text},
        {"hrefs=1 xsrc=2 href", S::Text, {}, S::Text}, // only the words themselves, before "="
        {"<!DOCTYPE html>", S::Text, {{0, 9, C::HtmlKeyword}}, S::Text},
        {"a < b and 1<2", S::Text, {}, S::Text},
        {"<!-- open", S::Text, {{0, 9, C::Comment}}, S::Comment},
        {"still -->", S::Comment, {{0, 9, C::Comment}}, S::Text},
        {"", S::Comment, {}, S::Comment},
        {"say \"hi", S::Text, {{4, 3, C::QuotedText}}, S::Quote},
        {"there\" <p>", S::Quote, {{0, 6, C::QuotedText}, {7, 2, C::HtmlKeyword}}, S::Text},
        {"\"<b>\"", S::Text, {{0, 5, C::QuotedText}}, S::Text},
    };
    for (const Case& c : cases) {
        const ColouredLine coloured = colourLine(QString::fromUtf8(c.line), c.start);
        EXPECT_EQ(coloured.spans, c.spans) << c.line;
        EXPECT_EQ(coloured.end, c.end) << c.line;
    }
}

} // namespace
