/*
 * Tests the password pairing between PairingInitiator and PairingResponder. The initiator's
 * request gets an answer, the initiator confirms, and the responder may reply once more. The
 * `pair` fixture drives this exchange and hands back each side's last step. Matching passwords
 * must give both sides the same key and pair id, plus each other's manager id and ports. A wrong
 * password must be caught by the initiator, a forged confirmation by the responder, and a bad
 * request refused without an answer. Goodbye tags must depend on the key, the manager and the pair
 * id.
 */
#include "exchange/Pairing.h"

#include "exchange/Wire.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace orvane::exchange;

namespace {

bool sameKey(const orvane::vault::SecretKey& a, const orvane::vault::SecretKey& b)
{
    // Compares all kSize bytes of the two keys.
    return std::equal(a.data(), a.data() + orvane::vault::SecretKey::kSize, b.data());
}

class PairingTest : public ::testing::Test
{
protected:
    // Each side gets its own ports, so the tests can check that each side stores the other's, not
    // its own.
    PairingParty ann{randomId(), 4001, 5001};
    PairingParty bob{randomId(), 4002, 5002};

    // Runs a whole pairing; answers the last step of each side.
    std::pair<PairingStep, PairingStep> pair(const QString& annPassword, const QString& bobPassword)
    {
        PairingInitiator initiator(annPassword, ann, bob.managerId);
        PairingResponder responder(bobPassword, bob);
        PairingStep answer = responder.receive(initiator.request());
        EXPECT_TRUE(answer.send.has_value());
        PairingStep asked = initiator.receive(*answer.send);
        // With a wrong password the initiator sends nothing, so its own step is the result and the
        // responder's answer is its last step.
        if (!asked.send)
            return {asked, answer};
        answer = responder.receive(*asked.send);
        if (answer.send) {
            PairingStep last = initiator.receive(*answer.send);
            // The initiator's pairing result is set on the step where it sends its confirmation.
            // It is carried over to the step that ends the exchange.
            last.paired = std::move(asked.paired);
            return {last, answer};
        }
        return {asked, answer};
    }
};

TEST_F(PairingTest, TheSamePasswordGivesBothSidesTheSameKey)
{
    auto [annStep, bobStep] = pair(QStringLiteral("9416"), QStringLiteral("9416"));
    ASSERT_TRUE(annStep.paired && bobStep.paired);
    EXPECT_TRUE(annStep.done && bobStep.done);
    EXPECT_TRUE(sameKey(annStep.paired->key, bobStep.paired->key));
    EXPECT_EQ(annStep.paired->pairId, bobStep.paired->pairId);
    EXPECT_EQ(annStep.paired->peer.managerId, bob.managerId);
    EXPECT_EQ(annStep.paired->peer.tcpPort, 4002);
    EXPECT_EQ(bobStep.paired->peer.managerId, ann.managerId);
    EXPECT_EQ(bobStep.paired->peer.discoveryPort, 5001);
}

TEST_F(PairingTest, EveryPairingHasItsOwnKey)
{
    auto first = pair(QStringLiteral("9416"), QStringLiteral("9416")).first;
    auto second = pair(QStringLiteral("9416"), QStringLiteral("9416")).first;
    ASSERT_TRUE(first.paired && second.paired);
    EXPECT_FALSE(sameKey(first.paired->key, second.paired->key));
    EXPECT_NE(first.paired->pairId, second.paired->pairId);
}

TEST_F(PairingTest, ADifferentPasswordFailsOnTheInitiatorsSide)
{
    // A leading space or an empty password counts as different from "9416".
    for (const QString& other : {QStringLiteral("9417"), QStringLiteral(" 9416"), QStringLiteral("")}) {
        auto [annStep, bobStep] = pair(QStringLiteral("9416"), other);
        EXPECT_FALSE(annStep.paired.has_value());
        EXPECT_FALSE(annStep.send.has_value()); // Ann proves nothing to a device that did not prove the key
        EXPECT_TRUE(annStep.wrongPassword);
        EXPECT_EQ(annStep.failure, QStringLiteral("The pairing passwords differ."));
        EXPECT_FALSE(bobStep.paired.has_value());
    }
}

// Bob cannot be talked into a pairing by someone who sends a confirmation without the password.
TEST_F(PairingTest, AForgedConfirmationFailsOnTheRespondersSide)
{
    PairingInitiator initiator(QStringLiteral("guess"), ann, bob.managerId);
    PairingResponder responder(QStringLiteral("9416"), bob);
    // The responder answers a request made with a guessed password, so it stays waiting for a
    // confirmation. The one it gets is 64 zero bytes.
    ASSERT_TRUE(responder.receive(initiator.request()).send);
    EXPECT_TRUE(responder.answered());
    QCborMap forged;
    forged[QStringLiteral("k")] = QStringLiteral("pair-confirm");
    forged[QStringLiteral("t")] = QByteArray(64, '\0');
    const PairingStep step = responder.receive(forged);
    EXPECT_FALSE(step.paired.has_value());
    EXPECT_TRUE(step.wrongPassword);
}

TEST_F(PairingTest, MalformedOrMisdirectedRequestsAreRefusedBeforeAnyGuess)
{
    PairingInitiator initiator(QStringLiteral("9416"), ann, bob.managerId);
    const QCborMap request = initiator.request();
    const auto changed = [&](const QString& key, const QCborValue& value) {
        QCborMap map = request;
        map[key] = value;
        return map;
    };
    // Each case changes one field of an otherwise valid request. The responder must fail without
    // sending anything and without counting itself as answered.
    const std::vector<std::pair<const char*, QCborMap>> cases{
        {"for another device", changed(QStringLiteral("b"), randomId())},
        {"from this device itself", changed(QStringLiteral("a"), bob.managerId)},
        {"the neutral element as share", changed(QStringLiteral("y"), QByteArray(32, '\0'))},
        {"no valid element", changed(QStringLiteral("y"), QByteArray(32, '\xff'))},
        {"a short session id", changed(QStringLiteral("s"), QByteArray(8, 's'))},
        {"no port", changed(QStringLiteral("d"), QByteArray(4, '\0'))},
        {"a text for bytes", changed(QStringLiteral("y"), QStringLiteral("share"))},
        {"another kind", changed(QStringLiteral("k"), QStringLiteral("pair-confirm"))},
    };
    for (const auto& [name, message] : cases) {
        // A fresh responder for each case, so one refusal cannot affect the next.
        PairingResponder responder(QStringLiteral("9416"), bob);
        const PairingStep step = responder.receive(message);
        EXPECT_FALSE(step.failure.isEmpty()) << name;
        EXPECT_FALSE(step.send.has_value()) << name;
        EXPECT_FALSE(responder.answered()) << name;
    }
}

TEST_F(PairingTest, TheInitiatorDropsAnswersOutOfTurnAndRefusals)
{
    PairingInitiator initiator(QStringLiteral("9416"), ann, bob.managerId);
    // A refusal arriving before any answer gives a failure carrying the other side's reason, and
    // it is not counted as a wrong password.
    const PairingStep refused = initiator.receive(refusal(QStringLiteral("busy")));
    EXPECT_EQ(refused.failure, QStringLiteral("The other device refused: busy."));
    EXPECT_FALSE(refused.wrongPassword);
    QCborMap paired;
    paired[QStringLiteral("k")] = QStringLiteral("paired");
    // A "paired" message received before any answer does not finish the initiator.
    EXPECT_FALSE(PairingInitiator(QStringLiteral("9416"), ann, bob.managerId).receive(paired).done);
}

TEST(GoodbyeTagTest, OnlyTheKeysHolderMakesIt)
{
    const orvane::vault::SecretKey key = orvane::vault::SecretKey::random();
    const QByteArray manager = randomId();
    const QByteArray pairId = randomId();
    const QByteArray tag = goodbyeTag(key, manager, pairId);
    // The tag has a fixed size and the same inputs make the same tag. Changing the key, the
    // manager or the pair id changes it.
    EXPECT_EQ(tag.size(), kGoodbyeTagSize);
    EXPECT_EQ(tag, goodbyeTag(key, manager, pairId));
    EXPECT_NE(tag, goodbyeTag(orvane::vault::SecretKey::random(), manager, pairId));
    EXPECT_NE(tag, goodbyeTag(key, randomId(), pairId));
    EXPECT_NE(tag, goodbyeTag(key, manager, randomId()));
}

} // namespace
