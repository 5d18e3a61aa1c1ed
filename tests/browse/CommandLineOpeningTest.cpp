#include "browse/CommandLineOpening.h"

#include "TestSupport.h"

#include <QDir>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::browse;

namespace {

TEST(CommandLineOpeningTest, ShortcutsWebAddressesAndLocalPagesOpen)
{
    QTemporaryDir dir;
    const QString shortcut = QDir(dir.path()).filePath("News.URL");
    const QString page = QDir(dir.path()).filePath("page.htm");
    ASSERT_TRUE(test::writeFile(shortcut, "[InternetShortcut]\r\nURL=http://example.org/\r\n"));
    ASSERT_TRUE(test::writeFile(page, "<html></html>"));
    using K = CommandLineOpening::Kind;
    const struct
    {
        QString parameter;
        K kind;
        QString text;
    } cases[] = {
        {"", K::Nothing, ""},
        {"/no/such/file.url", K::Nothing, ""},
        {dir.path(), K::Nothing, ""}, // a folder is no page
        {shortcut, K::Shortcut, shortcut},
        {QUrl::fromLocalFile(shortcut).toString(), K::Shortcut, shortcut},
        {page, K::Address, "File:" + page},
        {"https://example.org/a?b=c", K::Address, "https://example.org/a?b=c"},
        {"HTTP://example.org", K::Address, "HTTP://example.org"},
        {"http://", K::Nothing, ""},
        {"javascript:alert(1)", K::Nothing, ""},
        {"--some-option", K::Nothing, ""},
    };
    for (const auto& c : cases) {
        const CommandLineOpening opening = commandLineOpening(c.parameter);
        EXPECT_EQ(opening.kind, c.kind) << c.parameter.toStdString();
        EXPECT_EQ(opening.text, c.text) << c.parameter.toStdString();
    }
}

} // namespace
