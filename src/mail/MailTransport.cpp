#include "mail/MailTransport.h"

namespace orvane::mail {

namespace {
constexpr int kImplicitPop3Port = 995;
constexpr int kImplicitSmtpPort = 465;
constexpr int kSubmissionPort = 587; // mail submission: STARTTLS is part of the service
} // namespace

TransportSecurity securityFor(MailProtocol protocol, int port)
{
    const int implicitPort = protocol == MailProtocol::Pop3 ? kImplicitPop3Port : kImplicitSmtpPort;
    if (port == implicitPort)
        return TransportSecurity::ImplicitTls;
    if (protocol == MailProtocol::Smtp && port == kSubmissionPort)
        return TransportSecurity::RequiredStartTls;
    return TransportSecurity::OpportunisticStartTls;
}

} // namespace orvane::mail
