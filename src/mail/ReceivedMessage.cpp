#include "mail/ReceivedMessage.h"

#include "mail/GMimeInclude.h"
#include "mail/GObjectPtr.h"
#include "mail/MailLibraries.h"

#include <QLocale>
#include <QSaveFile>
#include <QTimeZone>

#include <cstring>

namespace orvane::mail {

namespace {

// A string GMime made for us.
QString takeText(char* text)
{
    const QString result = QString::fromUtf8(text);
    g_free(text);
    return result;
}

QDateTime dateOf(GMimeMessage* message)
{
    GDateTime* date = g_mime_message_get_date(message);
    if (date == nullptr)
        return {};
    const int offsetSeconds = int(g_date_time_get_utc_offset(date) / G_TIME_SPAN_SECOND);
    return QDateTime::fromSecsSinceEpoch(g_date_time_to_unix(date), QTimeZone(offsetSeconds));
}

QStringList addressesOf(InternetAddressList* list)
{
    QStringList addresses;
    const int count = list != nullptr ? internet_address_list_length(list) : 0;
    for (int i = 0; i < count; ++i)
        addresses << takeText(
            internet_address_to_string(internet_address_list_get_address(list, i), nullptr, FALSE));
    return addresses;
}

void readHeaders(GMimeMessage* message, ReceivedMessage& out)
{
    out.date = dateOf(message);
    out.sender = addressesOf(g_mime_message_get_from(message)).join(QStringLiteral(", "));
    out.recipients = addressesOf(g_mime_message_get_addresses(message, GMIME_ADDRESS_TYPE_TO));
    out.copies = addressesOf(g_mime_message_get_addresses(message, GMIME_ADDRESS_TYPE_CC));
    out.subject = QString::fromUtf8(g_mime_message_get_subject(message));
}

// The text of a part as Unicode. Text without a usable charset that is not UTF-8 is taken in the charset
// GMime judges most likely, so that old 8-bit mail is not shown as replacement characters.
QString textOf(GMimeTextPart* part)
{
    char* text = g_mime_text_part_get_text(part);
    if (text == nullptr)
        return {};
    if (!g_utf8_validate(text, -1, nullptr)) {
        char* decoded = g_mime_utils_decode_8bit(nullptr, text, strlen(text));
        g_free(text);
        text = decoded;
    }
    return takeText(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

QByteArray bytesOf(GMimeStream* stream)
{
    const GByteArray* bytes = g_mime_stream_mem_get_byte_array(GMIME_STREAM_MEM(stream));
    return QByteArray(reinterpret_cast<const char*>(bytes->data), qsizetype(bytes->len));
}

// The content of a part with its transfer encoding undone.
QByteArray contentOf(GMimePart* part)
{
    GMimeDataWrapper* content = g_mime_part_get_content(part);
    if (content == nullptr)
        return {};
    const GObjectPtr<GMimeStream> stream(g_mime_stream_mem_new());
    g_mime_data_wrapper_write_to_stream(content, stream.get());
    return bytesOf(stream.get());
}

// A forwarded message kept whole, as it would be saved from a mail program.
QByteArray messageBytesOf(GMimeMessagePart* part)
{
    GMimeMessage* message = g_mime_message_part_get_message(part);
    if (message == nullptr)
        return {};
    const GObjectPtr<GMimeStream> stream(g_mime_stream_mem_new());
    g_mime_object_write_to_stream(GMIME_OBJECT(message), nullptr, stream.get());
    return bytesOf(stream.get());
}

QString fileNameOf(GMimeObject* part)
{
    const char* name = GMIME_IS_PART(part)
                           ? g_mime_part_get_filename(GMIME_PART(part))
                           : g_mime_object_get_content_disposition_parameter(part, "filename");
    return QString::fromUtf8(name);
}

bool isAttachedFile(GMimePart* part)
{
    return g_mime_part_get_filename(part) != nullptr || g_mime_part_is_attachment(part);
}

// Walks the parts in order, as they stand in the message: each text part replaces the text, each other
// part is an attached file. A part that names no file still gets a name, so that it can be saved.
void collectParts(GMimeObject* part, ReceivedMessage& out)
{
    if (GMIME_IS_MULTIPART(part)) {
        GMimeMultipart* multipart = GMIME_MULTIPART(part);
        for (int i = 0; i < g_mime_multipart_get_count(multipart); ++i)
            collectParts(g_mime_multipart_get_part(multipart, i), out);
        return;
    }
    if (GMIME_IS_MESSAGE_PART(part)) {
        const QString name = fileNameOf(part);
        out.attachments.push_back({name.isEmpty() ? QStringLiteral("message.eml") : name,
                                   messageBytesOf(GMIME_MESSAGE_PART(part))});
        return;
    }
    if (!GMIME_IS_PART(part))
        return;
    if (GMIME_IS_TEXT_PART(part) && !isAttachedFile(GMIME_PART(part))) {
        out.text = textOf(GMIME_TEXT_PART(part));
        if (g_mime_content_type_is_type(g_mime_object_get_content_type(part), "text", "html"))
            out.html = out.text;
        return;
    }
    const QString name = fileNameOf(part);
    out.attachments.push_back(
        {name.isEmpty() ? QStringLiteral("attachment") : name, contentOf(GMIME_PART(part))});
}

} // namespace

QStringList messageLines(const QString& text)
{
    QStringList lines = text.split(u'\n');
    if (lines.size() > 1 && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

ReceivedMessage parseMessage(const QByteArray& raw)
{
    initMailLibraries();
    ReceivedMessage result;
    const GObjectPtr<GMimeStream> stream(
        g_mime_stream_mem_new_with_buffer(raw.constData(), size_t(raw.size())));
    const GObjectPtr<GMimeParser> parser(g_mime_parser_new_with_stream(stream.get()));
    const GObjectPtr<GMimeMessage> message(g_mime_parser_construct_message(parser.get(), nullptr));
    if (!message)
        return result;
    readHeaders(message.get(), result);
    if (GMimeObject* body = g_mime_message_get_mime_part(message.get()))
        collectParts(body, result);
    return result;
}

QString listDate(const QDateTime& date)
{
    if (!date.isValid())
        return {};
    return QLocale().toString(date.toLocalTime(), QStringLiteral("dd MMM yyyy hh:mm:ss"));
}

bool writeMessagePage(const QString& text, const QString& path)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write("\xEF\xBB\xBF<meta http-equiv=\"Content-Security-Policy\" "
               "content=\"script-src 'none'; object-src 'none'; frame-src 'none'; base-uri 'none'\">\r\n");
    for (const QString& line : messageLines(text))
        file.write(line.toUtf8() + "\r\n");
    return file.commit();
}

} // namespace orvane::mail
