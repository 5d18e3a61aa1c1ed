#pragma once

#include <QString>
#include <QStringList>

namespace orvane::store {

// The styles there are: the style files (named "*.style" in any letter case) in the styles folder, which
// holds the bundled ones and any the user put there, in name order.
QStringList availableStyles(const QString& stylesFolder);

// Copies the style files that ship with the program into the styles folder, where they are missing.
// Answers the names that could not be copied.
QStringList installBundledStyles(const QString& stylesFolder);

} // namespace orvane::store
