#pragma once

#include "mail/GmailClient.h"
#include "mail/Mailbox.h"

#include <functional>

namespace orvane::vault {
class PasswordCipher;
}

namespace orvane::mail {

// How the web-mail account's list looks and acts.
MailboxHabits webMailHabits();

// The web-mail account's inbox, a page at a time; a message's id is the service's. It sends as the
// signed-in user.
class WebMailbox : public Mailbox
{
    Q_OBJECT
public:
    // `settingsFile` names the service and the application, and where the tokens are kept;
    // `openConsentPage` shows the service's consent page in the user's browser.
    WebMailbox(const QString& settingsFile, vault::PasswordCipher& cipher,
               std::function<void(const QUrl&)> openConsentPage, QObject* parent = nullptr);

    QString open() override;
    void list() override;
    void read(const QString& id) override;
    void remove(const QString& id) override;
    Draft asSent(Draft draft) const override;
    void send(const Draft& draft) override;

private:
    void connectClient();
    void listPage(const QString& error);
    void finishSending(bool sent, const QString& error);

    QString settingsFile_;
    GmailClient client_;
};

} // namespace orvane::mail
