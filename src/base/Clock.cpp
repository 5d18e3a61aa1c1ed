#include "base/Clock.h"

#include <QLocale>

namespace orvane {

QString dateTimeText(const QDateTime& moment)
{
    const QLocale locale;
    // The long time format would add the time zone's name; the clock shows hours, minutes and seconds.
    QString timeFormat = locale.timeFormat(QLocale::LongFormat);
    timeFormat.remove(u't');
    return locale.toString(moment.date(), QLocale::ShortFormat) + u' ' +
           locale.toString(moment.time(), timeFormat.trimmed());
}

} // namespace orvane
