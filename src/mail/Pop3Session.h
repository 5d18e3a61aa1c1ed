#pragma once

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
    bool connect(const ActiveMailAccount& account, const TlsTrust& trust, QString& error,
                 const std::optional<ConnectRoute>& route = std::nullopt);
    std::optional<int> stat(QString& error); // the number of messages in the mailbox
    // The headers of message `number` and the first `lines` lines of its body.
    std::optional<QByteArray> top(int number, int lines, QString& error);
    std::optional<QByteArray> retrieve(int number, QString& error); // the whole message, CR LF lines
    bool markDeleted(int number, QString& error);
    // QUIT, which makes the server remove the messages marked for deletion, then close. Nothing when not
    // connected.
    void quit();
    bool isConnected() const { return curl_ != nullptr; }

private:
    void setOptions(const QUrl& url, const ActiveMailAccount& account,
                    const std::optional<ConnectRoute>& route);
    std::optional<QByteArray> command(const QByteArray& line, QString& error);
    std::optional<QByteArray> multiLineReply(const QByteArray& line, QString& error);
    bool sendLine(const QByteArray& line, QString& error);
    std::optional<QByteArray> readLine(QString& error, std::chrono::milliseconds timeout);
    bool receiveMore(QString& error, std::chrono::milliseconds timeout);
    std::optional<size_t> whenReady(short events, std::chrono::milliseconds timeout, QString& error,
                                    const std::function<CURLcode(size_t& moved)>& step);
    bool waitFor(short events, std::chrono::milliseconds timeout, QString& error);
    void lose(const QString& why, QString& error); // the connection is unusable: close it without QUIT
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
