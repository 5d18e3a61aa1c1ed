/*
 * Encrypts passwords with XChaCha20-Poly1305 and decrypts them, using a key fetched from a
 * KeyStore on first need and then cached. Encrypting puts a random nonce at the head of one
 * buffer, writes ciphertext and tag after it, and base64-encodes the result behind the version
 * prefix. Decrypting strips the prefix, decodes, checks the minimum length and authenticates with
 * the same prefix as associated data. Once a plaintext buffer exists, a Wiped guard zeroes it on
 * every return.
 */
#include "vault/PasswordCipher.h"

#include <QByteArray>

#include <sodium.h>

namespace orvane::vault {

namespace {

constexpr char kVersion[] = "v1:";
// sizeof counts the trailing NUL, so the prefix is 3 bytes.
constexpr size_t kVersionSize = sizeof kVersion - 1;
constexpr size_t kNonceSize = crypto_aead_xchacha20poly1305_ietf_NPUBBYTES;
constexpr size_t kTagSize = crypto_aead_xchacha20poly1305_ietf_ABYTES;
static_assert(SecretKey::kSize == crypto_aead_xchacha20poly1305_ietf_KEYBYTES);

const auto* bytesOf(const char* text)
{
    return reinterpret_cast<const unsigned char*>(text);
}

// Wipes a buffer that held a password once it goes out of scope.
class Wiped
{
public:
    explicit Wiped(QByteArray& bytes) : bytes_(bytes) {}
    ~Wiped() { ::sodium_memzero(bytes_.data(), size_t(bytes_.size())); }
    Wiped(const Wiped&) = delete;
    Wiped& operator=(const Wiped&) = delete;

private:
    QByteArray& bytes_;
};

QString unreadableText()
{
    return QStringLiteral("The stored password cannot be read: it is damaged or was saved with another key.");
}

// Nonce, ciphertext and tag of a stored value; empty when the value is not of the form this version
// writes.
QByteArray sealedBytes(const QString& stored)
{
    auto decoded = QByteArray::fromBase64Encoding(stored.mid(kVersionSize).toLatin1(),
                                                  QByteArray::AbortOnBase64DecodingErrors);
    // A value shorter than nonce plus tag (24 + 16 = 40 bytes) holds no message and is refused
    // here. This keeps the size subtraction in decryptPassword from going below zero.
    if (!decoded || size_t(decoded.decoded.size()) < kNonceSize + kTagSize)
        return {};
    return decoded.decoded;
}

} // namespace

bool isEncryptedPassword(const QString& stored)
{
    return stored.startsWith(QLatin1String(kVersion));
}

PasswordCipher::PasswordCipher(KeyStore& keys) : keys_(keys) {}

Result<const SecretKey*> PasswordCipher::key()
{
    // A cached key is answered at once. A failed fetch leaves key_ empty, so the next call asks
    // the store again.
    if (key_)
        return &*key_;
    if (!sodiumReady())
        return Failure{QStringLiteral("The cipher library cannot start.")};
    Result<SecretKey> fetched = keys_.key();
    if (!fetched)
        return Failure{fetched.error()};
    key_ = std::move(fetched).value();
    return &*key_;
}

Result<QString> PasswordCipher::encryptPassword(const QString& plain)
{
    // An empty password maps to an empty text without touching the key store, so no keyring prompt
    // appears for it.
    if (plain.isEmpty())
        return QString();
    const Result<const SecretKey*> found = key();
    if (!found)
        return Failure{found.error()};
    const SecretKey* secret = *found;
    QByteArray message = plain.toUtf8();
    const Wiped wipeMessage(message);
    // The buffer holds the nonce, then ciphertext as long as the message, then the tag. A 5-byte
    // password seals to 45 bytes, which is 60 base64 characters, or 63 with the prefix.
    QByteArray sealed(qsizetype(kNonceSize + size_t(message.size()) + kTagSize), Qt::Uninitialized);
    auto* nonce = reinterpret_cast<unsigned char*>(sealed.data());
    ::randombytes_buf(nonce, kNonceSize);
    ::crypto_aead_xchacha20poly1305_ietf_encrypt(nonce + kNonceSize, nullptr, bytesOf(message.constData()),
                                                 size_t(message.size()), bytesOf(kVersion), kVersionSize,
                                                 nullptr, nonce, secret->data());
    return QLatin1String(kVersion) + QString::fromLatin1(sealed.toBase64());
}

Result<QString> PasswordCipher::decryptPassword(const QString& stored)
{
    if (stored.isEmpty())
        return QString();
    // The prefix is checked before the key is fetched, so a value typed by hand fails without
    // asking the keyring.
    if (!stored.startsWith(QLatin1String(kVersion)))
        return Failure{QStringLiteral("The stored password is in a form this program does not know.")};
    const QByteArray sealed = sealedBytes(stored);
    if (sealed.isEmpty())
        return Failure{unreadableText()};
    const Result<const SecretKey*> found = key();
    if (!found)
        return Failure{found.error()};
    const SecretKey* secret = *found;
    const auto* nonce = bytesOf(sealed.constData());
    // Ciphertext length is the sealed size minus nonce and tag; the length passed from nonce +
    // kNonceSize still includes the tag at its end.
    QByteArray message(qsizetype(size_t(sealed.size()) - kNonceSize - kTagSize), Qt::Uninitialized);
    const Wiped wipeMessage(message);
    // A nonzero return means the tag did not verify, whether from a wrong key, altered bytes or
    // altered associated data, and no text is returned.
    if (::crypto_aead_xchacha20poly1305_ietf_decrypt(
            reinterpret_cast<unsigned char*>(message.data()), nullptr, nullptr, nonce + kNonceSize,
            size_t(sealed.size()) - kNonceSize, bytesOf(kVersion), kVersionSize, nonce, secret->data()) != 0)
        return Failure{unreadableText()};
    return QString::fromUtf8(message);
}

} // namespace orvane::vault
