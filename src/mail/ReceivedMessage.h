#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <vector>

namespace orvane::mail {

// One attached file of a received message.
struct ReceivedAttachment
{
    QString
        name; // as the message gives it (RFC 2231 and RFC 2047 decoded); outside input, see AttachmentNames.h
    QByteArray bytes; // the content, transfer encoding undone
};

// A message fetched from the mailbox, decoded.
struct ReceivedMessage
{
    QDateTime date;         // invalid when the message has no readable Date header
    QString sender;         // the From header as name and address
    QStringList recipients; // the To addresses
    QStringList copies;     // the CC addresses
    QString subject;
    // What the message text shows: the last text part (plain or HTML) of the message, or the body of a
    // message without parts. Lines end in "\n".
    QString text;
    QString html; // the last HTML part; empty when there is none
    std::vector<ReceivedAttachment> attachments;
};

// A listed message as the message list shows it; `id` names it in its mailbox.
struct MessageHeader
{
    QString id;
    QString date; // as listDate writes it
    QString sender;
    QString subject;
};

// Parses a message as the server sends it (CR LF lines). Headers alone, as TOP n 0 gives them, are enough
// for the date, the sender and the subject. Text of any declared charset comes out as Unicode.
ReceivedMessage parseMessage(const QByteArray& raw);

// The lines of a message text as a text box holds it: a final line break ends the last line rather than
// starting an empty one, so a reply does not grow a line each time it goes out.
QStringList messageLines(const QString& text);

// A date as the message list and the read message show it: "dd MMM yyyy hh:mm:ss" in local time, with the
// user's short month name ("05 Mar 2026 14:07:09"); empty for an invalid date.
QString listDate(const QDateTime& date);

// Whether a message page may show pictures from the network: only once the reader asked for them, since
// a remote picture tells its sender that and when the message was read.
enum class RemotePictures
{
    Blocked,
    Shown
};

// Writes the message text as a page the browser can show: every line followed by CR LF, in UTF-8 behind a
// byte-order mark (which the browser trusts over any charset the text itself declares) and behind a policy
// that runs no script and fetches nothing (no remote picture unless `pictures` says so, no style sheet),
// since the text is the sender's and the page is opened from a local file. The file is replaced whole or
// left as it was; false when it could not be written.
bool writeMessagePage(const QString& text, const QString& path,
                      RemotePictures pictures = RemotePictures::Blocked);

} // namespace orvane::mail
