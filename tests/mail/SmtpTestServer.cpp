/*
 * Runs an SMTP test server as a Python child process and reads back what it recorded. start()
 * builds the command line from a SmtpServerSetup, launches the interpreter and blocks until the
 * child prints a "READY <port>" line or the deadline passes. The port is taken from that line. The
 * child keeps numbered message-N.eml/.json pairs and auth-N.json records in the folder, which
 * received() and authCommandsUnderTls() read back in number order.
 */
#include "mail/SmtpTestServer.h"

#include "TestSupport.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace Qt::StringLiterals;

namespace orvane::test {

namespace {

// Debian's interpreter: the one that has python3-aiosmtpd.
const QString kPython = QStringLiteral("/usr/bin/python3");
// One budget for the whole wait in start(): the deadline is shared by every waitForReadyRead call,
// so several partial reads cannot add up past it.
constexpr int kStartMilliseconds = 20000;

QString modeName(SmtpServerMode mode)
{
    switch (mode) {
    case SmtpServerMode::Plain:
        return QStringLiteral("plain");
    case SmtpServerMode::StartTls:
        return QStringLiteral("starttls");
    case SmtpServerMode::StartTlsForAuth:
        return QStringLiteral("starttls-for-auth");
    case SmtpServerMode::ImplicitTls:
        return QStringLiteral("implicit");
    }
    return {};
}

// For example, StartTls with a certificate and no user gives script, --folder, folder, --mode,
// starttls, --cert, cert, --key, key; key and password go only with a non-empty certificate or
// user.
QStringList arguments(const QString& folder, const SmtpServerSetup& setup)
{
    QStringList list{QStringLiteral(ORVANE_SMTP_TEST_SERVER), u"--folder"_s, folder, u"--mode"_s,
                     modeName(setup.mode)};
    if (!setup.certificate.isEmpty())
        list << u"--cert"_s << setup.certificate << u"--key"_s << setup.key;
    if (!setup.user.isEmpty())
        list << u"--user"_s << setup.user << u"--password"_s << setup.password;
    if (setup.rejectRecipients)
        list << u"--reject-recipients"_s;
    return list;
}

QJsonObject readRecord(const QString& path)
{
    QFile file(path);
    // An unreadable file or invalid JSON gives an empty object, so lookups yield an empty string
    // or false.
    return file.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(file.readAll()).object() : QJsonObject();
}

QStringList texts(const QJsonArray& array)
{
    QStringList list;
    for (const QJsonValue& value : array)
        list << value.toString();
    return list;
}

} // namespace

SmtpTestServer::SmtpTestServer(const QString& folder) : folder_(folder) {}

SmtpTestServer::~SmtpTestServer()
{
    stopProcess(process_, 5000);
}

bool SmtpTestServer::start(const SmtpServerSetup& setup, QString& error)
{
    QDir().mkpath(folder_);
    process_.start(kPython, arguments(folder_, setup));
    const QDeadlineTimer deadline(kStartMilliseconds);
    // Loops until a whole line is buffered; a child that exits or never starts makes
    // waitForReadyRead return false, and the empty line then fails the READY check.
    while (!process_.canReadLine() && process_.waitForReadyRead(int(deadline.remainingTime())))
        ;
    const QByteArray line = process_.readLine().trimmed();
    if (!line.startsWith("READY ")) {
        error = QStringLiteral("The SMTP test server did not start (%1): %2 %3")
                    .arg(process_.errorString(), QString::fromUtf8(line),
                         QString::fromUtf8(process_.readAllStandardError()));
        return false;
    }
    // "READY " is six bytes, so "READY 2525" gives port 2525.
    port_ = line.mid(6).toInt();
    return true;
}

std::vector<ReceivedMail> SmtpTestServer::received() const
{
    std::vector<ReceivedMail> mails;
    // Counts up from 1 and stops at the first number whose .json is missing or whose .eml cannot
    // be opened, so a gap ends the list and a message needs both files.
    for (int n = 1;; ++n) {
        const QString stem = QStringLiteral("%1/message-%2").arg(folder_).arg(n);
        QFile raw(stem + QStringLiteral(".eml"));
        if (!QFile::exists(stem + QStringLiteral(".json")) || !raw.open(QIODevice::ReadOnly))
            return mails;
        const QJsonObject record = readRecord(stem + QStringLiteral(".json"));
        mails.push_back({raw.readAll(), record.value(u"mail_from"_s).toString(),
                         texts(record.value(u"rcpt_tos"_s).toArray()), record.value(u"tls"_s).toBool(),
                         record.value(u"login"_s).toString()});
    }
}

std::vector<bool> SmtpTestServer::authCommandsUnderTls() const
{
    std::vector<bool> commands;
    // Same numbering as received(), auth-1.json upward until the first missing file; a record
    // without "tls" counts as false.
    for (int n = 1; QFile::exists(QStringLiteral("%1/auth-%2.json").arg(folder_).arg(n)); ++n)
        commands.push_back(
            readRecord(QStringLiteral("%1/auth-%2.json").arg(folder_).arg(n)).value(u"tls"_s).toBool());
    return commands;
}

} // namespace orvane::test
