/*
 * Builds the MIME text of an outgoing message with GMime and reads typed address lists.
 * buildMessage first assembles the body: the text part, then each attachment file it reads, then
 * the carried attachments, stopping at the first file that cannot be read. It then fills in the
 * headers and writes everything out with CR LF line ends. Address text always passes through
 * splitAddressList before GMime parses it, and the entry points that parse with GMime start the
 * libraries first.
 */
#include "mail/OutgoingMail.h"

#include "base/Log.h"
#include "base/Text.h"
#include "mail/MailLibraries.h"

#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>

#include "mail/GObjectPtr.h"

namespace orvane::mail {

namespace {

// GMime reads ";" as the end of a group and drops what follows, so the list reaches it with "," only.
GObjectPtr<InternetAddressList> parseAddressList(const QString& text)
{
    const QByteArray normalised = splitAddressList(text).join(u',').toUtf8();
    InternetAddressList* parsed = internet_address_list_parse(nullptr, normalised.constData());
    // A failed parse becomes an empty list, so callers never get null.
    return GObjectPtr<InternetAddressList>(parsed != nullptr ? parsed : internet_address_list_new());
}

void collectMailboxes(InternetAddressList* list, QStringList& addresses)
{
    for (int i = 0; i < internet_address_list_length(list); ++i) {
        InternetAddress* address = internet_address_list_get_address(list, i);
        // Groups are opened recursively, so only bare mailbox addresses, in the IDN form GMime
        // gives, are collected.
        if (INTERNET_ADDRESS_IS_GROUP(address))
            collectMailboxes(internet_address_group_get_members(INTERNET_ADDRESS_GROUP(address)), addresses);
        else
            addresses << QString::fromUtf8(
                internet_address_mailbox_get_idn_addr(INTERNET_ADDRESS_MAILBOX(address)));
    }
}

void addAddresses(GMimeMessage* message, GMimeAddressType type, const QString& text)
{
    // The parsed addresses are appended to the header's existing list; the temporary parse result
    // is released at the end of the statement.
    internet_address_list_append(g_mime_message_get_addresses(message, type), parseAddressList(text).get());
}

void setDate(GMimeMessage* message, const QDateTime& date)
{
    // The offset from UTC, in seconds, keeps the sender's zone in the Date header; only whole
    // seconds are passed, so milliseconds are dropped.
    GTimeZone* zone = g_time_zone_new_offset(date.offsetFromUtc());
    const QDate day = date.date();
    const QTime time = date.time();
    GDateTime* moment =
        g_date_time_new(zone, day.year(), day.month(), day.day(), time.hour(), time.minute(), time.second());
    g_mime_message_set_date(message, moment);
    // Both GLib objects are released only after GMime has been given the date.
    g_date_time_unref(moment);
    g_time_zone_unref(zone);
}

// The identifier names the sender's own domain, as its mail server would.
void setMessageId(GMimeMessage* message, const QString& from)
{
    const QStringList senders = mailboxAddresses(from);
    const QString domain = senders.isEmpty() ? QString() : senders.first().section(u'@', 1);
    gchar* id =
        g_mime_utils_generate_message_id(domain.isEmpty() ? "localhost" : domain.toUtf8().constData());
    g_mime_message_set_message_id(message, id);
    g_free(id);
}

// Every line ends in CR LF, the last one too, as a text is canonically sent.
GObjectPtr<GMimeObject> textPart(const QStringList& lines)
{
    QString text;
    for (const QString& line : lines)
        text += line + QStringLiteral("\r\n");
    GMimeTextPart* part = g_mime_text_part_new_with_subtype("plain");
    g_mime_text_part_set_text(part, text.toUtf8().constData());
    g_mime_text_part_set_charset(part, "utf-8");
    // Quoted-printable leaves plain ASCII lines readable and encodes the other UTF-8 bytes.
    g_mime_part_set_content_encoding(GMIME_PART(part), GMIME_CONTENT_ENCODING_QUOTEDPRINTABLE);
    return GObjectPtr<GMimeObject>(GMIME_OBJECT(part));
}

QByteArray readAttachment(const QString& path, QString& error)
{
    // The path is checked first, so a missing path, a folder or a device is refused before any
    // open.
    error = attachmentProblem(path);
    if (!error.isEmpty())
        return {};
    QFile file(path);
    QByteArray bytes;
    if (file.open(QIODevice::ReadOnly))
        bytes = file.readAll();
    // A failed open and a failed read both leave an error, and the caller then drops the bytes.
    if (file.error() != QFileDevice::NoError)
        error = QStringLiteral("The attachment %1 could not be read: %2").arg(path, file.errorString());
    return bytes;
}

// One attachment: named without its folder, typed by the name's extension.
GObjectPtr<GMimeObject> attachmentPart(const QString& name, const QByteArray& bytes)
{
    // Only the extension is looked at, never the content; "report.pdf" gives "application" and
    // "pdf", and a name the database does not know gets its default type.
    const QString type = QMimeDatabase().mimeTypeForFile(name, QMimeDatabase::MatchExtension).name();
    GMimePart* part = g_mime_part_new_with_type(type.section(u'/', 0, 0).toUtf8().constData(),
                                                type.section(u'/', 1).toUtf8().constData());
    // Only the last path component reaches the header, so the sender's folders are not shown.
    g_mime_part_set_filename(part, QFileInfo(name).fileName().toUtf8().constData());
    GObjectPtr<GMimeStream> stream(
        g_mime_stream_mem_new_with_buffer(bytes.constData(), size_t(bytes.size())));
    GObjectPtr<GMimeDataWrapper> content(
        g_mime_data_wrapper_new_with_stream(stream.get(), GMIME_CONTENT_ENCODING_DEFAULT));
    g_mime_part_set_content(part, content.get());
    // Every attachment is sent as base64, whether it is text or binary.
    g_mime_part_set_content_encoding(part, GMIME_CONTENT_ENCODING_BASE64);
    return GObjectPtr<GMimeObject>(GMIME_OBJECT(part));
}

// The text alone, or the text and the attachments in a multipart/mixed body.
GObjectPtr<GMimeObject> messageBody(const OutgoingMail& mail, QString& error)
{
    GObjectPtr<GMimeObject> text = textPart(mail.bodyLines);
    // With no attachments of either kind, the text part alone is the body, with no multipart
    // wrapper.
    if (mail.attachmentPaths.isEmpty() && mail.carriedAttachments.empty())
        return text;
    GObjectPtr<GMimeObject> mixed(GMIME_OBJECT(g_mime_multipart_new_with_subtype("mixed")));
    g_mime_multipart_add(GMIME_MULTIPART(mixed.get()), text.get());
    for (const QString& path : mail.attachmentPaths) {
        const QByteArray bytes = readAttachment(path, error);
        // The first unreadable file ends the build with a null body and its error; later files are
        // not tried.
        if (!error.isEmpty())
            return nullptr;
        g_mime_multipart_add(GMIME_MULTIPART(mixed.get()), attachmentPart(path, bytes).get());
    }
    for (const ReceivedAttachment& carried : mail.carriedAttachments)
        g_mime_multipart_add(GMIME_MULTIPART(mixed.get()), attachmentPart(carried.name, carried.bytes).get());
    return mixed;
}

QByteArray mimeText(GMimeMessage* message)
{
    GMimeFormatOptions* options = g_mime_format_options_new();
    // DOS newline format gives the CR LF line ends that mail carries on the wire.
    g_mime_format_options_set_newline_format(options, GMIME_NEWLINE_FORMAT_DOS);
    const GObjectPtr<GMimeStream> stream(g_mime_stream_mem_new());
    g_mime_object_write_to_stream(GMIME_OBJECT(message), options, stream.get());
    g_mime_format_options_free(options);
    const GByteArray* bytes = g_mime_stream_mem_get_byte_array(GMIME_STREAM_MEM(stream.get()));
    // The bytes are copied out while the stream, which holds the GByteArray, is still alive.
    return QByteArray(reinterpret_cast<const char*>(bytes->data), qsizetype(bytes->len));
}

} // namespace

QStringList splitAddressList(const QString& text)
{
    QStringList addresses;
    QString address;
    // These flags track three states: inside a quoted name, just after a backslash inside one, and
    // between angle brackets.
    bool quoted = false;
    bool escaped = false;
    bool bracketed = false;
    const auto take = [&] {
        const QString trimmed = trimmedText(address);
        if (!trimmed.isEmpty())
            addresses << trimmed;
        address.clear();
    };
    for (const QChar c : text) {
        // An escaped character is kept as it is, so \" inside a name does not close the quote.
        if (escaped)
            escaped = false;
        else if (quoted && c == u'\\')
            escaped = true;
        else if (c == u'"' && !bracketed)
            quoted = !quoted;
        else if (!quoted && (c == u'<' || c == u'>'))
            bracketed = c == u'<';
        else if (!quoted && !bracketed && (c == u';' || c == u',')) {
            take();
            // The separator itself is kept in neither address.
            continue;
        }
        address += c;
    }
    take();
    return addresses;
}

QStringList mailboxAddresses(const QString& text)
{
    // GMime must be started before the parse; repeated calls only pass the once check.
    initMailLibraries();
    QStringList addresses;
    collectMailboxes(parseAddressList(text).get(), addresses);
    return addresses;
}

QString attachmentProblem(const QString& path)
{
    const QFileInfo file(path);
    if (!file.exists())
        return QStringLiteral("The attachment %1 does not exist.").arg(path);
    if (!file.isFile())
        return QStringLiteral("The attachment %1 is not a file.").arg(path);
    return {};
}

Result<QByteArray> buildMessage(const OutgoingMail& mail, const QDateTime& date)
{
    initMailLibraries();
    QString error;
    const GObjectPtr<GMimeObject> body = messageBody(mail, error);
    // The body is built before the message, so a failing attachment returns before any header is
    // written.
    if (!body) {
        qCWarning(logMail).noquote() << "the message was not built:" << error;
        return Failure{error};
    }
    const GObjectPtr<GMimeMessage> message(g_mime_message_new(TRUE));
    // An empty From or Reply-To is not allowed: without a sender the web-mail service puts in the
    // signed-in address itself.
    if (trimmedText(mail.from).isEmpty()) {
        // Removing both headers leaves the message with no sender headers at all.
        for (const char* sender : {"From", "Reply-To"})
            g_mime_object_remove_header(GMIME_OBJECT(message.get()), sender);
    } else {
        addAddresses(message.get(), GMIME_ADDRESS_TYPE_FROM, mail.from);
        addAddresses(message.get(), GMIME_ADDRESS_TYPE_REPLY_TO, mail.from);
    }
    // To is always added, even when blank; Cc is added only when it holds text.
    addAddresses(message.get(), GMIME_ADDRESS_TYPE_TO, mail.to);
    if (!trimmedText(mail.cc).isEmpty())
        addAddresses(message.get(), GMIME_ADDRESS_TYPE_CC, mail.cc);
    g_mime_message_set_subject(message.get(), mail.subject.toUtf8().constData(), "utf-8");
    setDate(message.get(), date);
    // The Message-Id domain comes from the same From text, so an empty From gives a "localhost"
    // id.
    setMessageId(message.get(), mail.from);
    g_mime_message_set_mime_part(message.get(), body.get());
    return mimeText(message.get());
}

} // namespace orvane::mail
