#include "base/ui/GridColors.h"

#include "base/SharedState.h"
#include "store/Styles.h"

#include <QColor>
#include <QTableView>

#include <cmath>

namespace orvane::widgets {

namespace {
// How bright a colour looks, from 0 for black to 1 for white (relative luminance as WCAG defines it):
// orange reads as light text and middle grey as dark, which plain HSL lightness would not tell apart.
double luminance(const QColor& colour)
{
    const auto linear = [](double v) {
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) +
           0.0722 * linear(colour.blueF());
}
} // namespace

void applyGridColors(QTableView& grid, quint32 textColor)
{
    const QColor text = QColor::fromRgba(textColor);
    const bool lightText = luminance(text) > 0.4;
    const QString base = lightText ? QStringLiteral("#2b3440") : QStringLiteral("#ffffff");
    const QString alternate = lightText ? QStringLiteral("#323c4a") : QStringLiteral("#f4f6f9");
    // The cells only: the header keeps the style's own colours.
    grid.setStyleSheet(QStringLiteral("QTableView { color: %1; background-color: %2; "
                                      "alternate-background-color: %3; }")
                           .arg(text.name(QColor::HexArgb), base, alternate));
}

void applyStyleGridColors(QTableView& grid, SharedState& state)
{
    store::setGridColor(int(store::styleNames().indexOf(state.options.styleName)), state.gridTextColor);
    applyGridColors(grid, state.gridTextColor);
}

} // namespace orvane::widgets
