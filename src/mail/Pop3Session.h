#pragma once

#include "base/Result.h"
#include "mail/MailAccounts.h"
#include "mail/MailLibraries.h"
#include "mail/MailTransport.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <chrono>
#include <functional>
#include <optional>

class QUrl;

namespace orvane::mail {

// One POP3 connection. libcurl connects, protects the connection as the account chose (TLS from the first
// byte, or an upgrade by STLS that the server must offer), checks the certificate and logs in; the commands
// after that are spoken here, so that their rules hold exactly: messages marked for deletion are removed only
// by an explicit QUIT, a -ERR reply leaves the session as it was, and a broken connection stays broken until
// the caller connects again.
//
// Blocking; one thread at a time. A call that fails returns nothing and sets `error`: the server's own text
// for a -ERR reply (the session stays usable), else why the connection was lost (the session is closed,
// without QUIT). Replies are bounded in time and in size.
class Pop3Session
{
public:
    explicit Pop3Session(std::chrono::milliseconds replyTimeout = std::chrono::seconds(60));
    ~Pop3Session(); // closes without QUIT: marks for deletion are dropped by the server
    Pop3Session(const Pop3Session&) = delete;
    Pop3Session& operator=(const Pop3Session&) = delete;

    // Connects and logs in to the account's POP3 server (through `route` when given). A session still open
    // is quit first.
    Result<void> connect(const ActiveMailAccount& account, const TlsTrust& trust,
                         const std::optional<ConnectRoute>& route = std::nullopt);
    Result<int> stat(); // the number of messages in the mailbox
    // The headers of message `number` and the first `lines` lines of its body.
    Result<QByteArray> top(int number, int lines);
    Result<QByteArray> retrieve(int number); // the whole message, CR LF lines
    Result<void> markDeleted(int number);
    // QUIT, which makes the server remove the messages marked for deletion, then close. Nothing when not
    // connected.
    void quit();
    bool isConnected() const { return curl_ != nullptr; }

private:
    void setOptions(const QUrl& url, const ActiveMailAccount& account,
                    const std::optional<ConnectRoute>& route);
    Result<QByteArray> command(const QByteArray& line);
    Result<QByteArray> multiLineReply(const QByteArray& line);
    Result<void> sendLine(const QByteArray& line);
    Result<QByteArray> readLine(std::chrono::milliseconds timeout);
    Result<void> receiveMore(std::chrono::milliseconds timeout);
    Result<size_t> whenReady(short events, std::chrono::milliseconds timeout,
                             const std::function<CURLcode(size_t& moved)>& step);
    Result<void> waitFor(short events, std::chrono::milliseconds timeout);
    Failure lose(const QString& why); // the connection is unusable: close it without QUIT
    void close();

    std::chrono::milliseconds replyTimeout_;
    CURL* curl_ = nullptr;
    curl_slist* connectTo_ = nullptr;
    curl_socket_t socket_ = CURL_SOCKET_BAD;
    QByteArray received_; // what arrived and is not read yet, from position readFrom_
    qsizetype readFrom_ = 0;
    std::array<char, CURL_ERROR_SIZE> curlError_{};
};

} // namespace orvane::mail
