#pragma once

#include "base/Result.h"
#include "base/SharedState.h"
#include "favorites/BookmarkFolderRef.h"
#include "store/Table.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace orvane::exchange {

class Tethering;

// The descriptions that name what a stream carries.
inline const QString kPageDescription = QStringLiteral("TextURL");
inline const QString kFileDescription = QStringLiteral("File"); // followed by the exchange file's name
inline const QString kAccountDescription = QStringLiteral("EMail");

// Lines as a text payload: each followed by CR LF, the last one too, in UTF-8 without a byte-order mark.
QByteArray textPayload(const QStringList& lines);

// A folder check list entry ("Parent\Folder") split at its first "\": the parent as it stands, the folder
// trimmed; the whole entry, trimmed, is the folder when there is no "\".
favorites::BookmarkFolderRef folderOfEntry(const QString& entry);

// Where an exchange file lives: the working folder + separator + its file name.
QString exchangeFilePath(const SharedState& state, const store::TableLayout& layout);

// Builds TranBookMrks.cds anew from the bookmarks of the checked folders, each folder's in table order;
// the bookmark table is left unfiltered.
Result<void> fillTranBookMrks(const QString& path, store::Table& bookmarks,
                              const QStringList& checkedFolders);
// Builds TranLists.cds anew from the sites of the checked lists, each row carrying its list's
// description (" " for a list without a row); the site table is left unfiltered.
Result<void> fillTranLists(const QString& path, store::Table& lists, store::Table& sites,
                           const QStringList& checkedLists);

// Sends one stream to the selected device (the first, when none is selected): connect, send,
// disconnect. False when the device list is empty.
bool sendToSelected(Tethering& tethering, const QString& description, const QByteArray& bytes);
// Sends both exchange files, the bookmarks first; a file that cannot be read is not sent. False when
// the device list is empty.
bool sendTranFiles(Tethering& tethering, const SharedState& state);

} // namespace orvane::exchange
