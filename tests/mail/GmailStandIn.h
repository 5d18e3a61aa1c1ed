#pragma once

#include <QByteArray>
#include <QHash>
#include <QMap>
#include <QSet>
#include <QString>
#include <QTcpServer>
#include <QUrl>

#include <vector>

namespace orvane::test {

// A stand-in for the web-mail service on 127.0.0.1: the consent page (which, like a user who agrees,
// redirects straight back with a code), the token service, which checks PKCE and the client's
// credentials, and the mailbox calls (list the inbox by pages, get a message's headers or whole text,
// send, move to the trash). Requests without a valid access token are answered 401.
class GmailStandIn : public QTcpServer
{
public:
    struct Message
    {
        QString id;
        QByteArray raw; // RFC 2822
    };

    GmailStandIn(QString clientId, QString clientSecret);

    QUrl url(const QString& path) const;
    // The settings that point the program here.
    void writeSettings(const QString& settingsFile) const;

    std::vector<Message> inbox;
    std::vector<QByteArray> sent; // the raw messages received for sending, decoded

    // Every access token given so far is refused from now on.
    void expireAccessTokens() { validAccess_.clear(); }
    // Every grant is withdrawn: the refresh tokens are refused too.
    void withdrawGrants()
    {
        validAccess_.clear();
        validRefresh_.clear();
    }

    int consentRequests = 0;
    int codeExchanges = 0;
    int refreshes = 0;
    QString lastVerifierProblem; // why the last code exchange was refused; empty when it was not

private:
    struct Request
    {
        QByteArray method;
        QUrl target;
        QMap<QByteArray, QByteArray> headers; // names in lower case
        QByteArray body;
    };
    struct Answer
    {
        int status = 200;
        QByteArray body;
        QByteArray location;
    };

    void serve(QTcpSocket* socket);
    Answer route(const Request& request);
    Answer consent(const QUrlQuery& query);
    Answer token(const QUrlQuery& form);
    Answer exchangeCode(const QUrlQuery& form);
    Answer mailbox(const Request& request, const QString& path);
    Answer listInbox(const QUrlQuery& query) const;
    Answer message(const QString& id, const QUrlQuery& query) const;
    Answer grantTokens(bool withRefresh);

    struct PendingCode
    {
        QString challenge;
        QString redirectUri;
    };
    QString clientId_;
    QString clientSecret_;
    QHash<QString, PendingCode> codes_;
    QSet<QString> validAccess_;
    QSet<QString> validRefresh_;
    int issued_ = 0;
};

} // namespace orvane::test
