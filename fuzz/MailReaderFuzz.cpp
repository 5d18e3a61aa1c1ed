// Feeds arbitrary bytes to the reader of received mail, as a POP3 server or the web-mail service hands a
// message over: anyone can send one. It must give a message or an empty one, never a crash, an endless loop
// or a read outside the bytes, no header it shows may span lines, and no attachment name it yields may be
// saved outside the attachments folder.
#include "mail/AttachmentNames.h"
#include "mail/ReceivedMessage.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    const orvane::mail::ReceivedMessage message = orvane::mail::parseMessage(bytes);
    const QStringList shownOnOneLine =
        QStringList{message.sender, message.subject} + message.recipients + message.copies;
    for (const QString& header : shownOnOneLine) {
        if (header.contains(u'\n') || header.contains(u'\r'))
            __builtin_trap();
    }
    for (const orvane::mail::ReceivedAttachment& attachment : message.attachments) {
        const QString name = orvane::mail::safeAttachmentName(attachment.name);
        if (name.contains(u'/') || name.contains(u'\\') || name == QLatin1String("..") ||
            name == QLatin1String("."))
            __builtin_trap();
    }
    return 0;
}
