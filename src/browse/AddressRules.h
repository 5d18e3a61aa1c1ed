#pragma once

#include <QString>
#include <QUrl>

namespace orvane::browse {

// Position, counted from 1, of the last `c` in `text`; -1 when there is none.
int lastPositionOf(const QString& text, QChar c);

// Whether the address-box text names a local file ("File:" followed by its path).
bool isFileAddress(const QString& boxText);

// The scheme and domain rules of Go: "http://" in front of a text that does not start with "http"
// (any case) or "File", ".com" after a text without a dot that does not start with "File".
QString applyAddressRules(const QString& boxText);

// What the browser engine is given for an address: a "File:" address as a file URL of its path,
// anything else as written, trimmed of blanks.
QUrl engineUrl(const QString& address);

// The caption core of a tab for address t: t without its first seven characters, cut before the
// last "/" (the whole of t when there is no "/"), without a leading "www.".
QString captionCore(const QString& t);
QString tabCaption(const QString& t); // two blanks, the core, two blanks

} // namespace orvane::browse
