#pragma once

#include "base/Result.h"

#include <QDateTime>
#include <QString>

namespace orvane::vault {
class PasswordCipher;
}

namespace orvane::mail {

// What the service granted: the access token for requests, the refresh token for a new access token
// without asking the user again, and when the access token runs out.
struct GmailTokens
{
    QString access;
    QString refresh;
    QDateTime expiry; // invalid when the service named no lifetime

    // The access token is there and has more than a minute left.
    bool accessUsable(const QDateTime& now) const;
};

// The tokens kept in `file` (section "tokens"). A value that cannot be decrypted (another key, damaged)
// reads as no token, so the user is simply asked to authorise again.
GmailTokens loadGmailTokens(const QString& file, vault::PasswordCipher& cipher);

// Keeps the tokens in `file`, encrypted, the file readable by the user alone.
Result<void> saveGmailTokens(const QString& file, const GmailTokens& tokens, vault::PasswordCipher& cipher);

} // namespace orvane::mail
