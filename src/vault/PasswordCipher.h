#pragma once

#include "vault/KeyStore.h"

#include <QString>

#include <optional>

namespace orvane::vault {

// Whether a stored value has the encrypted form below (a value a person typed into a file has not).
bool isEncryptedPassword(const QString& stored);

// Encrypts the site and mail passwords for storing, and decrypts them again.
//
// Stored form: "v1:" followed by base64 (RFC 4648, with padding) of nonce (24 bytes), ciphertext and tag
// (16 bytes), made by XChaCha20-Poly1305 (IETF, libsodium) over the password's UTF-8 bytes, with a fresh
// random nonce for every value and the text "v1:" as associated data. An empty password is stored as an
// empty text, the same as a row without a password, so it needs no key.
//
// The key comes from the key store on first use, not before (asking the keyring may show a prompt), and
// is kept for the life of this object; a key that could not be had is asked for again next time.
class PasswordCipher
{
public:
    explicit PasswordCipher(KeyStore& keys);

    // The form to store (empty for an empty password), or why the password could not be encrypted:
    // nothing may be stored then.
    Result<QString> encryptPassword(const QString& plain);
    // The password of a stored value. A value that fails authentication (another key, damaged, cut short,
    // not base64, an unknown version) answers why, and never a password.
    Result<QString> decryptPassword(const QString& stored);

private:
    Result<const SecretKey*> key();

    KeyStore& keys_;
    std::optional<SecretKey> key_;
};

} // namespace orvane::vault
