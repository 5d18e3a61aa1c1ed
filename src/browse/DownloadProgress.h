#pragma once

#include <QString>

namespace orvane::browse {

// A size as people read it: "512 bytes", "1.5 kB", "20.0 MB".
QString sizeText(qint64 bytes);

// The status-bar line of a download under way: "Downloading report.pdf: 45% of 20.0 MB, 3.2 MB/s"; without
// the per cent when the server gave no size, without the speed before any time has passed.
QString progressText(const QString& name, qint64 received, qint64 total, qint64 elapsedMs);

QString savedText(const QString& path); // says where the file is and that a click opens its folder
QString cancelledText(const QString& name);
QString failedText(const QString& name, const QString& reason);

} // namespace orvane::browse
