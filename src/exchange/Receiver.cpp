/*
 * Builds the payload handlers and hands each received stream to the first one whose takes()
 * accepts its description. The page handler comes first, then one handler for each exchange file,
 * both made by files_, then the mail account handler. A description that no handler takes is
 * dropped without a message or a failure.
 */
#include "exchange/Receiver.h"

#include "exchange/Merge.h"
#include "exchange/PayloadHandlers.h"
#include "store/TableLayout.h"

namespace orvane::exchange {

Receiver::Receiver(const SharedState& state, const Clock& clock, Prompter& prompter, vault::PasswordCipher& cipher,
                   favorites::Bookmarks& bookmarks, lists::Lists& lists, store::Table& mailAccounts,
                   ReceiverHooks hooks)
    : files_(std::make_unique<ExchangeFiles>(state, prompter, std::move(hooks.listsChanged)))
{
    handlers_.push_back(std::make_unique<PageHandler>(std::move(hooks.go)));
    // These lambdas hold bookmarks, lists and clock by reference, so those must outlive the
    // Receiver.
    handlers_.push_back(files_->handler(store::layouts::tranBookMrks(), [&bookmarks, &clock](const QString& path) {
        return mergeBookMarks(path, bookmarks, clock);
    }));
    handlers_.push_back(files_->handler(store::layouts::tranLists(), [&lists, &clock](const QString& path) {
        return mergeLists(path, lists, clock);
    }));
    handlers_.push_back(std::make_unique<AccountHandler>(
        AccountHandler::Store{state, clock, cipher, mailAccounts}, prompter, std::move(hooks.showStatus)));
}

Receiver::~Receiver() = default;

void Receiver::receive(const ProfileInfo& from, const QString& description, const QByteArray& bytes)
{
    for (const auto& handler : handlers_)
        if (handler->takes(description)) {
            // Only the first matching handler gets the bytes; the loop stops there.
            handler->receive(from, bytes);
            return;
        }
}

int Receiver::receivedFiles() const
{
    return files_->received();
}

} // namespace orvane::exchange
