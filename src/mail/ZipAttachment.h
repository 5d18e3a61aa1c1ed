#pragma once

#include "base/Result.h"

#include <QString>
#include <QStringList>

namespace orvane::mail {

enum class ZipOutcome
{
    Written,
    MissingFolder // the archive's folder does not exist; nothing was written
};

// Puts `files` into one zip archive at `zipPath`, in list order, deflated, each under its file name
// without folders. The folder of `zipPath` (the part before its last "/") must exist; a name without one
// is taken in the current folder. The archive replaces any file of that name only once it is complete; a
// failure leaves an archive already there as it was.
Result<ZipOutcome> createZipAttachment(const QString& zipPath, const QStringList& files);

// The zip box's text for a name chosen in the zip dialog: ".zip" is always appended.
QString zipBoxPath(const QString& chosen);

} // namespace orvane::mail
