/*
 * Reads the web-mail connection settings from the "GMail" section of the INI settings file and
 * judges the addresses they give. gmailService fills a GmailService with trimmed client
 * credentials, the three service addresses (the service's own when a key is absent) and the
 * callback port. insecureServiceAddress checks those addresses, and gmailTokenFile places the
 * token file beside the settings file.
 */
#include "mail/GmailService.h"

#include <QDir>
#include <QFileInfo>
#include <QHostAddress>
#include <QSettings>

namespace orvane::mail {

namespace {

QUrl address(const QSettings& settings, const char* key, const char* standard)
{
    // The key gets the "GMail/" prefix, so "TokenUrl" reads "GMail/TokenUrl". The default applies
    // only when the key is absent; a key present but empty gives an empty, invalid URL, which
    // insecureServiceAddress rejects.
    return QUrl(settings.value(QStringLiteral("GMail/") + QLatin1String(key), QString::fromLatin1(standard))
                    .toString());
}

bool onThisComputer(const QUrl& url)
{
    const QHostAddress host(url.host());
    return url.host() == QLatin1String("localhost") || (!host.isNull() && host.isLoopback());
}

} // namespace

GmailService gmailService(const QString& settingsFile)
{
    const QSettings settings(settingsFile, QSettings::IniFormat);
    GmailService service;
    service.clientId = settings.value(QStringLiteral("GMail/ClientId")).toString().trimmed();
    service.clientSecret = settings.value(QStringLiteral("GMail/ClientSecret")).toString().trimmed();
    service.authorizationUrl =
        address(settings, "AuthorizationUrl", "https://accounts.google.com/o/oauth2/v2/auth");
    service.tokenUrl = address(settings, "TokenUrl", "https://oauth2.googleapis.com/token");
    service.apiBase = address(settings, "ApiBase", "https://gmail.googleapis.com/gmail/v1/users/me");
    bool valid = false;
    const uint port = settings.value(QStringLiteral("GMail/CallbackPort")).toUInt(&valid);
    // A missing value, a non-numeric one, or one above 65535 leaves the default of 8888.
    if (valid && port <= 0xFFFF)
        service.callbackPort = quint16(port);
    return service;
}

QString insecureServiceAddress(const GmailService& service)
{
    // The three addresses are checked in this order, and only the first that fails is reported.
    // https is accepted for any host, plain http only for this computer.
    for (const QUrl& url : {service.authorizationUrl, service.tokenUrl, service.apiBase}) {
        const bool safe = url.isValid() && (url.scheme() == QLatin1String("https") ||
                                            (url.scheme() == QLatin1String("http") && onThisComputer(url)));
        if (!safe)
            return QStringLiteral("The web-mail address %1 is not a secure (https) address; nothing was sent "
                                  "to it.")
                .arg(url.toString());
    }
    return {};
}

QString gmailTokenFile(const QString& settingsFile)
{
    // For example, a settings file "/home/u/.config/app/settings.ini" gives
    // "/home/u/.config/app/google.ini".
    return QFileInfo(settingsFile).dir().filePath(QStringLiteral("google.ini"));
}

} // namespace orvane::mail
