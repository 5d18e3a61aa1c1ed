/*
 * Keeps the pairings this manager holds in a deque, oldest at the front and newest at the back,
 * and keeps the profiles that paired managers reported in a list. add appends a pairing and then
 * trims it first by the per-manager bound and then by the overall bound, while remove, end and
 * forget take pairings out. newest and byId hand out pointers into the deque, and an erase can
 * invalidate them. takeProfiles replaces a manager's profiles, and forget is the only other place
 * where profiles are dropped; add, remove and end never touch profiles_.
 */
#include "exchange/PairingRegistry.h"

#include "exchange/Cpace.h"

#include <QCborArray>

#include <algorithm>

namespace orvane::exchange {

namespace {

// Passed to textField as the longest profile id an entry may carry.
constexpr int kMaxProfileIdLength = 64;

// Turns one entry of a manager's profile list into a ProfileInfo; an entry whose id or text
// textField rejects yields nothing, and the caller skips it.
std::optional<ProfileInfo> profileFromEntry(const QByteArray& managerId, const QCborValue& entry)
{
    const QCborMap map = entry.toMap();
    const std::optional<QString> id = textField(map, QStringLiteral("id"), kMaxProfileIdLength);
    const std::optional<QString> text = textField(map, QStringLiteral("text"), PairingRegistry::kMaxProfileTextLength);
    if (!id || !text)
        return std::nullopt;
    return ProfileInfo{managerId, *id, *text};
}

} // namespace

std::optional<QByteArray> PairingRegistry::add(PairedKey paired, const QHostAddress& address)
{
    const QByteArray managerId = paired.peer.managerId;
    // Appended at the back, so deque order is the order pairings were added, and newest() relies
    // on that.
    pairings_.push_back(HeldPairing{paired.pairId, paired.peer, address, paired.key});
    const auto ofManager = [&](const HeldPairing& p) { return p.peer.managerId == managerId; };
    // With a bound of 4, adding a fifth pairing for one manager drops that manager's first, oldest
    // entry; the pair id is copied before remove because erase_if shifts the element it came from.
    if (std::count_if(pairings_.begin(), pairings_.end(), ofManager) > kMaxPairingsPerManager)
        remove(QByteArray(std::find_if(pairings_.begin(), pairings_.end(), ofManager)->pairId));
    // Ending the front pairing can only drop that one entry, because no older pairing of its
    // manager sits before it. The manager comes back only if none of its pairings remain.
    if (qsizetype(pairings_.size()) > kMaxPairings)
        return end(QByteArray(pairings_.front().pairId));
    return std::nullopt;
}

void PairingRegistry::remove(const QByteArray& pairId)
{
    // Drops every entry with this pair id and leaves profiles alone; an unknown id changes
    // nothing.
    std::erase_if(pairings_, [&](const HeldPairing& p) { return p.pairId == pairId; });
}

std::optional<QByteArray> PairingRegistry::end(const QByteArray& pairId)
{
    // An unknown pair id ends nothing and answers nothing.
    const auto ended = std::find_if(pairings_.begin(), pairings_.end(),
                                    [&](const HeldPairing& p) { return p.pairId == pairId; });
    if (ended == pairings_.end())
        return std::nullopt;
    // Copied because the entry it comes from is erased on the next step.
    const QByteArray managerId = ended->peer.managerId;
    // Only the range up to and including the ended pairing is filtered, so its manager's newer
    // pairings stay. Example: with A1, B1, A2, A3 in that order, end(A2) leaves B1 and A3.
    pairings_.erase(std::remove_if(pairings_.begin(), std::next(ended),
                                   [&](const HeldPairing& p) { return p.peer.managerId == managerId; }),
                    std::next(ended));
    // A newer pairing of the same manager still exists, so the manager is not reported as gone.
    if (newest(managerId))
        return std::nullopt;
    return managerId;
}

QList<QByteArray> PairingRegistry::forget(const QByteArray& managerId)
{
    QList<QByteArray> pairIds;
    // Ids are collected first because remove erases from the deque being walked.
    for (const HeldPairing& pairing : pairings_)
        if (pairing.peer.managerId == managerId)
            pairIds.append(pairing.pairId);
    for (const QByteArray& pairId : pairIds)
        remove(pairId);
    profiles_.removeIf([&](const ProfileInfo& p) { return p.managerId == managerId; });
    return pairIds;
}

const HeldPairing* PairingRegistry::newest(const QByteArray& managerId) const
{
    // Searches from the back because the newest pairing was appended last.
    const auto found = std::find_if(pairings_.rbegin(), pairings_.rend(),
                                    [&](const HeldPairing& p) { return p.peer.managerId == managerId; });
    // Returns a pointer into the deque rather than a copy; null when the manager has no pairing.
    return found == pairings_.rend() ? nullptr : &*found;
}

const HeldPairing* PairingRegistry::byId(const QByteArray& pairId) const
{
    const auto found = std::find_if(pairings_.begin(), pairings_.end(),
                                    [&](const HeldPairing& p) { return p.pairId == pairId; });
    return found == pairings_.end() ? nullptr : &*found;
}

QList<ManagerInfo> PairingRegistry::managers(const QList<ManagerInfo>& heard) const
{
    QList<ManagerInfo> paired;
    // Walks oldest first, so each manager is listed with the address and ports of its oldest
    // pairing still held.
    for (const HeldPairing& pairing : pairings_) {
        const QByteArray& id = pairing.peer.managerId;
        // A manager already listed is skipped, which makes each one appear once.
        if (std::any_of(paired.begin(), paired.end(), [&](const ManagerInfo& m) { return m.managerId == id; }))
            continue;
        const auto known =
            std::find_if(heard.begin(), heard.end(), [&](const ManagerInfo& m) { return m.managerId == id; });
        // The name and adapter come from discovery only while it still hears the manager;
        // otherwise both stay empty strings.
        paired.append({id, known == heard.end() ? QString() : known->managerText, pairing.address,
                       pairing.peer.discoveryPort, pairing.peer.tcpPort,
                       known == heard.end() ? QString() : known->adapter});
    }
    return paired;
}

bool PairingRegistry::provesGoodbye(const Datagram& goodbye) const
{
    const HeldPairing* pairing = byId(goodbye.pairId);
    // The goodbye has to name a held pair id, that pairing's manager has to match the sender it
    // claims, and its tag has to equal one computed from that pairing's key.
    return pairing && pairing->peer.managerId == goodbye.managerId &&
           cpace::tagsEqual(goodbye.tag, goodbyeTag(pairing->key, goodbye.managerId, goodbye.pairId));
}

std::optional<QList<ProfileInfo>> PairingRegistry::takeProfiles(const QByteArray& managerId,
                                                                const QCborArray& list)
{
    // A list longer than 8 entries, or one from a manager with no pairing, is refused as a whole
    // and leaves the stored profiles unchanged.
    if (list.size() > kMaxProfiles || !newest(managerId))
        return std::nullopt;
    QList<ProfileInfo> taken;
    // Entries that do not parse are dropped one by one, so the result can be shorter than the
    // list, or empty.
    for (const QCborValue& entry : list)
        if (const std::optional<ProfileInfo> profile = profileFromEntry(managerId, entry))
            taken.append(*profile);
    const auto ofManager = [&](const ProfileInfo& p) { return p.managerId == managerId; };
    // The index of the manager's first known profile, or the list's size when none is known. Every
    // profile before it belongs to another manager, so removeIf leaves this index valid.
    qsizetype at = std::find_if(profiles_.begin(), profiles_.end(), ofManager) - profiles_.begin();
    profiles_.removeIf(ofManager);
    // Example: with A1, B1, A2, C1 stored and a new list A', A'' from A, the index is 0, removal
    // leaves B1, C1, and the result is A', A'', B1, C1.
    for (const ProfileInfo& profile : taken)
        profiles_.insert(at++, profile);
    // An empty list clears the manager's profiles and answers an empty list, not nothing.
    return taken;
}

ProfileInfo PairingRegistry::profileOf(const QByteArray& managerId) const
{
    const auto known = std::find_if(profiles_.begin(), profiles_.end(),
                                    [&](const ProfileInfo& p) { return p.managerId == managerId; });
    // The first profile in list order wins; the fallback has empty profile id and text.
    return known == profiles_.end() ? ProfileInfo{managerId, {}, {}} : *known;
}

} // namespace orvane::exchange
