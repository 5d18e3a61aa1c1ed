#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace orvane::mail {

enum class MailProtocol
{
    Pop3,
    Smtp
};

// How a mail connection protects the login and the mail it carries: the account's "Connection security".
enum class TransportSecurity
{
    ImplicitTls, // "SSL/TLS": TLS from the first byte
    StartTls, // "STARTTLS": upgrade first; a server that does not offer it is an error, never a plain login
    None      // "None": no encryption; only when the user chose it, and a password only once confirmed
};

// The names the setup window offers and the accounts table stores, in the order of the enum.
const QStringList& transportSecurityNames(); // "SSL/TLS", "STARTTLS", "None"
QString transportSecurityName(TransportSecurity security);
std::optional<TransportSecurity> transportSecurityNamed(const QString& name);

// The security a port implies, for an account made, received or stored before the choice existed:
// SSL/TLS on 995 (POP3) and 465 (SMTP), STARTTLS on every other port. Never None.
TransportSecurity securityFor(MailProtocol protocol, int port);

// Why a connection that must be upgraded with STARTTLS was given up.
inline constexpr char kEncryptionNotOffered[] =
    "The server did not offer an encrypted connection, so the password was not sent.";

// Where a connection really goes when that is not the account's server and port: a tunnel, or a test's
// server. The address and the certificate's host check stay the account's.
struct ConnectRoute
{
    QString host;
    int port = 0;
};

} // namespace orvane::mail
