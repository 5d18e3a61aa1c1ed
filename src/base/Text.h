#pragma once

#include <QString>
#include <QStringView>

namespace orvane {

// Trims blanks and control characters (everything up to U+0020) at both ends.
QString trimmedText(QStringView text);

// What a view shows of a stored text: the whole of it up to kShownLength characters, else its start and
// an ellipsis. Stored texts stay whole; laying out a huge one would stall the window that shows it.
inline constexpr qsizetype kShownLength = 300;
QString shownText(const QString& text);

} // namespace orvane
