#pragma once

#include "base/Prompter.h"
#include "mail/MailAccounts.h"
#include "mail/Mailbox.h"
#include "mail/Pop3Worker.h"
#include "mail/SmtpSender.h"

class QThread;

namespace orvane::mail {

// How the POP3 mailbox's list looks and acts.
MailboxHabits pop3Habits();

// The POP3 mailbox of the account in effect, which sends through that account's SMTP server. A message's
// id is its number in the mailbox, which holds until the session quits (at the next receive, at a send,
// after a failed read). Listing, reading and sending run off the user-interface thread.
class Pop3Mailbox : public Mailbox
{
    Q_OBJECT
public:
    // `accounts` keeps whom the user let send a password in clear; `settingsFile` holds the extra
    // certificate authorities trusted.
    Pop3Mailbox(const ActiveMailAccount& account, AccountList& accounts, Prompter& prompter,
                QString settingsFile, QObject* parent = nullptr);
    // A send still in progress ends within libcurl's time limits; the mailbox waits for it.
    ~Pop3Mailbox() override;

    bool mayList() override;
    bool maySend() override;
    void list() override;
    void stopListing() override;
    void read(const QString& id) override;
    void remove(const QString& id) override;
    void send(const Draft& draft) override;

private:
    void connectWorker();
    bool clearLoginAllowed(MailProtocol protocol);
    TlsTrust tlsTrust() const;
    void finishSending(const ZippedSendResult& outcome);

    const ActiveMailAccount& account_;
    AccountList& accounts_;
    Prompter& prompter_;
    QString settingsFile_;
    Pop3Worker worker_;
    QThread* sendThread_ = nullptr;
};

} // namespace orvane::mail
