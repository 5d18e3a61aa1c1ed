#pragma once

#include "vault/PasswordCipher.h"
#include "vault/Passwords.h"

#include <QObject>
#include <QSet>
#include <QString>
#include <QUrl>
#include <QVariant>

#include <functional>
#include <vector>

namespace orvane::vault {

// The site a login belongs to: "scheme://host:port" of an http or https address, the host as the engine
// sends it (look-alike hosts stay apart in their encoded form) and the port spelled out. Empty for every
// other address, so a local page, or an address a person typed without a scheme, has no logins to fill.
QString loginOrigin(const QUrl& address);

struct SavedLogin
{
    QVariant id;
    QString userId;
};

enum class LoginOffer
{
    None,   // stored as it is, or nothing to store
    Save,   // a user the site has no login for
    Update, // a stored user with another password
};

// The logins of Passwords.cds seen from the pages: those of a site, what to offer after a sign-in, and the
// sites the user never wants asked about. A login is stored as the Passwords window stores a row, so the
// window shows it; its password only ever in the cipher's encrypted form.
class SavedLogins : public QObject
{
    Q_OBJECT
public:
    // `passwords` answers the profile's passwords (read when first asked for); `neverFile` lists the sites
    // the user never wants asked about.
    SavedLogins(std::function<Passwords&()> passwords, PasswordCipher& cipher, QString neverFile);

    // The logins stored for exactly this page's scheme, host and port.
    std::vector<SavedLogin> loginsFor(const QUrl& page);
    Result<QString> password(const SavedLogin& login);
    LoginOffer offerFor(const QUrl& page, const QString& userId, const QString& typed);
    // Stores the login, or the new password of a stored user of the site; answers why it could not be.
    Result<void> store(const QString& siteName, const QUrl& page, const QString& userId,
                       const QString& password);

    bool neverAsks(const QUrl& page);
    // The choice holds for this run even when it could not be written.
    Result<void> neverAsk(const QUrl& page);

signals:
    void stored(); // a login was saved or updated

private:
    void readNever();

    std::function<Passwords&()> passwords_;
    PasswordCipher& cipher_;
    QString neverFile_;
    QSet<QString> never_;
    bool neverRead_ = false;
};

} // namespace orvane::vault
