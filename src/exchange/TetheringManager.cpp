#include "exchange/TetheringManager.h"

#include "exchange/Cpace.h"
#include "exchange/PeerLink.h"
#include "exchange/Wire.h"

#include <QCborArray>
#include <QSslSocket>
#include <QTcpSocket>

namespace orvane::exchange {

namespace {

constexpr int kMaxIncoming = 16;        // connections accepted and not yet closed
constexpr int kMaxPairingsAnswered = 8;           // pairings answered at the same time
constexpr int kMaxPairingsAnsweredPerAddress = 2; // so one address holding its pairings open blocks no other
constexpr int kPairingTime = 10'000;
constexpr int kMaxPairingsPerManager = 4;
constexpr qsizetype kMaxPairings = 64; // of all managers together: new manager ids gain nothing
constexpr int kMaxProfiles = 8;
constexpr int kMaxProfileTextLength = 128;
constexpr int kMaxProfileIdLength = 64;
constexpr char kTlsHandshake = 0x16; // the first byte of a TLS connection
constexpr char kFrameStart = 0x00;   // the first byte of a pairing frame (its length is small)
constexpr Millis kFailureWindow{10 * 60'000};
constexpr Millis kFailurePause{5 * 60'000};
// The pause of all pairing grows up to this: strangers who keep guessing from many addresses get about a
// round of guesses an hour, not one every few minutes.
constexpr Millis kLongestFailurePause{60 * 60'000};

const QString kProfilesQuestion = QStringLiteral("profiles?");
const QString kProfiles = QStringLiteral("profiles");
const QString kStream = QStringLiteral("stream");
const QString kReceived = QStringLiteral("received");
const QString kList = QStringLiteral("list");
const QString kNoAnswer = QStringLiteral("The device did not answer in time.");

void refusePairing(QAbstractSocket* socket)
{
    socket->write(encodeFrame(refusal(QStringLiteral("too many pairings, try again later"))));
    socket->disconnectFromHost();
}

std::optional<ProfileInfo> profileOf(const QByteArray& managerId, const QCborValue& entry)
{
    const QCborMap map = entry.toMap();
    const std::optional<QString> id = textField(map, QStringLiteral("id"), kMaxProfileIdLength);
    const std::optional<QString> text = textField(map, QStringLiteral("text"), kMaxProfileTextLength);
    if (!id || !text)
        return std::nullopt;
    return ProfileInfo{managerId, *id, *text};
}

} // namespace

ResourceQueue::ResourceQueue(QObject& context, std::function<void(const Resource&)> deliver)
    : context_(context), deliver_(std::move(deliver))
{
}

bool ResourceQueue::push(Resource resource)
{
    if (waitingBytes_ + resource.bytes.size() > kMaxWaitingBytes)
        return false;
    waitingBytes_ += resource.bytes.size();
    waiting_.push_back(std::move(resource));
    if (scheduled_ || delivering_)
        return true;
    scheduled_ = true;
    QMetaObject::invokeMethod(
        &context_, [this] { deliverAll(); }, Qt::QueuedConnection);
    return true;
}

void ResourceQueue::deliverAll()
{
    scheduled_ = false;
    delivering_ = true;
    while (!waiting_.empty()) {
        const Resource resource = std::move(waiting_.front());
        waiting_.pop_front();
        waitingBytes_ -= resource.bytes.size();
        deliver_(resource);
    }
    delivering_ = false;
}

// Hands each accepted connection over before Qt makes a socket of it: the manager decides by its first
// byte whether it is a pairing or a TLS connection.
class TetheringManager::Listener : public QTcpServer
{
public:
    explicit Listener(std::function<void(qintptr)> accepted) : accepted_(std::move(accepted)) {}

protected:
    void incomingConnection(qintptr handle) override { accepted_(handle); }

private:
    std::function<void(qintptr)> accepted_;
};

TetheringManager::TetheringManager(ExchangeSettings settings, const Clock& clock, QObject* parent)
    : QObject(parent), settings_(std::move(settings)), clock_(clock), managerId_(randomId()),
      discovery_(settings_, clock, managerId_), answerFailures_(3, kFailureWindow, kFailurePause),
      answerFailuresOfAll_(12, kFailureWindow, kFailurePause, kLongestFailurePause),
      askFailures_(3, kFailureWindow, kFailurePause), connectionsPerAddress_(20, Millis(10'000), 256),
      requestsPerManager_(50, Millis(10'000), 64),
      resources_(*this, [this](const Resource& r) { emit resourceReceived(r.from, r.description, r.bytes); })
{
    discoveryTimer_.setSingleShot(true);
    connect(&discoveryTimer_, &QTimer::timeout, this,
            [this] { emit endManagersDiscovery(std::exchange(found_, {})); });
    connect(&discovery_, &Discovery::managerHeard, this, [this](const ManagerInfo& manager) {
        if (!discoveryTimer_.isActive())
            return;
        const auto same = std::find_if(found_.begin(), found_.end(), [&](const ManagerInfo& m) {
            return m.managerId == manager.managerId;
        });
        if (same != found_.end()) {
            *same = manager;
            return;
        }
        found_.append(manager);
        emit managerFound(manager);
    });
    connect(&discovery_, &Discovery::goodbyeHeard, this,
            [this](const Datagram& datagram) { hearGoodbye(datagram); });
    // Silence on discovery ends no pairing; the link to the silent manager is tried instead, and ends it
    // when it fails.
    connect(&discovery_, &Discovery::managerExpired, this, [this](const QByteArray& managerId) {
        if (newestPairing(managerId))
            outgoingTo(managerId);
    });
}

TetheringManager::~TetheringManager()
{
    // Whoever listens may be half gone already; the goodbyes still go out.
    blockSignals(true);
    disable();
}

qint64 TetheringManager::now() const
{
    return clock_.now().toMSecsSinceEpoch();
}

void TetheringManager::setManagerText(const QString& text)
{
    managerText_ = text;
    discovery_.setAnnouncement(managerText_, connectionPort());
}

quint16 TetheringManager::discoveryPort() const
{
    return discovery_.port();
}

quint16 TetheringManager::connectionPort() const
{
    return listener_ ? listener_->serverPort() : 0;
}

PairingParty TetheringManager::self() const
{
    return {managerId_, connectionPort(), discoveryPort()};
}

QString TetheringManager::setEnabled(bool enabled)
{
    if (enabled == enabled_)
        return {};
    if (enabled)
        return enable();
    disable();
    return {};
}

QString TetheringManager::enable()
{
    if (!hasPairingPassword())
        return QStringLiteral("No pairing password is set.");
    if (!qEnvironmentVariableIsSet("QT_USE_TLS_1_3_PSK"))
        return QStringLiteral(
            "TLS 1.3 with pre-shared keys is switched off (QT_USE_TLS_1_3_PSK is not set).");
    if (!QSslSocket::supportsSsl() || !vault::sodiumReady())
        return QStringLiteral("The TLS or the cipher library cannot start.");
    listener_ = std::make_unique<Listener>([this](qintptr handle) { accept(handle); });
    if (!listener_->listen(QHostAddress::AnyIPv4)) {
        const QString problem =
            QStringLiteral("No connection port can be opened: ") + listener_->errorString();
        listener_.reset();
        return problem;
    }
    discovery_.setAnnouncement(managerText_, connectionPort());
    if (QString problem = discovery_.open(); !problem.isEmpty()) {
        listener_.reset();
        return problem;
    }
    enabled_ = true;
    return {};
}

void TetheringManager::disable()
{
    if (!enabled_)
        return;
    sayGoodbye();
    for (const ManagerInfo& manager : pairedManagers())
        dropManager(manager.managerId);
    discoveryTimer_.stop();
    found_.clear();
    discovery_.close();
    listener_.reset();
    enabled_ = false;
}

QString TetheringManager::discoverManagers()
{
    if (!enabled_)
        return QStringLiteral("The tethering manager is not enabled.");
    discovery_.query();
    discoveryTimer_.start(settings_.discoveryTime);
    return {};
}

void TetheringManager::addPeerAddress(const QHostAddress& address, quint16 discoveryPort)
{
    discovery_.addPeerAddress(address, discoveryPort);
}

void TetheringManager::accept(qintptr handle)
{
    auto* socket = new QSslSocket(this);
    if (!socket->setSocketDescriptor(handle)) {
        delete socket;
        return;
    }
    if (!enabled_ || incoming_ >= kMaxIncoming ||
        !connectionsPerAddress_.allow(limitKey(socket->peerAddress()), now())) {
        socket->abort();
        socket->deleteLater();
        return;
    }
    ++incoming_;
    connect(socket, &QObject::destroyed, this, [this] { --incoming_; });
    connect(socket, &QAbstractSocket::disconnected, socket, &QObject::deleteLater);
    sortIncoming(socket);
}

// A TLS connection becomes a link; a pairing frame starts a pairing; anything else is dropped.
void TetheringManager::sortIncoming(QSslSocket* socket)
{
    auto* timer = new QTimer(socket);
    timer->setSingleShot(true);
    connect(timer, &QTimer::timeout, socket, &QAbstractSocket::abort);
    timer->start(kPairingTime);
    auto sorting = std::make_shared<QMetaObject::Connection>();
    *sorting = connect(socket, &QSslSocket::readyRead, this, [this, socket, timer, sorting] {
        const QByteArray first = socket->peek(1);
        if (first.isEmpty())
            return;
        QObject::disconnect(*sorting);
        delete timer;
        if (first[0] == kTlsHandshake)
            serveLink(socket);
        else if (first[0] == kFrameStart)
            answerPairing(socket);
        else
            socket->abort();
    });
}

void TetheringManager::serveLink(QSslSocket* socket)
{
    QObject::disconnect(socket, &QAbstractSocket::disconnected, socket, &QObject::deleteLater);
    const auto keys = [this](const QByteArray& pairId) -> std::optional<vault::SecretKey> {
        const Pairing* pairing = pairingById(pairId);
        return pairing ? std::optional(pairing->key) : std::nullopt;
    };
    auto* link = new PeerLink(socket, keys, this);
    connect(link, &PeerLink::received, this, [this, link](const QCborMap& message) { serve(link, message); });
    connect(link, &PeerLink::closed, link, &QObject::deleteLater);
}

void TetheringManager::answerPairing(QSslSocket* socket)
{
    const QByteArray limit = limitKey(socket->peerAddress());
    if (pairingsAnswered_ >= kMaxPairingsAnswered ||
        pairingsAnsweredPerAddress_.value(limit) >= kMaxPairingsAnsweredPerAddress ||
        !answerFailures_.begin(limit, now())) {
        refusePairing(socket);
        return;
    }
    if (!answerFailuresOfAll_.begin({}, now())) { // the address's attempt is not made after all
        answerFailures_.end(limit, false, now());
        refusePairing(socket);
        return;
    }
    ++pairingsAnswered_;
    ++pairingsAnsweredPerAddress_[limit];
    auto responder = std::make_shared<PairingResponder>(settings_.pairingPassword, self());
    auto peerId = std::make_shared<QByteArray>();
    const QHostAddress address = socket->peerAddress();
    PairingRun run;
    run.receive = [responder](const QCborMap& frame) { return responder->receive(frame); };
    run.keep = [this, peerId, address](PairedKey paired) {
        *peerId = paired.peer.managerId;
        addPairing(std::move(paired), address);
    };
    // Every answered request counts as a guess until its proof arrives.
    run.end = [this, limit, responder, peerId](const QString& failure, bool) {
        --pairingsAnswered_;
        if (--pairingsAnsweredPerAddress_[limit] == 0)
            pairingsAnsweredPerAddress_.remove(limit);
        const bool guessed = !failure.isEmpty() && responder->answered();
        answerFailures_.end(limit, guessed, now());
        answerFailuresOfAll_.end({}, guessed, now());
        if (failure.isEmpty())
            request(*peerId, messageOf(kProfilesQuestion), {});
    };
    runPairing(*socket, std::move(run));
}

void TetheringManager::pairManager(const ManagerInfo& manager)
{
    const QByteArray limit = limitKey(manager.address);
    if (!enabled_ || !askFailures_.begin(limit, now())) {
        emit pairingFailed(manager, enabled_
                                        ? QStringLiteral("Pairing failed too often; it is tried again later.")
                                        : QStringLiteral("The tethering manager is not enabled."));
        return;
    }
    auto* socket = new QTcpSocket(this);
    auto initiator = std::make_shared<PairingInitiator>(settings_.pairingPassword, self(), manager.managerId);
    auto kept = std::make_shared<QByteArray>(); // the pair id of the key kept, until the pairing is done
    PairingRun run;
    run.receive = [initiator](const QCborMap& frame) { return initiator->receive(frame); };
    run.keep = [this, kept, address = manager.address](PairedKey paired) {
        *kept = paired.pairId;
        addPairing(std::move(paired), address);
    };
    // A pairing left unanswered counts as a failure too: a peer that holds it open gets few tries.
    run.end = [this, socket, manager, limit, kept](const QString& failure, bool wrongPassword) {
        askFailures_.end(limit, wrongPassword || failure == kNoAnswer, now());
        socket->deleteLater();
        if (failure.isEmpty()) {
            request(manager.managerId, messageOf(kProfilesQuestion), {});
            return;
        }
        removePairing(*kept);
        emit pairingFailed(manager, failure);
    };
    connect(socket, &QTcpSocket::connected, this,
            [socket, initiator] { socket->write(encodeFrame(initiator->request())); });
    runPairing(*socket, std::move(run));
    socket->connectToHost(manager.address, manager.tcpPort);
}

void TetheringManager::runPairing(QAbstractSocket& socket, PairingRun run)
{
    auto reader = std::make_shared<FrameReader>(kMaxPairingFrameSize);
    auto ended = std::make_shared<bool>(false);
    const auto finish = [&socket, ended, end = std::move(run.end)](const QString& failure,
                                                                   bool wrongPassword) {
        if (std::exchange(*ended, true))
            return;
        socket.disconnectFromHost();
        end(failure, wrongPassword);
    };
    const auto readFrames = [&socket, reader, receive = std::move(run.receive), keep = std::move(run.keep),
                             finish] {
        for (const QCborMap& frame : reader->read(socket)) {
            PairingStep step = receive(frame);
            if (step.send)
                socket.write(encodeFrame(*step.send));
            if (step.paired)
                keep(std::move(*step.paired));
            if (step.done || !step.failure.isEmpty()) {
                finish(step.failure, step.wrongPassword);
                return;
            }
        }
        if (reader->broken())
            finish(reader->problem(), false);
    };
    connect(&socket, &QAbstractSocket::readyRead, this, readFrames);
    connect(&socket, &QAbstractSocket::disconnected, this,
            [finish] { finish(QStringLiteral("The connection ended before the pairing did."), false); });
    connect(&socket, &QAbstractSocket::errorOccurred, this, [&socket, finish] {
        finish(QStringLiteral("The device cannot be reached: ") + socket.errorString(), false);
    });
    auto* timer = new QTimer(&socket);
    timer->setSingleShot(true);
    connect(timer, &QTimer::timeout, this,
            [finish] { finish(kNoAnswer, false); });
    timer->start(kPairingTime);
    readFrames(); // a first frame may be there already
}

void TetheringManager::addPairing(PairedKey paired, const QHostAddress& address)
{
    const QByteArray managerId = paired.peer.managerId;
    pairings_.push_back(Pairing{paired.pairId, paired.peer, address, paired.key});
    const auto count = std::count_if(pairings_.begin(), pairings_.end(),
                                     [&](const Pairing& p) { return p.peer.managerId == managerId; });
    if (count > kMaxPairingsPerManager)
        removePairing(std::find_if(pairings_.begin(), pairings_.end(), [&](const Pairing& p) {
                          return p.peer.managerId == managerId;
                      })->pairId);
    if (qsizetype(pairings_.size()) > kMaxPairings)
        endPairing(QByteArray(pairings_.front().pairId));
}

// Ends the pairing and the older ones with its manager (a newer one was made since and may still hold);
// the manager and its profiles go with its last pairing.
void TetheringManager::endPairing(const QByteArray& pairId)
{
    const auto ended = std::find_if(pairings_.begin(), pairings_.end(),
                                    [&](const Pairing& p) { return p.pairId == pairId; });
    if (ended == pairings_.end())
        return;
    const QByteArray managerId = ended->peer.managerId;
    pairings_.erase(std::remove_if(pairings_.begin(), std::next(ended),
                                   [&](const Pairing& p) { return p.peer.managerId == managerId; }),
                    std::next(ended));
    if (newestPairing(managerId))
        return;
    dropManager(managerId);
    emit remoteManagerShutdown(managerId);
}

void TetheringManager::removePairing(const QByteArray& pairId)
{
    std::erase_if(pairings_, [&](const Pairing& p) { return p.pairId == pairId; });
}

const TetheringManager::Pairing* TetheringManager::newestPairing(const QByteArray& managerId) const
{
    const auto found = std::find_if(pairings_.rbegin(), pairings_.rend(),
                                    [&](const Pairing& p) { return p.peer.managerId == managerId; });
    return found == pairings_.rend() ? nullptr : &*found;
}

const TetheringManager::Pairing* TetheringManager::pairingById(const QByteArray& pairId) const
{
    const auto found = std::find_if(pairings_.begin(), pairings_.end(),
                                    [&](const Pairing& p) { return p.pairId == pairId; });
    return found == pairings_.end() ? nullptr : &*found;
}

void TetheringManager::unpairManager(const QByteArray& managerId)
{
    dropManager(managerId);
}

void TetheringManager::dropManager(const QByteArray& managerId)
{
    QList<QByteArray> pairIds;
    for (const Pairing& pairing : pairings_)
        if (pairing.peer.managerId == managerId)
            pairIds.append(pairing.pairId);
    for (const QByteArray& pairId : pairIds)
        removePairing(pairId);
    remoteProfiles_.removeIf([&](const ProfileInfo& p) { return p.managerId == managerId; });
    for (PeerLink* link : findChildren<PeerLink*>(Qt::FindDirectChildrenOnly))
        if (pairIds.contains(link->pairId()))
            link->close();
}

QList<ManagerInfo> TetheringManager::pairedManagers() const
{
    QList<ManagerInfo> paired;
    const QList<ManagerInfo> heard = discovery_.managers();
    for (const Pairing& pairing : pairings_) {
        const QByteArray& id = pairing.peer.managerId;
        if (std::any_of(paired.begin(), paired.end(),
                        [&](const ManagerInfo& m) { return m.managerId == id; }))
            continue;
        const auto known =
            std::find_if(heard.begin(), heard.end(), [&](const ManagerInfo& m) { return m.managerId == id; });
        paired.append({id, known == heard.end() ? QString() : known->managerText, pairing.address,
                       pairing.peer.discoveryPort, pairing.peer.tcpPort,
                       known == heard.end() ? QString() : known->adapter});
    }
    return paired;
}

// A goodbye counts only with the tag of a pair key this manager holds with its sender.
void TetheringManager::hearGoodbye(const Datagram& datagram)
{
    const Pairing* pairing = pairingById(datagram.pairId);
    if (!pairing || pairing->peer.managerId != datagram.managerId ||
        !cpace::tagsEqual(datagram.tag, goodbyeTag(pairing->key, datagram.managerId, datagram.pairId)))
        return;
    dropManager(datagram.managerId);
    emit remoteManagerShutdown(datagram.managerId);
}

void TetheringManager::sayGoodbye()
{
    for (const Pairing& pairing : pairings_) {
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

TetheringManager::Outgoing* TetheringManager::outgoingTo(const QByteArray& managerId)
{
    if (const auto found = outgoing_.find(managerId); found != outgoing_.end())
        return &*found;
    const Pairing* pairing = newestPairing(managerId);
    if (!enabled_ || !pairing)
        return nullptr;
    auto* link = new PeerLink(pairing->address, pairing->peer.tcpPort, pairing->pairId, pairing->key, this);
    connect(link, &PeerLink::received, this,
            [this, managerId](const QCborMap& answer) { answered(managerId, answer); });
    connect(link, &PeerLink::closed, this,
            [this, managerId, link](const QString& reason) { linkClosed(managerId, link, reason); });
    return &*outgoing_.insert(managerId, Outgoing{link, {}, false});
}

void TetheringManager::request(const QByteArray& managerId, const QCborMap& question, Request what)
{
    Outgoing* outgoing = outgoingTo(managerId);
    if (!outgoing) {
        if (what.stream)
            finishSend(what.number, false, QStringLiteral("The device is not paired."));
        return;
    }
    outgoing->requests.push_back(what);
    outgoing->link->send(question);
}

void TetheringManager::answered(const QByteArray& managerId, const QCborMap& answer)
{
    auto found = outgoing_.find(managerId);
    if (found == outgoing_.end() || found->requests.empty()) {
        if (found != outgoing_.end())
            found->link->close();
        return;
    }
    const Request what = found->requests.front();
    found->requests.pop_front();
    if (what.stream)
        finishSend(what.number, kindOf(answer) == kReceived,
                   kindOf(answer) == kReceived ? QString()
                                               : QStringLiteral("The device refused the stream."));
    else
        takeProfiles(managerId, answer);
    found = outgoing_.find(managerId); // the handlers may have changed the links
    if (found != outgoing_.end() && found->requests.empty() && found->closeWhenAnswered)
        found->link->close();
}

void TetheringManager::linkClosed(const QByteArray& managerId, PeerLink* link, const QString& reason)
{
    link->deleteLater();
    const auto found = outgoing_.find(managerId);
    if (found == outgoing_.end() || found->link != link)
        return;
    const std::deque<Request> requests = std::move(found->requests);
    outgoing_.erase(found);
    for (const Request& what : requests)
        if (what.stream)
            finishSend(what.number, false,
                       reason.isEmpty() ? QStringLiteral("The connection ended.") : reason);
    // A link that fails, rather than ends in order, shows that the other side is gone or no longer holds
    // the key: the pairing ends with it.
    if (!reason.isEmpty())
        endPairing(link->pairId());
}

void TetheringManager::takeProfiles(const QByteArray& managerId, const QCborMap& answer)
{
    const QCborArray list = answer.value(kList).toArray();
    if (kindOf(answer) != kProfiles || list.size() > kMaxProfiles || !newestPairing(managerId))
        return;
    QList<ProfileInfo> profiles;
    for (const QCborValue& entry : list)
        if (const std::optional<ProfileInfo> profile = profileOf(managerId, entry))
            profiles.append(*profile);
    // A manager's profiles keep their place among the others.
    const auto first = std::find_if(remoteProfiles_.begin(), remoteProfiles_.end(),
                                    [&](const ProfileInfo& p) { return p.managerId == managerId; });
    qsizetype at = first - remoteProfiles_.begin();
    remoteProfiles_.removeIf([&](const ProfileInfo& p) { return p.managerId == managerId; });
    for (const ProfileInfo& profile : profiles)
        remoteProfiles_.insert(at++, profile);
    emit endProfilesDiscovery(profiles);
}

void TetheringManager::serve(PeerLink* link, const QCborMap& question)
{
    const Pairing* pairing = pairingById(link->pairId());
    if (!pairing || !requestsPerManager_.allow(pairing->peer.managerId, now())) {
        link->close();
        return;
    }
    const QString kind = kindOf(question);
    if (kind == kProfilesQuestion)
        link->send(ownProfiles());
    else if (kind == kStream)
        receiveStream(link, *pairing, question);
    else
        link->close();
}

void TetheringManager::receiveStream(PeerLink* link, const Pairing& pairing, const QCborMap& stream)
{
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
    const auto known =
        std::find_if(remoteProfiles_.begin(), remoteProfiles_.end(),
                     [&](const ProfileInfo& p) { return p.managerId == pairing.peer.managerId; });
    if (!resources_.push({known == remoteProfiles_.end() ? ProfileInfo{pairing.peer.managerId, {}, {}} : *known,
                          *description, *bytes})) {
        link->send(refusal(QStringLiteral("this device is busy, try again later")));
        return;
    }
    link->send(messageOf(kReceived));
}

QCborMap TetheringManager::ownProfiles() const
{
    QCborMap answer = messageOf(kProfiles);
    QCborArray list;
    if (profileEnabled_) {
        QCborMap profile;
        profile[QStringLiteral("id")] = QStringLiteral("main");
        profile[QStringLiteral("text")] = profileText_.left(kMaxProfileTextLength);
        list.append(profile);
    }
    answer[kList] = list;
    return answer;
}

void TetheringManager::connectProfile(const ProfileInfo& profile)
{
    outgoingTo(profile.managerId);
}

void TetheringManager::disconnectProfile(const ProfileInfo& profile)
{
    const auto found = outgoing_.find(profile.managerId);
    if (found == outgoing_.end())
        return;
    if (found->requests.empty())
        found->link->close();
    else
        found->closeWhenAnswered = true;
}

quint64 TetheringManager::sendStream(const ProfileInfo& profile, const QString& description,
                                     const QByteArray& bytes)
{
    const quint64 number = ++lastNumber_;
    QString problem;
    if (!enabled_)
        problem = QStringLiteral("The tethering manager is not enabled.");
    else if (description.size() > kMaxDescriptionLength)
        problem = QStringLiteral("The description is too long.");
    else if (bytes.size() > kMaxStreamSize)
        problem = QStringLiteral("The stream is too large to send.");
    else if (!newestPairing(profile.managerId))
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
    request(profile.managerId, stream, {true, number});
    return number;
}

void TetheringManager::finishSend(quint64 number, bool delivered, const QString& problem)
{
    emit streamSent(number, delivered, problem);
}

} // namespace orvane::exchange
