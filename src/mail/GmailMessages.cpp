/*
 * Turns the mail service's JSON answers into the program's message types, and builds the JSON body
 * that sends a message. Every reader first goes through jsonObject, so an answer that is not a
 * JSON object gives nullopt, or an empty string for errors. Listed identifiers pass through
 * plainIdentifier because they later go into request paths. A headers-only answer is rebuilt as a
 * text header block and handed to parseMessage, the same reader a raw message goes through, so
 * From, Subject and Date decode alike on both paths.
 */
#include "mail/GmailMessages.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace orvane::mail {

namespace {

// Malformed JSON, a top-level array and a bare scalar all give nullopt, because none of them is an
// object document.
std::optional<QJsonObject> jsonObject(const QByteArray& json)
{
    const QJsonDocument document = QJsonDocument::fromJson(json);
    if (!document.isObject())
        return std::nullopt;
    return document.object();
}

// Identifiers go into request paths, so only the service's own alphabet is taken.
bool plainIdentifier(const QString& id)
{
    // An empty id fails. isLetterOrNumber alone would pass non-ASCII letters, so the code point
    // must also be below 128. For example "18c2a_f-9" passes and "a/b" fails.
    return !id.isEmpty() && std::all_of(id.cbegin(), id.cend(), [](QChar c) {
        return (c.isLetterOrNumber() && c.unicode() < 128) || c == u'-' || c == u'_';
    });
}

// The named headers as a header block, so that the same reader decodes them as any mail's.
QByteArray headerBlock(const QJsonArray& headers)
{
    QByteArray block;
    // Only From, Subject and Date are kept, in the order the service lists them. A repeated header
    // gives one line for each occurrence.
    for (const QJsonValue& header : headers) {
        const QString name = header[QLatin1String("name")].toString();
        if (name.compare(QLatin1String("From"), Qt::CaseInsensitive) == 0 ||
            name.compare(QLatin1String("Subject"), Qt::CaseInsensitive) == 0 ||
            name.compare(QLatin1String("Date"), Qt::CaseInsensitive) == 0) {
            // A header value never spans lines here; a line break in it would start a header of its own.
            QString value = header[QLatin1String("value")].toString();
            value.replace(u'\r', u' ').replace(u'\n', u' ');
            // For example name "Subject" and value "Hi" give "Subject: Hi\r\n"; the name keeps the
            // casing the service sent.
            block += name.toUtf8() + ": " + value.toUtf8() + "\r\n";
        }
    }
    // The empty line ends the header block, so the reader sees headers and an empty body. An empty
    // array gives only "\r\n".
    return block + "\r\n";
}

} // namespace

std::optional<GmailPage> parseGmailPage(const QByteArray& json)
{
    const std::optional<QJsonObject> answer = jsonObject(json);
    if (!answer)
        return std::nullopt;
    GmailPage page;
    // A missing "messages" key, as on an empty inbox, reads as an empty array, so the page parses
    // with no ids.
    for (const QJsonValue& message : (*answer)[QLatin1String("messages")].toArray()) {
        const QString id = message[QLatin1String("id")].toString();
        // An id that fails the check is dropped alone; the rest of the page is kept.
        if (plainIdentifier(id))
            page.ids << id;
    }
    // A missing token reads as an empty string, which marks the last page.
    page.nextPageToken = (*answer)[QLatin1String("nextPageToken")].toString();
    return page;
}

std::optional<MessageHeader> parseGmailHeader(const QByteArray& json)
{
    const std::optional<QJsonObject> answer = jsonObject(json);
    // An answer without a usable id is refused whole, since the id is what later requests use.
    if (!answer || !plainIdentifier((*answer)[QLatin1String("id")].toString()))
        return std::nullopt;
    const QJsonArray headers = (*answer)[QLatin1String("payload")][QLatin1String("headers")].toArray();
    const ReceivedMessage message = parseMessage(headerBlock(headers));
    // internalDate is a decimal string of milliseconds since the epoch. A missing or non-numeric
    // value gives 0, the epoch itself. It is used only when the Date header did not parse.
    const QDateTime received = QDateTime::fromMSecsSinceEpoch(
        (*answer)[QLatin1String("internalDate")].toString().toLongLong(), Qt::UTC);
    return MessageHeader{(*answer)[QLatin1String("id")].toString(),
                         listDate(message.date.isValid() ? message.date : received), message.sender,
                         message.subject};
}

std::optional<ReceivedMessage> parseGmailRawMessage(const QByteArray& json)
{
    const std::optional<QJsonObject> answer = jsonObject(json);
    if (!answer)
        return std::nullopt;
    // The base64url alphabet is used, and AbortOnBase64DecodingErrors makes a stray character fail
    // the decode instead of being skipped.
    const QByteArray::FromBase64Result raw = QByteArray::fromBase64Encoding(
        (*answer)[QLatin1String("raw")].toString().toLatin1(),
        QByteArray::Base64UrlEncoding | QByteArray::AbortOnBase64DecodingErrors);
    // A missing "raw" field reads as an empty string, decodes to nothing, and is refused here.
    if (!raw || raw.decoded.isEmpty())
        return std::nullopt;
    return parseMessage(raw.decoded);
}

QByteArray gmailSendRequest(const QByteArray& mime)
{
    // The whole message is base64url-encoded, padding kept since OmitTrailingEquals is not given,
    // into the single field "raw".
    const QJsonObject request{
        {QStringLiteral("raw"), QString::fromLatin1(mime.toBase64(QByteArray::Base64UrlEncoding))}};
    return QJsonDocument(request).toJson(QJsonDocument::Compact);
}

QString gmailErrorMessage(const QByteArray& json)
{
    const std::optional<QJsonObject> answer = jsonObject(json);
    if (!answer)
        return {};
    // API errors nest the text as {"error": {"message": ...}}; the token service's flat form is
    // handled below.
    const QJsonValue error = (*answer)[QLatin1String("error")];
    if (error.isObject())
        return error[QLatin1String("message")].toString();
    // The token service answers {"error": "invalid_grant", "error_description": "..."}.
    const QString description = (*answer)[QLatin1String("error_description")].toString();
    // With neither shape present, both reads give empty, so the result is empty.
    return description.isEmpty() ? error.toString() : description;
}

QString closedRecipientList(const QString& box)
{
    return box.isEmpty() || box.endsWith(u';') ? box : box + u';';
}

} // namespace orvane::mail
