#pragma once

#include "base/Result.h"

#include <QString>

namespace orvane::browse {

// A file name a server or a link suggests, made safe to create in the download folder: its last path part
// only, without control or formatting characters, without leading dots and blanks (so it can neither climb
// out of the folder nor hide), short enough for the file system with a number and the engine's partial-file
// ending added; "download" when nothing is left.
QString safeFileName(const QString& suggested);

// The n-th alternative to a taken name: "report (n).pdf", "archive (n).tar.gz", "notes (n)".
QString numberedName(const QString& name, int n);

// A new empty file in `folder` under `name`, or under the first numbered alternative that is free, made so
// that it never replaces nor follows anything already there; the download is then written over it. Answers
// the file's path.
Result<QString> reserveFile(const QString& folder, const QString& name);

// The ending the browser engine gives a download's partial file beside its final name.
inline constexpr const char* kPartialFileEnding = ".download";

} // namespace orvane::browse
