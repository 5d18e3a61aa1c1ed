/*
 * Tests PeerLink over loopback. A LinkServer wraps each accepted socket in a server-side PeerLink
 * whose key lookup knows a single pair id, and it records every frame received and the reason for
 * a close. Clients are built with a pair id and a key, and only the matching pair may finish the
 * handshake and deliver frames. A raw TLS socket that holds the key writes a frame length over the
 * bound to show that the link refuses it.
 */
#include "exchange/PeerLink.h"

#include "ExchangeTestSupport.h"
#include "exchange/Pairing.h"

#include <QSslSocket>
#include <QTcpServer>

#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::exchange;
using orvane::test::keyBytes;
using orvane::test::waitFor;

namespace {

// A server that makes a link of every connection, knowing one pair key.
class LinkServer : public QTcpServer
{
public:
    // The one id and key the lookup below accepts, random for each server.
    QByteArray pairId = randomId();
    vault::SecretKey key = vault::SecretKey::random();
    // The link for the latest connection. Each new connection replaces it, and the server is its
    // parent.
    PeerLink* link = nullptr;
    QString closedReason;
    bool closed = false;
    std::vector<QCborMap> received;

protected:
    void incomingConnection(qintptr handle) override
    {
        auto* socket = new QSslSocket;
        socket->setSocketDescriptor(handle);
        link = new PeerLink(
            socket,
            [this](const QByteArray& id) -> std::optional<vault::SecretKey> {
                // Returning nullopt for any other id refuses the peer during the handshake.
                return id == pairId ? std::optional(key) : std::nullopt;
            },
            this);
        connect(link, &PeerLink::received, this, [this](const QCborMap& m) { received.push_back(m); });
        connect(link, &PeerLink::closed, this, [this](const QString& reason) {
            closed = true;
            closedReason = reason;
        });
    }
};

class PeerLinkTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(server.listen(QHostAddress::LocalHost)); }

    LinkServer server;
};

TEST_F(PeerLinkTest, OnlyTheHolderOfThePairKeyConnects)
{
    struct Case
    {
        const char* name;
        QByteArray pairId;
        vault::SecretKey key;
        bool connects;
    };
    // The cases are the right pair, the right id with a wrong key, and an unknown id with the
    // right key. Only the first may connect.
    const std::vector<Case> cases{
        {"the pair's id and key", server.pairId, server.key, true},
        {"the pair's id with another key", server.pairId, vault::SecretKey::random(), false},
        {"an unknown id", randomId(), server.key, false},
    };
    for (const Case& c : cases) {
        // One server serves all cases, so its records are reset before each client.
        server.received.clear();
        server.closed = false;
        bool ready = false;
        bool closed = false;
        PeerLink client(QHostAddress::LocalHost, server.serverPort(), c.pairId, c.key);
        QObject::connect(&client, &PeerLink::ready, &client, [&] { ready = true; });
        QObject::connect(&client, &PeerLink::closed, &client, [&] { closed = true; });
        QCborMap hello;
        hello[QStringLiteral("k")] = QStringLiteral("hello");
        client.send(hello); // waits for the hand-shake
        // A failed handshake emits closed instead of ready, so waiting for either one ends every
        // case within ten seconds.
        ASSERT_TRUE(waitFor([&] { return ready || closed; }, 10'000)) << c.name;
        EXPECT_EQ(ready, c.connects) << c.name;
        if (c.connects) {
            ASSERT_TRUE(waitFor([&] { return !server.received.empty(); })) << c.name;
            EXPECT_EQ(server.received.front(), hello);
        } else {
            // On refusal the server side closes too, and the frame sent before the handshake never
            // arrives.
            EXPECT_TRUE(waitFor([&] { return server.closed; })) << c.name;
            EXPECT_TRUE(server.received.empty()) << c.name;
        }
    }
}

// Even a peer that holds the key cannot make the other side take a frame over the bound.
TEST_F(PeerLinkTest, AnOversizeFrameClosesTheLink)
{
    QSslSocket raw;
    // The raw socket is given the identity derived from the pair id, plus the key bytes, so its
    // handshake succeeds without a client PeerLink.
    orvane::test::offerKey(raw, PeerLink::identityOf(server.pairId), keyBytes(server.key));
    raw.connectToHostEncrypted(QStringLiteral("127.0.0.1"), server.serverPort());
    // Both ends must be up, encrypted on the raw side and ready on the server, before the length
    // is written.
    ASSERT_TRUE(waitFor([&] { return raw.isEncrypted() && server.link && server.link->isReady(); }))
        << raw.errorString().toStdString();
    // The first four bytes of a frame are its length, big-endian. 0x01000001 is 16777217, as the
    // close reason shows. Only the length is sent, so the link refuses the frame from its length
    // alone.
    raw.write(QByteArray::fromHex("01000001")); // 16 MiB and one byte
    ASSERT_TRUE(waitFor([&] { return server.closed; }));
    EXPECT_EQ(server.closedReason, QStringLiteral("A frame of 16777217 bytes is refused."));
    EXPECT_TRUE(server.received.empty());
}

} // namespace
