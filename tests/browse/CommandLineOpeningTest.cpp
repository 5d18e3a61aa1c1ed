/*
 * Checks how one command-line parameter is sorted into a shortcut, an address to open, or nothing,
 * and what text goes with each. The shortcut and page it points at are real files in a temporary
 * folder, so the checks on existence apply.
 */
#include "browse/CommandLineOpening.h"

#include "TestSupport.h"

#include <QDir>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

using namespace orvane;
using namespace orvane::browse;

namespace {

TEST(CommandLineOpeningTest, ShortcutsWebAddressesAndLocalPagesOpen)
{
    QTemporaryDir dir;
    const QString shortcut = QDir(dir.path()).filePath(u"News.URL"_s);
    const QString page = QDir(dir.path()).filePath(u"page.htm"_s);
    ASSERT_TRUE(test::writeFile(shortcut, "[InternetShortcut]\r\nURL=http://example.org/\r\n"));
    ASSERT_TRUE(test::writeFile(page, "<html></html>"));
    using K = CommandLineOpening::Kind;
    // Each row gives a parameter with the kind and text it must yield; the text is empty whenever
    // the kind is Nothing.
    const struct
    {
        QString parameter;
        K kind;
        QString text;
    } cases[] = {
        {u""_s, K::Nothing, u""_s},
        {u"/no/such/file.url"_s, K::Nothing, u""_s},
        {dir.path(), K::Nothing, u""_s}, // a folder is no page
        {shortcut, K::Shortcut, shortcut},
        {QUrl::fromLocalFile(shortcut).toString(), K::Shortcut, shortcut},
        {page, K::Address, u"File:"_s + page},
        {u"https://example.org/a?b=c"_s, K::Address, u"https://example.org/a?b=c"_s},
        {u"HTTP://example.org"_s, K::Address, u"HTTP://example.org"_s},
        {u"http://"_s, K::Nothing, u""_s},
        {u"javascript:alert(1)"_s, K::Nothing, u""_s},
        {u"--some-option"_s, K::Nothing, u""_s},
    };
    // Both kind and text are checked for each row, and each failure names its parameter.
    for (const auto& c : cases) {
        const CommandLineOpening opening = commandLineOpening(c.parameter);
        EXPECT_EQ(opening.kind, c.kind) << c.parameter.toStdString();
        EXPECT_EQ(opening.text, c.text) << c.parameter.toStdString();
    }
}

} // namespace
