/*
 * Tests that PairingRegistry keeps pairings within a per-manager cap and an overall cap by
 * dropping the oldest, and that ending a pairing also drops that manager's older ones. It also
 * tests that a manager's profile list is replaced in place and removed when the manager is
 * forgotten. Goodbye datagrams count only when their tag was made with a key the registry holds
 * for that sender and pairing. The helpers make throwaway pairings and profile lists, and every
 * add uses the same address.
 */
#include "exchange/PairingRegistry.h"

#include <QCborArray>

#include <gtest/gtest.h>

#include <vector>

using namespace Qt::StringLiterals;

using namespace orvane::exchange;

namespace {

// An address in the documentation range, shared by every add; no test checks what the registry
// does with it.
const QHostAddress kAddress(QStringLiteral("192.0.2.7"));

// Each call makes a new random id and a new random secret key for `managerId`, so two pairings of
// one manager stay distinct. The ports 4000 and 5000 are fixed and never checked.
PairedKey pairing(const QByteArray& managerId)
{
    return {randomId(), {managerId, 4000, 5000}, orvane::vault::SecretKey::random()};
}

// Every entry has the same id "main", so these tests can tell profiles apart only by their text
// and order.
QCborArray profileList(const QStringList& texts)
{
    QCborArray list;
    for (const QString& text : texts) {
        QCborMap entry;
        entry[QStringLiteral("id")] = QStringLiteral("main");
        entry[QStringLiteral("text")] = text;
        list.append(entry);
    }
    return list;
}

TEST(PairingRegistryTest, AManagerKeepsItsNewestPairingsAndAllKeepTheNewest)
{
    PairingRegistry registry;
    const QByteArray ann = randomId();
    std::vector<QByteArray> annPairs;
    // One more pairing than the cap. Each add still answers nullopt, because Ann never runs out of
    // pairings. If the cap were 3, the fourth add would push out the first and leave three.
    for (int i = 0; i < PairingRegistry::kMaxPairingsPerManager + 1; ++i) {
        PairedKey key = pairing(ann);
        annPairs.push_back(key.pairId);
        EXPECT_EQ(registry.add(std::move(key), kAddress), std::nullopt);
    }
    EXPECT_EQ(registry.byId(annPairs.front()), nullptr) << "Ann's oldest went";
    EXPECT_EQ(registry.newest(ann)->pairId, annPairs.back());
    // Only Ann has pairings so far, so the whole registry is exactly her cap.
    EXPECT_EQ(registry.pairings().size(), size_t(PairingRegistry::kMaxPairingsPerManager));

    // New managers push the oldest pairings out; Ann is reported when her last one goes.
    std::optional<QByteArray> gone;
    // The loop stops as soon as an add reports a manager left with no pairings. Ann's are the
    // oldest, so she should be reported first. Bounding the loop by kMaxPairings keeps it finite
    // if nothing is reported.
    for (int i = 0; i < PairingRegistry::kMaxPairings && !gone; ++i)
        gone = registry.add(pairing(randomId()), kAddress);
    EXPECT_EQ(gone, ann);
    EXPECT_EQ(registry.newest(ann), nullptr);
    // After the oldest are pushed out, the total sits at the overall cap.
    EXPECT_EQ(qsizetype(registry.pairings().size()), PairingRegistry::kMaxPairings);
}

// A link that fails under a key ends that pairing and the older ones, never one made since.
TEST(PairingRegistryTest, EndingAPairingEndsTheOlderOnesOfItsManagerOnly)
{
    PairingRegistry registry;
    const QByteArray ann = randomId();
    const QByteArray bob = randomId();
    std::vector<QByteArray> annPairs;
    // Bob's pairings are interleaved in age with Ann's, so ending one of Ann's must pass over
    // Bob's newer and older ones.
    for (int i = 0; i < 3; ++i) {
        PairedKey key = pairing(ann);
        annPairs.push_back(key.pairId);
        registry.add(std::move(key), kAddress);
        registry.add(pairing(bob), kAddress);
    }
    // Ending Ann's middle pairing also removes her first one. Nullopt comes back because her third
    // pairing still holds.
    EXPECT_EQ(registry.end(annPairs[1]), std::nullopt) << "a newer pairing still holds";
    EXPECT_EQ(registry.byId(annPairs[0]), nullptr);
    EXPECT_EQ(registry.byId(annPairs[1]), nullptr);
    EXPECT_NE(registry.byId(annPairs[2]), nullptr);
    EXPECT_EQ(registry.pairings().size(), 4U) << "Bob's three and Ann's newest";
    // Ending Ann's last pairing reports her as gone. A second end with the same id finds nothing
    // and answers nullopt.
    EXPECT_EQ(registry.end(annPairs[2]), ann);
    EXPECT_EQ(registry.end(annPairs[2]), std::nullopt) << "ended already";
    EXPECT_EQ(registry.managers({}).size(), 1);
}

TEST(PairingRegistryTest, ProfilesKeepTheirPlaceAndGoWithTheirManager)
{
    PairingRegistry registry;
    const QByteArray ann = randomId();
    const QByteArray bob = randomId();
    registry.add(pairing(ann), kAddress);
    registry.add(pairing(bob), kAddress);
    registry.takeProfiles(ann, profileList({u"Ann 1"_s}));
    registry.takeProfiles(bob, profileList({u"Bob 1"_s}));
    // A second list for Ann replaces her first one and answers the list it took. Ann keeps her
    // place ahead of Bob, as the expected order shows.
    const auto taken = registry.takeProfiles(ann, profileList({u"Ann 2"_s, u"Ann 3"_s}));
    ASSERT_TRUE(taken.has_value());
    EXPECT_EQ(taken->size(), 2);
    QStringList texts;
    for (const ProfileInfo& profile : registry.profiles())
        texts << profile.profileText;
    EXPECT_EQ(texts, (QStringList{u"Ann 2"_s, u"Ann 3"_s, u"Bob 1"_s}));
    EXPECT_EQ(registry.profileOf(bob).profileText, u"Bob 1"_s);

    // Profiles from an unpaired manager are refused, and so is a list one entry over kMaxProfiles.
    EXPECT_FALSE(registry.takeProfiles(randomId(), profileList({u"Eve"_s}))) << "not paired";
    EXPECT_FALSE(registry.takeProfiles(bob, profileList(QStringList(PairingRegistry::kMaxProfiles + 1, u"Bob"_s))));
    registry.forget(ann);
    EXPECT_EQ(registry.profiles().size(), 1);
    // For a forgotten manager, profileOf answers an entry holding only the manager id.
    EXPECT_EQ(registry.profileOf(ann), (ProfileInfo{ann, {}, {}}));
}

TEST(PairingRegistryTest, OnlyAGoodbyeTaggedWithAHeldKeyOfItsSenderCounts)
{
    PairingRegistry registry;
    const QByteArray ann = randomId();
    PairedKey key = pairing(ann);
    // A copy is kept before the move, so the test can still make a tag from the key the registry
    // now holds.
    const PairedKey held = key;
    registry.add(std::move(key), kAddress);
    registry.add(pairing(randomId()), kAddress);
    const auto goodbye = [&](const QByteArray& managerId, const QByteArray& pairId, const QByteArray& tag) {
        Datagram datagram;
        datagram.kind = Datagram::Kind::Bye;
        datagram.managerId = managerId;
        datagram.pairId = pairId;
        datagram.tag = tag;
        return datagram;
    };
    const QByteArray tag = goodbyeTag(held.key, ann, held.pairId);
    EXPECT_TRUE(registry.provesGoodbye(goodbye(ann, held.pairId, tag)));
    // A tag of the right size but the wrong content fails.
    EXPECT_FALSE(registry.provesGoodbye(goodbye(ann, held.pairId, QByteArray(kGoodbyeTagSize, 'x'))));
    EXPECT_FALSE(registry.provesGoodbye(goodbye(randomId(), held.pairId, tag))) << "another sender";
    EXPECT_FALSE(registry.provesGoodbye(goodbye(ann, randomId(), tag))) << "a pairing not held";
}

} // namespace
