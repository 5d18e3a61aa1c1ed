/*
 * Speaks POP3 over a connection that libcurl opened and logged in. connect leaves the setup, TLS
 * and login to libcurl with CONNECT_ONLY. After that, each command goes out through sendLine and
 * its answer comes back through readLine, and multiLineReply gathers the lines up to the lone dot.
 * received_ and readFrom_ buffer what has arrived, so a chunk that holds the end of one reply and
 * the start of the next loses nothing. whenReady and waitFor turn libcurl's non-blocking send and
 * receive into blocking calls bounded by a timeout, and every failure but a -ERR reply goes
 * through lose, which closes the session without QUIT.
 */
#include "mail/Pop3Session.h"

#include "base/Log.h"
#include "mail/MailTransport.h"

#include <QUrl>

#include <poll.h>
#include <sys/socket.h>

#include <cerrno>
#include <cstring>

namespace orvane::mail {

namespace {

using std::chrono::milliseconds;

// A reply larger than this is not mail we can show: the connection is given up instead of memory.
constexpr qsizetype kMaxReplyBytes = qsizetype(256) * 1024 * 1024;
// The answer to QUIT is thrown away, so this shorter wait only gives the server time to finish
// removing the marked messages.
constexpr milliseconds kQuitTimeout = std::chrono::seconds(10);
// Serves both as libcurl's connect limit and as the share of the whole-perform limit set aside for
// connecting and logging in.
constexpr long kConnectTimeoutMs = 30000;

// mid(4) drops "-ERR" and trimmed drops the blank after it, so "-ERR mailbox locked" gives
// "mailbox locked". A bare "-ERR" gets the generic sentence.
QString serverRefusal(const QByteArray& statusLine)
{
    const QString text = QString::fromUtf8(statusLine.mid(4)).trimmed();
    return text.isEmpty() ? QStringLiteral("The mail server refused the command.") : text;
}

// The pop3s scheme is for TLS from the first byte; an STLS upgrade comes from CURLOPT_USE_SSL, not
// from the scheme. A name that StrictMode rejects, or a port that is not positive, fails the check
// below and yields nullopt.
std::optional<QUrl> serverUrl(const ActiveMailAccount& account)
{
    QUrl url;
    url.setScheme(account.popSecurity == TransportSecurity::ImplicitTls ? QStringLiteral("pop3s")
                                                                        : QStringLiteral("pop3"));
    url.setHost(account.popServer.trimmed(), QUrl::StrictMode);
    url.setPort(account.popPort);
    url.setPath(QStringLiteral("/"));
    if (!url.isValid() || url.host().isEmpty() || url.port() <= 0)
        return std::nullopt;
    return url;
}

// CURLUSESSL_ALL makes libcurl fail rather than carry on in clear when TLS cannot be set up.
long useSslFor(TransportSecurity security)
{
    return security == TransportSecurity::None ? CURLUSESSL_NONE : CURLUSESSL_ALL;
}

} // namespace

Pop3Session::Pop3Session(milliseconds replyTimeout) : replyTimeout_(replyTimeout) {}

Pop3Session::~Pop3Session()
{
    close();
}

Result<void> Pop3Session::connect(const ActiveMailAccount& account, const TlsTrust& trust,
                                  const std::optional<ConnectRoute>& route)
{
    // Also frees the old handle and its route list before curl_ is replaced below.
    quit();
    initMailLibraries();
    // Refused before any byte goes out when the password would travel unencrypted and the user has
    // not agreed to that.
    if (sendsPasswordInClear(account, MailProtocol::Pop3) && !account.clearLoginConfirmed)
        return Failure{QString::fromLatin1(kClearLoginNotConfirmed)};
    const std::optional<QUrl> url = serverUrl(account);
    if (!url)
        return Failure{QStringLiteral("The incoming mail server \"%1\" with port %2 cannot be reached: it is "
                                      "not a valid server name and port.")
                           .arg(account.popServer, QString::number(account.popPort))};
    qCDebug(logMail) << "POP3: connecting to" << url->host() << url->port();
    curl_ = curl_easy_init();
    setOptions(*url, account, route);
    if (const Result<void> trusted = applyTlsTrust(curl_, trust); !trusted)
        return lose(trusted.error());
    // With CONNECT_ONLY libcurl stops after its connect phase, which for POP3 includes the login: the
    // session starts in the transaction state, or the perform fails (a refused login is CURLE_LOGIN_DENIED).
    const CURLcode result = curl_easy_perform(curl_);
    if (result != CURLE_OK)
        return lose(curlErrorText(result, curlError_.data()));
    // The logged-in socket: poll waits on it, and close shuts it down.
    curl_easy_getinfo(curl_, CURLINFO_ACTIVESOCKET, &socket_);
    qCDebug(logMail) << "POP3: logged in";
    return {};
}

void Pop3Session::setOptions(const QUrl& url, const ActiveMailAccount& account,
                             const std::optional<ConnectRoute>& route)
{
    // The buffer is reused from handle to handle, so clearing it keeps an old error text from
    // being reported for this one.
    curlError_.fill('\0');
    // The QByteArray temporaries die at the end of each statement; libcurl copies string options
    // such as the URL, user name and password.
    curl_easy_setopt(curl_, CURLOPT_URL, url.toEncoded().constData());
    if (route) {
        // An empty source host and port match any, so libcurl connects to the route while the
        // URL's host stays the name used for TLS. Example: a route to relay:1110 gives
        // "::relay:1110".
        const QString connectTo = QStringLiteral("::%1:%2").arg(route->host, QString::number(route->port));
        // libcurl keeps the list's pointer rather than a copy, so the list lives until close frees
        // it after curl_easy_cleanup.
        connectTo_ = curl_slist_append(nullptr, connectTo.toUtf8().constData());
        curl_easy_setopt(curl_, CURLOPT_CONNECT_TO, connectTo_);
    }
    curl_easy_setopt(curl_, CURLOPT_USERNAME, account.popAccount.toUtf8().constData());
    curl_easy_setopt(curl_, CURLOPT_PASSWORD, account.popPassword.toUtf8().constData());
    curl_easy_setopt(curl_, CURLOPT_USE_SSL, useSslFor(account.popSecurity));
    curl_easy_setopt(curl_, CURLOPT_CONNECT_ONLY, 1L);
    // Keeps libcurl's timeouts from relying on signals, which matters off the main thread.
    curl_easy_setopt(curl_, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl_, CURLOPT_CONNECTTIMEOUT_MS, kConnectTimeoutMs);
    // This covers the login after the connect. With the 60 s default it is 30000 + 60000 = 90000
    // ms.
    curl_easy_setopt(curl_, CURLOPT_TIMEOUT_MS, long(kConnectTimeoutMs + replyTimeout_.count()));
    curl_easy_setopt(curl_, CURLOPT_ERRORBUFFER, curlError_.data());
}

Result<int> Pop3Session::stat()
{
    const Result<QByteArray> status = command("STAT");
    if (!status)
        return Failure{status.error()};
    bool isNumber = false;
    // The status line reads "+OK count size": mid(4) drops "+OK" and the first word is the count,
    // so "+OK 3 1204" gives 3.
    const int count = status->mid(4).trimmed().split(' ').value(0).toInt(&isNumber);
    if (!isNumber || count < 0)
        return lose(QStringLiteral("The mail server's answer to STAT was not understood."));
    return count;
}

Result<QByteArray> Pop3Session::top(int number, int lines)
{
    return multiLineReply("TOP " + QByteArray::number(number) + ' ' + QByteArray::number(lines));
}

Result<QByteArray> Pop3Session::retrieve(int number)
{
    return multiLineReply("RETR " + QByteArray::number(number));
}

Result<void> Pop3Session::markDeleted(int number)
{
    const Result<QByteArray> status = command("DELE " + QByteArray::number(number));
    if (!status)
        return Failure{status.error()};
    return {};
}

void Pop3Session::quit()
{
    if (!isConnected())
        return;
    // Waiting for the answer lets the server finish removing the marked messages before the socket goes.
    if (sendLine("QUIT"))
        (void)readLine(kQuitTimeout);
    close();
}

// Sends one command; the status line when the server answers +OK.
Result<QByteArray> Pop3Session::command(const QByteArray& line)
{
    // After lose or close, curl_ is null, so nothing is sent until connect runs again.
    if (!isConnected())
        return Failure{QStringLiteral("There is no connection to the mail server: receive the mail again.")};
    if (const Result<void> sent = sendLine(line); !sent)
        return Failure{sent.error()};
    Result<QByteArray> status = readLine(replyTimeout_);
    // A failed read has already closed the session through lose. On +OK the whole status line is
    // returned, so that stat can parse it.
    if (!status || status->startsWith("+OK"))
        return status;
    // The connection stays open, because the server is still in step and the next command may
    // succeed.
    if (status->startsWith("-ERR"))
        return Failure{serverRefusal(*status)};
    // Anything else means replies can no longer be matched to commands.
    return lose(QStringLiteral("The mail server's answer was not understood."));
}

// A command whose +OK is followed by lines up to a lone ".", with the dot-stuffing undone.
Result<QByteArray> Pop3Session::multiLineReply(const QByteArray& line)
{
    // On -ERR or a lost connection no lines follow, so none are read.
    if (const Result<QByteArray> status = command(line); !status)
        return status;
    QByteArray reply;
    for (;;) {
        const Result<QByteArray> next = readLine(replyTimeout_);
        if (!next)
            return next;
        // Only a line of a single "." ends the reply; ".." is data and becomes "." below.
        if (*next == ".")
            return reply;
        // Each line gets back the CR LF that readLine removed, and a stuffed line such as "..sig"
        // becomes ".sig\r\n".
        reply += (next->startsWith('.') ? next->mid(1) : *next) + "\r\n";
        // Dropping the connection, rather than skipping the rest, keeps the unread lines from
        // being taken for the next reply.
        if (reply.size() > kMaxReplyBytes)
            return lose(QStringLiteral("The message is too large to be fetched."));
    }
}

Result<void> Pop3Session::sendLine(const QByteArray& line)
{
    const QByteArray bytes = line + "\r\n";
    size_t sent = 0;
    // curl_easy_send may take only part of the bytes, so the rest is sent again from offset sent
    // until the whole line has gone.
    while (sent < size_t(bytes.size())) {
        const Result<size_t> written = whenReady(POLLOUT, replyTimeout_, [&](size_t& moved) {
            return curl_easy_send(curl_, bytes.constData() + sent, size_t(bytes.size()) - sent, &moved);
        });
        if (!written)
            return Failure{written.error()};
        sent += *written;
    }
    return {};
}

// One line without its line break.
Result<QByteArray> Pop3Session::readLine(milliseconds timeout)
{
    for (;;) {
        // received_ may already hold a whole line from an earlier chunk; the socket is read only
        // when no line feed is left after readFrom_.
        const qsizetype end = received_.indexOf('\n', readFrom_);
        if (end >= 0) {
            QByteArray line = received_.mid(readFrom_, end - readFrom_);
            // Moving readFrom_ instead of cutting the line out avoids copying the buffer for each
            // short line, and receiveMore drops the consumed front.
            readFrom_ = end + 1;
            // A line that ends in a bare LF is accepted as well as one ending in CR LF.
            if (line.endsWith('\r'))
                line.chop(1);
            return line;
        }
        if (const Result<void> more = receiveMore(timeout); !more)
            return Failure{more.error()};
    }
}

Result<void> Pop3Session::receiveMore(milliseconds timeout)
{
    // Only the unread tail stays in the buffer before new bytes are appended.
    received_.remove(0, readFrom_);
    readFrom_ = 0;
    // This is reached only when the unread tail holds no line feed, so it limits the length of a
    // single line.
    if (received_.size() > kMaxReplyBytes)
        return lose(QStringLiteral("The mail server sent a line too long to read."));
    std::array<char, 64 * 1024> chunk;
    const Result<size_t> got = whenReady(POLLIN, timeout, [&](size_t& moved) {
        return curl_easy_recv(curl_, chunk.data(), chunk.size(), &moved);
    });
    if (!got)
        return Failure{got.error()};
    // libcurl reports an orderly close by the server as success with zero bytes.
    if (*got == 0)
        return lose(QStringLiteral("The mail server closed the connection."));
    received_.append(chunk.data(), qsizetype(*got));
    return {};
}

// Runs one libcurl send or receive, waiting on the socket for as long as libcurl has nothing to move; the
// number of bytes it moved.
Result<size_t> Pop3Session::whenReady(short events, milliseconds timeout,
                                      const std::function<CURLcode(size_t& moved)>& step)
{
    for (;;) {
        size_t moved = 0;
        const CURLcode result = step(moved);
        if (result == CURLE_OK)
            return moved;
        // CURLE_AGAIN means the socket had nothing to move yet; any other code is treated as a
        // lost connection.
        if (result != CURLE_AGAIN)
            return lose(curlErrorText(result, nullptr));
        // The timeout applies to each wait, not to the whole call, so the limit is on silence
        // between bytes.
        if (const Result<void> ready = waitFor(events, timeout); !ready)
            return Failure{ready.error()};
    }
}

Result<void> Pop3Session::waitFor(short events, milliseconds timeout)
{
    pollfd watched{socket_, events, 0};
    for (;;) {
        const int ready = ::poll(&watched, 1, int(timeout.count()));
        if (ready > 0)
            return {};
        // A signal that interrupts poll starts the wait again with the full timeout.
        if (ready < 0 && errno == EINTR)
            continue;
        return lose(ready == 0 ? QStringLiteral("The mail server did not answer in time.")
                               : QString::fromLocal8Bit(strerror(errno)));
    }
}

Failure Pop3Session::lose(const QString& why)
{
    qCDebug(logMail) << "POP3: connection given up:" << why;
    // Once close has run, isConnected is false, and later commands fail until connect runs again.
    close();
    return Failure{why};
}

void Pop3Session::close()
{
    if (curl_ == nullptr)
        return;
    // libcurl's own POP3 disconnect may say QUIT; with the socket shut first, no QUIT reaches the server
    // unless quit() sent it, so marked messages are never removed after a failure.
    if (socket_ != CURL_SOCKET_BAD)
        ::shutdown(socket_, SHUT_RDWR);
    curl_easy_cleanup(curl_);
    curl_ = nullptr;
    // The list is freed only after the handle that points to it is gone.
    curl_slist_free_all(connectTo_);
    connectTo_ = nullptr;
    // Everything is reset, so a later connect starts with an empty buffer and no old socket.
    socket_ = CURL_SOCKET_BAD;
    received_.clear();
    readFrom_ = 0;
}

} // namespace orvane::mail
