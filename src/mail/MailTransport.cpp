/*
 * Maps connection security to the names that are shown and stored, using the enum's position in
 * one list. Also derives a default security from a protocol and a port.
 */
#include "mail/MailTransport.h"

namespace orvane::mail {

namespace {
constexpr int kImplicitPop3Port = 995;
constexpr int kImplicitSmtpPort = 465;
} // namespace

const QStringList& transportSecurityNames()
{
    static const QStringList names{QStringLiteral("SSL/TLS"), QStringLiteral("STARTTLS"),
                                   QStringLiteral("None")};
    return names;
}

QString transportSecurityName(TransportSecurity security)
{
    // at() needs the value to be within the three names.
    return transportSecurityNames().at(int(security));
}

std::optional<TransportSecurity> transportSecurityNamed(const QString& name)
{
    const qsizetype at = transportSecurityNames().indexOf(name);
    // The match is exact and case-sensitive; any other text gives no value.
    return at < 0 ? std::nullopt : std::optional(TransportSecurity(at));
}

TransportSecurity securityFor(MailProtocol protocol, int port)
{
    const int implicitPort = protocol == MailProtocol::Pop3 ? kImplicitPop3Port : kImplicitSmtpPort;
    // For example, SMTP on 587 or POP3 on 465 gives STARTTLS; only the protocol's own implicit
    // port gives SSL/TLS.
    return port == implicitPort ? TransportSecurity::ImplicitTls : TransportSecurity::StartTls;
}

} // namespace orvane::mail
