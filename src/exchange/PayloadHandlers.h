#pragma once

#include "base/Clock.h"
#include "base/Prompter.h"
#include "base/Result.h"
#include "base/SharedState.h"
#include "exchange/PairingRegistry.h"
#include "store/Table.h"
#include "store/TableLayout.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QThreadPool>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace orvane::vault {
class PasswordCipher;
}

namespace orvane::exchange {

// What the receiver does with one kind of payload.
class PayloadHandler
{
public:
    virtual ~PayloadHandler() = default;
    // Whether a stream of this description is of this handler's kind.
    virtual bool takes(const QString& description) const = 0;
    virtual void receive(const ProfileInfo& from, const QByteArray& bytes) = 0;
};

// A page address: opened as if typed, when it is a web address.
class PageHandler final : public PayloadHandler
{
public:
    explicit PageHandler(std::function<void(const QString& url)> go) : go_(std::move(go)) {}

    bool takes(const QString& description) const override;
    void receive(const ProfileInfo& from, const QByteArray& bytes) override;

private:
    std::function<void(const QString& url)> go_;
};

// The exchange files (the bookmark folders and the lists) go together: each is checked off the window's
// thread, one at a time, and kept as this program's own file; after the second the user is asked whether
// to merge, and Yes merges every kind from what was kept.
class ExchangeFiles
{
public:
    // Merges the kept file at the path into its collection.
    using Merge = std::function<Result<void>(const QString& path)>;

    ExchangeFiles(const SharedState& state, Prompter& prompter, std::function<void()> merged);
    ~ExchangeFiles();

    // The handler of the exchange file of `layout`, merged by `merge` (in the order handlers are made).
    std::unique_ptr<PayloadHandler> handler(const store::TableLayout& layout, Merge merge);
    int received() const { return received_; }
    void check(const store::TableLayout& layout, const QByteArray& bytes);

private:
    void checked(const QString& fileName, const Result<void>& kept);
    void mergeAll();

    const SharedState& state_;
    Prompter& prompter_;
    std::function<void()> merged_;
    std::vector<std::pair<const store::TableLayout*, Merge>> kinds_;
    int received_ = 0;
    QObject answers_;    // the checks' answers come back to its thread
    QThreadPool checks_; // made after answers_, so it is gone (its checks done) before answers_ is
};

// A mail account: stored when the user says so, knowing which account of theirs it replaces and how.
class AccountHandler final : public PayloadHandler
{
public:
    // Where the account goes: the program's table object of EMailCfg.cds, its passwords encrypted.
    struct Store
    {
        const SharedState& state;
        const Clock& clock;
        vault::PasswordCipher& cipher;
        store::Table& accounts;
    };

    AccountHandler(Store store, Prompter& prompter, std::function<void(const QString& text)> showStatus);

    bool takes(const QString& description) const override;
    void receive(const ProfileInfo& from, const QByteArray& bytes) override;

private:
    Store store_;
    Prompter& prompter_;
    std::function<void(const QString& text)> showStatus_;
};

} // namespace orvane::exchange
