#include "mail/SmtpSender.h"

#include "base/Text.h"
#include "mail/MailTransport.h"

#include <QByteArrayView>
#include <QDateTime>
#include <QFileInfo>

#include <algorithm>
#include <cstring>
#include <memory>

namespace orvane::mail {

namespace {

constexpr long kConnectTimeoutSeconds = 30;
// A server that moves less than a byte a second for a minute is taken for dead.
constexpr long kLowSpeedBytesPerSecond = 1;
constexpr long kLowSpeedSeconds = 60;

struct CurlEasyCleanup
{
    void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
};
struct CurlUrlCleanup
{
    void operator()(CURLU* url) const { curl_url_cleanup(url); }
};
struct CurlListFree
{
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
using CurlEasy = std::unique_ptr<CURL, CurlEasyCleanup>;
using CurlUrl = std::unique_ptr<CURLU, CurlUrlCleanup>;
using CurlList = std::unique_ptr<curl_slist, CurlListFree>;

CurlList curlList(const QStringList& items)
{
    curl_slist* head = nullptr;
    for (const QString& item : items) {
        curl_slist* longer = curl_slist_append(head, item.toUtf8().constData());
        if (longer == nullptr) {
            curl_slist_free_all(head);
            return nullptr;
        }
        head = longer;
    }
    return CurlList(head);
}

// The server's replies as libcurl reports them. The last one before the connection closes explains a
// refusal in the server's words: libcurl says goodbye (QUIT) before it reports the failure.
class ServerReplies
{
public:
    void take(QByteArrayView data)
    {
        for (const QByteArray& piece : data.toByteArray().split('\n')) {
            const QByteArray line = piece.trimmed();
            if (line.isEmpty())
                continue;
            reply_ << QString::fromUtf8(line);
            if (line.size() >= 4 && line.at(3) == '-') // "250-" goes on, "250 " ends a reply
                continue;
            if (!line.startsWith("221"))
                last_ = reply_;
            reply_.clear();
        }
    }
    // The last reply when it refused (4xx or 5xx); empty otherwise.
    QString refusal() const
    {
        const bool refused =
            !last_.isEmpty() && (last_.first().startsWith(u'4') || last_.first().startsWith(u'5'));
        return refused ? last_.join(u'\n') : QString();
    }

private:
    QStringList reply_; // the lines so far of a reply that goes on
    QStringList last_;
};

// Everything libcurl reads from while one message goes out.
struct Transfer
{
    QByteArray message;
    qsizetype uploaded = 0;
    CurlList recipients;
    CurlList connectTo;
    ServerReplies replies;
    char errorText[CURL_ERROR_SIZE] = {};
};

size_t readMessage(char* buffer, size_t size, size_t count, void* transfer)
{
    auto* t = static_cast<Transfer*>(transfer);
    const qsizetype length = std::min(qsizetype(size * count), t->message.size() - t->uploaded);
    std::memcpy(buffer, t->message.constData() + t->uploaded, size_t(length));
    t->uploaded += length;
    return size_t(length);
}

// Only what the server says is kept: what goes out holds the login.
int takeServerReply(CURL*, curl_infotype type, char* data, size_t size, void* transfer)
{
    if (type == CURLINFO_HEADER_IN)
        static_cast<Transfer*>(transfer)->replies.take(QByteArrayView(data, qsizetype(size)));
    return 0;
}

// The server's address as URL parts, so a server name holding URL syntax cannot change where mail goes.
Result<CurlUrl> smtpUrl(const QString& host, int port, TransportSecurity security)
{
    CurlUrl url(curl_url());
    CURLUcode code = curl_url_set(url.get(), CURLUPART_SCHEME,
                                  security == TransportSecurity::ImplicitTls ? "smtps" : "smtp", 0);
    if (code == CURLUE_OK)
        code = curl_url_set(url.get(), CURLUPART_HOST, host.toUtf8().constData(), 0);
    if (code == CURLUE_OK)
        code = curl_url_set(url.get(), CURLUPART_PORT, QByteArray::number(port).constData(), 0);
    if (code == CURLUE_OK)
        return url;
    return Failure{QStringLiteral("The SMTP server \"%1\" on port %2 cannot be used: %3")
                       .arg(host)
                       .arg(port)
                       .arg(QString::fromUtf8(curl_url_strerror(code)))};
}

bool hasControlCharacter(const QString& text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c < u' ' || c == u'\x7f'; });
}

// MAIL FROM and RCPT TO: the bare addresses of From and of To and CC. BCC does not exist here.
Result<void> setEnvelope(CURL* curl, const OutgoingMail& mail, Transfer& transfer)
{
    const QStringList senders = mailboxAddresses(mail.from);
    QStringList recipients = mailboxAddresses(mail.to) + mailboxAddresses(mail.cc);
    recipients.removeDuplicates();
    if (recipients.isEmpty()) // libcurl would ask for HELP instead and call that a success
        return Failure{QStringLiteral("There is no address in To or CC to send the message to.")};
    for (const QString& address : senders + recipients) {
        if (hasControlCharacter(address))
            return Failure{QStringLiteral("The address \"%1\" holds control characters.").arg(address)};
    }
    const QString sender = senders.isEmpty() ? QString() : senders.first();
    curl_easy_setopt(curl, CURLOPT_MAIL_FROM, (u'<' + sender + u'>').toUtf8().constData());
    for (QString& recipient : recipients)
        recipient = u'<' + recipient + u'>';
    transfer.recipients = curlList(recipients);
    curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, transfer.recipients.get());
    return {};
}

void setConnection(CURL* curl, CURLU* url, TransportSecurity security,
                   const std::optional<ConnectRoute>& route, Transfer& transfer)
{
    curl_easy_setopt(curl, CURLOPT_CURLU, url);
    if (security == TransportSecurity::StartTls)
        curl_easy_setopt(curl, CURLOPT_USE_SSL, long(CURLUSESSL_ALL));
    if (route) {
        transfer.connectTo = curlList({QStringLiteral("::%1:%2").arg(route->host).arg(route->port)});
        curl_easy_setopt(curl, CURLOPT_CONNECT_TO, transfer.connectTo.get());
    }
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, kConnectTimeoutSeconds);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, kLowSpeedBytesPerSecond);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, kLowSpeedSeconds);
}

// libcurl logs in whenever a user name is set, so "None" sets none at all. With one, it takes the best
// mechanism the server offers.
void setLogin(CURL* curl, const ActiveMailAccount& account)
{
    if (account.authType != SmtpAuth::SimpleLogin)
        return;
    curl_easy_setopt(curl, CURLOPT_USERNAME, account.smtpAccount.toUtf8().constData());
    curl_easy_setopt(curl, CURLOPT_PASSWORD, account.smtpPassword.toUtf8().constData());
}

void setUpload(CURL* curl, Transfer& transfer)
{
    curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(curl, CURLOPT_READFUNCTION, readMessage);
    curl_easy_setopt(curl, CURLOPT_READDATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_INFILESIZE_LARGE, curl_off_t(transfer.message.size()));
    // libcurl hands the server's replies only to a debug function, and calls that only when verbose.
    curl_easy_setopt(curl, CURLOPT_DEBUGFUNCTION, takeServerReply);
    curl_easy_setopt(curl, CURLOPT_DEBUGDATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_VERBOSE, 1L);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, transfer.errorText);
}

Result<void> perform(CURL* curl, Transfer& transfer)
{
    const CURLcode code = curl_easy_perform(curl);
    if (code == CURLE_OK)
        return {};
    // The server's refusal of STARTTLS is not the reason: the missing encryption is.
    if (code == CURLE_USE_SSL_FAILED)
        return Failure{curlErrorText(code, transfer.errorText)};
    const QString refusal = transfer.replies.refusal();
    return Failure{refusal.isEmpty() ? curlErrorText(code, transfer.errorText) : refusal};
}

} // namespace

Result<void> sendMail(const ActiveMailAccount& account, const OutgoingMail& mail, const TlsTrust& trust,
                      const std::optional<ConnectRoute>& route)
{
    initMailLibraries();
    Transfer transfer;
    Result<QByteArray> message = buildMessage(mail, QDateTime::currentDateTime());
    if (!message)
        return Failure{message.error()};
    transfer.message = std::move(message).value();
    if (sendsPasswordInClear(account, MailProtocol::Smtp) && !account.clearLoginConfirmed)
        return Failure{QString::fromLatin1(kClearLoginNotConfirmed)};
    const TransportSecurity security = account.smtpSecurity;
    const Result<CurlUrl> url = smtpUrl(trimmedText(account.smtpServer), account.smtpPort, security);
    if (!url)
        return Failure{url.error()};
    const CurlEasy curl(curl_easy_init());
    if (!curl)
        return Failure{QStringLiteral("The mail library could not start a connection.")};
    if (Result<void> trusted = applyTlsTrust(curl.get(), trust); !trusted)
        return trusted;
    if (Result<void> envelope = setEnvelope(curl.get(), mail, transfer); !envelope)
        return envelope;
    setConnection(curl.get(), url->get(), security, route, transfer);
    setLogin(curl.get(), account);
    setUpload(curl.get(), transfer);
    return perform(curl.get(), transfer);
}

ZippedSendResult sendZipped(const ActiveMailAccount& account, OutgoingMail mail,
                            const std::optional<QString>& zipPath, const TlsTrust& trust)
{
    ZipOutcome zip = ZipOutcome::Written;
    if (zipPath && !mail.attachmentPaths.isEmpty()) {
        const Result<ZipOutcome> zipped = createZipAttachment(*zipPath, mail.attachmentPaths);
        if (!zipped)
            return {ZipOutcome::Written, Failure{zipped.error()}};
        zip = *zipped;
        mail.attachmentPaths.clear();
        if (zip == ZipOutcome::Written && QFileInfo::exists(*zipPath))
            mail.attachmentPaths << *zipPath;
    }
    return {zip, sendMail(account, mail, trust)};
}

} // namespace orvane::mail
