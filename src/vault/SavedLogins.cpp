/*
 * Matches saved logins to web pages by origin, decides whether to offer saving or updating a typed
 * password, and stores encrypted passwords through Passwords. It also keeps a file of origins
 * never to ask about. Rows are found by walking Passwords with forEachRow and comparing
 * loginOrigin, so stored addresses with paths, or typed without a scheme, still match. Passwords
 * are encrypted before any row is touched. The never-ask set is read from its file on first use
 * and rewritten whole, sorted, on each addition.
 */
#include "vault/SavedLogins.h"

#include "base/Log.h"

#include <QFile>
#include <QSaveFile>

namespace orvane::vault {

namespace {

// The stored address of a login: the page without what may carry a secret of its own (a query, a
// fragment, a user name and password in the address).
QString storedAddress(const QUrl& page)
{
    return page.adjusted(QUrl::RemoveUserInfo | QUrl::RemoveQuery | QUrl::RemoveFragment).toString();
}

} // namespace

QString loginOrigin(const QUrl& address)
{
    const QString scheme = address.scheme().toLower();
    // Only http and https give an origin. Any other scheme, an empty host or an invalid URL
    // answers empty, which callers treat as no login.
    const int defaultPort = scheme == QLatin1String("https")  ? 443
                            : scheme == QLatin1String("http") ? 80
                                                              : -1;
    const QString host = address.host(QUrl::FullyEncoded).toLower();
    if (defaultPort < 0 || host.isEmpty() || !address.isValid())
        return {};
    return QStringLiteral("%1://%2:%3").arg(scheme, host).arg(address.port(defaultPort));
}

SavedLogins::SavedLogins(std::function<Passwords&()> passwords, PasswordCipher& cipher, QString neverFile)
    : passwords_(std::move(passwords)), cipher_(cipher), neverFile_(std::move(neverFile))
{
}

std::vector<SavedLogin> SavedLogins::loginsFor(const QUrl& page)
{
    std::vector<SavedLogin> found;
    const QString origin = loginOrigin(page);
    if (origin.isEmpty())
        return found;
    passwords_().forEachRow([&](const store::Table& rows) {
        // A row a person typed as "www.site.com" is taken as the plain http site, as Go takes it.
        const QUrl stored = QUrl::fromUserInput(rows.field(PasswordSiteUrl).toString());
        if (loginOrigin(stored) == origin)
            found.push_back({rows.field(PasswordID), rows.field(PasswordUserID).toString()});
    });
    return found;
}

Result<QString> SavedLogins::password(const SavedLogin& login)
{
    // Read on a walk, which leaves the row the Passwords window shows as its current row.
    QString stored;
    passwords_().forEachRow([&](const store::Table& rows) {
        if (rows.field(PasswordID) == login.id)
            stored = rows.field(PasswordStored).toString();
    });
    // A missing row and a row with an empty stored value are treated alike.
    if (stored.isEmpty())
        return Failure{QStringLiteral("the login has no stored password")};
    return cipher_.decryptPassword(stored);
}

LoginOffer SavedLogins::offerFor(const QUrl& page, const QString& userId, const QString& typed)
{
    if (typed.isEmpty() || loginOrigin(page).isEmpty())
        return LoginOffer::None;
    for (const SavedLogin& login : loginsFor(page)) {
        if (login.userId != userId)
            continue;
        const Result<QString> stored = password(login);
        // Only the first row with the same user ID is checked. A password that cannot be decrypted
        // counts as different, so the offer is Update.
        return stored && *stored == typed ? LoginOffer::None : LoginOffer::Update;
    }
    // No row matches this origin and user, so a new login is offered.
    return LoginOffer::Save;
}

Result<void> SavedLogins::store(const QString& siteName, const QUrl& page, const QString& userId,
                                const QString& password)
{
    // Encryption comes first, so a key that cannot be had leaves the table untouched.
    const Result<QString> sealed = cipher_.encryptPassword(password);
    if (!sealed)
        return Failure{sealed.error()};
    Passwords& passwords = passwords_();
    QString name = siteName;
    QString address = storedAddress(page);
    bool known = false;
    for (const SavedLogin& login : loginsFor(page)) {
        // moveTo cancels any pending row before locating the matching ID; a row it cannot find is
        // passed over.
        if (login.userId == userId && passwords.moveTo(login.id)) {
            // An update keeps the row's name and address as the user may have edited them.
            name = passwords.current(PasswordSiteName);
            address = passwords.current(PasswordSiteUrl);
            known = true;
            break;
        }
    }
    // A new row starts with the page's name and cleaned address; save then writes the same texts
    // plus the user ID and password.
    if (!known)
        passwords.addRow({name, address});
    if (Result<void> saved = passwords.save(name, address, userId, *sealed); !saved)
        return saved;
    emit stored();
    return {};
}

void SavedLogins::readNever()
{
    if (neverRead_)
        return;
    // The flag is set before the file is opened, so a missing or unreadable file is tried once per
    // object and the set stays empty.
    neverRead_ = true;
    QFile file(neverFile_);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    // Each line holds one origin; surrounding whitespace and blank lines are ignored.
    for (const QByteArray& line : file.readAll().split('\n')) {
        if (!line.trimmed().isEmpty())
            never_.insert(QString::fromUtf8(line.trimmed()));
    }
}

bool SavedLogins::neverAsks(const QUrl& page)
{
    readNever();
    return never_.contains(loginOrigin(page));
}

Result<void> SavedLogins::neverAsk(const QUrl& page)
{
    const QString origin = loginOrigin(page);
    // A page without an origin is accepted with nothing recorded.
    if (origin.isEmpty())
        return {};
    readNever();
    never_.insert(origin);
    // The whole set is rewritten in sorted order, so the file's order is stable across additions.
    // QSaveFile replaces the old file only on commit.
    QStringList sites(never_.begin(), never_.end());
    sites.sort();
    QSaveFile file(neverFile_);
    if (file.open(QIODevice::WriteOnly | QIODevice::Text) &&
        file.write(sites.join(u'\n').toUtf8() + '\n') >= 0 && file.commit())
        return {};
    qCWarning(logVault).noquote() << neverFile_ << "could not be written:" << file.errorString();
    return Failure{QStringLiteral("The sites never asked about could not be written to %1: %2")
                       .arg(neverFile_, file.errorString())};
}

} // namespace orvane::vault
