#include "base/ui/GridColors.h"

#include <QTableWidget>

#include <gtest/gtest.h>

namespace {

// Each style's grid text sits on a background it can be read on: light text on the dark cells, dark
// text on the white ones.
TEST(GridColors, TextGetsABackgroundItCanBeReadOn)
{
    const std::vector<std::pair<quint32, const char*>> cases{
        {0xFFFFFFFF, "#2b3440"}, // white
        {0xFFF0FBFF, "#2b3440"}, // near white
        {0xFFFFA500, "#2b3440"}, // orange
        {0xFF808080, "#ffffff"}, // grey
        {0xFF8A2BE2, "#ffffff"}, // blue violet
        {0xFF0000FF, "#ffffff"}, // blue
        {0xFF000080, "#ffffff"}, // navy
        {0xFF000000, "#ffffff"}, // black
    };
    for (const auto& [text, background] : cases) {
        QTableWidget grid;
        orvane::widgets::applyGridColors(grid, text);
        EXPECT_TRUE(grid.styleSheet().contains(QStringLiteral("background-color: %1;").arg(background)))
            << std::hex << text << " " << grid.styleSheet().toStdString();
    }
}

} // namespace
