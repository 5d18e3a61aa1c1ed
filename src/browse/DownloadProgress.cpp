/*
 * Formats the status-bar texts of a download: sizes, progress with per cent and speed, and the end
 * messages.
 */
#include "browse/DownloadProgress.h"

#include <QDir>
#include <QLocale>

namespace orvane::browse {

QString sizeText(qint64 bytes)
{
    // Below 1000 the plain count is shown. From there it uses SI units with one decimal in the
    // user's locale, so 1500 gives "1.5 kB".
    if (bytes < 1000)
        return QStringLiteral("%1 bytes").arg(bytes);
    return QLocale().formattedDataSize(bytes, 1, QLocale::DataSizeSIFormat);
}

QString progressText(const QString& name, qint64 received, qint64 total, qint64 elapsedMs)
{
    QString text = QStringLiteral("Downloading %1: ").arg(name);
    // total > 0 skips the per cent when the size is unknown and avoids dividing by zero. Integer
    // division rounds down, so 999 of 1000 bytes shows 99%.
    if (total > 0)
        text += QStringLiteral("%1% of %2").arg(received * 100 / total).arg(sizeText(total));
    else
        text += sizeText(received);
    if (elapsedMs > 0)
        text += QStringLiteral(", %1/s").arg(sizeText(received * 1000 / elapsedMs));
    return text;
}

QString savedText(const QString& path)
{
    return QStringLiteral("Saved %1 - click to open its folder").arg(QDir::toNativeSeparators(path));
}

QString cancelledText(const QString& name)
{
    return QStringLiteral("Download of %1 cancelled").arg(name);
}

QString failedText(const QString& name, const QString& reason)
{
    return QStringLiteral("Download of %1 failed: %2").arg(name, reason);
}

} // namespace orvane::browse
