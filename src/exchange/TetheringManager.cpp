/*
 * Runs the exchange of one manager. Discovery finds other managers by datagram. A pairing run over
 * a plain TCP socket yields a pair key, kept in registry_. PeerLink sessions under that key carry
 * profile questions and streams: incoming ones are answered by serve, outgoing ones go through
 * outgoing_. registry_ is the state all of them share: pairings are added, ended and forgotten in
 * it, and dropping a manager closes the links of its pairs. setEnabled(true) must come before any
 * discovery, pairing or send, and disable says goodbye to every pairing before the ports close.
 * Received streams pass through resources_ and are emitted one at a time from the event loop.
 */
#include "exchange/TetheringManager.h"

#include "base/Log.h"
#include "exchange/PairingRun.h"
#include "exchange/PeerLink.h"
#include "exchange/Wire.h"

#include <QCborArray>
#include <QSslSocket>
#include <QTcpSocket>

namespace orvane::exchange {

namespace {

const QString kList = QStringLiteral("list");

} // namespace

// The callbacks given to incoming_ and outgoing_ route their events back here: new pairings go to
// addPairing, questions to serve, profile answers to takeProfiles, send results to finishSend, and
// ended pairs to endPairing.
TetheringManager::TetheringManager(ExchangeSettings settings, const Clock& clock, QObject* parent)
    : QObject(parent), settings_(std::move(settings)), clock_(clock), managerId_(randomId()),
      discovery_(settings_, clock, managerId_),
      incoming_(*this, settings_, clock, registry_,
                {[this] { return self(); },
                 [this](PairedKey paired, const QHostAddress& address) { addPairing(std::move(paired), address); },
                 [this](const QByteArray& managerId) { askProfiles(managerId); },
                 [this](PeerLink* link, const QCborMap& message) { serve(link, message); }}),
      outgoing_(*this, enabled_, registry_,
                {[this](const QByteArray& managerId, const QCborMap& answer) { takeProfiles(managerId, answer); },
                 [this](quint64 number, bool delivered, const QString& problem) {
                     finishSend(number, delivered, problem);
                 },
                 [this](const QByteArray& pairId) { endPairing(pairId); }}),
      askFailures_(3, kFailureWindow, kFailurePause), requestsPerManager_(50, Millis(10'000), 64),
      resources_(*this, [this](const Resource& r) { emit resourceReceived(r.from, r.description, r.bytes); })
{
    discoveryTimer_.setSingleShot(true);
    // std::exchange hands over the managers found and empties found_ for the next discovery.
    connect(&discoveryTimer_, &QTimer::timeout, this,
            [this] { emit endManagersDiscovery(std::exchange(found_, {})); });
    connect(&discovery_, &Discovery::managerHeard, this, &TetheringManager::hearManager);
    connect(&discovery_, &Discovery::goodbyeHeard, this,
            [this](const Datagram& datagram) { hearGoodbye(datagram); });
    // Silence on discovery ends no pairing; the link to the silent manager is tried instead, and ends it
    // when it fails.
    connect(&discovery_, &Discovery::managerExpired, this, [this](const QByteArray& managerId) {
        if (registry_.newest(managerId))
            outgoing_.open(managerId);
    });
}

TetheringManager::~TetheringManager()
{
    // Whoever listens may be half gone already; the goodbyes still go out.
    blockSignals(true);
    // disable returns at once when the manager is not enabled, so a manager that was never enabled
    // sends no goodbye.
    disable();
}

qint64 TetheringManager::now() const
{
    // Milliseconds since the epoch, from the injected clock, for the rate limiters.
    return clock_.now().toMSecsSinceEpoch();
}

quint16 TetheringManager::discoveryPort() const
{
    return discovery_.port();
}

quint16 TetheringManager::connectionPort() const
{
    return incoming_.port();
}

PairingParty TetheringManager::self() const
{
    return {managerId_, connectionPort(), discoveryPort()};
}

Result<void> TetheringManager::setEnabled(bool enabled)
{
    // Repeating the current state does nothing, so enabling twice does not reopen the ports.
    if (enabled == enabled_)
        return {};
    if (enabled)
        return enable();
    disable();
    return {};
}

Result<void> TetheringManager::enable()
{
    const Result<void> opened = openPorts();
    if (!opened)
        qCWarning(logExchange).noquote() << "the exchange cannot start:" << opened.error();
    // enabled_ follows the outcome, so a failed start leaves discovery, pairing and sending
    // refused.
    enabled_ = opened.ok();
    return opened;
}

Result<void> TetheringManager::openPorts()
{
    // Every precondition is checked before any port opens, so a failure here leaves nothing
    // listening.
    if (!hasPairingPassword())
        return Failure{QStringLiteral("No pairing password is set.")};
    // Only the presence of the variable is tested, not its value.
    if (!qEnvironmentVariableIsSet("QT_USE_TLS_1_3_PSK"))
        return Failure{
            QStringLiteral("TLS 1.3 with pre-shared keys is switched off (QT_USE_TLS_1_3_PSK is not set).")};
    if (!QSslSocket::supportsSsl() || !vault::sodiumReady())
        return Failure{QStringLiteral("The TLS or the cipher library cannot start.")};
    if (Result<void> listening = incoming_.listen(); !listening)
        return listening;
    // The announcement carries the connection port, so it is set after listen has opened it.
    discovery_.setAnnouncement(managerText_, connectionPort());
    if (Result<void> discovering = discovery_.open(); !discovering) {
        // If discovery cannot open, the listener is closed again: both ports are open together or
        // not at all.
        incoming_.close();
        return discovering;
    }
    return {};
}

void TetheringManager::disable()
{
    if (!enabled_)
        return;
    // Goodbyes go out first, because they need each pairing's key and address, which dropManager
    // forgets.
    sayGoodbye();
    for (const ManagerInfo& manager : pairedManagers())
        dropManager(manager.managerId);
    discoveryTimer_.stop();
    found_.clear();
    discovery_.close();
    incoming_.close();
    enabled_ = false;
}

Result<void> TetheringManager::discoverManagers()
{
    if (!enabled_)
        return Failure{QStringLiteral("The tethering manager is not enabled.")};
    discovery_.query();
    // When the timer fires, the managers found are emitted and found_ is emptied.
    discoveryTimer_.start(settings_.discoveryTime);
    return {};
}

void TetheringManager::addPeerAddress(const QHostAddress& address, quint16 discoveryPort)
{
    discovery_.addPeerAddress(address, discoveryPort);
}

// A manager that answers the discovery running now is reported at once, each once.
void TetheringManager::hearManager(const ManagerInfo& manager)
{
    // Answers that arrive outside a running discovery are ignored.
    if (!discoveryTimer_.isActive())
        return;
    const auto same = std::find_if(found_.begin(), found_.end(),
                                   [&](const ManagerInfo& m) { return m.managerId == manager.managerId; });
    // A repeated answer refreshes the stored entry but is not reported again.
    if (same != found_.end()) {
        *same = manager;
        return;
    }
    found_.append(manager);
    emit managerFound(manager);
}

void TetheringManager::pairManager(const ManagerInfo& manager)
{
    const QByteArray limit = limitKey(manager.address);
    // When the manager is disabled or the per-address limiter refuses, pairingFailed is emitted at
    // once and no socket is made.
    if (!enabled_ || !askFailures_.begin(limit, now())) {
        emit pairingFailed(manager, enabled_
                                        ? QStringLiteral("Pairing failed too often; it is tried again later.")
                                        : QStringLiteral("The tethering manager is not enabled."));
        return;
    }
    // The socket is parented to this manager and deleted by run.end when the run finishes.
    auto* socket = new QTcpSocket(this);
    auto initiator = std::make_shared<PairingInitiator>(settings_.pairingPassword, self(), manager.managerId);
    // Shared, so the keep and end lambdas see the same pair id.
    auto kept = std::make_shared<QByteArray>(); // the pair id of the key kept, until the pairing is done
    PairingRun run;
    run.receive = [initiator](const QCborMap& frame) { return initiator->receive(frame); };
    // The key is kept as soon as the run yields it, and its pair id is noted so that end can
    // remove it if the run fails after all.
    run.keep = [this, kept, address = manager.address](PairedKey paired) {
        *kept = paired.pairId;
        addPairing(std::move(paired), address);
    };
    // A pairing left unanswered counts as a failure too: a peer that holds it open gets few tries.
    run.end = [this, socket, manager, limit, kept](const QString& failure, bool wrongPassword) {
        // The limiter closes this attempt and counts it as failed only for a wrong password or no
        // answer.
        askFailures_.end(limit, wrongPassword || failure == kNoAnswer, now());
        socket->deleteLater();
        qCDebug(logExchange).noquote() << "pairing with" << manager.address.toString()
                                       << (failure.isEmpty() ? QStringLiteral("done") : failure);
        // On success the peer's profiles are asked for at once.
        if (failure.isEmpty()) {
            askProfiles(manager.managerId);
            return;
        }
        // A failed run removes the key it kept, if any.
        registry_.remove(*kept);
        emit pairingFailed(manager, failure);
    };
    // The initiator speaks first: its request frame goes out as soon as TCP connects.
    connect(socket, &QTcpSocket::connected, this,
            [socket, initiator] { socket->write(encodeFrame(initiator->request())); });
    // The run is wired to the socket before connectToHost, so none of the socket's signals go
    // unhandled.
    runPairing(*this, *socket, std::move(run));
    socket->connectToHost(manager.address, manager.tcpPort);
}

void TetheringManager::addPairing(PairedKey paired, const QHostAddress& address)
{
    // When add names a manager as gone, its links are closed and remoteManagerShutdown lets the
    // tethering rebuild its list.
    if (const std::optional<QByteArray> gone = registry_.add(std::move(paired), address)) {
        dropManager(*gone); // its profiles go with its last pairing
        emit remoteManagerShutdown(*gone);
    }
}

void TetheringManager::endPairing(const QByteArray& pairId)
{
    if (const std::optional<QByteArray> gone = registry_.end(pairId)) {
        dropManager(*gone);
        emit remoteManagerShutdown(*gone);
    }
}

void TetheringManager::unpairManager(const QByteArray& managerId)
{
    // Unlike endPairing, no shutdown signal follows; Tethering::findList unpairs on purpose and
    // rebuilds the list itself later.
    dropManager(managerId);
}

void TetheringManager::dropManager(const QByteArray& managerId)
{
    // Only direct child links whose pair id belonged to this manager are closed, each after what
    // it has sent is gone.
    const QList<QByteArray> pairIds = registry_.forget(managerId);
    for (PeerLink* link : findChildren<PeerLink*>(Qt::FindDirectChildrenOnly))
        if (pairIds.contains(link->pairId()))
            link->close();
}

QList<ManagerInfo> TetheringManager::pairedManagers() const
{
    return registry_.managers(discovery_.managers());
}

// A goodbye counts only with the tag of a pair key this manager holds with its sender.
void TetheringManager::hearGoodbye(const Datagram& datagram)
{
    if (!registry_.provesGoodbye(datagram))
        return;
    dropManager(datagram.managerId);
    emit remoteManagerShutdown(datagram.managerId);
}

void TetheringManager::sayGoodbye()
{
    // One goodbye goes to each pairing's peer address and discovery port, tagged with that pair's
    // key so that the receiver's check can prove it.
    for (const HeldPairing& pairing : registry_.pairings()) {
        Datagram goodbye;
        goodbye.kind = Datagram::Kind::Bye;
        goodbye.managerId = managerId_;
        goodbye.managerText = managerText_;
        goodbye.tcpPort = connectionPort();
        goodbye.pairId = pairing.pairId;
        goodbye.tag = goodbyeTag(pairing.key, managerId_, pairing.pairId);
        discovery_.sendTo(goodbye, pairing.address, pairing.peer.discoveryPort);
    }
}

void TetheringManager::askProfiles(const QByteArray& managerId)
{
    // The answer comes back through the takeProfiles callback.
    outgoing_.request(managerId, messageOf(kProfilesQuestion), {});
}

void TetheringManager::takeProfiles(const QByteArray& managerId, const QCborMap& answer)
{
    // Answers of any other kind are ignored.
    if (kindOf(answer) != kProfiles)
        return;
    // endProfilesDiscovery fires only when the registry accepts the list.
    if (const auto profiles = registry_.takeProfiles(managerId, answer.value(kList).toArray()))
        emit endProfilesDiscovery(*profiles);
}

void TetheringManager::serve(PeerLink* link, const QCborMap& question)
{
    const HeldPairing* pairing = registry_.byId(link->pairId());
    // A link whose pair is no longer held, or whose manager asks too often, is closed instead of
    // answered.
    if (!pairing || !requestsPerManager_.allow(pairing->peer.managerId, now())) {
        link->close();
        return;
    }
    const QString kind = kindOf(question);
    // A question of any other kind closes the link.
    if (kind == kProfilesQuestion)
        link->send(ownProfiles());
    else if (kind == kStream)
        receiveStream(link, *pairing, question);
    else
        link->close();
}

void TetheringManager::receiveStream(PeerLink* link, const HeldPairing& pairing, const QCborMap& stream)
{
    // A stream without a text "d" within kMaxDescriptionLength and bytes "b" is malformed and
    // closes the link, whereas a refusal below leaves the link open.
    const std::optional<QString> description = textField(stream, QStringLiteral("d"), kMaxDescriptionLength);
    const std::optional<QByteArray> bytes = bytesField(stream, QStringLiteral("b"));
    if (!description || !bytes) {
        link->close();
        return;
    }
    if (!profileEnabled_) {
        link->send(refusal(QStringLiteral("this device receives nothing now")));
        return;
    }
    // push refuses when the waiting streams would pass the queue's bound.
    if (!resources_.push({registry_.profileOf(pairing.peer.managerId), *description, *bytes})) {
        link->send(refusal(QStringLiteral("this device is busy, try again later")));
        return;
    }
    // The acknowledgement means the stream was queued, not that a handler has taken it.
    link->send(messageOf(kReceived));
}

QCborMap TetheringManager::ownProfiles() const
{
    QCborMap answer = messageOf(kProfiles);
    QCborArray list;
    // While the profile is disabled, the answer carries an empty list.
    if (profileEnabled_) {
        QCborMap profile;
        profile[QStringLiteral("id")] = QStringLiteral("main");
        // The text is cut to the length the registry accepts from peers.
        profile[QStringLiteral("text")] = profileText_.left(PairingRegistry::kMaxProfileTextLength);
        list.append(profile);
    }
    answer[kList] = list;
    return answer;
}

void TetheringManager::connectProfile(const ProfileInfo& profile)
{
    outgoing_.open(profile.managerId);
}

void TetheringManager::disconnectProfile(const ProfileInfo& profile)
{
    // The link stays up until pending answers arrive.
    outgoing_.closeWhenAnswered(profile.managerId);
}

quint64 TetheringManager::sendStream(const ProfileInfo& profile, const QString& description,
                                     const QByteArray& bytes)
{
    // Each call takes a new number, even when it fails, so each streamSent matches exactly one
    // call.
    const quint64 number = ++lastNumber_;
    QString problem;
    // The checks run in order, and the first that fails gives the problem reported.
    if (!enabled_)
        problem = QStringLiteral("The tethering manager is not enabled.");
    else if (description.size() > kMaxDescriptionLength)
        problem = QStringLiteral("The description is too long.");
    else if (bytes.size() > kMaxStreamSize)
        problem = QStringLiteral("The stream is too large to send.");
    else if (!registry_.newest(profile.managerId))
        problem = QStringLiteral("The device is not paired.");
    if (!problem.isEmpty()) {
        // The caller learns the number first.
        QMetaObject::invokeMethod(
            this, [this, number, problem] { finishSend(number, false, problem); }, Qt::QueuedConnection);
        return number;
    }
    QCborMap stream = messageOf(kStream);
    stream[QStringLiteral("d")] = description;
    stream[QStringLiteral("b")] = bytes;
    // The number travels with the request so that finishSend can report this stream's result.
    outgoing_.request(profile.managerId, stream, {true, number});
    return number;
}

void TetheringManager::finishSend(quint64 number, bool delivered, const QString& problem)
{
    emit streamSent(number, delivered, problem);
}

} // namespace orvane::exchange
