/*
 * Runs a private dovecot POP3 server for tests. start() creates the folder tree and, as root,
 * hands the mail folders to the mail user. It then writes a passwd file and a configuration naming
 * two freshly chosen ports, launches dovecot in the foreground and polls the plain port until it
 * greets with +OK. Both the configuration and the ownership come from runAs(), which picks the
 * internal, login and mail identities from the effective user. deliver() drops messages into the
 * maildir by writing into tmp and renaming into new, while messagesInMailbox() and log() read the
 * folder directly.
 */
#include "mail/DovecotServer.h"

#include "TestSupport.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

#include <grp.h>
#include <pwd.h>
#include <unistd.h>

namespace orvane::test {

namespace {

// Whom dovecot's processes and the mail belong to.
struct RunAs
{
    // Becomes default_internal_user: root when running as root, otherwise the current user.
    QString internalUser;
    QString internalGroup;
    QString loginUser;
    // Owner of the maildir, and the uid and gid the static userdb gives to every user.
    uid_t mailUid;
    gid_t mailGid;
};

// Falls back to the numeric id when the group database has no entry for it.
QString groupName(gid_t gid)
{
    const group* entry = getgrgid(gid);
    return entry != nullptr ? QString::fromLocal8Bit(entry->gr_name) : QString::number(gid);
}

// As root, dovecot's internal processes stay root while login and mail run as nobody; otherwise
// every role is the current effective user and group.
RunAs runAs()
{
    if (geteuid() == 0) {
        const passwd* nobody = getpwnam("nobody");
        return {QStringLiteral("root"), groupName(0), QStringLiteral("nobody"), nobody->pw_uid,
                nobody->pw_gid};
    }
    const passwd* me = getpwuid(geteuid());
    const QString name = QString::fromLocal8Bit(me->pw_name);
    return {name, groupName(getegid()), name, geteuid(), getegid()};
}

// Ports free at this moment; both are held while choosing so that they differ.
std::pair<int, int> twoFreePorts()
{
    // Both servers listen until the function returns, so the system cannot hand the same port to
    // both; they close on return, freeing the ports for dovecot.
    QTcpServer first;
    QTcpServer second;
    first.listen(QHostAddress::LocalHost, 0);
    second.listen(QHostAddress::LocalHost, 0);
    return {first.serverPort(), second.serverPort()};
}

// As root the mail processes run as another user, who must be able to pass through the test's folders.
// They keep root's group among their groups, so the group needs the right as well.
void letOthersThrough(const QString& folder)
{
    // Canonical paths with a trailing slash: the loop walks upward and stops at the first
    // directory not below the temporary directory. For example, /tmp/x/y and /tmp/x are changed,
    // and /tmp itself fails the test and is left alone.
    const QString temp = QDir(QDir::tempPath()).canonicalPath() + u'/';
    for (QDir dir(folder); dir.canonicalPath().startsWith(temp); dir.cdUp())
        QFile::setPermissions(dir.path(), QFile::permissions(dir.path()) | QFile::ExeGroup | QFile::ExeOther);
}

// Without a certificate the server knows no TLS at all, takes logins in clear and has no TLS port.
QString tlsSettings(const QString& certificate, const QString& key)
{
    if (certificate.isEmpty())
        return QStringLiteral("ssl = no\ndisable_plaintext_auth = no\n");
    // The leading < makes dovecot read the certificate and key from those files instead of taking
    // the text inline.
    return QStringLiteral("ssl = yes\nssl_cert = <%1\nssl_key = <%2\n").arg(certificate, key);
}

QString configuration(const QString& folder, const RunAs& who, int plainPort, int tlsPort,
                      const QString& certificate, const QString& key)
{
    // %1 is the folder, %2 the TLS block, and %3 puts ssl = yes inside the pop3s listener only
    // with a certificate. %4 to %8 come from who, %9 is the plain port, and %10 the TLS port, or 0
    // without a certificate, which leaves pop3s unopened. Dovecot's %u is untouched because arg
    // only replaces numbered markers.
    return QStringLiteral(R"(base_dir = %1/run
state_dir = %1/state
log_path = %1/dovecot.log
listen = 127.0.0.1
protocols = pop3
%2default_internal_user = %4
default_internal_group = %5
default_login_user = %6
first_valid_uid = 1
auth_failure_delay = 0
mail_location = maildir:%1/mail/%u
passdb {
  driver = passwd-file
  args = %1/passwd
}
userdb {
  driver = static
  args = uid=%7 gid=%8 home=%1/mail/%u
}
service pop3-login {
  chroot =
  inet_listener pop3 {
    port = %9
  }
  inet_listener pop3s {
    port = %10
%3  }
}
service anvil {
  chroot =
}
)")
        .arg(folder, tlsSettings(certificate, key),
             certificate.isEmpty() ? QString() : QStringLiteral("    ssl = yes\n"), who.internalUser,
             who.internalGroup, who.loginUser, QString::number(who.mailUid), QString::number(who.mailGid),
             QString::number(plainPort), QString::number(certificate.isEmpty() ? 0 : tlsPort));
}

bool writeText(const QString& path, const QString& text)
{
    QFile file(path);
    // Fails when the file cannot be opened or fewer bytes were written than the UTF-8 text holds.
    return file.open(QIODevice::WriteOnly) && file.write(text.toUtf8()) == text.toUtf8().size();
}

QString mailbox(const QString& folder)
{
    // The single user's maildir under folder/mail, the same place the userdb gives as home.
    return folder + QStringLiteral("/mail/") + QLatin1String(DovecotServer::kUser);
}

} // namespace

DovecotServer::DovecotServer(const QString& folder) : folder_(folder) {}

DovecotServer::~DovecotServer()
{
    // Hands the process to stopProcess with a 10000 ms allowance, so the server does not outlive
    // the test.
    stopProcess(process_, 10000);
}

bool DovecotServer::start(const QString& certificate, const QString& key, QString& error)
{
    // mkpath also creates folder_ itself; the hard-coded ann in these paths must match kUser.
    for (const char* sub : {"run", "state", "mail/ann/new", "mail/ann/cur", "mail/ann/tmp"})
        QDir().mkpath(folder_ + u'/' + QLatin1String(sub));
    // As root, the mail processes run as nobody, so they need search rights along the path and
    // ownership of each maildir folder.
    if (geteuid() == 0) {
        letOthersThrough(folder_);
        for (const char* sub : {"mail", "mail/ann", "mail/ann/new", "mail/ann/cur", "mail/ann/tmp"})
            giveToMailUser(folder_ + u'/' + QLatin1String(sub));
    }
    if (!writeConfiguration(certificate, key, error))
        return false;
    // Merged channels let waitForGreeting report dovecot's console output together with the log
    // when it exits early.
    process_.setProcessChannelMode(QProcess::MergedChannels);
    // -F keeps dovecot in the foreground so QProcess tracks and can stop it; -c points at the
    // generated configuration.
    process_.start(QStringLiteral("/usr/sbin/dovecot"),
                   {QStringLiteral("-F"), QStringLiteral("-c"), folder_ + QStringLiteral("/dovecot.conf")});
    if (!process_.waitForStarted()) {
        error = QStringLiteral("dovecot did not start: ") + process_.errorString();
        return false;
    }
    // A started process may not accept connections yet, so start succeeds only once a POP3
    // greeting arrives.
    return waitForGreeting(error);
}

bool DovecotServer::writeConfiguration(const QString& certificate, const QString& key, QString& error)
{
    // Ports are chosen anew on each call and kept for plainPort() and tlsPort(); tlsPort_ is set
    // even when TLS is off.
    std::tie(plainPort_, tlsPort_) = twoFreePorts();
    // One passwd-file line of the form kUser:{PLAIN}kPassword followed by empty fields, so the
    // password is stored in clear.
    const QString user = QLatin1String(kUser) + QStringLiteral(":{PLAIN}") + QLatin1String(kPassword) +
                         QStringLiteral("::::::\n");
    if (writeText(folder_ + QStringLiteral("/passwd"), user) &&
        writeText(folder_ + QStringLiteral("/dovecot.conf"),
                  configuration(folder_, runAs(), plainPort_, tlsPort_, certificate, key)))
        return true;
    error = QStringLiteral("The dovecot configuration could not be written in ") + folder_;
    return false;
}

bool DovecotServer::waitForGreeting(QString& error)
{
    // Polls for up to 20 s; each attempt waits at most 500 ms to connect and 2000 ms for data,
    // then pauses 50 ms.
    const QDeadlineTimer deadline(20000);
    while (!deadline.hasExpired()) {
        // An exited process can never greet, so fail at once with its output and log.
        if (process_.state() != QProcess::Running) {
            error = QStringLiteral("dovecot stopped: ") + QString::fromLocal8Bit(process_.readAll()) + log();
            return false;
        }
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, quint16(plainPort_));
        if (socket.waitForConnected(500) && socket.waitForReadyRead(2000) &&
            socket.readAll().startsWith("+OK"))
            return true;
        QThread::msleep(50);
    }
    error = QStringLiteral("dovecot did not greet in time: ") + log();
    return false;
}

bool DovecotServer::deliver(const QByteArray& message)
{
    // Dovecot numbers new mail in the order of the time stamps that begin the file names.
    const QString name = QStringLiteral("%1.M1P1.orvane").arg(1700000000 + ++delivered_);
    // delivered_ is incremented before use, so each message gets a larger number than the one
    // before. Writing into tmp and only renaming into new once complete keeps dovecot from seeing
    // a half-written file.
    const QString draft = mailbox(folder_) + QStringLiteral("/tmp/") + name;
    QFile file(draft);
    if (!file.open(QIODevice::WriteOnly) || file.write(message) != message.size())
        return false;
    file.close();
    // As root, the file is handed to the mail user before the move; otherwise the chown is
    // skipped.
    return (geteuid() != 0 || giveToMailUser(draft)) &&
           QFile::rename(draft, mailbox(folder_) + QStringLiteral("/new/") + name);
}

int DovecotServer::messagesInMailbox() const
{
    const QDir box(mailbox(folder_));
    // Counts files in both new and cur, so a message dovecot has moved to cur still counts, and
    // one it deleted does not.
    return int(QDir(box.filePath(QStringLiteral("new"))).entryList(QDir::Files).size() +
               QDir(box.filePath(QStringLiteral("cur"))).entryList(QDir::Files).size());
}

QString DovecotServer::log() const
{
    QFile file(folder_ + QStringLiteral("/dovecot.log"));
    // Empty when the log cannot be opened, for example before dovecot has written anything.
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

bool DovecotServer::giveToMailUser(const QString& path) const
{
    const RunAs who = runAs();
    // Uses the same identity as the userdb, so dovecot's mail processes own what the test writes.
    return chown(QFile::encodeName(path).constData(), who.mailUid, who.mailGid) == 0;
}

} // namespace orvane::test
