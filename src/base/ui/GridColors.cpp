#include "base/ui/GridColors.h"

#include <QAbstractItemView>
#include <QColor>

namespace orvane::widgets {

void applyGridColors(QAbstractItemView& grid, quint32 textColor)
{
    const QColor text = QColor::fromRgba(textColor);
    const bool lightText = text.lightnessF() > 0.5;
    const QString base = lightText ? QStringLiteral("#2b3440") : QStringLiteral("#ffffff");
    const QString alternate = lightText ? QStringLiteral("#323c4a") : QStringLiteral("#f4f6f9");
    grid.setStyleSheet(QStringLiteral("QAbstractItemView { color: %1; background-color: %2; "
                                      "alternate-background-color: %3; }")
                           .arg(text.name(QColor::HexArgb), base, alternate));
}

} // namespace orvane::widgets
