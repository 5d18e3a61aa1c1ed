#include "base/ui/GridColors.h"

#include "base/SharedState.h"
#include "store/Styles.h"

#include <QColor>
#include <QTableView>

namespace orvane::widgets {

void applyGridColors(QTableView& grid, quint32 textColor)
{
    const QColor text = QColor::fromRgba(textColor);
    const bool lightText = text.lightnessF() > 0.5;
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
