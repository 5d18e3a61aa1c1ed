/*
 * Builds the steps of a CPace exchange over ristretto255 with SHA-512 on libsodium:
 * length-prefixed encoding, the generator derived from the password, random scalars, checked
 * scalar multiplication, the transcript, the intermediate key and the confirmation tags. Each
 * step's output is an input to the next, from generator to shares to shared point to key to tags.
 * Buffers derived from secrets are wiped before the functions return.
 */
#include "exchange/Cpace.h"

#include "vault/KeyStore.h"

#include <sodium.h>

#include <algorithm>

namespace orvane::exchange::cpace {

namespace {

const QByteArray kDsi = QByteArrayLiteral("CPaceRistretto255");
constexpr int kHashBlockSize = 128; // SHA-512's input block (H.s_in_bytes)

// These tie the header's sizes to libsodium's, so a mismatch stops the build.
static_assert(kPointSize == crypto_core_ristretto255_BYTES);
static_assert(kScalarSize == crypto_core_ristretto255_SCALARBYTES);
static_assert(kKeySize == crypto_hash_sha512_BYTES);
static_assert(crypto_core_ristretto255_HASHBYTES == crypto_hash_sha512_BYTES);

const unsigned char* bytesOf(const QByteArray& bytes)
{
    return reinterpret_cast<const unsigned char*>(bytes.constData());
}

unsigned char* bytesOf(QByteArray& bytes)
{
    return reinterpret_cast<unsigned char*>(bytes.data());
}

QByteArray sha512(const QByteArray& message)
{
    QByteArray digest(crypto_hash_sha512_BYTES, '\0');
    ::crypto_hash_sha512(bytesOf(digest), bytesOf(message), quint64(message.size()));
    return digest;
}

} // namespace

QByteArray prependLength(const QByteArray& bytes)
{
    QByteArray out;
    quint64 length = quint64(bytes.size());
    // Seven bits at a time, lowest first, with the top bit set on every byte but the last: a
    // length of 300 gives 0xAC 0x02, and a length of 0 still gives one byte.
    do {
        const char low = char(length & 0x7f);
        length >>= 7;
        out.append(length == 0 ? low : char(low | 0x80));
    } while (length != 0);
    return out + bytes;
}

QByteArray lengthValueConcat(std::initializer_list<QByteArray> parts)
{
    QByteArray out;
    for (const QByteArray& part : parts)
        out += prependLength(part);
    return out;
}

QByteArray generatorString(const QByteArray& password, const QByteArray& channel, const QByteArray& sessionId)
{
    // Example: a 6-byte password takes 7 bytes with its length and the 17-byte DSI takes 18, so
    // the padding is 128 - 7 - 18 - 1 = 102 zeros. With the padding's own one-byte length, these
    // parts fill exactly 128 bytes. A password that leaves no room gets no padding rather than a
    // negative count.
    const qsizetype padding = std::max<qsizetype>(0, kHashBlockSize - prependLength(password).size() -
                                                         prependLength(kDsi).size() - 1);
    return lengthValueConcat({kDsi, password, QByteArray(padding, '\0'), channel, sessionId});
}

QByteArray calculateGenerator(const QByteArray& password, const QByteArray& channel,
                              const QByteArray& sessionId)
{
    QByteArray text = generatorString(password, channel, sessionId);
    QByteArray hash = sha512(text);
    QByteArray generator(kPointSize, '\0');
    ::crypto_core_ristretto255_from_hash(bytesOf(generator), bytesOf(hash));
    wipe(text);
    wipe(hash);
    return generator;
}

QByteArray sampleScalar()
{
    QByteArray scalar(kScalarSize, '\0');
    if (vault::sodiumReady())
        ::crypto_core_ristretto255_scalar_random(bytesOf(scalar));
    return scalar;
}

QByteArray scalarMultiply(const QByteArray& scalar, const QByteArray& point)
{
    if (scalar.size() != kScalarSize || point.size() != kPointSize || !vault::sodiumReady())
        return {};
    QByteArray product(kPointSize, '\0');
    // libsodium fails on an invalid point or an identity result; that failure, wrong sizes and an
    // unready library all give the empty array.
    if (::crypto_scalarmult_ristretto255(bytesOf(product), bytesOf(scalar), bytesOf(point)) != 0)
        return {};
    return product;
}

QByteArray initiatorResponderTranscript(const QByteArray& initiatorShare, const QByteArray& initiatorData,
                                        const QByteArray& responderShare, const QByteArray& responderData)
{
    return lengthValueConcat({initiatorShare, initiatorData}) +
           lengthValueConcat({responderShare, responderData});
}

QByteArray intermediateKey(const QByteArray& sessionId, const QByteArray& sharedPoint,
                           const QByteArray& transcript)
{
    // The transcript is appended without a further prefix, since its parts carry their lengths
    // already.
    QByteArray input = lengthValueConcat({kDsi + "_ISK", sessionId, sharedPoint}) + transcript;
    QByteArray key = sha512(input);
    wipe(input);
    return key;
}

QByteArray confirmationTag(const QByteArray& sessionId, const QByteArray& key, const QByteArray& share,
                           const QByteArray& associatedData)
{
    // The MAC key input is a plain concatenation without length prefixes.
    QByteArray macInput = QByteArrayLiteral("CPaceMac") + sessionId + key;
    QByteArray macKey = sha512(macInput);
    const QByteArray message = lengthValueConcat({share, associatedData});
    crypto_auth_hmacsha512_state state;
    QByteArray tag(crypto_auth_hmacsha512_BYTES, '\0');
    ::crypto_auth_hmacsha512_init(&state, bytesOf(macKey), size_t(macKey.size()));
    ::crypto_auth_hmacsha512_update(&state, bytesOf(message), quint64(message.size()));
    ::crypto_auth_hmacsha512_final(&state, bytesOf(tag));
    ::sodium_memzero(&state, sizeof state);
    wipe(macInput);
    wipe(macKey);
    return tag;
}

bool tagsEqual(const QByteArray& a, const QByteArray& b)
{
    // Tags of different sizes are unequal without any comparison; tags of equal size are compared
    // in time that does not depend on where they differ.
    return a.size() == b.size() && ::sodium_memcmp(a.constData(), b.constData(), size_t(a.size())) == 0;
}

void wipe(QByteArray& bytes)
{
    if (!bytes.isEmpty())
        ::sodium_memzero(bytes.data(), size_t(bytes.size()));
    bytes.clear();
}

} // namespace orvane::exchange::cpace
