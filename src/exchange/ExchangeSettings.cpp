/*
 * Reads and writes the exchange settings in an INI file through QSettings. Reading takes the
 * pairing password first, then the discovery values, and joins the reasons any stored value was
 * not used into one message. A password found in clear is used as it stands and replaced in the
 * file by its encrypted form; an encrypted one is decrypted by the same cipher. Writing stores the
 * password encrypted before the other values and stops before them when that fails; each write
 * syncs the file and checks its status, so a file that cannot be written is reported.
 */
#include "exchange/ExchangeSettings.h"

#include "base/Log.h"
#include "vault/PasswordCipher.h"

#include <QSettings>

namespace orvane::exchange {

namespace {

const QString kPasswordKey = QStringLiteral("Pairing/Password");
const QString kPortKey = QStringLiteral("Discovery/Port");
const QString kGroupKey = QStringLiteral("Discovery/MulticastGroup");
const QString kInterfacesKey = QStringLiteral("Discovery/Interfaces");
const QString kPeersKey = QStringLiteral("Discovery/PeerAddresses");

// Replaces a password typed into the file by its encrypted form; answers why it stays in clear, empty when
// not.
QString sealTypedPassword(QSettings& file, vault::PasswordCipher& cipher, const QString& password)
{
    const Result<QString> sealed = cipher.encryptPassword(password);
    // When encryption fails nothing is set, but the file is still synced so its status below
    // reflects only earlier changes.
    if (sealed)
        file.setValue(kPasswordKey, *sealed);
    file.sync();
    // The caller has already taken the password from the file, so a failure here leaves it in
    // clear in the file.
    if (!sealed || file.status() != QSettings::NoError)
        return QStringLiteral("The pairing password typed into %1 could not be stored encrypted: %2")
            .arg(file.fileName(), sealed ? QStringLiteral("the file cannot be written") : sealed.error());
    return {};
}

// Reads the value of `key` when it is there; answers why it is not used, empty when it is.
QString readPassword(QSettings& file, vault::PasswordCipher& cipher, QString& password)
{
    // No key: the password stays empty and there is no error.
    if (!file.contains(kPasswordKey))
        return {};
    const QString stored = file.value(kPasswordKey).toString();
    // Any stored text not in the encrypted form counts as one typed in clear.
    if (!vault::isEncryptedPassword(stored)) { // typed into the file by the user
        password = stored;
        return sealTypedPassword(file, cipher, password);
    }
    const Result<QString> revealed = cipher.decryptPassword(stored);
    if (!revealed)
        return QStringLiteral("The pairing password cannot be read: ") + revealed.error();
    password = *revealed;
    return {};
}

// A bad value keeps the default; if both port and group are bad, the group's message replaces the
// port's.
QString readDiscovery(const QSettings& file, ExchangeSettings& settings)
{
    QString error;
    if (file.contains(kPortKey)) {
        bool ok = false;
        const uint port = file.value(kPortKey).toUInt(&ok);
        // A non-number, "0" or "70000" is refused.
        if (ok && port > 0 && port <= 65535)
            settings.discoveryPort = quint16(port);
        else
            error =
                QStringLiteral("The discovery port \"%1\" is no port.").arg(file.value(kPortKey).toString());
    }
    if (file.contains(kGroupKey)) {
        const QHostAddress group(file.value(kGroupKey).toString());
        // IPv6 multicast groups are refused as well as unicast addresses.
        if (group.isMulticast() && group.protocol() == QAbstractSocket::IPv4Protocol)
            settings.multicastGroup = group;
        else
            error = QStringLiteral("The multicast group \"%1\" is no IPv4 multicast address.")
                        .arg(file.value(kGroupKey).toString());
    }
    // A missing key gives an empty list: every usable interface, and no peers asked directly.
    settings.interfaces = file.value(kInterfacesKey).toStringList();
    settings.peerAddresses = file.value(kPeersKey).toStringList();
    return error;
}

} // namespace

std::optional<std::pair<QHostAddress, quint16>> parsePeerAddress(const QString& entry, quint16 defaultPort)
{
    const QStringList parts = entry.trimmed().split(u':');
    if (parts.size() > 2)
        return std::nullopt;
    const QHostAddress address(parts.first());
    // A host name gives a null address, whose protocol is not IPv4, so it is refused.
    if (address.protocol() != QAbstractSocket::IPv4Protocol)
        return std::nullopt;
    if (parts.size() == 1)
        return std::pair{address, defaultPort};
    bool ok = false;
    const uint port = parts.last().toUInt(&ok);
    if (!ok || port == 0 || port > 65535)
        return std::nullopt;
    return std::pair{address, quint16(port)};
}

SettingsRead readExchangeSettings(const QString& path, vault::PasswordCipher& cipher)
{
    SettingsRead read;
    QSettings file(path, QSettings::IniFormat);
    read.passwordError = readPassword(file, cipher, read.settings.pairingPassword);
    const QString discoveryError = readDiscovery(file, read.settings);
    // Both messages are joined by a space and trimmed: "A" and "" give "A", two empty ones give
    // "".
    read.error = (read.passwordError + u' ' + discoveryError).trimmed();
    return read;
}

Result<void> writePairingPassword(const QString& path, const QString& password, vault::PasswordCipher& cipher)
{
    // Encrypting before opening the file means a cipher failure leaves the file as it was.
    const Result<QString> sealed = cipher.encryptPassword(password);
    if (!sealed)
        return Failure{sealed.error()};
    QSettings file(path, QSettings::IniFormat);
    file.setValue(kPasswordKey, *sealed);
    file.sync();
    if (file.status() != QSettings::NoError) {
        qCWarning(logExchange).noquote() << "the pairing password cannot be written to" << path;
        return Failure{QStringLiteral("The pairing password cannot be written to ") + path};
    }
    return {};
}

Result<void> writeExchangeSettings(const QString& path, const ExchangeSettings& settings,
                                   vault::PasswordCipher& cipher)
{
    // The password goes first; its failure returns before any discovery value is written.
    if (Result<void> written = writePairingPassword(path, settings.pairingPassword, cipher); !written)
        return written;
    QSettings file(path, QSettings::IniFormat);
    // Every value is written, defaults included, so the file afterwards holds the whole settings.
    file.setValue(kPortKey, settings.discoveryPort);
    file.setValue(kGroupKey, settings.multicastGroup.toString());
    file.setValue(kInterfacesKey, settings.interfaces);
    file.setValue(kPeersKey, settings.peerAddresses);
    file.sync();
    if (file.status() != QSettings::NoError)
        return Failure{QStringLiteral("The exchange settings cannot be written to ") + path};
    return {};
}

} // namespace orvane::exchange
