#pragma once

#include <QDateTime>

namespace orvane {

class Clock
{
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
};

class SystemClock final : public Clock
{
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
};

} // namespace orvane

namespace orvane {

// A moment in the platform's default date and time format, as the status bar clock shows it.
QString dateTimeText(const QDateTime& moment);

} // namespace orvane
