#pragma once

#include <QString>

namespace orvane::test {

// A certificate authority made for one test run, and server certificates it signed.
struct TestCertificates
{
    QString caFile;     // the authority, PEM: what the program is told to trust
    QString serverCert; // for "localhost" and 127.0.0.1
    QString serverKey;
    QString wrongHostCert; // signed by the same authority, for another host name only
    QString wrongHostKey;
    QString error; // empty when all were made
};

// Makes the authority and the certificates in `folder` with the openssl command.
TestCertificates makeTestCertificates(const QString& folder);

} // namespace orvane::test
