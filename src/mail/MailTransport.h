#pragma once

#include <QString>

namespace orvane::mail {

enum class MailProtocol
{
    Pop3,
    Smtp
};

// How a mail connection protects the login and the mail it carries.
enum class TransportSecurity
{
    ImplicitTls,      // TLS from the first byte (POP3 995, SMTP 465)
    RequiredStartTls, // upgrade with STARTTLS first; a server that refuses is an error, never a plain login
    OpportunisticStartTls // upgrade (STLS / STARTTLS) whenever the server offers it
};

// The security a connection to `port` must use. Every port but the two implicit ones still upgrades when
// the server offers it, so a login never crosses the wire in clear where TLS can be had.
TransportSecurity securityFor(MailProtocol protocol, int port);

// Where a connection really goes when that is not the account's server and port: a tunnel, or a test's
// server. The address, the certificate's host check and the protection the port calls for stay the
// account's.
struct ConnectRoute
{
    QString host;
    int port = 0;
};

} // namespace orvane::mail
