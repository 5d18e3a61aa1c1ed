#pragma once

#include "base/Result.h"
#include "exchange/Limits.h"

#include <QHostAddress>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

namespace orvane::vault {
class PasswordCipher;
}

namespace orvane::exchange {

// How this copy of the program finds and pairs with others on the local network.
struct ExchangeSettings
{
    // Both sides of a pairing must know it. There is none until the user sets their own: a password every
    // copy shared would pair any stranger's copy, so without one nothing listens and nothing pairs.
    QString pairingPassword;
    // The UDP port of discovery (0: any free port, for tests that name their peers by address).
    quint16 discoveryPort = 47683;
    // A group of the local scope (239.255/16, RFC 2365), so announcements stay on the site.
    QHostAddress multicastGroup{QStringLiteral("239.255.76.79")};
    // The interfaces discovery speaks on by name; empty: every interface that is up and can multicast.
    QStringList interfaces;
    // Peers asked directly, for networks that carry neither multicast nor broadcast: "address" or
    // "address:port" (IPv4; the port defaults to the discovery port).
    QStringList peerAddresses;
    // How long a discovery waits for answers.
    Millis discoveryTime{2000};
    // How often discovery announces this copy, asks for the others and forgets those not heard for 90 s.
    Millis announceInterval{30'000};
};

// The address and UDP port of an entry of `peerAddresses`, or nothing when it is not one.
std::optional<std::pair<QHostAddress, quint16>> parsePeerAddress(const QString& entry, quint16 defaultPort);

struct SettingsRead
{
    ExchangeSettings settings;
    QString error; // why a stored value was not used (its default is used instead); empty when all were
    QString passwordError; // why the stored pairing password cannot be used; then there is none
};

// The settings in the program's settings file `path` (an INI file in the user's configuration folder,
// groups "Pairing" and "Discovery"); missing values keep their defaults. The pairing password is stored
// encrypted by `cipher`; one the user typed into the file in clear is used and replaced by its encrypted
// form.
SettingsRead readExchangeSettings(const QString& path, vault::PasswordCipher& cipher);
// Stores the pairing password encrypted.
Result<void> writePairingPassword(const QString& path, const QString& password,
                                  vault::PasswordCipher& cipher);
Result<void> writeExchangeSettings(const QString& path, const ExchangeSettings& settings,
                                   vault::PasswordCipher& cipher);

} // namespace orvane::exchange
