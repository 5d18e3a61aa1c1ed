/*
 * Serves an OAuth-style web-mail API over plain HTTP on a local port for tests. serve() parses
 * each connection's bytes into a Request once the whole body has arrived. route() then dispatches
 * by path to the consent, token or mailbox handlers, and the Answer is written back before the
 * connection closes. consent() records a pending code with its PKCE challenge and redirect
 * address; exchangeCode() consumes it, and grantTokens() issues the access and refresh tokens that
 * mailbox calls then require. The inbox, the sent list and the counters are public, so tests seed
 * data and inspect what happened.
 */
#include "mail/GmailStandIn.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>
#include <QTcpSocket>
#include <QUrlQuery>

namespace orvane::test {

namespace {

// Prefix of every mailbox call; route() strips it, so handlers see paths like messages or
// messages/m2/trash.
constexpr char kApi[] = "/gmail/v1/users/me/";

QByteArray json(const QJsonObject& object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// OAuth-style error body with the code as a plain string, for example {"error":"invalid_client"}.
QByteArray error(const char* code)
{
    return json({{QStringLiteral("error"), QString::fromLatin1(code)}});
}

// API-style error: the message sits inside an error object rather than being a plain string.
QByteArray apiError(const char* message)
{
    return json(
        {{QStringLiteral("error"), QJsonObject{{QStringLiteral("message"), QString::fromLatin1(message)}}}});
}

// Form fields, "+" read as a space as forms write it.
QUrlQuery formFields(const QByteArray& body)
{
    // QUrlQuery does not treat + as a space, so it is replaced first; a literal plus arrives as
    // %2B and survives until decoding.
    QByteArray text = body;
    text.replace('+', ' ');
    return QUrlQuery(QString::fromUtf8(text));
}

QString field(const QUrlQuery& query, const char* name)
{
    // FullyDecoded turns percent escapes back into characters, so values compare equal to what the
    // client sent.
    return query.queryItemValue(QString::fromLatin1(name), QUrl::FullyDecoded);
}

QByteArray headerOf(const QByteArray& raw, const QByteArray& name)
{
    // Looks only above the blank line that ends the headers and matches names without regard to
    // case. The value is trimmed, which also drops the trailing carriage return; for example,
    // subject matches Subject: Message 3 and gives Message 3.
    for (const QByteArray& line : raw.left(raw.indexOf("\r\n\r\n")).split('\n'))
        if (line.toLower().startsWith(name.toLower() + ':'))
            return line.mid(name.size() + 1).trimmed();
    return {};
}

const char* reason(int status)
{
    // Any status not listed gets the phrase Not Found, which matches the 404s that route and
    // message produce.
    switch (status) {
    case 200:
        return "OK";
    case 302:
        return "Found";
    case 400:
        return "Bad Request";
    case 401:
        return "Unauthorized";
    default:
        return "Not Found";
    }
}

} // namespace

GmailStandIn::GmailStandIn(QString clientId, QString clientSecret)
    : clientId_(std::move(clientId)), clientSecret_(std::move(clientSecret))
{
    // Each socket is the context of its own connections, so they go with it, and deleteLater frees
    // it once the peer disconnects. Every readyRead runs serve again until a whole request is
    // there.
    connect(this, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* socket = nextPendingConnection()) {
            connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { serve(socket); });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
    // Port 0 lets the system pick a free port; url() and writeSettings() read it back through
    // serverPort().
    listen(QHostAddress::LocalHost, 0);
}

QUrl GmailStandIn::url(const QString& path) const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(serverPort()).arg(path));
}

void GmailStandIn::writeSettings(const QString& settingsFile) const
{
    QSettings settings(settingsFile, QSettings::IniFormat);
    settings.setValue(QStringLiteral("GMail/ClientId"), clientId_);
    settings.setValue(QStringLiteral("GMail/ClientSecret"), clientSecret_);
    // Every endpoint the program reads from these settings points at this server.
    settings.setValue(QStringLiteral("GMail/AuthorizationUrl"), url(QStringLiteral("/auth")).toString());
    settings.setValue(QStringLiteral("GMail/TokenUrl"), url(QStringLiteral("/token")).toString());
    settings.setValue(QStringLiteral("GMail/ApiBase"), url(QStringLiteral("/gmail/v1/users/me")).toString());
    settings.setValue(QStringLiteral("GMail/CallbackPort"),
                      0); // any free port, so tests may run side by side
}

// Reads one whole request (headers and the body its length announces), answers it and closes.
void GmailStandIn::serve(QTcpSocket* socket)
{
    // Peeks rather than reads, so a partial request stays buffered and the next readyRead retries
    // with more bytes.
    const QByteArray data = socket->peek(socket->bytesAvailable());
    const qsizetype headerEnd = data.indexOf("\r\n\r\n");
    if (headerEnd < 0)
        return;
    Request request;
    const QList<QByteArray> lines = data.left(headerEnd).split('\n');
    const QList<QByteArray> words = lines.first().trimmed().split(' ');
    request.method = words.value(0);
    // The request target is only a path and query, so a fixed scheme and host make it a URL that
    // path() and QUrlQuery can take apart.
    request.target = QUrl(QStringLiteral("http://stand-in") + QString::fromLatin1(words.value(1)));
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines[i].indexOf(':');
        // Lower-cased names let lookups such as content-length and authorization work whatever
        // case the client used.
        request.headers.insert(lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed());
    }
    // A missing Content-Length gives 0, so a bodiless request is complete at the blank line.
    // Example: with headers ending at 120 and a length of 30, at least 154 bytes are needed.
    const qsizetype length = request.headers.value("content-length").toLongLong();
    if (data.size() < headerEnd + 4 + length)
        return;
    // Only now is the buffer drained; data already holds the bytes, and anything after this
    // request is dropped with it.
    socket->readAll();
    request.body = data.mid(headerEnd + 4, length);
    const Answer answer = route(request);
    // Status line from the Answer, for example HTTP/1.1 302 Found, followed by Location only for
    // redirects.
    QByteArray reply = "HTTP/1.1 " + QByteArray::number(answer.status) + ' ' + reason(answer.status) + "\r\n";
    if (!answer.location.isEmpty())
        reply += "Location: " + answer.location + "\r\n";
    // An exact Content-Length with Connection: close lets the client read one reply;
    // disconnectFromHost closes once the queued bytes are written.
    reply += "Content-Type: application/json\r\nConnection: close\r\nContent-Length: " +
             QByteArray::number(answer.body.size()) + "\r\n\r\n" + answer.body;
    socket->write(reply);
    socket->disconnectFromHost();
}

GmailStandIn::Answer GmailStandIn::route(const Request& request)
{
    // Dispatch uses the path alone; the query stays in the target for handlers that need it.
    const QString path = request.target.path();
    if (path == QLatin1String("/auth"))
        return consent(QUrlQuery(request.target));
    if (path == QLatin1String("/token"))
        return token(formFields(request.body));
    if (path.startsWith(QLatin1String(kApi)))
        return mailbox(request, path.mid(qsizetype(qstrlen(kApi))));
    // Unknown paths get 404 with an empty body.
    return {404, {}, {}};
}

// The user agrees at once: back to the program's listener with a code that holds a "/", as real ones do.
GmailStandIn::Answer GmailStandIn::consent(const QUrlQuery& query)
{
    // Counted before validation, so refused consent requests count too.
    ++consentRequests;
    // PKCE is required: the S256 method and a non-empty challenge. A wrong client id or response
    // type is refused with the same error.
    if (field(query, "client_id") != clientId_ || field(query, "response_type") != QLatin1String("code") ||
        field(query, "code_challenge_method") != QLatin1String("S256") ||
        field(query, "code_challenge").isEmpty())
        return {400, error("invalid_request"), {}};
    // issued_ is shared with the tokens, so no code or token repeats a number; the slash in the
    // code must survive the client's decoding of the redirect.
    const QString code = QStringLiteral("4/code-%1").arg(++issued_);
    // The code remembers the challenge and redirect address that its exchange must match.
    codes_.insert(code, {field(query, "code_challenge"), field(query, "redirect_uri")});
    QUrl back(field(query, "redirect_uri"));
    QUrlQuery answer;
    // The code, the state and the scope are echoed back; the client checks the state against the
    // one it sent.
    answer.addQueryItem(QStringLiteral("code"), QString::fromLatin1(QUrl::toPercentEncoding(code)));
    answer.addQueryItem(QStringLiteral("state"),
                        QString::fromLatin1(QUrl::toPercentEncoding(field(query, "state"))));
    answer.addQueryItem(QStringLiteral("scope"),
                        QString::fromLatin1(QUrl::toPercentEncoding(field(query, "scope"))));
    back.setQuery(answer);
    // The browser following this 302 delivers the code to the client's listener.
    return {302, {}, back.toEncoded()};
}

GmailStandIn::Answer GmailStandIn::token(const QUrlQuery& form)
{
    // Client credentials are checked before the grant type, so a wrong secret gets 401 before any
    // code is looked up.
    if (field(form, "client_id") != clientId_ || field(form, "client_secret") != clientSecret_)
        return {401, error("invalid_client"), {}};
    const QString grant = field(form, "grant_type");
    if (grant == QLatin1String("authorization_code"))
        return exchangeCode(form);
    if (grant != QLatin1String("refresh_token"))
        return {400, error("unsupported_grant_type"), {}};
    // Counts every refresh attempt, valid or not.
    ++refreshes;
    if (!validRefresh_.contains(field(form, "refresh_token")))
        return {400, error("invalid_grant"), {}};
    // A refresh gives only a new access token; the refresh token used stays valid.
    return grantTokens(false);
}

GmailStandIn::Answer GmailStandIn::exchangeCode(const QUrlQuery& form)
{
    // Counted on every exchange attempt, including refused ones.
    ++codeExchanges;
    // take removes the code whether or not the exchange succeeds, so each code works once; an
    // unknown code yields an empty PendingCode.
    const PendingCode pending = codes_.take(field(form, "code"));
    const QByteArray verifier = field(form, "code_verifier").toLatin1();
    // PKCE S256: the unpadded base64url form of the verifier's SHA-256, compared with the stored
    // challenge.
    const QString challenge =
        QString::fromLatin1(QCryptographicHash::hash(verifier, QCryptographicHash::Sha256)
                                .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
    // Checked in this order, and only the first problem is kept. A verifier under 43 characters is
    // refused even when its hash matches.
    if (pending.challenge.isEmpty())
        lastVerifierProblem = QStringLiteral("unknown code ") + field(form, "code");
    else if (verifier.size() < 43 || challenge != pending.challenge)
        lastVerifierProblem = QStringLiteral("the verifier does not match the challenge");
    else if (field(form, "redirect_uri") != pending.redirectUri)
        lastVerifierProblem = QStringLiteral("another redirect address");
    else
        lastVerifierProblem.clear();
    if (!lastVerifierProblem.isEmpty())
        return {400, error("invalid_grant"), {}};
    return grantTokens(true);
}

GmailStandIn::Answer GmailStandIn::grantTokens(bool withRefresh)
{
    // Numbers continue from issued_. For example, after code 4/code-1 the first exchange yields
    // access-2 and refresh-3.
    const QString access = QStringLiteral("access-%1").arg(++issued_);
    validAccess_.insert(access);
    QJsonObject answer{{QStringLiteral("access_token"), access},
                       {QStringLiteral("token_type"), QStringLiteral("Bearer")},
                       {QStringLiteral("expires_in"), 3599}};
    if (withRefresh) {
        const QString refresh = QStringLiteral("refresh-%1").arg(++issued_);
        validRefresh_.insert(refresh);
        answer.insert(QStringLiteral("refresh_token"), refresh);
    }
    return {200, json(answer), {}};
}

GmailStandIn::Answer GmailStandIn::mailbox(const Request& request, const QString& path)
{
    // The token follows Bearer and a space, seven bytes in all, and must be in validAccess_, which
    // expireAccessTokens and withdrawGrants clear.
    const QByteArray bearer = request.headers.value("authorization");
    if (!bearer.startsWith("Bearer ") || !validAccess_.contains(QString::fromLatin1(bearer.mid(7))))
        return {401, apiError("Request had invalid authentication credentials."), {}};
    const QUrlQuery query(request.target);
    // Method and path together choose the call; whatever matches none of the branches falls
    // through to message().
    if (request.method == "GET" && path == QLatin1String("messages"))
        return listInbox(query);
    if (request.method == "POST" && path == QLatin1String("messages/send")) {
        const QJsonObject sending = QJsonDocument::fromJson(request.body).object();
        // raw holds base64url text; the decoded message is kept in sent, and the returned ids
        // count from sent-1.
        sent.push_back(QByteArray::fromBase64(sending.value(QLatin1String("raw")).toString().toLatin1(),
                                              QByteArray::Base64UrlEncoding));
        return {200, json({{QStringLiteral("id"), QStringLiteral("sent-%1").arg(sent.size())}}), {}};
    }
    // The second path segment is the message id, for example m4 in messages/m4/trash.
    const QString id = path.section(u'/', 1, 1);
    if (request.method == "POST" && path.endsWith(QLatin1String("/trash"))) {
        // Removes every message with that id and answers 200 even when none matched.
        std::erase_if(inbox, [&](const Message& m) { return m.id == id; });
        return {200, json({{QStringLiteral("id"), id}}), {}};
    }
    // Any other method or path lands here, including GET messages/<id>.
    return message(id, query);
}

GmailStandIn::Answer GmailStandIn::listInbox(const QUrlQuery& query) const
{
    // Listing other than the inbox label is refused.
    if (field(query, "labelIds") != QLatin1String("INBOX"))
        return {400, apiError("Only the inbox is listed here."), {}};
    // Page tokens have the form p<offset>, and the first request has none, so from is 0. Example:
    // 13 messages and maxResults 10 give m1 to m10 with nextPageToken p10, then m11 to m13 with no
    // token.
    const qsizetype size = field(query, "maxResults").toInt();
    const qsizetype from = field(query, "pageToken").mid(1).toInt();
    QJsonArray messages;
    for (qsizetype i = from; i < qsizetype(inbox.size()) && i < from + size; ++i)
        messages.append(QJsonObject{{QStringLiteral("id"), inbox[size_t(i)].id},
                                    {QStringLiteral("threadId"), inbox[size_t(i)].id}});
    QJsonObject answer{{QStringLiteral("messages"), messages},
                       {QStringLiteral("resultSizeEstimate"), qint64(inbox.size())}};
    if (from + size < qsizetype(inbox.size()))
        answer.insert(QStringLiteral("nextPageToken"), QStringLiteral("p%1").arg(from + size));
    return {200, json(answer), {}};
}

GmailStandIn::Answer GmailStandIn::message(const QString& id, const QUrlQuery& query) const
{
    const auto found =
        std::find_if(inbox.cbegin(), inbox.cend(), [&](const Message& m) { return m.id == id; });
    // An unknown id, including one already trashed, gets 404.
    if (found == inbox.cend())
        return {404, apiError("Requested entity was not found."), {}};
    // Every message reports the same fixed internal date.
    QJsonObject answer{{QStringLiteral("id"), id},
                       {QStringLiteral("internalDate"), QStringLiteral("1773500000000")}};
    // format=raw returns the whole message base64url-encoded. Otherwise only the headers named by
    // metadataHeaders are returned, in the order asked, with absent ones skipped.
    if (field(query, "format") == QLatin1String("raw")) {
        answer.insert(QStringLiteral("raw"),
                      QString::fromLatin1(found->raw.toBase64(QByteArray::Base64UrlEncoding)));
        return {200, json(answer), {}};
    }
    QJsonArray headers;
    for (const QString& name : query.allQueryItemValues(QStringLiteral("metadataHeaders")))
        if (const QByteArray value = headerOf(found->raw, name.toLatin1()); !value.isEmpty())
            headers.append(QJsonObject{{QStringLiteral("name"), name},
                                       {QStringLiteral("value"), QString::fromUtf8(value)}});
    answer.insert(QStringLiteral("payload"), QJsonObject{{QStringLiteral("headers"), headers}});
    return {200, json(answer), {}};
}

} // namespace orvane::test
