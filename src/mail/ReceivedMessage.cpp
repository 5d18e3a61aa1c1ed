#include "mail/ReceivedMessage.h"

#include "mail/GMimeInclude.h"
#include "mail/GObjectPtr.h"
#include "mail/MailLibraries.h"

#include <QLocale>
#include <QSaveFile>
#include <QStringDecoder>
#include <QTimeZone>

#include <algorithm>
#include <array>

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

// A header shows on one line: a line break an encoded word carried becomes a blank.
QString oneLine(QString text)
{
    return text.replace(QStringLiteral("\r\n"), QStringLiteral(" "))
        .replace(u'\r', u' ')
        .replace(u'\n', u' ');
}

QStringList oneLineEach(QStringList texts)
{
    for (QString& text : texts)
        text = oneLine(text);
    return texts;
}

// The From header as written when it names no address GMime accepts, as a null sender ("MAILER DAEMON
// <>") does: its name is still worth showing.
QString senderOf(GMimeMessage* message)
{
    const QString sender = addressesOf(g_mime_message_get_from(message)).join(QStringLiteral(", "));
    const char* written = g_mime_object_get_header(GMIME_OBJECT(message), "From");
    if (!sender.isEmpty() || written == nullptr)
        return sender;
    return takeText(g_mime_utils_header_decode_text(nullptr, written)).trimmed();
}

void readHeaders(GMimeMessage* message, ReceivedMessage& out)
{
    out.date = dateOf(message);
    out.sender = oneLine(senderOf(message));
    out.recipients = oneLineEach(addressesOf(g_mime_message_get_addresses(message, GMIME_ADDRESS_TYPE_TO)));
    out.copies = oneLineEach(addressesOf(g_mime_message_get_addresses(message, GMIME_ADDRESS_TYPE_CC)));
    out.subject = oneLine(QString::fromUtf8(g_mime_message_get_subject(message)));
}

// What Windows-1252 puts at 0x80 to 0x9F, where ISO-8859-1 has invisible controls; the five places it
// leaves empty keep those controls.
constexpr std::array<char16_t, 32> kWindows1252High{
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

QString windows1252(const QByteArray& bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    std::transform(bytes.cbegin(), bytes.cend(), text.begin(), [](char byte) {
        const auto code = static_cast<unsigned char>(byte);
        return QChar(code >= 0x80 && code < 0xA0 ? kWindows1252High[code - 0x80] : char16_t(code));
    });
    return text;
}

// Text whose charset says nothing about its 8-bit bytes: UTF-8 when it is that, else Windows-1252, which
// gives every byte a character. Nothing is dropped.
QString undeclaredText(const QByteArray& bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8(bytes);
    return utf8.hasError() ? windows1252(bytes) : text;
}

bool declaresAscii(const char* charset)
{
    if (charset == nullptr || *charset == '\0')
        return true;
    for (const char* ascii : {"us-ascii", "ascii", "us", "ansi_x3.4-1968", "iso646-us"}) {
        if (g_ascii_strcasecmp(charset, ascii) == 0)
            return true;
    }
    return false;
}

QString lineFeedsOnly(QString text)
{
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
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

// The text of a part as Unicode. A text declared US-ASCII, or with no charset, may still hold 8-bit bytes,
// and one in a charset that cannot be converted comes out as no valid text: both take the fallback.
QString textOf(GMimeTextPart* part)
{
    if (declaresAscii(g_mime_text_part_get_charset(part)))
        return lineFeedsOnly(undeclaredText(contentOf(GMIME_PART(part))));
    char* text = g_mime_text_part_get_text(part);
    if (text != nullptr && g_utf8_validate(text, -1, nullptr))
        return lineFeedsOnly(takeText(text));
    g_free(text);
    return lineFeedsOnly(undeclaredText(contentOf(GMIME_PART(part))));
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
        // Without a boundary that can be found the whole body is the text before the first part.
        if (g_mime_multipart_get_count(multipart) == 0)
            out.text = lineFeedsOnly(undeclaredText(g_mime_multipart_get_prologue(multipart)));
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

bool isHeaderLine(const QByteArray& line)
{
    if (line.startsWith(' ') || line.startsWith('\t'))
        return true; // a header folded onto the next line
    const qsizetype colon = line.indexOf(':');
    return colon > 0 &&
           std::all_of(line.cbegin(), line.cbegin() + colon, [](char c) { return c > ' ' && c < 0x7f; });
}

// The body of a message whose header block has no blank line after it: everything from the first line
// that is no header. Empty when the header block does end in a blank line, or the message is all headers.
QByteArray bodyWithoutBlankLine(const QByteArray& raw)
{
    for (qsizetype at = 0; at < raw.size();) {
        const qsizetype lineFeed = raw.indexOf('\n', at);
        const qsizetype next = lineFeed < 0 ? raw.size() : lineFeed + 1;
        const QByteArray line = raw.sliced(at, next - at);
        if (line.trimmed().isEmpty())
            return {};
        if (!isHeaderLine(line))
            return raw.sliced(at);
        at = next;
    }
    return {};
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
    if (result.text.isEmpty() && result.attachments.empty())
        result.text = lineFeedsOnly(undeclaredText(bodyWithoutBlankLine(raw)));
    return result;
}

QString listDate(const QDateTime& date)
{
    if (!date.isValid())
        return {};
    return QLocale().toString(date.toLocalTime(), QStringLiteral("dd MMM yyyy hh:mm:ss"));
}

bool writeMessagePage(const QString& text, const QString& path, RemotePictures pictures)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // Before anything of the sender's: the policy loads nothing from elsewhere (pictures only once the
    // reader asked for them) and sends no form, and a link the reader clicks opens in a tab of its own, so
    // the message stays where it is.
    const QByteArray images =
        pictures == RemotePictures::Shown ? QByteArrayLiteral("data: cid: https: http:") : "data: cid:";
    file.write("\xEF\xBB\xBF<meta http-equiv=\"Content-Security-Policy\" "
               "content=\"default-src 'none'; img-src " +
               images +
               "; style-src 'unsafe-inline'; "
               "form-action 'none'; base-uri 'none'\">\r\n<base target=\"_blank\">\r\n");
    for (const QString& line : messageLines(text))
        file.write(line.toUtf8() + "\r\n");
    return file.commit();
}

} // namespace orvane::mail
