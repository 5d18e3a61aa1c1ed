#include "exchange/ReceivedPayloads.h"

#include "base/Text.h"
#include "mail/MailAccounts.h"
#include "store/TableFile.h"
#include "vault/PasswordCipher.h"

#include <QFile>
#include <QStringDecoder>
#include <QUrl>

namespace orvane::exchange {

namespace {

constexpr int kAccountLines = 12;

} // namespace

QStringList payloadLines(const QByteArray& bytes)
{
    // A byte-order mark at the start picks the encoding; when there is none, UTF-8 is assumed.
    const auto encoding = QStringConverter::encodingForData(bytes).value_or(QStringConverter::Utf8);
    QStringDecoder decode(encoding);
    QString text = decode(bytes);
    // A mark that is still there after decoding is dropped, so it never becomes part of the first
    // line, which for a page payload is the address.
    if (text.startsWith(QChar::ByteOrderMark))
        text.remove(0, 1);
    // An empty payload gives no lines rather than one empty line.
    if (text.isEmpty())
        return {};
    // One final newline ends the last line instead of starting an empty one: "a\nb\n" gives "a"
    // and "b", while "a\n\n" gives "a" and "".
    if (text.endsWith(u'\n'))
        text.chop(1);
    QStringList lines = text.split(u'\n');
    // Both \n and \r\n line ends are accepted; a lone \r inside a line stays in it.
    for (QString& line : lines)
        if (line.endsWith(u'\r'))
            line.chop(1);
    return lines;
}

std::optional<QString> pageAddress(const QByteArray& bytes)
{
    const QStringList lines = payloadLines(bytes);
    if (lines.isEmpty())
        return std::nullopt;
    const QString address = trimmedText(lines.first());
    // In StrictMode, text that QUrl would otherwise repair makes the URL invalid. The scheme is
    // compared in lower case, so "HTTPS" passes, and the trimmed text as sent is returned, not
    // QUrl's re-encoded form.
    const QUrl url(address, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (url.isValid() && !url.host().isEmpty() && (scheme == u"http" || scheme == u"https"))
        return address;
    return std::nullopt;
}

Result<void> keepReceivedFile(const QString& path, const store::TableLayout& layout, const QByteArray& bytes)
{
    // The bytes go to a side file next to path, are read back through readReceived so that only
    // rows the layout accepts survive, and the side file is removed whether or not that worked. A
    // failed write or read leaves the file at path as it was.
    const QString arriving = path + QStringLiteral(".received");
    QFile file(arriving);
    const bool written = file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
    file.close();
    const Result<store::TableContent> read = written ? store::tablefile::readReceived(arriving, layout)
                                                     : Failure{QStringLiteral("it could not be stored")};
    QFile::remove(arriving);
    if (!read)
        return Failure{read.error()};
    // writeWhole takes plain pointers, so the records are still owned by read, which lives until
    // the function returns.
    std::vector<const store::Record*> rows;
    for (const auto& row : read->records)
        rows.push_back(row.get());
    return store::tablefile::writeWhole(path, layout, rows, read->nextKey);
}

Result<ExchangeRows> exchangeRows(const QString& path, const store::TableLayout& layout)
{
    // A missing file is not an error; it gives an empty row list.
    if (!QFile::exists(path))
        return ExchangeRows();
    Result<store::TableContent> read = store::tablefile::readReceived(path, layout);
    if (!read)
        return Failure{QStringLiteral("%1 could not be read: %2").arg(path, read.error())};
    return std::move(read.value().records);
}

QString payloadAccountName(const QStringList& lines)
{
    return lines.size() > 1 ? trimmedText(lines[1]) : QString();
}

QString payloadValue(const QStringList& lines, int field)
{
    return trimmedText(lines.value(field + 1));
}

Result<AccountValues> accountValues(const QStringList& lines, vault::PasswordCipher& cipher)
{
    // Fewer than 12 lines refuses the whole payload, even when the missing lines would all have
    // been blank.
    if (lines.size() < kAccountLines)
        return Failure{QStringLiteral("The EMail Account sent holds %1 lines instead of %2.")
                           .arg(lines.size())
                           .arg(kAccountLines)};
    AccountValues read;
    for (int line = 2; line < kAccountLines; ++line) {
        // A blank line adds no pair, so the stored value of that field stays as it is.
        if (trimmedText(lines[line]).isEmpty())
            continue;
        const int field = line - 1;
        if (field == mail::PopPortField || field == mail::SmtpPortField) {
            bool whole = false;
            // The trimmed text must parse as a whole int: " 110 " passes, while "110a" refuses the
            // whole payload.
            const int port = trimmedText(lines[line]).toInt(&whole);
            if (!whole)
                return Failure{
                    QStringLiteral("The port \"%1\" of the EMail Account sent is not a whole number.")
                        .arg(lines[line])};
            read.emplace_back(field, port);
        } else if (field == mail::PopPasswordField || field == mail::SmtpPasswordField) {
            // Passwords and other text fields are stored untrimmed, so blanks around them are
            // kept. If encryption fails, the whole payload is refused, not just that field.
            const Result<QString> sealed = cipher.encryptPassword(lines[line]);
            if (!sealed)
                return Failure{QStringLiteral("The EMail Account sent was not stored: ") + sealed.error()};
            read.emplace_back(field, *sealed);
        } else {
            read.emplace_back(field, lines[line]);
        }
    }
    return read;
}

} // namespace orvane::exchange
