#include "store/Styles.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "TestSupport.h"

#include <gtest/gtest.h>

using namespace orvane::store;

namespace {

TEST(Styles, GridColourFollowsTheStylePosition)
{
    ASSERT_EQ(styleNames().size(), 32);
    const std::vector<std::pair<int, quint32>> cases{
        {-1, 0xFFFFFFFF}, {0, 0xFFFFFFFF},  {4, 0xFFFFFFFF},  {5, 0xFF0000FF},  {7, 0xFF0000FF},
        {8, 0xFFFFA500},  {11, 0xFF000000}, {12, 0xFF000080}, {15, 0xFFF0FBFF}, {16, 0xFF8A2BE2},
        {17, 0xFFF0FBFF}, {21, 0xFF000000}, {22, 0xFFF0FBFF}, {24, 0xFF808080}, {25, 0xFFF0FBFF},
    };
    for (const auto& [position, colour] : cases) {
        quint32 grid = 0x12345678;
        setGridColor(position, grid);
        EXPECT_EQ(grid, colour) << position;
    }
    quint32 unset = 0;
    setGridColor(26, unset); // "Transparent.Style" keeps what was there: nothing since start
    EXPECT_EQ(unset, 0u);
    quint32 kept = 0xFF808080;
    setGridColor(31, kept);
    EXPECT_EQ(kept, 0xFF808080);
}

TEST(Styles, BundledStylesAreCopiedOnlyWhereMissing)
{
    QTemporaryDir dir;
    ASSERT_TRUE(orvane::test::writeFile(dir.filePath("Dark.style"), "/* the user's own */"));

    EXPECT_TRUE(installBundledStyles(dir.path()).isEmpty());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QDir(":/styles").entryList(QDir::Files));
    EXPECT_EQ(orvane::test::readFile(dir.filePath("Dark.style")), "/* the user's own */");
    EXPECT_TRUE(orvane::test::readFile(dir.filePath("Air.Style")).contains("QToolButton"));
}

// A shipped style is offered under its exact name, and every picture it draws with ships too.
TEST(Styles, EveryBundledStyleIsOfferedAndFindsItsPictures)
{
    const QStringList bundled = QDir(":/styles").entryList(QDir::Files);
    EXPECT_GE(bundled.size(), 8);
    const QRegularExpression picture(QStringLiteral("url\\(([^)]*)\\)"));
    for (const QString& name : bundled) {
        EXPECT_TRUE(styleNames().contains(name)) << name.toStdString();
        const QString sheet = QString::fromUtf8(orvane::test::readFile(":/styles/" + name));
        for (const QRegularExpressionMatch& m : picture.globalMatch(sheet))
            EXPECT_TRUE(QFile::exists(m.captured(1)))
                << name.toStdString() << " " << m.captured(1).toStdString();
    }
}

} // namespace
