#pragma once

#include "mail/MailAccounts.h"
#include "mail/MailLibraries.h"
#include "mail/MailTransport.h"
#include "mail/OutgoingMail.h"
#include "mail/ZipAttachment.h"

#include <QString>

#include <optional>

namespace orvane::mail {

// Sends `mail` through the account's SMTP server, protected as the account chose: TLS from the first byte,
// STARTTLS that the server must offer, or none, where a password goes out only once the user confirmed
// it; a login only with simple login chosen. The
// envelope goes from the From address to every To and CC address. Blocking: call it off the
// user-interface thread. The connection is closed whatever happens. A failure tells the server's own reply,
// or the library's text.
Result<void> sendMail(const ActiveMailAccount& account, const OutgoingMail& mail, const TlsTrust& trust,
                      const std::optional<ConnectRoute>& route = std::nullopt);

// How a send with the zip option went: the zip step first, then the send.
struct ZippedSendResult
{
    ZipOutcome zip = ZipOutcome::Written;
    Result<void> result; // an archive that could not be written fails it, and nothing is sent
};

// Sends `mail`, its listed files first put into one zip archive at `zipPath` when one is given. An archive
// whose folder is missing sends the mail without attachments; an archive that cannot be written sends
// nothing and says why. Blocking, like sendMail.
ZippedSendResult sendZipped(const ActiveMailAccount& account, OutgoingMail mail,
                            const std::optional<QString>& zipPath, const TlsTrust& trust);

} // namespace orvane::mail
