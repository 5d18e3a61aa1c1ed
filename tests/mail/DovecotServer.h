#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>

namespace orvane::test {

// A dovecot of its own on 127.0.0.1 and two free ports: POP3 offering STLS, and POP3 over TLS; or, started
// without a certificate, only POP3 that knows no TLS and takes the password in clear. One user,
// whose maildir the test fills. Runs as the current user; as root, the login and mail processes run as
// "nobody", since dovecot refuses root for them. Stopped when destroyed.
class DovecotServer
{
public:
    static constexpr char kUser[] = "ann";
    static constexpr char kPassword[] = "secret";

    explicit DovecotServer(const QString& folder); // its configuration, state, log and mail
    ~DovecotServer();
    DovecotServer(const DovecotServer&) = delete;
    DovecotServer& operator=(const DovecotServer&) = delete;

    // Starts the server with this certificate (none: no TLS) and waits until it greets.
    bool start(const QString& certificate, const QString& key, QString& error);
    int plainPort() const { return plainPort_; }
    int tlsPort() const { return tlsPort_; }

    // Puts a message into the mailbox as delivered mail; messages are numbered in delivery order.
    bool deliver(const QByteArray& message);
    int messagesInMailbox() const; // what the maildir holds, whatever the server said
    QString log() const;

private:
    bool writeConfiguration(const QString& certificate, const QString& key, QString& error);
    bool waitForGreeting(QString& error);
    bool giveToMailUser(const QString& path) const;

    QString folder_;
    QProcess process_;
    int plainPort_ = 0;
    int tlsPort_ = 0;
    int delivered_ = 0;
};

} // namespace orvane::test
