#pragma once

#include "mail/ReceivedMessage.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace orvane::mail {

// One page of the inbox as the service lists it: the messages' identifiers, newest first, and the token
// that asks for the page after it (empty on the last page).
struct GmailPage
{
    QStringList ids;
    QString nextPageToken;
};

// The service's answers, read. Each is empty (or nullopt) when the answer is not what the service sends.
std::optional<GmailPage> parseGmailPage(const QByteArray& json);
// A message fetched with its headers only ("metadata"): the Date header, else the time the service
// received it.
std::optional<MessageHeader> parseGmailHeader(const QByteArray& json);
// A message fetched whole ("raw"), decoded as mail from the mailbox is.
std::optional<ReceivedMessage> parseGmailRawMessage(const QByteArray& json);

// The request that sends a finished RFC 2822 message.
QByteArray gmailSendRequest(const QByteArray& mime);

// The error the service gave in its answer, or empty.
QString gmailErrorMessage(const QByteArray& json);

// An address box as the send leaves it: ending with ";" unless it is empty.
QString closedRecipientList(const QString& box);

} // namespace orvane::mail
