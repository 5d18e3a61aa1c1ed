/*
 * Builds the loopback copies that the exchange tests run, sets up a raw TLS client that offers a
 * pre-shared key, and waits on the event loop. A Copy enables its profile and its manager at
 * construction. A NewCopy starts with no password and records whatever password it is handed.
 */
#include "ExchangeTestSupport.h"

#include <QHostAddress>
#include <QSslConfiguration>
#include <QSslPreSharedKeyAuthenticator>
#include <QSslSocket>
#include <QTest>

namespace orvane::test {

exchange::ExchangeSettings loopbackSettings(const QString& password)
{
    exchange::ExchangeSettings settings;
    settings.pairingPassword = password;
    // The port is 0 in these settings, so knows() reads the actual port back from the peer's
    // manager rather than from here.
    settings.discoveryPort = 0;
    settings.interfaces = QStringList{QStringLiteral("lo")};
    // A short discovery time keeps the tests quick.
    settings.discoveryTime = exchange::Millis(300);
    return settings;
}

Copy::Copy(const exchange::ExchangeSettings& settings)
    : tethering(std::make_unique<exchange::Tethering>(
          std::make_unique<exchange::TetheringManager>(settings, clock)))
{
    // The profile is enabled before the manager. A failure to enable is only warned about, so a
    // test that needs the copy fails later, on a wait.
    manager().setProfileEnabled(true);
    if (const Result<void> enabled = manager().setEnabled(true); !enabled)
        qWarning("%s", qPrintable(enabled.error()));
}

NewCopy::NewCopy()
{
    // The keeper records each password and reports success without storing it anywhere else.
    tethering.setPasswordKeeper([this](const QString& password) {
        kept << password;
        return Result<void>();
    });
}

void Copy::knows(const Copy& other) const
{
    manager().addPeerAddress(QHostAddress::LocalHost, other.manager().discoveryPort());
}

QByteArray keyBytes(const vault::SecretKey& key)
{
    return QByteArray(reinterpret_cast<const char*>(key.data()), qsizetype(vault::SecretKey::kSize));
}

void offerKey(QSslSocket& client, const QByteArray& identity, const QByteArray& key)
{
    QSslConfiguration config = QSslConfiguration::defaultConfiguration();
    config.setProtocol(QSsl::TlsV1_3);
    // No certificate is checked: the client proves itself only by the key it offers.
    config.setPeerVerifyMode(QSslSocket::VerifyNone);
    client.setSslConfiguration(config);
    QObject::connect(&client, &QSslSocket::preSharedKeyAuthenticationRequired, &client,
                     [identity, key](QSslPreSharedKeyAuthenticator* authenticator) {
                         authenticator->setIdentity(identity);
                         authenticator->setPreSharedKey(key);
                     });
}

bool waitFor(const std::function<bool()>& condition, int milliseconds)
{
    // Returns whether the condition held before the time ran out, running events meanwhile.
    return QTest::qWaitFor(condition, milliseconds);
}

} // namespace orvane::test
