#pragma once

#include <QString>
#include <QStringView>

namespace orvane {

// Trims blanks and control characters (everything up to U+0020) at both ends.
QString trimmedText(QStringView text);

} // namespace orvane
