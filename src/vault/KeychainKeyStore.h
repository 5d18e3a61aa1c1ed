#pragma once

#include "vault/KeyStore.h"

#include <chrono>

namespace orvane::vault {

// The key in the system keyring (QtKeychain: the Secret Service or KWallet), as binary data under the
// service "Orvane" and the name "passwords-key". The keyring answers asynchronously; each question waits
// for its answer in a local event loop, at most `timeout`, so a keyring service that is missing or stuck
// never hangs the program. Needs a running QCoreApplication; without one the keyring counts as
// unavailable.
class KeychainKeyStore final : public KeyStore
{
public:
    static constexpr std::chrono::milliseconds kDefaultTimeout{5000};

    explicit KeychainKeyStore(std::chrono::milliseconds timeout = kDefaultTimeout);

    // Reads the key; creates and saves a new one when the keyring answers that it holds none.
    KeyResult key() override;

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
        KeyResult result;
    };
    // What the keyring holds, without creating anything.
    Lookup lookUp() const;
    // Saves a new random key in the keyring and answers it.
    KeyResult create() const;

private:
    std::chrono::milliseconds timeout_;
};

} // namespace orvane::vault
