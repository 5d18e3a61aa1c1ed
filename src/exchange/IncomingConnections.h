#pragma once

#include "base/Clock.h"
#include "exchange/ExchangeSettings.h"
#include "exchange/Limits.h"
#include "exchange/PairingRegistry.h"

#include <QByteArray>
#include <QCborMap>
#include <QHash>
#include <QString>

#include <functional>
#include <memory>

class QObject;
class QSslSocket;

namespace orvane::exchange {

class PeerLink;

// The connections other managers open to this one, within their bounds: each is sorted by its first byte
// into a pairing this manager answers (by the pairing password, with the failure limits per address and
// of all addresses together) or a link under a pair key held here, whose requests go to `serve`.
class IncomingConnections
{
public:
    struct Hooks
    {
        std::function<PairingParty()> self;                              // this manager's part in a pairing
        std::function<void(PairedKey, const QHostAddress&)> keep;        // a key proved by the other side
        std::function<void(const QByteArray& managerId)> paired;         // a pairing answered here is done
        std::function<void(PeerLink* link, const QCborMap& message)> serve; // a request on a link
    };

    // Sockets and links are made children of `owner`, and its thread runs them.
    IncomingConnections(QObject& owner, const ExchangeSettings& settings, const Clock& clock,
                        const PairingRegistry& registry, Hooks hooks);
    ~IncomingConnections();

    // Opens the connection port on every IPv4 interface.
    Result<void> listen();
    void close();
    quint16 port() const;

private:
    class Listener;

    qint64 now() const;
    void accept(qintptr handle);
    void sort(QSslSocket* socket);
    void serveLink(QSslSocket* socket);
    bool mayAnswerPairing(const QByteArray& limit);
    void answerPairing(QSslSocket* socket);

    QObject& owner_;
    const ExchangeSettings& settings_;
    const Clock& clock_;
    const PairingRegistry& registry_;
    Hooks hooks_;
    std::unique_ptr<Listener> listener_;
    int open_ = 0; // connections accepted and not yet closed
    int pairingsAnswered_ = 0;
    QHash<QByteArray, int> pairingsAnsweredPerAddress_; // by limit key
    FailureLimiter failures_;
    FailureLimiter failuresOfAll_; // of every address together: many addresses gain few guesses
    RateLimiter connectionsPerAddress_;
};

} // namespace orvane::exchange
