/*
 * Keeps one PeerLink per paired manager, made on first use from the registry's newest pairing,
 * with a queue of the requests still waiting for an answer on it. Each answer from a link goes to
 * the oldest waiting request: a stream's answer reaches hooks_.sent, any other reaches
 * hooks_.profiles. When a link closes, its entry is removed and its waiting streams are reported
 * as not delivered. A close with a reason also passes the pair id to hooks_.failed.
 * closeWhenAnswered puts off the close until the queue is empty.
 */
#include "exchange/OutgoingRequests.h"

#include "exchange/PeerLink.h"
#include "exchange/Wire.h"

namespace orvane::exchange {

OutgoingRequests::OutgoingRequests(QObject& owner, const bool& enabled, const PairingRegistry& registry,
                                   Hooks hooks)
    : owner_(owner), enabled_(enabled), registry_(registry), hooks_(std::move(hooks))
{
}

bool OutgoingRequests::open(const QByteArray& managerId)
{
    return linkTo(managerId) != nullptr;
}

OutgoingRequests::Link* OutgoingRequests::linkTo(const QByteArray& managerId)
{
    // An existing link is reused as it is, even if enabled_ has since turned false or a newer
    // pairing exists.
    if (const auto found = links_.find(managerId); found != links_.end())
        return &*found;
    const HeldPairing* pairing = registry_.newest(managerId);
    if (!enabled_ || !pairing)
        return nullptr;
    auto* link = new PeerLink(pairing->address, pairing->peer.tcpPort, pairing->pairId, pairing->key, &owner_);
    // The lambdas capture this, with owner_ as their context, so they are dropped along with
    // owner_.
    QObject::connect(link, &PeerLink::received, &owner_,
                     [this, managerId](const QCborMap& answer) { answered(managerId, answer); });
    QObject::connect(link, &PeerLink::closed, &owner_,
                     [this, managerId, link](const QString& reason) { closed(managerId, link, reason); });
    // The pointer into links_ is valid only until the hash changes, so callers use it at once.
    return &*links_.insert(managerId, Link{link, {}, false});
}

void OutgoingRequests::request(const QByteArray& managerId, const QCborMap& question, Request what)
{
    Link* outgoing = linkTo(managerId);
    if (!outgoing) {
        // A profiles request that cannot be sent is dropped without a report; only streams have a
        // hook to tell.
        if (what.stream)
            hooks_.sent(what.number, false, QStringLiteral("The device is not paired."));
        return;
    }
    // Queued before sending, so an answer that arrives quickly finds its request.
    outgoing->requests.push_back(what);
    outgoing->link->send(question);
}

void OutgoingRequests::answered(const QByteArray& managerId, const QCborMap& answer)
{
    auto found = links_.find(managerId);
    // An answer with nothing waiting for it closes the link.
    if (found == links_.end() || found->requests.empty()) {
        if (found != links_.end())
            found->link->close();
        return;
    }
    const Request what = found->requests.front();
    found->requests.pop_front();
    if (what.stream)
        hooks_.sent(what.number, kindOf(answer) == kReceived,
                    kindOf(answer) == kReceived ? QString() : QStringLiteral("The device refused the stream."));
    else
        hooks_.profiles(managerId, answer);
    found = links_.find(managerId); // the handlers may have changed the links
    if (found != links_.end() && found->requests.empty() && found->closeWhenAnswered)
        found->link->close();
}

void OutgoingRequests::closed(const QByteArray& managerId, PeerLink* link, const QString& reason)
{
    link->deleteLater();
    const auto found = links_.find(managerId);
    // A close from a link that a newer link for the same manager has replaced only deletes the old
    // link.
    if (found == links_.end() || found->link != link)
        return;
    // The requests are taken out and the entry erased before any hook runs, so a hook may open a
    // new link to the same manager.
    const std::deque<Request> requests = std::move(found->requests);
    links_.erase(found);
    for (const Request& what : requests)
        if (what.stream)
            hooks_.sent(what.number, false, reason.isEmpty() ? QStringLiteral("The connection ended.") : reason);
    // A link that fails, rather than ends in order, shows that the other side is gone or no longer holds
    // the key: the pairing ends with it.
    if (!reason.isEmpty())
        hooks_.failed(link->pairId());
}

void OutgoingRequests::closeWhenAnswered(const QByteArray& managerId)
{
    const auto found = links_.find(managerId);
    if (found == links_.end())
        return;
    if (found->requests.empty())
        found->link->close();
    else
        found->closeWhenAnswered = true;
}

} // namespace orvane::exchange
