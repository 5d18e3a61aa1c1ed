#include "exchange/IncomingConnections.h"

#include "exchange/PairingRun.h"
#include "exchange/PeerLink.h"

#include <QSslSocket>
#include <QTcpServer>
#include <QTimer>

namespace orvane::exchange {

namespace {

constexpr int kMaxIncoming = 16;                  // connections accepted and not yet closed
constexpr int kMaxPairingsAnswered = 8;           // pairings answered at the same time
constexpr int kMaxPairingsAnsweredPerAddress = 2; // so one address holding its pairings open blocks no other
constexpr char kTlsHandshake = 0x16;              // the first byte of a TLS connection
constexpr char kFrameStart = 0x00;                // the first byte of a pairing frame (its length is small)
// The pause of all pairing grows up to this: strangers who keep guessing from many addresses get about a
// round of guesses an hour, not one every few minutes.
constexpr Millis kLongestFailurePause{60 * 60'000};

void refusePairing(QAbstractSocket* socket)
{
    socket->write(encodeFrame(refusal(QStringLiteral("too many pairings, try again later"))));
    socket->disconnectFromHost();
}

} // namespace

// Hands each accepted connection over before Qt makes a socket of it: it is sorted by its first byte
// into a pairing or a TLS connection.
class IncomingConnections::Listener : public QTcpServer
{
public:
    explicit Listener(std::function<void(qintptr)> accepted) : accepted_(std::move(accepted)) {}

protected:
    void incomingConnection(qintptr handle) override { accepted_(handle); }

private:
    std::function<void(qintptr)> accepted_;
};

IncomingConnections::IncomingConnections(QObject& owner, const ExchangeSettings& settings, const Clock& clock,
                                         const PairingRegistry& registry, Hooks hooks)
    : owner_(owner), settings_(settings), clock_(clock), registry_(registry), hooks_(std::move(hooks)),
      failures_(3, kFailureWindow, kFailurePause),
      failuresOfAll_(12, kFailureWindow, kFailurePause, kLongestFailurePause),
      connectionsPerAddress_(20, Millis(10'000), 256)
{
}

IncomingConnections::~IncomingConnections() = default;

qint64 IncomingConnections::now() const
{
    return clock_.now().toMSecsSinceEpoch();
}

Result<void> IncomingConnections::listen()
{
    listener_ = std::make_unique<Listener>([this](qintptr handle) { accept(handle); });
    if (listener_->listen(QHostAddress::AnyIPv4))
        return {};
    const Failure problem{QStringLiteral("No connection port can be opened: ") + listener_->errorString()};
    listener_.reset();
    return problem;
}

void IncomingConnections::close()
{
    listener_.reset();
}

quint16 IncomingConnections::port() const
{
    return listener_ ? listener_->serverPort() : 0;
}

void IncomingConnections::accept(qintptr handle)
{
    auto* socket = new QSslSocket(&owner_);
    if (!socket->setSocketDescriptor(handle)) {
        delete socket;
        return;
    }
    if (open_ >= kMaxIncoming ||
        !connectionsPerAddress_.allow(limitKey(socket->peerAddress()), now())) {
        socket->abort();
        socket->deleteLater();
        return;
    }
    ++open_;
    QObject::connect(socket, &QObject::destroyed, &owner_, [this] { --open_; });
    QObject::connect(socket, &QAbstractSocket::disconnected, socket, &QObject::deleteLater);
    sort(socket);
}

// A TLS connection becomes a link; a pairing frame starts a pairing; anything else is dropped.
void IncomingConnections::sort(QSslSocket* socket)
{
    auto* timer = new QTimer(socket);
    timer->setSingleShot(true);
    QObject::connect(timer, &QTimer::timeout, socket, &QAbstractSocket::abort);
    timer->start(kPairingTime);
    auto sorting = std::make_shared<QMetaObject::Connection>();
    *sorting = QObject::connect(socket, &QSslSocket::readyRead, &owner_, [this, socket, timer, sorting] {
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

void IncomingConnections::serveLink(QSslSocket* socket)
{
    QObject::disconnect(socket, &QAbstractSocket::disconnected, socket, &QObject::deleteLater);
    const auto keys = [this](const QByteArray& pairId) -> std::optional<vault::SecretKey> {
        const HeldPairing* pairing = registry_.byId(pairId);
        return pairing ? std::optional(pairing->key) : std::nullopt;
    };
    auto* link = new PeerLink(socket, keys, &owner_);
    QObject::connect(link, &PeerLink::received, &owner_,
                     [this, link](const QCborMap& message) { hooks_.serve(link, message); });
    QObject::connect(link, &PeerLink::closed, link, &QObject::deleteLater);
}

// Within the bounds of pairings answered at once, and of the failures of the address and of all.
bool IncomingConnections::mayAnswerPairing(const QByteArray& limit)
{
    if (pairingsAnswered_ >= kMaxPairingsAnswered ||
        pairingsAnsweredPerAddress_.value(limit) >= kMaxPairingsAnsweredPerAddress || !failures_.begin(limit, now()))
        return false;
    if (failuresOfAll_.begin({}, now()))
        return true;
    failures_.end(limit, false, now()); // the address's attempt is not made after all
    return false;
}

void IncomingConnections::answerPairing(QSslSocket* socket)
{
    const QByteArray limit = limitKey(socket->peerAddress());
    if (!mayAnswerPairing(limit)) {
        refusePairing(socket);
        return;
    }
    ++pairingsAnswered_;
    ++pairingsAnsweredPerAddress_[limit];
    auto responder = std::make_shared<PairingResponder>(settings_.pairingPassword, hooks_.self());
    auto peerId = std::make_shared<QByteArray>();
    PairingRun run;
    run.receive = [responder](const QCborMap& frame) { return responder->receive(frame); };
    run.keep = [this, peerId, address = socket->peerAddress()](PairedKey paired) {
        *peerId = paired.peer.managerId;
        hooks_.keep(std::move(paired), address);
    };
    // Every answered request counts as a guess until its proof arrives.
    run.end = [this, limit, responder, peerId](const QString& failure, bool) {
        --pairingsAnswered_;
        if (--pairingsAnsweredPerAddress_[limit] == 0)
            pairingsAnsweredPerAddress_.remove(limit);
        const bool guessed = !failure.isEmpty() && responder->answered();
        failures_.end(limit, guessed, now());
        failuresOfAll_.end({}, guessed, now());
        if (failure.isEmpty())
            hooks_.paired(*peerId);
    };
    runPairing(owner_, *socket, std::move(run));
}

} // namespace orvane::exchange
