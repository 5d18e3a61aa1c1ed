/*
 * Runs both sides of the CPace pairing. The initiator derives its share from a generator built
 * from the password, both manager ids and a random session id. The responder answers with its own
 * share and a tag over the intermediate key. The initiator checks that tag, keeps the derived pair
 * key and sends its own tag, which the responder checks before it keeps the key and sends
 * "paired". Scalars, generators, points and intermediate keys are wiped once used. The file also
 * builds refusal messages and goodbye tags under a pair key.
 */
#include "exchange/Pairing.h"

#include "exchange/Cpace.h"
#include "exchange/Wire.h"

#include <QtEndian>

#include <sodium.h>

namespace orvane::exchange {

namespace {

const QString kRequest = QStringLiteral("pair");
const QString kReply = QStringLiteral("pair-reply");
const QString kConfirmation = QStringLiteral("pair-confirm");
const QString kPaired = QStringLiteral("paired");
const QString kRefused = QStringLiteral("refused");
const QString kShare = QStringLiteral("y");
const QString kData = QStringLiteral("d");
const QString kTag = QStringLiteral("t");
// Two big-endian 16-bit ports: the TCP port in bytes 0–1 and the discovery port in bytes 2–3.
constexpr qsizetype kPortsSize = 4;
// bytesField checks received tags against this length.
constexpr qsizetype kTagSize = crypto_auth_hmacsha512_BYTES;
// Caps the reason both when a refusal is built and when one is read.
constexpr int kMaxReasonLength = 64;

// Both sides pass the ids as initiator first, then responder, so the generators match only when
// both sides agree on both ids.
QByteArray channelOf(const QByteArray& initiatorId, const QByteArray& responderId)
{
    return cpace::lengthValueConcat({QByteArrayLiteral("Orvane pairing 1"), initiatorId, responderId});
}

QByteArray portsOf(const PairingParty& party)
{
    QByteArray ports(kPortsSize, '\0');
    // A TCP port of 8080 gives the bytes 0x1F 0x90.
    qToBigEndian(party.tcpPort, ports.data());
    qToBigEndian(party.discoveryPort, ports.data() + 2);
    return ports;
}

std::optional<PairingParty> partyOf(const QByteArray& id, const QByteArray& ports)
{
    PairingParty party{id, qFromBigEndian<quint16>(ports.constData()),
                       qFromBigEndian<quint16>(ports.constData() + 2)};
    // A party with no TCP port cannot be reached and is rejected; a discovery port of zero is
    // accepted.
    if (party.tcpPort == 0)
        return std::nullopt;
    return party;
}

// The pair key: the first 32 bytes of SHA-512 over the session id and ISK, so the key used later is
// not ISK itself.
vault::SecretKey pairKeyOf(const QByteArray& sessionId, const QByteArray& key)
{
    // Length-value encoding keeps the label, session id and key from running into one another.
    QByteArray input = cpace::lengthValueConcat({QByteArrayLiteral("Orvane pair key"), sessionId, key});
    unsigned char digest[crypto_hash_sha512_BYTES];
    ::crypto_hash_sha512(digest, reinterpret_cast<const unsigned char*>(input.constData()),
                         quint64(input.size()));
    vault::SecretKey pairKey;
    std::copy_n(digest, vault::SecretKey::kSize, pairKey.data());
    ::sodium_memzero(digest, sizeof digest);
    cpace::wipe(input);
    return pairKey;
}

PairingStep failure(const QString& why, bool wrongPassword = false)
{
    PairingStep step;
    step.failure = why;
    step.wrongPassword = wrongPassword;
    return step;
}

PairingStep unexpected(const QCborMap& message)
{
    // When textField yields nothing for "why", the reason is left empty.
    if (kindOf(message) == kRefused)
        return failure(
            QStringLiteral("The other device refused: %1.")
                .arg(textField(message, QStringLiteral("why"), kMaxReasonLength).value_or(QString())));
    return failure(QStringLiteral("The other device answered out of turn."));
}

PairingStep wrongPassword()
{
    return failure(QStringLiteral("The pairing passwords differ."), true);
}

} // namespace

QByteArray randomId()
{
    QByteArray bytes(kIdSize, '\0');
    if (vault::sodiumReady())
        ::randombytes_buf(bytes.data(), size_t(bytes.size()));
    return bytes;
}

PairingInitiator::PairingInitiator(const QString& password, const PairingParty& self,
                                   const QByteArray& peerId)
    : self_(self), peerId_(peerId), sessionId_(randomId()), scalar_(cpace::sampleScalar())
{
    // The UTF-8 password is needed only to build the generator and is wiped right after.
    QByteArray secret = password.toUtf8();
    QByteArray generator = cpace::calculateGenerator(secret, channelOf(self.managerId, peerId), sessionId_);
    // share_ goes into the request and later into the transcript; scalar_ is kept until the reply
    // arrives and is wiped in the destructor.
    share_ = cpace::scalarMultiply(scalar_, generator);
    cpace::wipe(secret);
    cpace::wipe(generator);
}

PairingInitiator::~PairingInitiator()
{
    cpace::wipe(scalar_);
}

QCborMap PairingInitiator::request() const
{
    QCborMap message = messageOf(kRequest);
    message[QStringLiteral("s")] = sessionId_;
    message[QStringLiteral("a")] = self_.managerId;
    message[QStringLiteral("b")] = peerId_;
    message[kShare] = share_;
    message[kData] = portsOf(self_);
    return message;
}

PairingStep PairingInitiator::receive(const QCborMap& message)
{
    // Until the responder has proved the key, only a reply is accepted; a refusal or any other
    // kind becomes a failure.
    if (!confirmed_)
        return kindOf(message) == kReply ? receiveReply(message) : unexpected(message);
    if (kindOf(message) != kPaired)
        return unexpected(message);
    PairingStep step;
    step.done = true;
    return step;
}

PairingStep PairingInitiator::receiveReply(const QCborMap& message)
{
    // Any field that is missing or of the wrong size makes the answer malformed.
    const std::optional<QByteArray> share = bytesField(message, kShare, cpace::kPointSize);
    const std::optional<QByteArray> data = bytesField(message, kData, kPortsSize);
    const std::optional<QByteArray> tag = bytesField(message, kTag, kTagSize);
    if (!share || !data || !tag)
        return failure(QStringLiteral("The other device's answer is malformed."));
    const std::optional<PairingParty> peer = partyOf(peerId_, *data);
    // An empty point means scalarMultiply rejected the peer's share.
    QByteArray point = cpace::scalarMultiply(scalar_, *share);
    if (!peer || point.isEmpty())
        return failure(QStringLiteral("The other device's answer is malformed."));
    const QByteArray ownData = portsOf(self_);
    // The transcript order (initiator share and data, then responder share and data) matches the
    // responder's call, so both derive the same key.
    QByteArray key = cpace::intermediateKey(
        sessionId_, point, cpace::initiatorResponderTranscript(share_, ownData, *share, *data));
    cpace::wipe(point);
    // The responder's tag covers its own share and data. A mismatch is reported as differing
    // passwords.
    const bool proved = cpace::tagsEqual(*tag, cpace::confirmationTag(sessionId_, key, *share, *data));
    PairingStep step;
    if (proved) {
        confirmed_ = true;
        // The key is kept before the own proof is sent, so it is already stored when the
        // responder, once convinced, connects with it.
        step.paired = PairedKey{sessionId_, *peer, pairKeyOf(sessionId_, key)};
        QCborMap confirmation = messageOf(kConfirmation);
        // A tag over the initiator's own share and data, which receiveConfirmation checks.
        confirmation[kTag] = cpace::confirmationTag(sessionId_, key, share_, ownData);
        step.send = confirmation;
    }
    cpace::wipe(key);
    // On failure the step is thrown away; the intermediate key has already been wiped on either
    // path.
    return proved ? step : wrongPassword();
}

PairingResponder::PairingResponder(const QString& password, const PairingParty& self)
    : password_(password.toUtf8()), self_(self)
{
}

PairingResponder::~PairingResponder()
{
    cpace::wipe(password_);
    cpace::wipe(key_);
}

PairingStep PairingResponder::receive(const QCborMap& message)
{
    // answered() turns true only after a request succeeds, so a failed request leaves the
    // responder still accepting a request.
    if (!answered())
        return kindOf(message) == kRequest ? receiveRequest(message) : unexpected(message);
    return kindOf(message) == kConfirmation ? receiveConfirmation(message) : unexpected(message);
}

PairingStep PairingResponder::receiveRequest(const QCborMap& message)
{
    const std::optional<QByteArray> sessionId = bytesField(message, QStringLiteral("s"), kIdSize);
    const std::optional<QByteArray> initiatorId = bytesField(message, QStringLiteral("a"), kIdSize);
    const std::optional<QByteArray> responderId = bytesField(message, QStringLiteral("b"), kIdSize);
    const std::optional<QByteArray> share = bytesField(message, kShare, cpace::kPointSize);
    const std::optional<QByteArray> data = bytesField(message, kData, kPortsSize);
    if (!sessionId || !initiatorId || !responderId || !share || !data)
        return failure(QStringLiteral("The pairing request is malformed."));
    // Refuses a request that names another responder or claims this manager's own id.
    if (*responderId != self_.managerId || *initiatorId == self_.managerId)
        return failure(QStringLiteral("The pairing request is meant for another device."));
    const std::optional<PairingParty> peer = partyOf(*initiatorId, *data);
    QByteArray generator =
        cpace::calculateGenerator(password_, channelOf(*initiatorId, self_.managerId), *sessionId);
    // A fresh scalar for each request; only the resulting share and key outlive this call.
    QByteArray scalar = cpace::sampleScalar();
    const QByteArray ownShare = cpace::scalarMultiply(scalar, generator);
    QByteArray point = cpace::scalarMultiply(scalar, *share);
    cpace::wipe(generator);
    cpace::wipe(scalar);
    // The peer is checked only here, after the generator and scalar are wiped, so they are wiped
    // on every path.
    if (!peer || point.isEmpty() || ownShare.isEmpty())
        return failure(QStringLiteral("The pairing request is malformed."));
    const QByteArray ownData = portsOf(self_);
    key_ = cpace::intermediateKey(*sessionId, point,
                                  cpace::initiatorResponderTranscript(*share, *data, ownShare, ownData));
    cpace::wipe(point);
    // State is stored only after every check passed; from here on answered() is true.
    sessionId_ = *sessionId;
    initiatorShare_ = *share;
    initiatorData_ = *data;
    peer_ = *peer;
    QCborMap reply = messageOf(kReply);
    reply[kShare] = ownShare;
    reply[kData] = ownData;
    // The responder proves the key first but keeps it only once the initiator has proved it back.
    reply[kTag] = cpace::confirmationTag(sessionId_, key_, ownShare, ownData);
    PairingStep step;
    step.send = reply;
    return step;
}

PairingStep PairingResponder::receiveConfirmation(const QCborMap& message)
{
    const std::optional<QByteArray> tag = bytesField(message, kTag, kTagSize);
    // A missing tag and a wrong tag both count as differing passwords.
    if (!tag ||
        !cpace::tagsEqual(*tag, cpace::confirmationTag(sessionId_, key_, initiatorShare_, initiatorData_)))
        return wrongPassword();
    PairingStep step;
    step.paired = PairedKey{sessionId_, peer_, pairKeyOf(sessionId_, key_)};
    step.done = true;
    // The "paired" message is what the initiator waits for once confirmed_ is set.
    step.send = messageOf(kPaired);
    return step;
}

QCborMap refusal(const QString& reason)
{
    QCborMap message = messageOf(kRefused);
    message[QStringLiteral("why")] = reason.left(kMaxReasonLength);
    return message;
}

QByteArray goodbyeTag(const vault::SecretKey& key, const QByteArray& managerId, const QByteArray& pairId)
{
    // The tag size and key size must be the sizes crypto_auth uses.
    static_assert(kGoodbyeTagSize == crypto_auth_BYTES && vault::SecretKey::kSize == crypto_auth_KEYBYTES);
    const QByteArray message = QByteArrayLiteral("Orvane goodbye") + managerId + pairId;
    QByteArray tag(kGoodbyeTagSize, '\0');
    ::crypto_auth(reinterpret_cast<unsigned char*>(tag.data()),
                  reinterpret_cast<const unsigned char*>(message.constData()), quint64(message.size()),
                  key.data());
    return tag;
}

} // namespace orvane::exchange
