#pragma once

#include "base/Result.h"

#include <QByteArray>
#include <QString>

#include <array>

namespace orvane::favorites {

// Whether the file's extension (upper-cased, dot included) equals one of the masks of the slot
// (masks "*.EXT" separated by ";"); filterCount used as a slot lets every file pass.
bool passesFilter(const QString& fileName, int slot, const std::array<QString, 51>& fileFilters,
                  int filterCount);

// The masks of the files the Favorites panel lists and a folder import brings in: shortcut files ("*.URL").
const std::array<QString, 51>& shortcutFileFilters();
constexpr int kShortcutFilterCount = 1;
// How many Favorites folders the scan of the tree collects at most.
constexpr int kMaxScannedFolders = 10000;

// Whether a name can stand for one file or folder inside another folder: not blank, not "." or "..", and
// without separators or control characters, so it can never lead anywhere else. ":" is an ordinary
// character here ("127.0.0.1:8080").
bool isPlainFileName(const QString& name);

// Shortcut files larger than this are refused rather than read; no more than one byte past it is read.
inline constexpr qint64 kMaxShortcutFileSize = 1024 * 1024;

// The address held by the text of an Internet Shortcut file: the value of its first line that starts with
// "URL" or "BASEURL" (exact case, no leading blank), after the first "=". Lines may end in CR LF, LF or CR;
// text is read as UTF-8, or as Latin-1 when it is not valid UTF-8. Empty when no line holds one.
QString shortcutFromBytes(const QByteArray& bytes);

// The address of the Internet Shortcut file at `path` (see shortcutFromBytes), empty for a file that is no
// .URL file. Only a regular file is read, after following links: a named pipe, socket or device is refused
// with an error, never opened for reading.
Result<QString> readShortcutFile(const QString& path);

// The address a shortcut file opens; fails when the file cannot be read or holds no address (an empty
// address would open a made-up one).
Result<QString> addressToOpen(const QString& path);

// Writes "[Default]", "BASEURL=" + address, "[InternetShortcut]", "URL=" + address, each ended by CR LF,
// in UTF-8 without a byte-order mark. An address holding control characters (line breaks among them) is
// refused and nothing is written.
Result<void> writeShortcutFile(const QString& path, const QString& address);

} // namespace orvane::favorites
