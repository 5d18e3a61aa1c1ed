#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <vector>

namespace orvane::test {

enum class SmtpServerMode
{
    Plain,
    StartTls,        // STARTTLS offered; AUTH offered before TLS as well, to catch a login sent in clear
    StartTlsForAuth, // AUTH offered only after STARTTLS
    ImplicitTls      // TLS from the first byte
};

struct SmtpServerSetup
{
    SmtpServerMode mode = SmtpServerMode::Plain;
    QString certificate; // PEM files, for the TLS modes
    QString key;
    QString user; // when set, a login with this user and password is required
    QString password;
    bool rejectRecipients = false; // every RCPT gets a 550 reply
};

// One message as the server received it.
struct ReceivedMail
{
    QByteArray raw;
    QString mailFrom;
    QStringList recipients;
    bool tls = false;
    QString login; // the user who logged in, empty when none did
};

// The SMTP server of smtp_test_server.py on 127.0.0.1 and a free port, stopped when destroyed.
class SmtpTestServer
{
public:
    explicit SmtpTestServer(const QString& folder); // where the server keeps what it receives
    ~SmtpTestServer();
    SmtpTestServer(const SmtpTestServer&) = delete;
    SmtpTestServer& operator=(const SmtpTestServer&) = delete;

    bool start(const SmtpServerSetup& setup, QString& error);
    int port() const { return port_; }
    std::vector<ReceivedMail> received() const;
    // One entry per AUTH command the server saw: whether TLS was on when it arrived.
    std::vector<bool> authCommandsUnderTls() const;

private:
    QString folder_;
    QProcess process_;
    int port_ = 0;
};

} // namespace orvane::test
