/*
 * Finds other managers over UDP and keeps a list of them. Queries go out by multicast and directed
 * broadcast on each usable interface and to each configured peer. open() binds the port and starts
 * the timer. Each tick joins groups on new interfaces, forgets managers that have been silent too
 * long, and queries again. Incoming datagrams are decoded and rate-limited. A query gets a direct
 * answer, and close() drops the socket and everything heard.
 */
#include "exchange/Discovery.h"

#include <QNetworkDatagram>
#include <QNetworkInterface>

namespace orvane::exchange {

namespace {

// In milliseconds, as now() counts: a manager unheard for 90 seconds is dropped at the next tick.
constexpr qint64 kForgetAfter = 90'000;
constexpr int kMaxManagers = 64;

} // namespace

Discovery::Discovery(const ExchangeSettings& settings, const Clock& clock, const QByteArray& managerId,
                     QObject* parent)
    : QObject(parent), settings_(settings), clock_(clock), managerId_(managerId),
      everyone_(200, Millis(10'000), 1), perManager_(10, Millis(10'000), 4 * kMaxManagers)
{
    timer_.setInterval(settings.announceInterval);
    connect(&timer_, &QTimer::timeout, this, &Discovery::tick);
    connect(&socket_, &QUdpSocket::readyRead, this, &Discovery::readDatagrams);
    // Entries that parsePeerAddress rejects are dropped.
    for (const QString& entry : settings.peerAddresses)
        if (const auto peer = parsePeerAddress(entry, settings.discoveryPort))
            peers_.append(*peer);
}

Result<void> Discovery::open()
{
    // ShareAddress and ReuseAddressHint let other sockets bind the same discovery port.
    if (!socket_.bind(QHostAddress::AnyIPv4, settings_.discoveryPort,
                      QUdpSocket::ShareAddress | QUdpSocket::ReuseAddressHint))
        return Failure{QStringLiteral("The discovery port %1 cannot be used: %2")
                           .arg(settings_.discoveryPort)
                           .arg(socket_.errorString())};
    joinGroups();
    // The first query goes out at the first tick, one announceInterval after open.
    timer_.start();
    return {};
}

void Discovery::close()
{
    timer_.stop();
    socket_.close();
    joined_.clear();
    order_.clear();
    heard_.clear();
    lastHeard_.clear();
}

void Discovery::setAnnouncement(const QString& managerText, quint16 tcpPort)
{
    managerText_ = managerText;
    tcpPort_ = tcpPort;
}

void Discovery::addPeerAddress(const QHostAddress& address, quint16 port)
{
    if (!peers_.contains(std::pair{address, port}))
        peers_.append({address, port});
}

qint64 Discovery::now() const
{
    return clock_.now().toMSecsSinceEpoch();
}

Datagram Discovery::own(Datagram::Kind kind) const
{
    Datagram datagram;
    datagram.kind = kind;
    datagram.managerId = managerId_;
    datagram.managerText = managerText_;
    datagram.tcpPort = tcpPort_;
    return datagram;
}

void Discovery::query()
{
    // Before open() or after close(), nothing is sent.
    if (socket_.state() != QAbstractSocket::BoundState)
        return;
    sendEverywhere(encodeDatagram(own(Datagram::Kind::Query)));
}

void Discovery::sendTo(const Datagram& datagram, const QHostAddress& address, quint16 port)
{
    socket_.writeDatagram(encodeDatagram(datagram), address, port);
}

QList<QNetworkInterface> Discovery::usableInterfaces() const
{
    QList<QNetworkInterface> usable;
    for (const QNetworkInterface& candidate : QNetworkInterface::allInterfaces()) {
        const auto flags = candidate.flags();
        const bool up =
            flags.testFlag(QNetworkInterface::IsUp) && flags.testFlag(QNetworkInterface::IsRunning);
        // An empty interface list in the settings means every interface.
        const bool chosen = settings_.interfaces.isEmpty() || settings_.interfaces.contains(candidate.name());
        if (up && chosen && flags.testFlag(QNetworkInterface::CanMulticast) &&
            !flags.testFlag(QNetworkInterface::IsLoopBack))
            usable.append(candidate);
    }
    return usable;
}

void Discovery::joinGroups()
{
    // A failed join is not recorded in joined_, so the next tick tries that interface again; a
    // recorded one is never joined twice.
    for (const QNetworkInterface& candidate : usableInterfaces())
        if (!joined_.contains(candidate.name()) &&
            socket_.joinMulticastGroup(settings_.multicastGroup, candidate))
            joined_.insert(candidate.name());
}

void Discovery::sendEverywhere(const QByteArray& bytes)
{
    for (const QNetworkInterface& candidate : usableInterfaces()) {
        // The multicast interface is set before each write so that each copy leaves through its
        // own interface; peers get one copy in all.
        socket_.setMulticastInterface(candidate);
        socket_.writeDatagram(bytes, settings_.multicastGroup, port());
        for (const QNetworkAddressEntry& entry : candidate.addressEntries())
            if (entry.ip().protocol() == QAbstractSocket::IPv4Protocol && !entry.broadcast().isNull())
                socket_.writeDatagram(bytes, entry.broadcast(), port());
    }
    for (const auto& [address, peerPort] : peers_)
        socket_.writeDatagram(bytes, address, peerPort);
}

void Discovery::tick()
{
    joinGroups();
    const qint64 moment = now();
    // A copy is walked because expired ids leave order_ inside the loop. An id missing from
    // lastHeard_ reads as 0 and so expires.
    for (const QByteArray& id : QList<QByteArray>(order_)) {
        if (moment - lastHeard_.value(id) < kForgetAfter)
            continue;
        order_.removeOne(id);
        heard_.remove(id);
        lastHeard_.remove(id);
        emit managerExpired(id);
    }
    query();
}

void Discovery::readDatagrams()
{
    while (socket_.hasPendingDatagrams())
        handle(socket_.receiveDatagram(kMaxDatagramSize + 1));
}

void Discovery::handle(const QNetworkDatagram& received)
{
    // Junk costs nothing of the budgets, and one manager's flood stops at its own limit before it can use
    // up everyone's.
    const qint64 moment = now();
    const std::optional<Datagram> datagram = decodeDatagram(received.data());
    // Own datagrams echoed back by multicast are dropped. The per-manager budget is checked first,
    // so only datagrams within their manager's limit spend the shared one.
    if (!datagram || datagram->managerId == managerId_ || !perManager_.allow(datagram->managerId, moment) ||
        !everyone_.allow({}, moment))
        return;
    // The sender is kept as a plain IPv4 address even when the socket reports it in IPv6-mapped
    // form.
    const QHostAddress sender(received.senderAddress().toIPv4Address());
    if (datagram->kind == Datagram::Kind::Bye) {
        // A goodbye is only signalled; the manager stays listed until it expires.
        emit goodbyeHeard(*datagram, sender);
        return;
    }
    // A query is answered straight to its sender's port, and the querier is then recorded like any
    // announcer.
    if (datagram->kind == Datagram::Kind::Query)
        socket_.writeDatagram(encodeDatagram(own(Datagram::Kind::Announce)), sender,
                              quint16(received.senderPort()));
    hear(*datagram, sender, received);
}

void Discovery::hear(const Datagram& datagram, const QHostAddress& sender, const QNetworkDatagram& received)
{
    if (!heard_.contains(datagram.managerId)) {
        // A new manager beyond kMaxManagers is ignored; one already known is still updated.
        if (heard_.size() >= kMaxManagers)
            return;
        order_.append(datagram.managerId);
    }
    ManagerInfo& manager = heard_[datagram.managerId];
    // The whole record is replaced, so the latest address, port and interface win.
    manager = ManagerInfo{datagram.managerId,
                          datagram.managerText,
                          sender,
                          quint16(received.senderPort()),
                          datagram.tcpPort,
                          QNetworkInterface::interfaceNameFromIndex(int(received.interfaceIndex()))};
    lastHeard_[datagram.managerId] = now();
    emit managerHeard(manager);
}

QList<ManagerInfo> Discovery::managers() const
{
    QList<ManagerInfo> managers;
    // Managers are listed in the order they were first heard.
    for (const QByteArray& id : order_)
        managers.append(heard_.value(id));
    return managers;
}

} // namespace orvane::exchange
