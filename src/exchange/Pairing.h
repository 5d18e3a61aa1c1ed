#pragma once

#include "vault/KeyStore.h"

#include <QByteArray>
#include <QCborMap>
#include <QString>

#include <optional>

// Pairing: two managers prove to each other that they know the same pairing password, with CPace, and
// agree on a key for the pair. Nothing on the wire lets a listener test a guess of the password, and
// each run gives someone who does not know it one guess at most.
//
// Messages (CBOR maps, one per frame, in this order):
//   initiator -> responder  "pair":         s (session id = pair id), a (initiator id), b (responder id),
//                                           y (share Ya), d (initiator's ports)
//   responder -> initiator  "pair-reply":   y (share Yb), d (responder's ports), t (tag Tb)
//                           or "refused":   why
//   initiator -> responder  "pair-confirm": t (tag Ta)
//   responder -> initiator  "paired"
// The channel identifier binds both manager ids; the ports travel as associated data, so the key
// authenticates them too.
namespace orvane::exchange {

// A manager's part in a pairing: its id for this run and where it can be reached.
struct PairingParty
{
    QByteArray managerId;
    quint16 tcpPort = 0;
    quint16 discoveryPort = 0;
};

// What both sides keep of a pairing.
struct PairedKey
{
    QByteArray pairId; // names the key when a connection starts
    PairingParty peer;
    vault::SecretKey key; // authenticates and encrypts every later connection of the pair
};

// One step of a pairing: what to send, and how far the pairing has come. Each side keeps the key as
// soon as the other has proved it (`paired`), before it sends its own proof, so the key is there when
// the other side, convinced, connects with it. The pairing is done when the proofs crossed.
struct PairingStep
{
    std::optional<QCborMap> send;
    std::optional<PairedKey> paired; // keep this key from now on
    bool done = false;               // both sides hold the key
    QString failure;                 // the pairing failed: why (a key kept before is dropped again)
    bool wrongPassword = false;      // the failure shows that the passwords differ
};

// A fresh random id of kIdSize bytes.
QByteArray randomId();

class PairingInitiator
{
public:
    PairingInitiator(const QString& password, const PairingParty& self, const QByteArray& peerId);
    ~PairingInitiator();
    PairingInitiator(const PairingInitiator&) = delete;
    PairingInitiator& operator=(const PairingInitiator&) = delete;

    QCborMap request() const;
    PairingStep receive(const QCborMap& message);

private:
    PairingStep receiveReply(const QCborMap& message);

    PairingParty self_;
    QByteArray peerId_;
    QByteArray sessionId_;
    QByteArray scalar_;
    QByteArray share_;
    bool confirmed_ = false; // the responder proved the key; waiting for its last word
};

class PairingResponder
{
public:
    PairingResponder(const QString& password, const PairingParty& self);
    ~PairingResponder();
    PairingResponder(const PairingResponder&) = delete;
    PairingResponder& operator=(const PairingResponder&) = delete;

    PairingStep receive(const QCborMap& message);
    // Whether a request was answered with a share: from then on the run counts as a guess.
    bool answered() const { return !initiatorShare_.isEmpty(); }

private:
    PairingStep receiveRequest(const QCborMap& message);
    PairingStep receiveConfirmation(const QCborMap& message);

    QByteArray password_;
    PairingParty self_;
    QByteArray sessionId_;
    QByteArray initiatorShare_;
    QByteArray initiatorData_;
    QByteArray key_;
    PairingParty peer_;
};

// The message that refuses a pairing, with the reason.
QCborMap refusal(const QString& reason);

// The tag of a manager's goodbye to a paired manager: only a holder of the pair key can make it.
QByteArray goodbyeTag(const vault::SecretKey& key, const QByteArray& managerId, const QByteArray& pairId);

} // namespace orvane::exchange
