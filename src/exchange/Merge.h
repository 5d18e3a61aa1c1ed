#pragma once

#include "base/Clock.h"
#include "base/Result.h"
#include "store/Table.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace orvane::favorites {
class Bookmarks;
}
namespace orvane::lists {
class Lists;
}
namespace orvane::vault {
class PasswordCipher;
}

namespace orvane::exchange {

inline const QString kMergeQuestion = QStringLiteral("Do You want to Repace all Data with Data just Sent ?");

// Merges TranBookMrks.cds into the bookmark tables: a bookmark of the same trimmed parent, folder and
// address is renewed, any other added, and a missing folder created once. Each changed table is written
// once, then both are opened again.
Result<void> mergeBookMarks(const QString& exchangePath, favorites::Bookmarks& bookmarks, const Clock& clock);
// Merges TranLists.cds into the list tables: a site of the same trimmed list and address is renewed, any
// other added, and a missing list created once with the description it travelled with.
Result<void> mergeLists(const QString& exchangePath, lists::Lists& lists, const Clock& clock);

// Stores a received account (the twelve payload lines) in EMailCfg.cds at `path` through `accounts`, the
// program's table object of that file (opened and closed here when nothing holds it open): the row of
// that name is changed, or one added, and only fields whose line is not blank are taken; a password whose
// server, port or login changes is dropped unless the payload brings one. The passwords are encrypted with
// this machine's key. When it fails, nothing is written.
Result<void> addEMailAccount(store::Table& accounts, const QString& path, const QStringList& lines,
                             vault::PasswordCipher& cipher, const Clock& clock);
// The stored account of the payload's name: as `accounts` (the program's table object of EMailCfg.cds)
// holds it while open, otherwise as the file at `path` holds it; nothing when there is none.
std::optional<store::RecordValues> storedAccount(const store::Table& accounts, const QString& path,
                                                 const QStringList& lines);
// What a received account changes in the stored account it would replace: one line per server, port or
// login ("POP Server: old -> new"). A stored password goes with its server, port and login, so a change
// to any of them drops the password kept for them (unless the payload brings one).
QStringList accountChanges(const store::RecordValues& stored, const QStringList& lines);

} // namespace orvane::exchange
