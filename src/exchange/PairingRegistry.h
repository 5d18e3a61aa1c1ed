#pragma once

#include "exchange/Discovery.h"
#include "exchange/Pairing.h"
#include "exchange/Wire.h"

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QString>

#include <deque>
#include <optional>

namespace orvane::exchange {

// A profile of a paired manager: what a device list shows and what streams are sent to.
struct ProfileInfo
{
    QByteArray managerId;
    QString profileId;
    QString profileText;

    bool operator==(const ProfileInfo&) const = default;
};

// A pairing this manager holds: the key both sides keep, and where the other side was reached.
struct HeldPairing
{
    QByteArray pairId;
    PairingParty peer;
    QHostAddress address;
    vault::SecretKey key;
};

// The pairings this manager holds and the profiles of the paired managers, within their bounds. It only
// keeps them: who may be paired, and what a pairing ends with, is decided by its user.
class PairingRegistry
{
public:
    static constexpr int kMaxPairingsPerManager = 4;
    static constexpr qsizetype kMaxPairings = 64; // of all managers together: new manager ids gain nothing
    static constexpr int kMaxProfiles = 8;        // of one manager
    static constexpr int kMaxProfileTextLength = 128;

    // Keeps a pairing. Past the bounds the manager's oldest pairing goes, then the oldest of all; answers
    // the manager whose last pairing went so (its profiles go with it).
    std::optional<QByteArray> add(PairedKey paired, const QHostAddress& address);
    void remove(const QByteArray& pairId);
    // Ends the pairing and the older ones with its manager (a newer one was made since and may still hold);
    // answers its manager when that was its last pairing.
    std::optional<QByteArray> end(const QByteArray& pairId);
    // Forgets the manager's pairings and profiles; answers the pair ids it held.
    QList<QByteArray> forget(const QByteArray& managerId);

    const HeldPairing* newest(const QByteArray& managerId) const;
    const HeldPairing* byId(const QByteArray& pairId) const;
    const std::deque<HeldPairing>& pairings() const { return pairings_; }
    // The paired managers, each once, named as discovery heard them (when it still does).
    QList<ManagerInfo> managers(const QList<ManagerInfo>& heard) const;
    // Whether a goodbye carries the tag of a pair key held with its sender.
    bool provesGoodbye(const Datagram& goodbye) const;

    // The profiles of the paired managers, in the order they became known.
    const QList<ProfileInfo>& profiles() const { return profiles_; }
    // Takes a manager's answer to "profiles?" (its list entries); they keep the place of its profiles
    // known before. Answers the profiles taken; nothing when the list is too long or the manager is not
    // paired.
    std::optional<QList<ProfileInfo>> takeProfiles(const QByteArray& managerId, const QCborArray& list);
    // The manager's first profile; one with its id alone when none is known.
    ProfileInfo profileOf(const QByteArray& managerId) const;

private:
    std::deque<HeldPairing> pairings_;
    QList<ProfileInfo> profiles_;
};

} // namespace orvane::exchange
