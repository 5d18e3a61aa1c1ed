#pragma once

#include "base/Clock.h"
#include "base/Prompter.h"
#include "base/SharedState.h"
#include "exchange/TetheringManager.h"
#include "store/Table.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QThreadPool>

#include <functional>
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
// once, then both are opened again. Answers an error text, empty on success.
QString mergeBookMarks(const QString& exchangePath, favorites::Bookmarks& bookmarks, const Clock& clock);
// Merges TranLists.cds into the list tables: a site of the same trimmed list and address is renewed, any
// other added, and a missing list created once with the description it travelled with.
QString mergeLists(const QString& exchangePath, lists::Lists& lists, const Clock& clock);

// Stores a received account (the twelve payload lines) in EMailCfg.cds at `path` through `accounts`, the
// program's table object of that file (opened and closed here when nothing holds it open): the row of
// that name is changed, or one added, and only fields whose line is not blank are taken; a password whose
// server, port or login changes is dropped unless the payload brings one. The passwords are encrypted with
// this machine's key. Answers an error text, empty on success; nothing is written then.
QString addEMailAccount(store::Table& accounts, const QString& path, const QStringList& lines,
                        vault::PasswordCipher& cipher, const Clock& clock);
// The account name a payload carries (line 1, trimmed); empty when it has no such line.
QString payloadAccountName(const QStringList& lines);
// The stored account of the payload's name: as `accounts` (the program's table object of EMailCfg.cds)
// holds it while open, otherwise as the file at `path` holds it; nothing when there is none.
std::optional<store::RecordValues> storedAccount(const store::Table& accounts, const QString& path,
                                                 const QStringList& lines);
// What a received account changes in the stored account it would replace: one line per server, port or
// login ("POP Server: old -> new"). A stored password goes with its server, port and login, so a change
// to any of them drops the password kept for them (unless the payload brings one).
QStringList accountChanges(const store::RecordValues& stored, const QStringList& lines);

// Keeps a received exchange file at `path` as this program's own file of its rows: the bytes sent are read
// as data only (tablefile::readReceived) and are never kept themselves. Answers why the file was not
// kept, empty when it was.
QString keepReceivedFile(const QString& path, const store::TableLayout& layout, const QByteArray& bytes);

// What a received stream may change outside this layer.
struct ReceiverHooks
{
    std::function<void(const QString& url)> go;          // opens an address as if typed
    std::function<void()> listsChanged;                  // the Lists tree is rebuilt
    std::function<void(const QString& text)> showStatus; // the main window's left status text
};

// The main window's reception: accepts a page address, the two exchange files and a mail account from
// paired devices, and refuses every other description, file name or malformed payload. Received files are
// checked off the window's thread, one at a time; what comes of it is handled on the window's thread.
class Receiver
{
public:
    Receiver(const SharedState& state, const Clock& clock, Prompter& prompter, vault::PasswordCipher& cipher,
             favorites::Bookmarks& bookmarks, lists::Lists& lists, store::Table& mailAccounts,
             ReceiverHooks hooks);

    void receive(const ProfileInfo& from, const QString& description, const QByteArray& bytes);
    int receivedFiles() const { return receivedFiles_; }

private:
    void receivePage(const QByteArray& bytes);
    void receiveFile(const QString& fileName, const QByteArray& bytes);
    void fileChecked(const QString& fileName, const QString& problem);
    void receiveAccount(const ProfileInfo& from, const QByteArray& bytes);
    void mergeAll();

    const SharedState& state_;
    const Clock& clock_;
    Prompter& prompter_;
    vault::PasswordCipher& cipher_;
    favorites::Bookmarks& bookmarks_;
    lists::Lists& lists_;
    store::Table& mailAccounts_;
    ReceiverHooks hooks_;
    int receivedFiles_ = 0;
    QObject answers_;    // the checks' answers come back to its thread
    QThreadPool checks_; // made after answers_, so it is gone (its checks done) before answers_ is
};

} // namespace orvane::exchange
