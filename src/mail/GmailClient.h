#pragma once

#include "mail/GmailMessages.h"
#include "mail/GmailService.h"
#include "mail/GmailTokens.h"
#include "mail/OutgoingMail.h"
#include "mail/ReceivedMessage.h"

#include <QNetworkAccessManager>
#include <QObject>
#include <QUrl>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <vector>

class QNetworkReply;
class QOAuth2AuthorizationCodeFlow;
class QOAuthHttpServerReplyHandler;

namespace orvane::vault {
class PasswordCipher;
}

namespace orvane::mail {

// The web-mail account: authorisation with OAuth 2.0 (authorisation code with PKCE, the consent page in the
// user's browser, the answer received on this computer's loopback address), and the mail service's REST
// calls for listing the inbox a page at a time, reading, sending and deleting. Everything runs on the
// thread that made the client, without blocking it; each request reports through a signal.
//
// Tokens are kept encrypted in the token file. An access token the service refuses is renewed once with
// the refresh token; a refresh token the service refuses is forgotten and the user is asked to authorise
// again, once, rather than the requests failing over and over.
class GmailClient : public QObject
{
    Q_OBJECT
public:
    static constexpr int kPageSize = 10;

    GmailClient(QString tokenFile, vault::PasswordCipher& cipher, QObject* parent = nullptr);
    ~GmailClient() override;

    // Opens the consent page in the user's browser.
    std::function<void(const QUrl&)> openConsentPage;

    // The service and application to use from now on; the page position is kept while they stay the same.
    void setService(const GmailService& service);

    // Fetches the next page of up to ten inbox messages; after the last page, the first again.
    void listNextPage();
    // The messages of the page last listed.
    const std::vector<MessageHeader>& page() const { return page_; }
    // Fetches the message with the service's id `id` whole.
    void read(const QString& id);
    void send(const OutgoingMail& mail);
    // Moves the message with the service's id `id` to the trash.
    void moveToTrash(const QString& id);

    bool isAuthorizing() const { return flow_ != nullptr; }

signals:
    // New tokens arrived from the consent page and are kept.
    void authorized();
    // Something the user must hear about the account's authorisation: the consent refused, the answer
    // unusable, the tokens not kept.
    void accountProblem(const QString& error);
    // page() holds the page fetched, as much of it as arrived; `error` says what went wrong, if anything.
    void listed(const QString& error);
    void messageRead(const QString& id, const mail::ReceivedMessage& message);
    void readFailed(const QString& error);
    void sendFinished(bool sent, const QString& error);
    void trashed(const QString& id);
    void trashFailed(const QString& error);

private:
    struct ApiCall
    {
        QByteArray verb;
        QUrl url;
        QByteArray body;
        std::function<void(const QByteArray&)> answered;
        std::function<void(const QString&)> failed;
        bool renewed = false; // the access token was renewed once for this call already
    };
    using AccessReady = std::function<void(const QString& error)>;

    QUrl apiUrl(const QString& path, const QList<std::pair<QString, QString>>& query = {}) const;
    void perform(ApiCall call);
    void withAccess(const AccessReady& ready);
    void refreshAccess();
    void endRefresh(const QString& error);
    QString authorize();
    void endAuthorization();
    void watchTokenExchange(QNetworkReply* reply);
    void checkConsentAnswer(const QVariantMap& values);
    void takeGrant();
    void keepTokens();
    void listHeaders(const GmailPage& page);

    QString tokenFile_;
    vault::PasswordCipher& cipher_;
    GmailService service_;
    GmailTokens tokens_;
    QNetworkAccessManager network_;
    std::unique_ptr<QOAuth2AuthorizationCodeFlow> flow_;
    QOAuthHttpServerReplyHandler* listener_ = nullptr; // owned by the flow's parent, this
    QUrl consentPage_;                                 // the consent page of the flow under way
    std::vector<AccessReady> waitingForAccess_;        // calls waiting on a refresh under way
    bool refreshing_ = false;
    QString pageToken_; // the page after the one listed; empty: the first
    std::vector<MessageHeader> page_;
};

} // namespace orvane::mail
