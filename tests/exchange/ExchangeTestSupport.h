#pragma once

#include "base/Clock.h"
#include "exchange/Tethering.h"

#include <QStringList>

class QSslSocket;

#include <functional>
#include <memory>

namespace orvane::test {

// The time of day, moved on by `shift` when a test lets time pass.
class ShiftedClock final : public Clock
{
public:
    qint64 shift = 0; // milliseconds
    QDateTime now() const override { return QDateTime::currentDateTime().addMSecs(shift); }
};

// Settings that keep discovery off every interface: peers are named by address on 127.0.0.1.
exchange::ExchangeSettings loopbackSettings(const QString& password = QStringLiteral("our own word"));

// One copy of the program's tethering, enabled, with its profile enabled.
struct Copy
{
    explicit Copy(const exchange::ExchangeSettings& settings = loopbackSettings());

    exchange::TetheringManager& manager() const { return tethering->manager(); }
    // Lets this copy's discovery ask `other` directly.
    void knows(const Copy& other) const;

    ShiftedClock clock;
    std::unique_ptr<exchange::Tethering> tethering;
};

// A copy as it comes out of the box: no pairing password, so nothing listens; a password the user sets is
// kept in `kept`.
struct NewCopy
{
    NewCopy();

    ShiftedClock clock;
    QStringList kept;
    exchange::Tethering tethering{
        std::make_unique<exchange::TetheringManager>(loopbackSettings(QString()), clock)};
};

// The bytes of a key, for a raw TLS client.
QByteArray keyBytes(const vault::SecretKey& key);
// Makes `client` a raw TLS 1.3 client that offers `key` under `identity`, without checking anything.
void offerKey(QSslSocket& client, const QByteArray& identity, const QByteArray& key);

// Runs the event loop until `condition` holds or `milliseconds` have passed; answers the condition.
bool waitFor(const std::function<bool()>& condition, int milliseconds = 20'000);

// The peer in a network namespace that the namespace test starts (see NamespaceTest.cpp).
int runNamespacePeer(const QStringList& arguments);

} // namespace orvane::test
