#include "browse/ui/SourceWindow.h"

#include "browse/ui/SourceEditor.h"

#include "HttpTestServer.h"
#include "TestSupport.h"
#include "UiSupport.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextLayout>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

using namespace orvane;
using namespace orvane::browse::ui;

namespace {

const QColor kSilver(0xC0, 0xC0, 0xC0);
const QColor kNavy(0x00, 0x00, 0x80);
const QColor kOlive(0x80, 0x80, 0x00);
const QColor kRed(0xFF, 0x00, 0x00);
const QColor kBlue(0x00, 0x00, 0xFF);

class SourceWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        window = std::make_unique<SourceWindow>(
            SourceWindow::Hooks{[this](const QString& text) { mailed << text; }, [this] { ++helpShown; }});
    }

    // The Source command on the page `address`; waits until its text or a message is in the window.
    void openOn(const QString& address)
    {
        QSignalSpy shown(window.get(), &SourceWindow::sourceShown);
        window->openFor(address);
        ASSERT_TRUE(shown.count() > 0 || shown.wait(20000)) << address.toStdString();
    }

    void find(const QString& text)
    {
        window->findBox()->setEditText(text);
        test::click(window.get(), u"Find"_s);
    }

    QString selected() const { return window->editor()->textCursor().selectedText(); }

    // The colour the editor gives the character at `column` of its line `line`.
    QColor colourAt(int line, int column) const
    {
        const QTextBlock block = window->editor()->document()->findBlockByNumber(line);
        for (const QTextLayout::FormatRange& range : block.layout()->formats()) {
            if (column >= range.start && column < range.start + range.length)
                return range.format.foreground().color();
        }
        return {};
    }

    QTemporaryDir dir;
    QStringList mailed;
    int helpShown = 0;
    std::unique_ptr<SourceWindow> window;
};

TEST_F(SourceWindowTest, ShowsThePagesSourceColouredInAMonospacedFont)
{
    const QByteArray page = "<html>\n<!-- a note -->\n"
                            "<table><tr><td class=\"c\"><a href=\"x\">link</a></td></tr></table>\n</html>\n";
    test::HttpTestServer server({{u"/page.htm"_s, page}});
    EXPECT_EQ(window->windowTitle(), u"View Web Page Source"_s);
    openOn(server.url(u"/page.htm"_s));

    EXPECT_EQ(window->windowTitle(), u"View Web Page Source for - "_s + server.url(u"/page.htm"_s));
    EXPECT_EQ(window->editor()->toPlainText(), QString::fromUtf8(page));
    EXPECT_TRUE(window->editor()->isVisible());
    EXPECT_FALSE(window->editor()->isReadOnly());
    const QFontMetrics metrics = window->editor()->fontMetrics();
    EXPECT_EQ(metrics.horizontalAdvance(u'i'), metrics.horizontalAdvance(u'W')); // every letter as wide
    EXPECT_EQ(window->editor()->tabStopDistance(), 4 * metrics.horizontalAdvance(u' '));
    // A style that changes the font's size keeps tabs four characters wide.
    window->editor()->setStyleSheet(QStringLiteral("font-size: 17pt"));
    EXPECT_EQ(window->editor()->tabStopDistance(),
              4 * window->editor()->fontMetrics().horizontalAdvance(u' '));
    window->editor()->setStyleSheet({});

    EXPECT_EQ(colourAt(0, 1), kNavy);   // <html
    EXPECT_EQ(colourAt(1, 5), kSilver); // the comment
    EXPECT_TRUE(
        window->editor()->document()->findBlockByNumber(1).layout()->formats().front().format.fontItalic());
    EXPECT_EQ(colourAt(2, 1), kOlive);    // <table
    EXPECT_EQ(colourAt(2, 8), kOlive);    // <tr
    EXPECT_EQ(colourAt(2, 22), kBlue);    // "c"
    EXPECT_EQ(colourAt(2, 26), kRed);     // <a
    EXPECT_EQ(colourAt(2, 29), kRed);     // href
    EXPECT_EQ(colourAt(2, 38), QColor()); // the link's text keeps the editor's own colour

    for (const auto& [caption, hint] : {std::pair{u"EMail"_s, u"Run EMail Window"_s},
                                        {u"Find"_s, u"Find Text in Web page Source"_s},
                                        {u"Help"_s, u"Help with Source View"_s},
                                        {u"Find Text"_s, u"Enter Text to Find Next in Web Page Source"_s}}) {
        QWidget* control = test::findByAccessibleName(window.get(), caption);
        ASSERT_NE(control, nullptr) << caption.toStdString();
        EXPECT_EQ(control->toolTip(), hint);
    }
    test::click(window.get(), u"Help"_s);
    EXPECT_EQ(helpShown, 1);
}

TEST_F(SourceWindowTest, FindStepsThroughEveryMatchFindsNothingOnceAndStartsAgain)
{
    test::HttpTestServer server({{u"/p"_s, "one two One one"}});
    openOn(server.url(u"/p"_s));
    const auto selectionStart = [this] { return window->editor()->textCursor().selectionStart(); };

    find(u"one"_s);
    EXPECT_EQ(selected(), u"one"_s);
    EXPECT_EQ(selectionStart(), 0);
    find(u"one"_s);
    EXPECT_EQ(selectionStart(), 12); // "One" differs in letter case
    find(u"one"_s);
    EXPECT_EQ(selectionStart(), 12); // nothing new
    EXPECT_EQ(window->lastSearchPosition(), 1);
    // Enter in the box finds as the button does.
    test::pressKey(window->findBox(), Qt::Key_Return);
    EXPECT_EQ(selectionStart(), 0);
    EXPECT_EQ(window->findBox()->count(), 1); // the text searched for, once

    find(u"ONE"_s);
    EXPECT_EQ(selectionStart(), 0);
    EXPECT_EQ(window->lastSearchPosition(), 1);
    find(u""_s);
    EXPECT_EQ(window->lastSearchPosition(), 2);
}

TEST_F(SourceWindowTest, EMailHandsTheWholeTextToTheMailWindow)
{
    const QByteArray page = "<p>\r\n" + QByteArray(9000, 'x') + "\r\n</p>";
    test::HttpTestServer server({{u"/p"_s, page}});
    openOn(server.url(u"/p"_s));
    test::click(window.get(), u"EMail"_s);
    ASSERT_EQ(mailed.size(), 1);
    EXPECT_EQ(mailed.front(), u"<p>\n"_s + QString(9000, u'x') + u"\n</p>"_s);
}

TEST_F(SourceWindowTest, AFailedFetchShowsWhyInsteadOfAText)
{
    test::HttpTestServer server({{u"/good"_s, "good"}});
    openOn(server.url(u"/missing"_s));
    EXPECT_TRUE(window->messageLabel()->isVisible());
    EXPECT_FALSE(window->editor()->isVisible());
    EXPECT_TRUE(window->messageLabel()->text().contains(u"404"_s))
        << window->messageLabel()->text().toStdString();
    EXPECT_NE(test::findByAccessibleName(window.get(), window->messageLabel()->text()), nullptr);

    window->hide();
    openOn(QStringLiteral("about:blank"));
    EXPECT_TRUE(window->messageLabel()->text().contains(u"about:blank"_s));

    window->hide();
    openOn(server.url(u"/good"_s));
    EXPECT_TRUE(window->editor()->isVisible());
    EXPECT_EQ(window->editor()->toPlainText(), u"good"_s);
}

TEST_F(SourceWindowTest, ALocalPageShowsItsFile)
{
    const QString file = dir.filePath(u"page.htm"_s);
    ASSERT_TRUE(test::writeFile(file, "<html>local</html>"));
    openOn(QStringLiteral("File:") + file);
    EXPECT_EQ(window->editor()->toPlainText(), u"<html>local</html>"_s);
}

TEST_F(SourceWindowTest, TheCommandRenamesAnOpenWindowAndShowingAgainFetchesAgain)
{
    test::HttpTestServer server({{u"/a"_s, "first"}, {u"/b"_s, "second"}});
    openOn(server.url(u"/a"_s));
    find(u"i"_s);
    EXPECT_EQ(window->lastSearchPosition(), 3);

    window->openFor(server.url(u"/b"_s));
    EXPECT_EQ(window->windowTitle(), u"View Web Page Source for - "_s + server.url(u"/b"_s));
    EXPECT_EQ(window->editor()->toPlainText(), u"first"_s);
    EXPECT_EQ(window->lastSearchPosition(), 3);

    window->hide();
    EXPECT_EQ(window->editor()->toPlainText(), u""_s); // a closed window keeps no text
    openOn(server.url(u"/b"_s));
    EXPECT_EQ(window->editor()->toPlainText(), u"second"_s);
    EXPECT_EQ(window->lastSearchPosition(), 1);
}

// A line of megabytes is shown in pieces; Find, EMail and the colours treat it as the one line it is.
TEST_F(SourceWindowTest, ALargePageWithAVeryLongLineIsFoundAndMailedWhole)
{
    QByteArray longLine(1'000'000, 'y');
    longLine.replace(3990, 1, "\""); // a quoted text across the first cut
    longLine.replace(4010, 1, "\"");
    longLine.replace(7997, 6, "NEEDLE"); // a word across the second cut
    QByteArray page;
    for (int i = 0; i < 20000; ++i)
        page += "<tr><td>row " + QByteArray::number(i) + "</td></tr>\n";
    page += longLine + "\n</table>\n";
    test::HttpTestServer server({{u"/big"_s, page}});
    openOn(server.url(u"/big"_s));

    EXPECT_EQ(window->editor()->sourceText(), QString::fromLatin1(page));
    EXPECT_EQ(colourAt(20001, 0), kBlue); // the long line's second piece starts inside the quotes
    find(u"NEEDLE"_s);
    EXPECT_EQ(selected().remove(QChar::ParagraphSeparator), u"NEEDLE"_s);
    EXPECT_EQ(window->lastSearchPosition(), page.indexOf("NEEDLE") + 2);
    find(u"</table>"_s);
    EXPECT_EQ(selected(), u"</table>"_s);
    test::click(window.get(), u"EMail"_s);
    ASSERT_EQ(mailed.size(), 1);
    EXPECT_EQ(mailed.front(), QString::fromLatin1(page));
}

} // namespace
