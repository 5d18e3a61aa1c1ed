/*
 * Keeps the service's access and refresh tokens in an INI file, each sealed by PasswordCipher,
 * with the expiry stored as ISO text. loadGmailTokens reads what it can and turns a missing or
 * undecryptable value into an empty token. saveGmailTokens encrypts both tokens first, makes sure
 * the file exists with owner-only permissions, then writes and applies those permissions again
 * after the sync. accessUsable then decides whether the loaded access token can still be sent.
 */
#include "mail/GmailTokens.h"

#include "base/Log.h"
#include "vault/PasswordCipher.h"

#include <QFile>
#include <QSettings>

namespace orvane::mail {

namespace {

const QString kAccess = QStringLiteral("tokens/access_token");
const QString kRefresh = QStringLiteral("tokens/refresh_token");
const QString kExpiry = QStringLiteral("tokens/expires_at");

// Read and write for the owner; group and others get nothing.
constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

QString revealed(const QSettings& settings, const QString& key, vault::PasswordCipher& cipher)
{
    const QString stored = settings.value(key).toString();
    // A key never saved reads as empty without calling the cipher.
    if (stored.isEmpty())
        return {};
    const Result<QString> token = cipher.decryptPassword(stored);
    if (!token) {
        // Only the key name and the cipher's error are logged, never the stored value.
        qCInfo(logMail).noquote() << "the stored web-mail" << key
                                  << "cannot be read, the user is asked again:" << token.error();
        return {};
    }
    return *token;
}

// The file exists, owner-only, before anything is written into it.
bool ownerOnlyFile(const QString& file)
{
    // Creating the file empty first lets its permissions be set before any token goes into it. An
    // existing file keeps its contents and is only restricted.
    if (!QFile::exists(file)) {
        QFile created(file);
        if (!created.open(QIODevice::WriteOnly))
            return false;
    }
    return QFile::setPermissions(file, kOwnerOnly);
}

} // namespace

bool GmailTokens::accessUsable(const QDateTime& now) const
{
    // An invalid expiry counts as no known end. Otherwise more than 60 seconds must remain: an
    // expiry 90 s ahead is usable, 60 s ahead is not, and a past one gives a negative count and is
    // not.
    return !access.isEmpty() && (!expiry.isValid() || now.secsTo(expiry) > 60);
}

GmailTokens loadGmailTokens(const QString& file, vault::PasswordCipher& cipher)
{
    const QSettings settings(file, QSettings::IniFormat);
    GmailTokens tokens;
    tokens.access = revealed(settings, kAccess, cipher);
    tokens.refresh = revealed(settings, kRefresh, cipher);
    // A missing or malformed value gives an invalid QDateTime, which accessUsable treats as no
    // lifetime.
    tokens.expiry = QDateTime::fromString(settings.value(kExpiry).toString(), Qt::ISODate);
    return tokens;
}

Result<void> saveGmailTokens(const QString& file, const GmailTokens& tokens, vault::PasswordCipher& cipher)
{
    const Result<QString> access = cipher.encryptPassword(tokens.access);
    const Result<QString> refresh = cipher.encryptPassword(tokens.refresh);
    // Both tokens are encrypted before the file is touched, so a cipher failure leaves the stored
    // tokens as they were. The first failure found is the one returned.
    for (const Result<QString>* sealed : {&access, &refresh})
        if (!*sealed) {
            qCWarning(logMail).noquote() << "the web-mail tokens cannot be encrypted:" << sealed->error();
            return Failure{sealed->error()};
        }
    const Failure cannotKeep{QStringLiteral("The web-mail tokens cannot be kept in %1.").arg(file)};
    if (!ownerOnlyFile(file)) {
        qCWarning(logMail).noquote() << file << "cannot be made readable by the user alone";
        return cannotKeep;
    }
    QSettings settings(file, QSettings::IniFormat);
    settings.setValue(kAccess, *access);
    settings.setValue(kRefresh, *refresh);
    // The expiry is written in UTC so the ISO text carries its offset and reads back as the same
    // instant. An invalid expiry writes empty text and reads back invalid.
    settings.setValue(kExpiry, tokens.expiry.toUTC().toString(Qt::ISODate));
    // sync writes now, so the status checked below reflects this write.
    settings.sync();
    // The settings file is written anew through a temporary file; the owner-only rule holds for it too.
    if (settings.status() != QSettings::NoError || !QFile::setPermissions(file, kOwnerOnly)) {
        qCWarning(logMail).noquote() << file << "could not be written, settings status"
                                     << int(settings.status());
        return cannotKeep;
    }
    return {};
}

} // namespace orvane::mail
