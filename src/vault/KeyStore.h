#pragma once

#include "base/Result.h"

#include <QString>

#include <array>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>

namespace orvane::vault {

// Starts libsodium once for the whole program (safe from any thread); false when it cannot run, and then
// nothing may be encrypted or decrypted.
bool sodiumReady();

// The 32 bytes of the key that encrypts the stored passwords. Every copy is wiped from memory when it
// goes, so the key does not linger in freed memory.
class SecretKey
{
public:
    static constexpr std::size_t kSize = 32;

    SecretKey() = default;
    SecretKey(const SecretKey&) = default;
    SecretKey& operator=(const SecretKey&) = default;
    ~SecretKey();

    // A new key from the system's random source (libsodium).
    static SecretKey random();

    unsigned char* data() { return bytes_.data(); }
    const unsigned char* data() const { return bytes_.data(); }

private:
    std::array<unsigned char, kSize> bytes_{};
};

// Where the key of the stored passwords is kept. The first use creates a new random key and saves it; an
// existing key is never replaced, since every password stored with it would become unreadable.
class KeyStore
{
public:
    virtual ~KeyStore() = default;
    // The key, or why it cannot be had, in words for the user.
    virtual Result<SecretKey> key() = 0;
};

// The key in the file "passwords.key" of a folder that belongs to the user (the program's configuration
// folder, apart from the data files, so a copy of the data folder does not carry the key along). The file
// and the folder, when this creates them, are the user's alone (0600 and 0700). A key file of the wrong
// size, not a plain file, owned by someone else or open to other users is refused, and left as it is.
class KeyFileStore final : public KeyStore
{
public:
    explicit KeyFileStore(const QString& folder);

    Result<SecretKey> key() override;
    bool exists() const;
    const QString& path() const { return path_; }

private:
    Result<SecretKey> read() const;
    Result<SecretKey> create() const;

    QString path_;
};

// The key store of the user: the system keyring where it keeps the key, otherwise the key file in
// `configFolder`. Nothing is asked or read until the key is first needed. `tell` hears, once, why a
// keyring that answered could not keep the key and where the key is kept instead.
std::unique_ptr<KeyStore> userKeyStore(const QString& configFolder,
                                       std::function<void(const QString&)> tell = {});

} // namespace orvane::vault
