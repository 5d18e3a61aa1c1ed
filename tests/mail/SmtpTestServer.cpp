#include "mail/SmtpTestServer.h"

#include "TestSupport.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace orvane::test {

namespace {

// Debian's interpreter: the one that has python3-aiosmtpd.
const QString kPython = QStringLiteral("/usr/bin/python3");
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

QStringList arguments(const QString& folder, const SmtpServerSetup& setup)
{
    QStringList list{QStringLiteral(ORVANE_SMTP_TEST_SERVER), "--folder", folder, "--mode",
                     modeName(setup.mode)};
    if (!setup.certificate.isEmpty())
        list << "--cert" << setup.certificate << "--key" << setup.key;
    if (!setup.user.isEmpty())
        list << "--user" << setup.user << "--password" << setup.password;
    if (setup.rejectRecipients)
        list << "--reject-recipients";
    return list;
}

QJsonObject readRecord(const QString& path)
{
    QFile file(path);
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
    while (!process_.canReadLine() && process_.waitForReadyRead(int(deadline.remainingTime())))
        ;
    const QByteArray line = process_.readLine().trimmed();
    if (!line.startsWith("READY ")) {
        error = QStringLiteral("The SMTP test server did not start (%1): %2 %3")
                    .arg(process_.errorString(), QString::fromUtf8(line),
                         QString::fromUtf8(process_.readAllStandardError()));
        return false;
    }
    port_ = line.mid(6).toInt();
    return true;
}

std::vector<ReceivedMail> SmtpTestServer::received() const
{
    std::vector<ReceivedMail> mails;
    for (int n = 1;; ++n) {
        const QString stem = QStringLiteral("%1/message-%2").arg(folder_).arg(n);
        QFile raw(stem + QStringLiteral(".eml"));
        if (!QFile::exists(stem + QStringLiteral(".json")) || !raw.open(QIODevice::ReadOnly))
            return mails;
        const QJsonObject record = readRecord(stem + QStringLiteral(".json"));
        mails.push_back({raw.readAll(), record.value("mail_from").toString(),
                         texts(record.value("rcpt_tos").toArray()), record.value("tls").toBool(),
                         record.value("login").toString()});
    }
}

std::vector<bool> SmtpTestServer::authCommandsUnderTls() const
{
    std::vector<bool> commands;
    for (int n = 1; QFile::exists(QStringLiteral("%1/auth-%2.json").arg(folder_).arg(n)); ++n)
        commands.push_back(
            readRecord(QStringLiteral("%1/auth-%2.json").arg(folder_).arg(n)).value("tls").toBool());
    return commands;
}

} // namespace orvane::test
