/*
 * Tests that the styles bundled in the :/styles resource folder are installed into a user folder
 * and offered back by availableStyles. An empty result from installBundledStyles counts as
 * success.
 */
#include "store/Styles.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "TestSupport.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

using namespace orvane::store;

namespace {

TEST(Styles, BundledStylesAreCopiedOnlyWhereMissing)
{
    QTemporaryDir dir;
    // The user's own Dark.style is put in place first. The install must leave it untouched while
    // adding the rest.
    ASSERT_TRUE(orvane::test::writeFile(dir.filePath(u"Dark.style"_s), "/* the user's own */"));

    EXPECT_TRUE(installBundledStyles(dir.path()).isEmpty());
    // The folder ends up with exactly the bundled names, so Dark.style is itself one of them.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QDir(u":/styles"_s).entryList(QDir::Files));
    EXPECT_EQ(orvane::test::readFile(dir.filePath(u"Dark.style"_s)), "/* the user's own */");
    EXPECT_TRUE(orvane::test::readFile(dir.filePath(u"Air.Style"_s)).contains("QToolButton"));
}

// A shipped style is offered under its exact name once installed, and every picture it draws with ships too.
TEST(Styles, EveryBundledStyleIsOfferedAndFindsItsPictures)
{
    const QStringList bundled = QDir(u":/styles"_s).entryList(QDir::Files);
    EXPECT_GE(bundled.size(), 8);
    QTemporaryDir dir;
    ASSERT_TRUE(installBundledStyles(dir.path()).isEmpty());
    const QStringList offered = availableStyles(dir.path());
    EXPECT_EQ(offered.size(), bundled.size());
    // Captures the text inside each url(...) of a sheet. Each capture must be an existing path,
    // resource paths included.
    const QRegularExpression picture(QStringLiteral("url\\(([^)]*)\\)"));
    for (const QString& name : bundled) {
        EXPECT_TRUE(offered.contains(name)) << name.toStdString();
        const QString sheet = QString::fromUtf8(orvane::test::readFile(u":/styles/"_s + name));
        for (const QRegularExpressionMatch& m : picture.globalMatch(sheet))
            EXPECT_TRUE(QFile::exists(m.captured(1)))
                << name.toStdString() << " " << m.captured(1).toStdString();
    }
}

} // namespace
