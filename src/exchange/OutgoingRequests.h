#pragma once

#include "exchange/PairingRegistry.h"

#include <QByteArray>
#include <QCborMap>
#include <QHash>
#include <QString>

#include <deque>
#include <functional>

class QObject;

namespace orvane::exchange {

class PeerLink;

// The links this manager opens to paired managers, one per manager under its newest pairing, and the
// requests sent on them, answered in order.
class OutgoingRequests
{
public:
    // A stream with its number, or the question for the profiles.
    struct Request
    {
        bool stream = false;
        quint64 number = 0;
    };
    struct Hooks
    {
        std::function<void(const QByteArray& managerId, const QCborMap& answer)> profiles;
        std::function<void(quint64 number, bool delivered, const QString& problem)> sent;
        std::function<void(const QByteArray& pairId)> failed; // a link under the pair's key failed
    };

    // Links are made children of `owner`, and its thread runs them; none is made while `enabled` is false.
    OutgoingRequests(QObject& owner, const bool& enabled, const PairingRegistry& registry, Hooks hooks);

    // Opens the link to the manager unless one is open; false when the manager is not paired.
    bool open(const QByteArray& managerId);
    // Sends the request on the manager's link; a stream that cannot be sent is answered as not delivered.
    void request(const QByteArray& managerId, const QCborMap& message, Request what);
    // Closes the manager's link once what was sent on it is answered.
    void closeWhenAnswered(const QByteArray& managerId);

private:
    struct Link
    {
        PeerLink* link = nullptr;
        std::deque<Request> requests; // awaiting their answers, in order
        bool closeWhenAnswered = false;
    };

    Link* linkTo(const QByteArray& managerId);
    void answered(const QByteArray& managerId, const QCborMap& answer);
    void closed(const QByteArray& managerId, PeerLink* link, const QString& reason);

    QObject& owner_;
    const bool& enabled_;
    const PairingRegistry& registry_;
    Hooks hooks_;
    QHash<QByteArray, Link> links_;
};

} // namespace orvane::exchange
