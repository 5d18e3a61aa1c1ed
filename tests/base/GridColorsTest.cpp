#include "base/ui/GridColors.h"

#include "TestSupport.h"

#include <QApplication>
#include <QDir>
#include <QTableWidget>

#include <gtest/gtest.h>

using orvane::widgets::contrastRatio;
using orvane::widgets::kReadableContrast;

namespace {

bool isLight(const QColor& colour)
{
    return contrastRatio(colour, Qt::black) > contrastRatio(colour, Qt::white);
}

class GridColors : public ::testing::Test
{
protected:
    void TearDown() override { qApp->setStyleSheet({}); }

    // A grid of the window in use, with its rows alternating, as the style sheet `sheet` shows it.
    static QPalette gridUnder(const QString& sheet, QTableWidget& grid)
    {
        qApp->setStyleSheet(sheet);
        grid.setAlternatingRowColors(true);
        orvane::widgets::applyStyleGridColors(grid);
        grid.ensurePolished();
        return grid.palette();
    }

    static void expectReadable(const QPalette& grid, const std::string& style)
    {
        for (const QPalette::ColorRole rows : {QPalette::Base, QPalette::AlternateBase})
            EXPECT_GE(contrastRatio(grid.color(QPalette::Text), grid.color(rows)), kReadableContrast)
                << style << " text " << grid.color(QPalette::Text).name().toStdString() << " on "
                << grid.color(rows).name().toStdString();
    }
};

// A light style has a light grid, a dark style a dark one, and the text reads on both row colours.
TEST_F(GridColors, EveryBundledStyleGivesItsGridItsOwnReadableColours)
{
    const QDir bundled(QStringLiteral(":/styles"));
    ASSERT_FALSE(bundled.entryList(QDir::Files).isEmpty());
    for (const QString& name : bundled.entryList(QDir::Files)) {
        const QString sheet = QString::fromUtf8(orvane::test::readFile(bundled.filePath(name)));
        QWidget window;
        QTableWidget grid(3, 2, &window);
        const QPalette palette = gridUnder(sheet, grid);
        window.ensurePolished();
        EXPECT_EQ(isLight(palette.color(QPalette::Base)), isLight(window.palette().color(QPalette::Window)))
            << name.toStdString();
        expectReadable(palette, name.toStdString());
    }
}

// A style of the user's whose grid text would be hard to read gets black or white text instead.
TEST_F(GridColors, HardToReadTextTurnsBlackOrWhite)
{
    const std::vector<std::pair<const char*, QColor>> cases{
        {"QTableView { color: #777777; background-color: #808080; alternate-background-color: #7a7a7a; }",
         Qt::black},
        {"QTableView { color: #303030; background-color: #202020; alternate-background-color: #282828; }",
         Qt::white},
        {"QTableView { color: transparent; background-color: #ffffff; }", Qt::black},
        {"QTableView { color: #1f2a37; background-color: #ffffff; alternate-background-color: #f5f8fc; }",
         QColor("#1f2a37")},
    };
    for (const auto& [sheet, text] : cases) {
        QTableWidget grid(3, 2);
        const QPalette palette = gridUnder(QString::fromLatin1(sheet), grid);
        EXPECT_EQ(palette.color(QPalette::Text).name(QColor::HexArgb), text.name(QColor::HexArgb)) << sheet;
        expectReadable(palette, sheet);
    }
}

} // namespace
