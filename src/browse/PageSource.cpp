/*
 * Fetches a page's source over its own network manager and decodes the bytes into text; findNext
 * adds one step of a text search. fetch cancels any running request, then starts a GET that
 * watches its size and hands the reply to finish, which emits fetched or failed. Only the reply
 * held in reply_ may emit anything; older replies are aborted and only deleted.
 */
#include "browse/PageSource.h"

#include "browse/AddressRules.h"

#include <QNetworkAccessManager>
#include <QNetworkCookieJar>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QStringDecoder>

namespace orvane::browse {

namespace {

// Sent as the Accept header, preferring HTML and XHTML over other types.
constexpr char kSourceAccept[] = "text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8";
constexpr char kSourceUserAgent[] = "Mozilla/3.0 (compatible; Indy Library)";
// A server that stops sending for this long ends the fetch instead of leaving the window waiting.
constexpr int kTransferTimeoutMs = 30000;
// A larger source is not fetched whole: a page that never ends must not use up the memory.
constexpr qint64 kMaxSourceBytes = 128 * 1024 * 1024;

QByteArray charsetOf(const QByteArray& contentType)
{
    // For "text/html; charset=\"UTF-8\"" this answers UTF-8: the key is matched in any case, and
    // the quotes around the value are removed.
    for (const QByteArray& parameter : contentType.split(';')) {
        const QByteArray p = parameter.trimmed();
        if (p.toLower().startsWith("charset="))
            return p.mid(8).trimmed().replace('"', "").replace('\'', "");
    }
    return {};
}

// Browsers read these labels as Windows-1252, and pages labelled so rely on it for € and quotes.
QByteArray browserCharset(const QByteArray& label)
{
    const QByteArray lower = label.toLower();
    for (const char* alias : {"iso-8859-1", "iso8859-1", "latin1", "us-ascii", "ascii"}) {
        if (lower == alias)
            return "windows-1252";
    }
    return label;
}

} // namespace

FindStep findNext(QStringView text, qsizetype position, QStringView needle)
{
    // position counts from 1, and one outside the text finds nothing. The answer holds the 0-based
    // start, the needle's length and at + 2, the 1-based position just after the match's first
    // character. Searching "abab" for "ab" from 1 gives start 0 and next 2; from 2 it gives start
    // 2 and next 4.
    const qsizetype from = position - 1;
    const qsizetype at = from < 0 || from >= text.size() ? -1 : text.indexOf(needle, from, Qt::CaseSensitive);
    if (at < 0)
        return {};
    return {true, at, needle.size(), at + 2};
}

QString decodePageText(const QByteArray& bytes, const QByteArray& contentType)
{
    // Decides in this order: a byte-order mark, the header's charset, an HTML charset declaration,
    // valid UTF-8, and last windows-1252.
    if (const std::optional<QStringConverter::Encoding> marked = QStringConverter::encodingForData(bytes))
        return QStringDecoder(*marked).decode(bytes);
    if (const QByteArray charset = charsetOf(contentType); !charset.isEmpty()) {
        // A label no decoder knows gives an invalid decoder, and the search falls through to the
        // declaration in the HTML.
        QStringDecoder named(browserCharset(charset).constData());
        if (named.isValid())
            return named.decode(bytes);
    }
    QStringDecoder declared = QStringDecoder::decoderForHtml(bytes);
    // UTF-8 is excluded here because decoderForHtml also answers UTF-8 when nothing is declared;
    // such text goes to the strict check below.
    if (declared.isValid() && QByteArray(declared.name()) != "UTF-8") {
        QStringDecoder asBrowsersRead(browserCharset(declared.name()).constData());
        return (asBrowsersRead.isValid() ? asBrowsersRead : declared).decode(bytes);
    }
    // Stateless: an incomplete sequence at the end is an error too, not the start of more bytes.
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    // Bytes that do not form valid UTF-8 set hasError, and the text is then read as windows-1252.
    const QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    return QStringDecoder("windows-1252").decode(bytes);
}

PageSourceFetcher::PageSourceFetcher(QObject* parent)
    : QObject(parent), network_(new QNetworkAccessManager(this))
{
    // Cookies from source fetches stay in this jar, which is deleted together with network_.
    network_->setCookieJar(new QNetworkCookieJar(network_));
}

PageSourceFetcher::~PageSourceFetcher()
{
    cancel();
}

void PageSourceFetcher::fetch(const QString& address)
{
    // cancel clears reply_ first, so when the aborted reply finishes, finish sees it as dropped
    // and emits nothing for it.
    cancel();
    const QUrl url = engineUrl(address);
    const QString scheme = url.scheme().toLower();
    // Other schemes, or an address that does not parse, end at once with failed and no request.
    if (!url.isValid() || !(scheme == u"http" || scheme == u"https" || scheme == u"file")) {
        emit failed(QStringLiteral("There is no source to show for \"%1\": only web pages (http:// and "
                                   "https://) and local files (File:) have one.")
                        .arg(address));
        return;
    }
    QNetworkRequest request(url);
    request.setRawHeader("Accept", kSourceAccept);
    request.setHeader(QNetworkRequest::UserAgentHeader, QByteArray(kSourceUserAgent));
    // Redirects are followed, but not from https to http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setTransferTimeout(kTransferTimeoutMs);
    // Reset for each fetch; only the progress handler below sets it.
    tooLarge_ = false;
    QNetworkReply* reply = network_->get(request);
    reply_ = reply;
    connect(reply, &QNetworkReply::downloadProgress, this, [this, reply](qint64 received, qint64 total) {
        // Both the bytes received and the size the server announces are checked. reply == reply_
        // ignores progress from a reply dropped for a newer fetch.
        if (reply == reply_ && (received > kMaxSourceBytes || total > kMaxSourceBytes)) {
            tooLarge_ = true;
            reply->abort();
        }
    });
    // address is captured by value, so the message names what this fetch asked for even after
    // later fetches.
    connect(reply, &QNetworkReply::finished, this, [this, reply, address] { finish(reply, address); });
}

void PageSourceFetcher::cancel()
{
    // reply_ is cleared before abort, because abort emits finished at once, and finish must then
    // treat that reply as dropped.
    if (QNetworkReply* running = reply_.data()) {
        reply_ = nullptr;
        running->abort();
    }
}

void PageSourceFetcher::finish(QNetworkReply* reply, const QString& address)
{
    // Every reply is deleted later, current or dropped, because it is still sending the signal
    // that called this.
    reply->deleteLater();
    if (reply != reply_)
        return; // dropped for a newer fetch
    reply_ = nullptr;
    // tooLarge_ is checked before the error, because the abort itself leaves the reply with an
    // error.
    if (tooLarge_)
        emit failed(QStringLiteral("The source of %1 is larger than %2 MB and is not shown.")
                        .arg(address)
                        .arg(kMaxSourceBytes / (1024 * 1024)));
    else if (reply->error() != QNetworkReply::NoError)
        emit failed(failureText(*reply, address));
    else
        emit fetched(decodePageText(reply->readAll(), reply->rawHeader("Content-Type")));
}

QString PageSourceFetcher::failureText(QNetworkReply& reply, const QString& address)
{
    const int status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // With a status of 400 or more the server's status line is reported. Replies without an HTTP
    // status, such as network errors, use errorString.
    if (status >= 400) {
        const QString reason =
            QString::fromLatin1(reply.attribute(QNetworkRequest::HttpReasonPhraseAttribute).toByteArray());
        return QStringLiteral("The server answered \"%1 %2\" for %3: it sent no page source.")
            .arg(QString::number(status), reason, address);
    }
    return QStringLiteral("The source of %1 could not be fetched:\n%2").arg(address, reply.errorString());
}

} // namespace orvane::browse
