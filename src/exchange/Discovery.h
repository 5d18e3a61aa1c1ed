#pragma once

#include "base/Clock.h"
#include "exchange/ExchangeSettings.h"
#include "exchange/Limits.h"
#include "exchange/Wire.h"

#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QSet>
#include <QTimer>
#include <QUdpSocket>

class QNetworkDatagram;
class QNetworkInterface;

namespace orvane::exchange {

// A manager that discovery heard of, and where it may be reached. Nothing here is trusted beyond
// finding an address: who a manager is, is proved only by pairing.
struct ManagerInfo
{
    QByteArray managerId; // random, new at each start of the other program
    QString managerText;
    QHostAddress address;      // where its datagram came from
    quint16 discoveryPort = 0; // the datagram's source port
    quint16 tcpPort = 0;
    QString adapter; // the interface it was heard on
};

// Discovery datagrams: sent to a site-local multicast group and to the subnet broadcast address on every
// interface that is up and can multicast, and to peers named by address; at start, on request and every
// 30 s. A query is answered with an announcement to its sender. Managers not heard for 90 s are
// forgotten: they leave the list of managers heard, and only that (a pairing ends with its link, not with
// silence here, which a flood or a network without multicast can cause). Own datagrams are dropped, and each manager id (and everyone together) may send only so
// many datagrams in a while.
class Discovery : public QObject
{
    Q_OBJECT
public:
    Discovery(const ExchangeSettings& settings, const Clock& clock, const QByteArray& managerId,
              QObject* parent = nullptr);

    // Binds the discovery port and joins the group.
    Result<void> open();
    void close();
    quint16 port() const { return socket_.localPort(); }

    void setAnnouncement(const QString& managerText, quint16 tcpPort);
    void addPeerAddress(const QHostAddress& address, quint16 port);
    // Asks every manager to announce itself, and announces this one.
    void query();
    void sendTo(const Datagram& datagram, const QHostAddress& address, quint16 port);

    // The managers heard in the last 90 s.
    QList<ManagerInfo> managers() const;

signals:
    void managerHeard(const orvane::exchange::ManagerInfo& manager);
    void goodbyeHeard(const orvane::exchange::Datagram& datagram, const QHostAddress& from);
    void managerExpired(const QByteArray& managerId);

private:
    void readDatagrams();
    void handle(const QNetworkDatagram& received);
    void hear(const Datagram& datagram, const QHostAddress& sender, const QNetworkDatagram& received);
    void sendEverywhere(const QByteArray& bytes);
    QList<QNetworkInterface> usableInterfaces() const;
    void joinGroups();
    void tick();
    Datagram own(Datagram::Kind kind) const;
    qint64 now() const;

    const ExchangeSettings& settings_;
    const Clock& clock_;
    QByteArray managerId_;
    QString managerText_;
    quint16 tcpPort_ = 0;
    QUdpSocket socket_;
    QTimer timer_;
    QSet<QString> joined_;
    QList<std::pair<QHostAddress, quint16>> peers_;
    QList<QByteArray> order_; // heard managers in the order first heard
    QHash<QByteArray, ManagerInfo> heard_;
    QHash<QByteArray, qint64> lastHeard_;
    RateLimiter everyone_;
    RateLimiter perManager_;
};

} // namespace orvane::exchange
