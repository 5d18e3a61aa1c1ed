/*
 * Builds a throwaway certificate authority and two server certificates with openssl child
 * processes, all in one folder. The authority must come first because both signing steps read
 * ca.pem and ca.key from that folder. The localhost certificate and the one for another host name
 * then share it as issuer. The steps run in order, and the first failure stops the rest.
 */
#include "mail/TestCertificates.h"

#include <QDir>
#include <QProcess>

using namespace Qt::StringLiterals;

namespace orvane::test {

namespace {

bool openssl(const QStringList& arguments, QString& error)
{
    QProcess process;
    process.start(QStringLiteral("openssl"), arguments);
    // Waits up to 60 seconds; a timeout, a missing openssl or a non-zero exit all fail, and the
    // error holds the command line and openssl's standard error.
    if (!process.waitForFinished(60000) || process.exitCode() != 0) {
        error = QStringLiteral("openssl %1: %2")
                    .arg(arguments.join(u' '), QString::fromLocal8Bit(process.readAllStandardError()));
        return false;
    }
    return true;
}

// A key and a certificate for `subjectAltName`, signed by the authority.
bool signServer(const QString& folder, const QString& name, const QString& altNames, QString& error)
{
    const QString key = folder + u'/' + name + QStringLiteral(".key");
    const QString request = folder + u'/' + name + QStringLiteral(".csr");
    const QString extensions = folder + u'/' + name + QStringLiteral(".ext");
    QFile ext(extensions);
    if (!ext.open(QIODevice::WriteOnly))
        return false;
    ext.write("subjectAltName=" + altNames.toLatin1() + "\nbasicConstraints=CA:FALSE\n");
    ext.close();
    // First an unencrypted 2048-bit RSA key and a request with CN=name, then the authority signs
    // it with the extension file for two days; && skips signing when the request failed.
    return openssl({u"req"_s, u"-new"_s, u"-newkey"_s, u"rsa:2048"_s, u"-nodes"_s, u"-keyout"_s, key,
                    u"-out"_s, request, u"-subj"_s, u"/CN="_s + name},
                   error) &&
           openssl({u"x509"_s, u"-req"_s, u"-in"_s, request, u"-CA"_s, folder + u"/ca.pem"_s, u"-CAkey"_s,
                    folder + u"/ca.key"_s, u"-CAcreateserial"_s, u"-days"_s, u"2"_s, u"-sha256"_s,
                    u"-extfile"_s, extensions, u"-out"_s, folder + u'/' + name + QStringLiteral(".pem")},
                   error);
}

} // namespace

TestCertificates makeTestCertificates(const QString& folder)
{
    TestCertificates made;
    QDir().mkpath(folder);
    if (!openssl({u"req"_s, u"-x509"_s, u"-newkey"_s, u"rsa:2048"_s, u"-nodes"_s, u"-keyout"_s,
                  folder + u"/ca.key"_s, u"-out"_s, folder + u"/ca.pem"_s, u"-days"_s, u"2"_s, u"-subj"_s,
                  u"/CN=Orvane Test Authority"_s},
                 made.error) ||
        !signServer(folder, QStringLiteral("localhost"), QStringLiteral("DNS:localhost,IP:127.0.0.1"),
                    made.error) ||
        !signServer(folder, QStringLiteral("elsewhere"), QStringLiteral("DNS:elsewhere.invalid"), made.error))
        return made;
    // Reached only after all three openssl runs succeeded, so the paths are set together or not at
    // all.
    made.caFile = folder + QStringLiteral("/ca.pem");
    made.serverCert = folder + QStringLiteral("/localhost.pem");
    made.serverKey = folder + QStringLiteral("/localhost.key");
    made.wrongHostCert = folder + QStringLiteral("/elsewhere.pem");
    made.wrongHostKey = folder + QStringLiteral("/elsewhere.key");
    return made;
}

} // namespace orvane::test
