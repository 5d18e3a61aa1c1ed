#include "base/ui/GridColors.h"

#include <QColor>
#include <QPalette>
#include <QTableView>

#include <algorithm>
#include <cmath>

namespace orvane::widgets {

namespace {
// How bright a colour looks, from 0 for black to 1 for white (relative luminance as WCAG defines it).
double luminance(const QColor& colour)
{
    const auto linear = [](double v) {
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) +
           0.0722 * linear(colour.blueF());
}

// Text on either row colour (rows alternate where a grid asks for it).
double leastContrast(const QColor& text, const QPalette& palette)
{
    return std::min(contrastRatio(text, palette.color(QPalette::Base)),
                    contrastRatio(text, palette.color(QPalette::AlternateBase)));
}
} // namespace

double contrastRatio(const QColor& a, const QColor& b)
{
    const double first = luminance(a);
    const double second = luminance(b);
    return (std::max(first, second) + 0.05) / (std::min(first, second) + 0.05);
}

void applyStyleGridColors(QTableView& grid)
{
    // The style's own colours first: a sheet of the grid's own would hide them.
    grid.setStyleSheet(QString());
    grid.ensurePolished();
    const QPalette palette = grid.palette();
    const QColor text = palette.color(QPalette::Text);
    if (text.alpha() == 255 && leastContrast(text, palette) >= kReadableContrast)
        return;
    const QColor black(Qt::black);
    const QColor white(Qt::white);
    const QColor readable = leastContrast(black, palette) >= leastContrast(white, palette) ? black : white;
    grid.setStyleSheet(QStringLiteral("QTableView { color: %1; }").arg(readable.name()));
}

} // namespace orvane::widgets
