/*
 * Text helpers: trimming by character value, and shortening a text for display.
 */
#include "base/Text.h"

namespace orvane {

QString trimmedText(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text[begin] <= u' ')
        ++begin;
    while (end > begin && text[end - 1] <= u' ')
        --end;
    return text.mid(begin, end - begin).toString();
}

QString shownText(const QString& text)
{
    // A shortened text is kShownLength characters plus the ellipsis.
    return text.size() <= kShownLength ? text : text.left(kShownLength) + QChar(0x2026);
}

} // namespace orvane
