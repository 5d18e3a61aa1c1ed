#pragma once

#include "base/Clock.h"
#include "exchange/Discovery.h"
#include "exchange/ExchangeSettings.h"
#include "exchange/Limits.h"
#include "exchange/Pairing.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QTcpServer>

#include <deque>
#include <functional>
#include <memory>

class QSslSocket;

namespace orvane::exchange {

class PeerLink;

// A profile of a paired manager: what a device list shows and what streams are sent to.
struct ProfileInfo
{
    QByteArray managerId;
    QString profileId;
    QString profileText;

    bool operator==(const ProfileInfo&) const = default;
};

// A stream received from a paired manager's profile, with its description.
struct Resource
{
    ProfileInfo from;
    QString description;
    QByteArray bytes;
};

// Hands received resources over one at a time, in the order they arrived, each from the event loop of
// `context`'s thread: a resource that arrives while the handler of another runs (a handler may show a
// modal question) waits until that handler has returned. What waits is bounded: past kMaxWaitingBytes a
// resource is refused, so a peer that floods while a question is open cannot fill the memory.
class ResourceQueue
{
public:
    static constexpr qsizetype kMaxWaitingBytes = 64 * 1024 * 1024;

    ResourceQueue(QObject& context, std::function<void(const Resource&)> deliver);

    // False when the resource would pass the bound; it is not kept then.
    bool push(Resource resource);

private:
    void deliverAll();

    QObject& context_;
    std::function<void(const Resource&)> deliver_;
    std::deque<Resource> waiting_;
    qsizetype waitingBytes_ = 0;
    bool scheduled_ = false;
    bool delivering_ = false;
};

// The tethering manager of this program with its one application profile: it discovers other managers,
// pairs with them by the pairing password (CPace), keeps the profiles of paired managers, and sends
// streams with a description to them and receives theirs, over TLS under the pair's key. Everything
// runs on the thread that made the manager, and every signal is emitted there.
//
// Pairing is mutual: when a pairing succeeds, both managers hold it and each asks the other for its
// profiles. Pairings last while both programs run; they are not stored.
class TetheringManager : public QObject
{
    Q_OBJECT
public:
    TetheringManager(ExchangeSettings settings, const Clock& clock, QObject* parent = nullptr);
    ~TetheringManager() override;

    const QByteArray& managerId() const { return managerId_; }
    QString managerText() const { return managerText_; }
    void setManagerText(const QString& text);

    // The password pairings prove; pairings made before keep the keys they made.
    bool hasPairingPassword() const { return !settings_.pairingPassword.isEmpty(); }
    void setPairingPassword(const QString& password) { settings_.pairingPassword = password; }

    // Enabling opens the discovery port and the connection port; answers why it could not, empty on
    // success (never without a pairing password). Disabling says goodbye to every paired manager and
    // ends every pairing.
    QString setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    quint16 discoveryPort() const;
    quint16 connectionPort() const;

    // The application profile: its text is what other devices list; a disabled profile receives
    // nothing and shows no profile to others.
    QString profileText() const { return profileText_; }
    void setProfileText(const QString& text) { profileText_ = text; }
    bool isProfileEnabled() const { return profileEnabled_; }
    void setProfileEnabled(bool enabled) { profileEnabled_ = enabled; }

    // Asks every manager to announce itself; endManagersDiscovery follows with those that did. Answers
    // why it could not start (the manager is not enabled), empty when it started.
    QString discoverManagers();
    // Asks a manager by address as well, for networks that carry no multicast and no broadcast.
    void addPeerAddress(const QHostAddress& address, quint16 discoveryPort);
    // Starts a pairing; endProfilesDiscovery follows when it succeeded, pairingFailed when not.
    void pairManager(const ManagerInfo& manager);
    void unpairManager(const QByteArray& managerId);
    QList<ManagerInfo> pairedManagers() const;
    // The profiles of the paired managers, in the order they became known.
    const QList<ProfileInfo>& remoteProfiles() const { return remoteProfiles_; }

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
    struct Pairing
    {
        QByteArray pairId;
        PairingParty peer;
        QHostAddress address;
        vault::SecretKey key;
    };
    struct Request
    {
        bool stream = false;
        quint64 number = 0;
    };
    struct Outgoing
    {
        PeerLink* link = nullptr;
        std::deque<Request> requests; // awaiting their answers, in order
        bool closeWhenAnswered = false;
    };
    // One side of a pairing over its own connection.
    struct PairingRun
    {
        std::function<PairingStep(const QCborMap&)> receive;
        std::function<void(PairedKey)> keep;                                 // a key to keep from now on
        std::function<void(const QString& failure, bool wrongPassword)> end; // once; no failure: done
    };
    class Listener;

    QString enable();
    void disable();
    qint64 now() const;
    PairingParty self() const;
    void accept(qintptr handle);
    void sortIncoming(QSslSocket* socket);
    void serveLink(QSslSocket* socket);
    void answerPairing(QSslSocket* socket);
    // Feeds the frames of `socket` to the run and sends its answers, until its last step, a failure, a
    // broken frame, the connection's end or 10 s; then ends the run (once).
    void runPairing(QAbstractSocket& socket, PairingRun run);
    void addPairing(PairedKey paired, const QHostAddress& address);
    void removePairing(const QByteArray& pairId);
    void endPairing(const QByteArray& pairId);
    const Pairing* newestPairing(const QByteArray& managerId) const;
    const Pairing* pairingById(const QByteArray& pairId) const;
    void dropManager(const QByteArray& managerId);
    void hearGoodbye(const Datagram& datagram);
    void sayGoodbye();
    Outgoing* outgoingTo(const QByteArray& managerId);
    void request(const QByteArray& managerId, const QCborMap& message, Request what);
    void answered(const QByteArray& managerId, const QCborMap& answer);
    void linkClosed(const QByteArray& managerId, PeerLink* link, const QString& reason);
    void takeProfiles(const QByteArray& managerId, const QCborMap& answer);
    void serve(PeerLink* link, const QCborMap& message);
    void receiveStream(PeerLink* link, const Pairing& pairing, const QCborMap& message);
    QCborMap ownProfiles() const;
    void finishSend(quint64 number, bool delivered, const QString& problem);

    ExchangeSettings settings_;
    const Clock& clock_;
    QByteArray managerId_;
    QString managerText_ = QStringLiteral("Orvane");
    QString profileText_;
    bool enabled_ = false;
    bool profileEnabled_ = false;
    Discovery discovery_;
    std::unique_ptr<Listener> listener_;
    QList<ManagerInfo> found_; // in the discovery running now
    QTimer discoveryTimer_;
    std::deque<Pairing> pairings_;
    QList<ProfileInfo> remoteProfiles_;
    QHash<QByteArray, Outgoing> outgoing_;
    int incoming_ = 0;
    int pairingsAnswered_ = 0;
    QHash<QByteArray, int> pairingsAnsweredPerAddress_; // by limit key
    quint64 lastNumber_ = 0;
    FailureLimiter answerFailures_;
    FailureLimiter answerFailuresOfAll_; // of every address together: many addresses gain few guesses
    FailureLimiter askFailures_;
    RateLimiter connectionsPerAddress_;
    RateLimiter requestsPerManager_;
    ResourceQueue resources_;
};

} // namespace orvane::exchange
