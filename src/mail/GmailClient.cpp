/*
 * GmailClient holds the web-mail account's authorisation and its REST calls. listNextPage, read,
 * send and moveToTrash each build an ApiCall and pass it to perform, which asks withAccess for a
 * usable access token before sending. withAccess answers at once when the token is good or cannot
 * be had. Otherwise it queues the caller behind one refresh, whose result endRefresh hands to
 * every waiting caller. When no refresh token exists, authorize runs a PKCE authorisation-code
 * flow with a loopback listener, and takeGrant stores the tokens it yields. keepTokens saves
 * tokens_ after each change, and problems with the account go out through accountProblem.
 */
#include "mail/GmailClient.h"

#include <QCryptographicHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkReply>
#include <QOAuth2AuthorizationCodeFlow>
#include <QOAuthHttpServerReplyHandler>
#include <QRandomGenerator>
#include <QUrlQuery>

#include <array>

namespace orvane::mail {

namespace {

// The scopes are joined by spaces into one string, the form setScope takes.
const QString kScopes = QStringLiteral(
    "https://www.googleapis.com/auth/userinfo.profile https://www.googleapis.com/auth/userinfo.email "
    "https://www.googleapis.com/auth/gmail.send https://mail.google.com/ "
    "https://www.googleapis.com/auth/gmail.modify https://www.googleapis.com/auth/gmail.compose "
    "https://www.googleapis.com/auth/gmail.readonly");

// Calls are failed with this text while consent is pending. They are not queued, so the user makes
// them again after authorized.
const QString kAwaitingConsent =
    QStringLiteral("The web-mail account is waiting for your authorisation in the browser.");

// Marks the program's own token refreshes, which report their failures themselves.
constexpr char kRefreshRequest[] = "orvaneRefresh";

// PKCE uses base64url without padding for both the verifier and the challenge.
constexpr auto kBase64Url = QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals;

// A PKCE code verifier: 256 random bits, base64url-encoded (43 characters).
QByteArray codeVerifier()
{
    std::array<quint32, 8> words{};
    // The words come from the operating system's random source, not from a seeded generator.
    QRandomGenerator::system()->fillRange(words.data(), words.size());
    // Eight 32-bit words make 32 bytes, which is 256 bits. At 6 bits per character that is 42.7,
    // so 43 characters once the padding is dropped.
    return QByteArray(reinterpret_cast<const char*>(words.data()), sizeof(words)).toBase64(kBase64Url);
}

QByteArray codeChallenge(const QByteArray& verifier)
{
    // The S256 method: SHA-256 of the verifier's ASCII text, base64url-encoded.
    return QCryptographicHash::hash(verifier, QCryptographicHash::Sha256).toBase64(kBase64Url);
}

// Adds PKCE to the flow's requests: the challenge to the consent page, the verifier to the code exchange.
QAbstractOAuth::ModifyParametersFunction withPkce(const QByteArray& verifier)
{
    // The verifier is captured by value, so each authorisation keeps the one made for it in
    // authorize.
    return [verifier](QAbstractOAuth::Stage stage, QMultiMap<QString, QVariant>* parameters) {
        if (stage == QAbstractOAuth::Stage::RequestingAuthorization) {
            parameters->insert(QStringLiteral("code_challenge"), codeChallenge(verifier));
            parameters->insert(QStringLiteral("code_challenge_method"), QStringLiteral("S256"));
            // A refresh token, so that the user is not asked again every hour.
            parameters->insert(QStringLiteral("access_type"), QStringLiteral("offline"));
            // Asking for consent each time, together with offline access, is what makes the
            // service issue a refresh token again for an account that has consented before.
            parameters->insert(QStringLiteral("prompt"), QStringLiteral("consent"));
        } else if (stage == QAbstractOAuth::Stage::RequestingAccessToken) {
            parameters->insert(QStringLiteral("code_verifier"), verifier);
            // The flow hands the code on still percent-encoded, and the form would encode it again.
            const QString code = parameters->value(QStringLiteral("code")).toString();
            // For example, a code "4%2Fab" becomes "4/ab", which the form then encodes exactly
            // once.
            parameters->replace(QStringLiteral("code"), QUrl::fromPercentEncoding(code.toUtf8()));
        }
    };
}

// Tokens are never handed on to wherever a redirect points.
QNetworkRequest serviceRequest(const QUrl& url)
{
    QNetworkRequest request(url);
    // With manual redirects, a redirect comes back as the reply itself, so the Authorization
    // header is not sent on to another address.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    return request;
}

QString replyError(QNetworkReply* reply, const QByteArray& body)
{
    const QString message = gmailErrorMessage(body);
    // Qt's network error text is used when the body carries no message from the service.
    return message.isEmpty() ? reply->errorString() : message;
}

int httpStatus(QNetworkReply* reply)
{
    // This is 0 when no HTTP answer arrived, such as when the connection failed.
    return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
}

} // namespace

GmailClient::GmailClient(QString tokenFile, vault::PasswordCipher& cipher, QObject* parent)
    : QObject(parent), tokenFile_(std::move(tokenFile)), cipher_(cipher)
{
    // withAccess decides from these loaded tokens whether to refresh or ask for consent.
    tokens_ = loadGmailTokens(tokenFile_, cipher_);
    // Every reply of network_ passes through here, including the flow's code exchange, because the
    // flow is built on network_.
    connect(&network_, &QNetworkAccessManager::finished, this, &GmailClient::watchTokenExchange);
}

GmailClient::~GmailClient() = default;

void GmailClient::setService(const GmailService& service)
{
    const bool sameAccount = service.clientId == service_.clientId && service.apiBase == service_.apiBase;
    service_ = service;
    // A page token from another account or API base means nothing, so listing starts again from
    // the first page.
    if (!sameAccount)
        pageToken_.clear();
}

QUrl GmailClient::apiUrl(const QString& path, const QList<std::pair<QString, QString>>& query) const
{
    QUrl url = service_.apiBase;
    // The path is added under the base path: a base path of "/api" and "messages" give
    // "/api/messages".
    url.setPath(url.path() + u'/' + path);
    QUrlQuery items;
    for (const auto& [name, value] : query)
        items.addQueryItem(name, QString::fromLatin1(QUrl::toPercentEncoding(value)));
    url.setQuery(items);
    return url;
}

void GmailClient::listNextPage()
{
    QList<std::pair<QString, QString>> query{{QStringLiteral("labelIds"), QStringLiteral("INBOX")},
                                             {QStringLiteral("maxResults"), QString::number(kPageSize)}};
    // An empty token asks for the first page. After the last page the service sends no next token,
    // so the following call starts over.
    if (!pageToken_.isEmpty())
        query.append({QStringLiteral("pageToken"), pageToken_});
    perform({"GET",
             apiUrl(QStringLiteral("messages"), query),
             {},
             [this](const QByteArray& answer) {
                 const std::optional<GmailPage> page = parseGmailPage(answer);
                 if (!page) {
                     // The page is cleared so that page() does not keep showing the page before.
                     page_.clear();
                     emit listed(QStringLiteral("The web-mail service sent an answer that cannot be read."));
                     return;
                 }
                 // The token is kept before the headers are fetched, so the next call moves on
                 // even if some header fetches fail.
                 pageToken_ = page->nextPageToken;
                 listHeaders(*page);
             },
             [this](const QString& error) {
                 page_.clear();
                 emit listed(error);
             }});
}

// The headers of the page's messages, fetched side by side and listed in the page's order.
void GmailClient::listHeaders(const GmailPage& page)
{
    struct Gathering
    {
        std::vector<std::optional<MessageHeader>> headers;
        qsizetype outstanding = 0;
        QString error;
    };
    // The gathering is shared because it outlives this function. Every request's callbacks hold
    // it, and it goes with the last of them.
    auto gathering = std::make_shared<Gathering>();
    gathering->headers.resize(size_t(page.ids.size()));
    gathering->outstanding = page.ids.size();
    const auto arrived = [this, gathering] {
        // Only the last reply to arrive, in whatever order, rebuilds the page and emits. With
        // three ids, listed is emitted once, after the third reply.
        if (--gathering->outstanding > 0)
            return;
        page_.clear();
        for (const std::optional<MessageHeader>& header : gathering->headers)
            if (header)
                page_.push_back(*header);
        emit listed(gathering->error);
    };
    // With no ids no request is made, so nothing would ever call arrived and listed must be
    // emitted here.
    if (page.ids.isEmpty()) {
        page_.clear();
        emit listed({});
        return;
    }
    for (qsizetype i = 0; i < page.ids.size(); ++i) {
        const QUrl url = apiUrl(QStringLiteral("messages/") + page.ids[i],
                                {{QStringLiteral("format"), QStringLiteral("metadata")},
                                 {QStringLiteral("metadataHeaders"), QStringLiteral("From")},
                                 {QStringLiteral("metadataHeaders"), QStringLiteral("Subject")},
                                 {QStringLiteral("metadataHeaders"), QStringLiteral("Date")}});
        perform({"GET",
                 url,
                 {},
                 [gathering, arrived, i](const QByteArray& answer) {
                     // Storing by index keeps the page's order. A header that does not parse stays
                     // empty and is left out of the page.
                     gathering->headers[size_t(i)] = parseGmailHeader(answer);
                     arrived();
                 },
                 [gathering, arrived](const QString& error) {
                     // Only the last error is kept, and the headers that did arrive are still
                     // listed.
                     gathering->error = error;
                     arrived();
                 }});
    }
}

void GmailClient::read(const QString& id)
{
    perform({"GET",
             apiUrl(QStringLiteral("messages/") + id, {{QStringLiteral("format"), QStringLiteral("raw")}}),
             {},
             [this, id](const QByteArray& answer) {
                 if (const std::optional<ReceivedMessage> message = parseGmailRawMessage(answer))
                     emit messageRead(id, *message);
                 else
                     emit readFailed(
                         QStringLiteral("The web-mail service sent a message that cannot be read."));
             },
             [this](const QString& error) { emit readFailed(error); }});
}

void GmailClient::send(const OutgoingMail& mail)
{
    // The message is built before any access is sought, so a build failure is reported without
    // touching the network.
    const Result<QByteArray> mime = buildMessage(mail, QDateTime::currentDateTime());
    if (!mime) {
        emit sendFinished(false, mime.error());
        return;
    }
    // The body is not empty, so perform sends it as application/json.
    perform({"POST", apiUrl(QStringLiteral("messages/send")), gmailSendRequest(*mime),
             [this](const QByteArray&) { emit sendFinished(true, {}); },
             [this](const QString& failure) { emit sendFinished(false, failure); }});
}

void GmailClient::moveToTrash(const QString& id)
{
    perform({"POST",
             apiUrl(QStringLiteral("messages/") + id + QStringLiteral("/trash")),
             {},
             [this, id](const QByteArray&) { emit trashed(id); },
             [this](const QString& error) { emit trashFailed(error); }});
}

// A call with the access token; a token the service refuses is renewed once and the call made again.
void GmailClient::perform(ApiCall call)
{
    // The call is captured by value and the lambda is mutable, so a retry can mark renewed on its
    // own copy.
    withAccess([this, call](const QString& error) mutable {
        if (!error.isEmpty()) {
            call.failed(error);
            return;
        }
        QNetworkRequest request = serviceRequest(call.url);
        request.setRawHeader("Authorization", "Bearer " + tokens_.access.toUtf8());
        if (!call.body.isEmpty())
            request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
        QNetworkReply* reply = network_.sendCustomRequest(request, call.verb, call.body);
        connect(reply, &QNetworkReply::finished, this, [this, reply, call]() mutable {
            // deleteLater keeps the reply alive while it is read in this handler.
            reply->deleteLater();
            const QByteArray body = reply->readAll();
            // A 401 is retried once with the access token cleared. The retry carries renewed set,
            // so a second 401 goes to the failure branches instead of repeating.
            if (httpStatus(reply) == 401 && !call.renewed) {
                call.renewed = true;
                tokens_.access.clear();
                perform(std::move(call));
            } else if (reply->error() != QNetworkReply::NoError) {
                call.failed(replyError(reply, body));
            } else {
                call.answered(body);
            }
        });
    });
}

void GmailClient::withAccess(const AccessReady& ready)
{
    // The cases are tried in order: a usable token, a consent under way, no refresh token, and
    // then a refresh.
    if (tokens_.accessUsable(QDateTime::currentDateTimeUtc())) {
        ready({});
    } else if (isAuthorizing()) {
        // One consent at a time: a page still unanswered may have been closed, so it is shown again, and
        // its answer still comes back to the listener waiting for it.
        if (openConsentPage && consentPage_.isValid())
            openConsentPage(consentPage_);
        ready(kAwaitingConsent);
    } else if (tokens_.refresh.isEmpty()) {
        // An empty answer means the consent page was started. The call still fails now, with the
        // waiting message.
        const QString problem = authorize();
        ready(problem.isEmpty() ? kAwaitingConsent : problem);
    } else {
        // Calls made during a refresh join the queue, and only the first one starts the refresh.
        waitingForAccess_.push_back(ready);
        if (!refreshing_)
            refreshAccess();
    }
}

void GmailClient::refreshAccess()
{
    // refreshing_ is set before the request goes out, so withAccess queues later callers instead
    // of refreshing twice.
    refreshing_ = true;
    QUrlQuery form;
    form.addQueryItem(QStringLiteral("grant_type"), QStringLiteral("refresh_token"));
    form.addQueryItem(QStringLiteral("refresh_token"), tokens_.refresh);
    form.addQueryItem(QStringLiteral("client_id"), service_.clientId);
    // The client secret is sent only when one is configured.
    if (!service_.clientSecret.isEmpty())
        form.addQueryItem(QStringLiteral("client_secret"), service_.clientSecret);
    QNetworkRequest request = serviceRequest(service_.tokenUrl);
    request.setHeader(QNetworkRequest::ContentTypeHeader,
                      QStringLiteral("application/x-www-form-urlencoded"));
    QNetworkReply* reply = network_.post(request, form.toString(QUrl::FullyEncoded).toUtf8());
    // The marker lets watchTokenExchange leave this request alone, since its failures are handled
    // below.
    reply->setProperty(kRefreshRequest, true);
    connect(reply, &QNetworkReply::finished, this, [this, reply] {
        reply->deleteLater();
        const QByteArray body = reply->readAll();
        const QJsonObject answer = QJsonDocument::fromJson(body).object();
        const QString access = answer.value(QLatin1String("access_token")).toString();
        if (reply->error() == QNetworkReply::NoError && !access.isEmpty()) {
            tokens_.access = access;
            // expires_in is in seconds. When it is absent the default of 3600 puts the expiry one
            // hour from now.
            tokens_.expiry = QDateTime::currentDateTimeUtc().addSecs(
                answer.value(QLatin1String("expires_in")).toInt(3600));
            // A refresh answer may leave out the refresh token, so the old one is kept unless a
            // new one arrives.
            if (const QString refresh = answer.value(QLatin1String("refresh_token")).toString();
                !refresh.isEmpty())
                tokens_.refresh = refresh;
            keepTokens();
            endRefresh({});
        } else if (const int status = httpStatus(reply); status == 400 || status == 401) {
            // The grant was withdrawn or has run out: only the user can give a new one.
            tokens_ = {};
            // The cleared tokens are saved, so the refused refresh token is not tried again after
            // a restart.
            keepTokens();
            const QString problem = authorize();
            endRefresh(problem.isEmpty() ? kAwaitingConsent : problem);
        } else {
            // Other failures, such as a network error, keep the tokens, so the next call refreshes
            // again.
            endRefresh(replyError(reply, body));
        }
    });
}

void GmailClient::endRefresh(const QString& error)
{
    refreshing_ = false;
    // The queue is emptied before the callbacks run. A callback that calls perform again then
    // queues into a fresh list rather than the one being walked.
    const std::vector<AccessReady> waiting = std::exchange(waitingForAccess_, {});
    for (const AccessReady& ready : waiting)
        ready(error);
}

// Opens the consent page; the answer comes back to a listener on this computer. Answers why that cannot
// start, or empty.
QString GmailClient::authorize()
{
    endAuthorization(); // a consent page left unanswered gives way to this one
    // The listener is parented to this client and listens only on the loopback address, at the
    // configured port.
    listener_ = new QOAuthHttpServerReplyHandler(QHostAddress::LocalHost, service_.callbackPort, this);
    // Listening fails when another program already holds the port.
    if (!listener_->isListening()) {
        endAuthorization();
        return QStringLiteral("Port %1 of this computer is in use by another program, so the answer to the "
                              "web-mail authorisation cannot be received. Close that program and try again.")
            .arg(service_.callbackPort);
    }
    listener_->setCallbackText(
        QStringLiteral("The web-mail account is authorised. You may close this page."));
    flow_ = std::make_unique<QOAuth2AuthorizationCodeFlow>(service_.clientId, service_.authorizationUrl,
                                                           service_.tokenUrl, &network_);
    flow_->setClientIdentifierSharedKey(service_.clientSecret);
    flow_->setScope(kScopes);
    flow_->setReplyHandler(listener_);
    // A new verifier is made for every authorisation.
    flow_->setModifyParametersFunction(withPkce(codeVerifier()));
    connect(listener_, &QAbstractOAuthReplyHandler::callbackReceived, this, &GmailClient::checkConsentAnswer);
    connect(flow_.get(), &QAbstractOAuth::authorizeWithBrowser, this, [this](const QUrl& url) {
        // The page is kept so that withAccess can show it again while it stays unanswered.
        consentPage_ = url;
        if (openConsentPage)
            openConsentPage(url);
    });
    connect(flow_.get(), &QAbstractOAuth::granted, this, &GmailClient::takeGrant);
    connect(flow_.get(), &QAbstractOAuth2::error, this,
            [this](const QString& error, const QString& description) {
                endAuthorization();
                emit accountProblem(QStringLiteral("The web-mail account was not authorised: %1")
                                        .arg(description.isEmpty() ? error : description));
            });
    // grant() leads to authorizeWithBrowser, which opens the page through openConsentPage.
    flow_->grant();
    return {};
}

// The exchange of the consent's code for tokens goes through the flow, which keeps a refused exchange to
// itself; the user hears of it here.
void GmailClient::watchTokenExchange(QNetworkReply* reply)
{
    // Only a failed reply from the token URL counts, and only while a flow exists and the request
    // is not one of this client's own refreshes.
    if (!flow_ || reply->property(kRefreshRequest).toBool() || reply->url() != service_.tokenUrl ||
        reply->error() == QNetworkReply::NoError)
        return;
    endAuthorization();
    // The flow reads no refused answer, so the service's own reason is still there to be read.
    emit accountProblem(QStringLiteral("The web-mail service did not grant access: %1")
                            .arg(replyError(reply, reply->readAll())));
}

// The flow drops an answer whose state is not the one it sent without a word; the user is told, since
// such an answer did not come from the consent the program asked for.
void GmailClient::checkConsentAnswer(const QVariantMap& values)
{
    // An answer whose state matches the flow's is left for the flow to handle.
    if (!flow_ || values.value(QStringLiteral("state")).toString() == flow_->state())
        return;
    endAuthorization();
    emit accountProblem(
        QStringLiteral("The answer to the web-mail authorisation did not belong to the consent "
                       "the program asked for, so it was refused. Please try again."));
}

void GmailClient::takeGrant()
{
    tokens_ = {flow_->token(), flow_->refreshToken(), flow_->expirationAt()};
    // The flow ends before authorized is emitted, so isAuthorizing() is already false for
    // listeners.
    endAuthorization();
    keepTokens();
    emit authorized();
}

// The flow may be in the middle of reporting to us: it goes when control returns to the event loop.
void GmailClient::endAuthorization()
{
    consentPage_.clear();
    // release gives up ownership first, so the unique_ptr does not delete the flow at once.
    if (flow_)
        flow_.release()->deleteLater();
    if (listener_ != nullptr) {
        // Closing the listener frees the port for a later authorize.
        listener_->close();
        listener_->deleteLater();
        listener_ = nullptr;
    }
}

void GmailClient::keepTokens()
{
    // A failed save leaves the tokens in memory, so they still work until the program ends.
    if (const Result<void> kept = saveGmailTokens(tokenFile_, tokens_, cipher_); !kept)
        emit accountProblem(kept.error());
}

} // namespace orvane::mail
