#pragma once

#include <QString>
#include <QStringList>

namespace orvane::store {

// The style files offered by the options window, in the order of its list.
const QStringList& styleNames();

// The grid text colour (alpha, red, green, blue) for the style at `position` in that list (-1 when
// none is selected); styles from position 26 on keep the colour given last.
void setGridColor(int position, quint32& gridTextColor);

// Copies the style files that ship with the program into the styles folder, where they are missing.
// Answers the names that could not be copied.
QStringList installBundledStyles(const QString& stylesFolder);

} // namespace orvane::store
