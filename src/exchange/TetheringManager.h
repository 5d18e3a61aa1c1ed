#pragma once

#include "base/Clock.h"
#include "exchange/Discovery.h"
#include "exchange/ExchangeSettings.h"
#include "exchange/IncomingConnections.h"
#include "exchange/Limits.h"
#include "exchange/OutgoingRequests.h"
#include "exchange/Pairing.h"
#include "exchange/PairingRegistry.h"
#include "exchange/ResourceQueue.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>

namespace orvane::exchange {

// The tethering manager of this program with its one application profile: it discovers other managers,
// pairs with them by the pairing password (CPace), keeps the profiles of paired managers, and sends
// streams with a description to them and receives theirs, over TLS under the pair's key. Everything
// runs on the thread that made the manager, and every signal is emitted there.
//
// Pairing is mutual: when a pairing succeeds, both managers hold it and each asks the other for its
// profiles. Pairings last while both programs run, until a goodbye or a failed link ends them; they are not
// stored. The parts: the pairing registry keeps pairings and profiles, the incoming connections answer
// pairings and serve links, the outgoing requests carry questions and streams to paired managers.
class TetheringManager : public QObject
{
    Q_OBJECT
public:
    TetheringManager(ExchangeSettings settings, const Clock& clock, QObject* parent = nullptr);
    ~TetheringManager() override;

    const QByteArray& managerId() const { return managerId_; }
    QString managerText() const { return managerText_; }

    // The password pairings prove; pairings made before keep the keys they made.
    bool hasPairingPassword() const { return !settings_.pairingPassword.isEmpty(); }
    void setPairingPassword(const QString& password) { settings_.pairingPassword = password; }

    // Enabling opens the discovery port and the connection port; answers why it could not, empty on
    // success (never without a pairing password). Disabling says goodbye to every paired manager and
    // ends every pairing.
    Result<void> setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    quint16 discoveryPort() const;
    quint16 connectionPort() const;

    // The application profile: its text is what other devices list; a disabled profile receives
    // nothing and shows no profile to others.
    QString profileText() const { return profileText_; }
    void setProfileText(const QString& text) { profileText_ = text; }
    void setProfileEnabled(bool enabled) { profileEnabled_ = enabled; }

    // Asks every manager to announce itself; endManagersDiscovery follows with those that did. It cannot
    // start while the manager is not enabled.
    Result<void> discoverManagers();
    // Asks a manager by address as well, for networks that carry no multicast and no broadcast.
    void addPeerAddress(const QHostAddress& address, quint16 discoveryPort);
    // Starts a pairing; endProfilesDiscovery follows when it succeeded, pairingFailed when not.
    void pairManager(const ManagerInfo& manager);
    void unpairManager(const QByteArray& managerId);
    QList<ManagerInfo> pairedManagers() const;
    // The profiles of the paired managers, in the order they became known.
    const QList<ProfileInfo>& remoteProfiles() const { return registry_.profiles(); }

    // Opens a connection to the profile's manager; the result shows at the next send.
    void connectProfile(const ProfileInfo& profile);
    // Ends the connection once what was sent on it has been received.
    void disconnectProfile(const ProfileInfo& profile);
    // Sends `bytes` to the profile with a description; streamSent with the answered number follows.
    quint64 sendStream(const ProfileInfo& profile, const QString& description, const QByteArray& bytes);

signals:
    // A manager answered the discovery running now (once per manager and discovery), before it ends.
    void managerFound(const orvane::exchange::ManagerInfo& manager);
    void endManagersDiscovery(const QList<orvane::exchange::ManagerInfo>& managers);
    void endProfilesDiscovery(const QList<orvane::exchange::ProfileInfo>& profiles);
    void pairingFailed(const orvane::exchange::ManagerInfo& manager, const QString& reason);
    void remoteManagerShutdown(const QByteArray& managerId);
    void streamSent(quint64 number, bool delivered, const QString& problem);
    // Delivered one at a time in the order of arrival (see ResourceQueue).
    void resourceReceived(const orvane::exchange::ProfileInfo& from, const QString& description,
                          const QByteArray& bytes);

private:
    Result<void> enable();
    Result<void> openPorts();
    void disable();
    qint64 now() const;
    PairingParty self() const;
    void addPairing(PairedKey paired, const QHostAddress& address);
    void endPairing(const QByteArray& pairId);
    void dropManager(const QByteArray& managerId);
    void hearManager(const ManagerInfo& manager);
    void hearGoodbye(const Datagram& datagram);
    void sayGoodbye();
    void askProfiles(const QByteArray& managerId);
    void takeProfiles(const QByteArray& managerId, const QCborMap& answer);
    void serve(PeerLink* link, const QCborMap& message);
    void receiveStream(PeerLink* link, const HeldPairing& pairing, const QCborMap& message);
    QCborMap ownProfiles() const;
    void finishSend(quint64 number, bool delivered, const QString& problem);

    ExchangeSettings settings_;
    const Clock& clock_;
    QByteArray managerId_;
    const QString managerText_ = QStringLiteral("Orvane"); // what discovery announces this copy as
    QString profileText_;
    bool enabled_ = false;
    bool profileEnabled_ = false;
    Discovery discovery_;
    QList<ManagerInfo> found_; // in the discovery running now
    QTimer discoveryTimer_;
    PairingRegistry registry_;
    IncomingConnections incoming_;
    OutgoingRequests outgoing_;
    quint64 lastNumber_ = 0;
    FailureLimiter askFailures_;
    RateLimiter requestsPerManager_;
    ResourceQueue resources_;
};

} // namespace orvane::exchange
