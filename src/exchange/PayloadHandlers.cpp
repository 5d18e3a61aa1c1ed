/*
 * Implements the receiver's handlers for page addresses, exchange files and mail accounts, each
 * claiming streams whose description matches exactly. All exchange-file handlers forward to one
 * ExchangeFiles. It checks and keeps each file on a single-thread pool and queues the result back
 * to answers_' thread, and after every second kept file it asks whether to merge all registered
 * kinds in the order they were registered. An account is compared with a stored one of the same
 * name and stored only if the user says Yes.
 */
#include "exchange/PayloadHandlers.h"

#include "base/Log.h"
#include "exchange/Merge.h"
#include "exchange/Payloads.h"
#include "exchange/ReceivedPayloads.h"

namespace orvane::exchange {

namespace {

// One exchange file, by its exact name: never a path, nor a working table.
class ExchangeFileHandler final : public PayloadHandler
{
public:
    ExchangeFileHandler(ExchangeFiles& files, const store::TableLayout& layout) : files_(files), layout_(layout) {}

    bool takes(const QString& description) const override
    {
        // The description must be the file prefix followed by exactly this layout's file name, so
        // a path or another name does not match.
        return description == kFileDescription + layout_.fileName;
    }
    void receive(const ProfileInfo&, const QByteArray& bytes) override { files_.check(layout_, bytes); }

private:
    // The handler holds references, so both the ExchangeFiles and the layout must outlive it.
    ExchangeFiles& files_;
    const store::TableLayout& layout_;
};

// An account of a name kept here is replaced only when the user says so, knowing what changes.
QString accountQuestion(const QString& sender, const QString& name,
                        const std::optional<store::RecordValues>& stored, const QStringList& lines)
{
    // No stored account of that name, so the question offers to add it rather than replace it.
    if (!stored)
        return QStringLiteral("%1 has sent the EMail Account \"%2\". Do You want to add it to Orvane ?")
            .arg(sender, name);
    const QStringList changes = accountChanges(*stored, lines);
    const QString what =
        changes.isEmpty()
            ? QStringLiteral("Its servers, ports and logins stay as they are.")
            : QStringLiteral("It changes:\n%1\nThe passwords kept for what changes are dropped.")
                  .arg(changes.join(u'\n'));
    return QStringLiteral("%1 has sent the EMail Account \"%2\", which replaces your account \"%2\". %3\n"
                          "Do You want to replace your account \"%2\" ?")
        .arg(sender, name, what);
}

} // namespace

bool PageHandler::takes(const QString& description) const
{
    return description == kPageDescription;
}

void PageHandler::receive(const ProfileInfo&, const QByteArray& bytes)
{
    // When pageAddress yields no address, nothing is opened.
    if (const std::optional<QString> address = pageAddress(bytes))
        go_(*address);
}

ExchangeFiles::ExchangeFiles(const SharedState& state, Prompter& prompter, std::function<void()> merged)
    : state_(state), prompter_(prompter), merged_(std::move(merged))
{
    // One thread, so received files are checked and kept one at a time.
    checks_.setMaxThreadCount(1);
}

ExchangeFiles::~ExchangeFiles() = default;

std::unique_ptr<PayloadHandler> ExchangeFiles::handler(const store::TableLayout& layout, Merge merge)
{
    // Only a pointer to the layout is stored, so it must outlive this object; the order of kinds_
    // is the merge order.
    kinds_.emplace_back(&layout, std::move(merge));
    return std::make_unique<ExchangeFileHandler>(*this, layout);
}

void ExchangeFiles::check(const store::TableLayout& layout, const QByteArray& bytes)
{
    // The path is worked out here on the caller's thread, and the bytes are captured into the
    // task; only the file work runs on the pool.
    checks_.start([this, path = exchangeFilePath(state_, layout), &layout, bytes] {
        const Result<void> kept = keepReceivedFile(path, layout, bytes);
        // Queued to answers_, so checked runs in the thread answers_ lives in, not on the pool's
        // thread.
        QMetaObject::invokeMethod(
            &answers_, [this, fileName = layout.fileName, kept] { checked(fileName, kept); },
            Qt::QueuedConnection);
    });
}

void ExchangeFiles::checked(const QString& fileName, const Result<void>& kept)
{
    // A file that was not kept is not counted toward the merge question.
    if (!kept) {
        qCWarning(logExchange).noquote() << "received" << fileName << "not kept:" << kept.error();
        prompter_.warn(QStringLiteral("The file %1 that was sent is not a sound exchange file (%2). It was "
                                      "not kept and nothing was merged.")
                           .arg(fileName, kept.error()));
        return;
    }
    // Example: the bookmark file makes the count 1 and returns; the lists file makes it 2, resets
    // it and asks. Any two kept files count, even the same kind twice.
    if (++received_ < 2)
        return;
    received_ = 0;
    if (prompter_.askYesNo(kMergeQuestion))
        mergeAll();
}

void ExchangeFiles::mergeAll()
{
    QString error;
    // Each kind is merged even after an earlier one failed; a failure is logged per kind, and the
    // user is shown a single message.
    for (const auto& [layout, merge] : kinds_) {
        const Result<void> merged = merge(exchangeFilePath(state_, *layout));
        if (!merged)
            qCWarning(logExchange).noquote() << layout->fileName << "not merged:" << merged.error();
        if (error.isEmpty())
            error = merged.error();
    }
    // The merged callback runs whether or not any merge failed.
    if (merged_)
        merged_();
    if (!error.isEmpty())
        prompter_.warn(error);
}

AccountHandler::AccountHandler(Store store, Prompter& prompter, std::function<void(const QString& text)> showStatus)
    : store_(store), prompter_(prompter), showStatus_(std::move(showStatus))
{
}

bool AccountHandler::takes(const QString& description) const
{
    return description == kAccountDescription;
}

void AccountHandler::receive(const ProfileInfo& from, const QByteArray& bytes)
{
    const QStringList lines = payloadLines(bytes);
    const QString name = payloadAccountName(lines);
    const QString path = exchangeFilePath(store_.state, store::layouts::emailCfg());
    // The stored account is looked up from the received lines so the question can say what would
    // change.
    const std::optional<store::RecordValues> stored = storedAccount(store_.accounts, path, lines);
    if (!prompter_.askYesNo(accountQuestion(from.profileText, name, stored, lines)))
        return;
    // Stored only after Yes; the cipher and clock come from the Store the handler was made with.
    const Result<void> added = addEMailAccount(store_.accounts, path, lines, store_.cipher, store_.clock);
    if (!added) {
        qCWarning(logExchange).noquote()
            << "the mail account sent by" << from.profileText << "was not stored:" << added.error();
        prompter_.warn(added.error());
        return;
    }
    // No status is shown when the add failed or the user declined.
    if (showStatus_)
        showStatus_(QStringLiteral("EMail Account - ") + name + QStringLiteral(" Added to Orvane"));
}

} // namespace orvane::exchange
