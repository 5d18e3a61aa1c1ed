#pragma once

#include "vault/KeyStore.h"

#include <chrono>

namespace orvane::vault {

// The key in the system keyring (QtKeychain: the Secret Service or KWallet), as binary data under the
// service "Orvane" and the name "passwords-key". The keyring answers asynchronously; each question waits
// for its answer in a local event loop, which keeps the windows working meanwhile. A look-up waits at most
// `timeout`, so a keyring service that is missing or stuck never hangs the program; saving a key may make
// the keyring ask the user (the password of a new keyring, an unlock), so it waits `promptTimeout`, the
// time a person needs. Needs a running QCoreApplication; without one the keyring counts as unavailable.
class KeychainKeyStore final : public KeyStore
{
public:
    static constexpr std::chrono::milliseconds kDefaultTimeout{5000};
    static constexpr std::chrono::milliseconds kPromptTimeout{180000};

    explicit KeychainKeyStore(std::chrono::milliseconds timeout = kDefaultTimeout,
                              std::chrono::milliseconds promptTimeout = kPromptTimeout);

    // Reads the key; creates and saves a new one when the keyring answers that it holds none.
    Result<SecretKey> key() override;

    enum class Status
    {
        Found,      // the key is in `result`
        Missing,    // the keyring answered and holds no key
        Failed,     // the keyring answered with a refusal or a damaged key (see `result.error`)
        Unavailable // no keyring service answered in time
    };
    struct Lookup
    {
        Status status = Status::Unavailable;
        Result<SecretKey> result = Failure{};
    };
    // What the keyring holds, without creating anything. `mayAsk`: the keyring may ask the user first (a
    // locked keyring that holds the key), so the answer is awaited as long as a save's.
    Lookup lookUp(bool mayAsk = false) const;
    // Saves a new random key in the keyring and answers it.
    Result<SecretKey> create() const;

private:
    std::chrono::milliseconds timeout_;
    std::chrono::milliseconds promptTimeout_;
};

} // namespace orvane::vault
