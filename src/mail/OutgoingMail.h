#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include "base/Result.h"
#include "mail/ReceivedMessage.h"

#include <vector>

namespace orvane::mail {

// What the user composed, exactly: nothing from a message read earlier, nothing from an earlier send.
struct OutgoingMail
{
    QString from; // also the Reply-To
    QString to;   // address lists: ";" or "," between addresses, as typed
    QString cc;
    QString subject;
    QStringList bodyLines;       // the message text, one entry per line
    QStringList attachmentPaths; // files to attach, in order (already the zip when zipping)
    // Attachments of the message answered or forwarded, sent on as they came, after the files.
    std::vector<ReceivedAttachment> carriedAttachments;
};

// The addresses of a typed list: ";" and "," separate them outside quoted names and angle brackets;
// each is trimmed, and blank ones are dropped.
QStringList splitAddressList(const QString& text);

// The bare addresses of a typed list (no names, groups opened), as the mail envelope carries them.
QStringList mailboxAddresses(const QString& text);

// Why the file at `path` cannot be attached; empty when it can. Only regular files are read, so a pipe or
// a device named in the list can neither stall nor exhaust the send.
QString attachmentProblem(const QString& path);

// The message as MIME text with CR LF line ends: a UTF-8 quoted-printable text part, and after it one
// base64 part per attachment (the files, then the carried ones) in a multipart/mixed body. It fails when an
// attachment cannot be read.
Result<QByteArray> buildMessage(const OutgoingMail& mail, const QDateTime& date);

} // namespace orvane::mail
