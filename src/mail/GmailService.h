#pragma once

#include <QString>
#include <QUrl>

namespace orvane::mail {

// Where the web-mail account is reached, and as which registered application. Read from the settings file,
// section "GMail", each time the account is chosen; the addresses default to the service's own, and tests
// point them at a stand-in.
struct GmailService
{
    QString clientId;     // "ClientId": empty until the user registers the program with the service
    QString clientSecret; // "ClientSecret"
    QUrl authorizationUrl;
    QUrl tokenUrl;
    QUrl apiBase;                // the signed-in user's mailbox, ".../gmail/v1/users/me"
    quint16 callbackPort = 8888; // where this computer listens for the authorisation answer
};

GmailService gmailService(const QString& settingsFile);

// Why the tokens must not be sent to the service as configured: an address that is neither HTTPS nor on
// this computer would carry them in the clear. Empty when all is well.
QString insecureServiceAddress(const GmailService& service);

// "google.ini" beside the settings file, in the user's own config folder.
QString gmailTokenFile(const QString& settingsFile);

} // namespace orvane::mail
