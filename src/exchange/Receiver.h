#pragma once

#include "base/Clock.h"
#include "base/Prompter.h"
#include "base/SharedState.h"
#include "exchange/PairingRegistry.h"
#include "store/Table.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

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

class ExchangeFiles;
class PayloadHandler;

// What a received stream may change outside this layer.
struct ReceiverHooks
{
    std::function<void(const QString& url)> go;          // opens an address as if typed
    std::function<void()> listsChanged;                  // the Lists tree is rebuilt
    std::function<void(const QString& text)> showStatus; // the main window's left status text
};

// The main window's reception: accepts a page address, the two exchange files and a mail account from
// paired devices, each kind by a handler of its own, and refuses every other description, file name or
// malformed payload. Received files are checked off the window's thread, one at a time; what comes of it
// is handled on the window's thread.
class Receiver
{
public:
    Receiver(const SharedState& state, const Clock& clock, Prompter& prompter, vault::PasswordCipher& cipher,
             favorites::Bookmarks& bookmarks, lists::Lists& lists, store::Table& mailAccounts,
             ReceiverHooks hooks);
    ~Receiver();

    void receive(const ProfileInfo& from, const QString& description, const QByteArray& bytes);
    // The exchange files kept since the last merge question.
    int receivedFiles() const;

private:
    std::unique_ptr<ExchangeFiles> files_;
    std::vector<std::unique_ptr<PayloadHandler>> handlers_; // made after files_, gone before it
};

} // namespace orvane::exchange
