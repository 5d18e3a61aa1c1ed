/*
 * Builds the rich-text notice shown in place of a page whose certificate was refused.
 */
#include "browse/CertificatePage.h"

#include "browse/SitePermissions.h"

namespace orvane::browse {

QString certificateProblemPage(const QUrl& address, const QString& problem)
{
    // Every inserted value is HTML-escaped, so the site name, the problem and the address show
    // only as text; %1 appears twice and arg fills both.
    const QString site = siteName(address).toHtmlEscaped();
    return QStringLiteral("<h2>This connection is not safe</h2>"
                          "<p>The certificate of <b>%1</b> was refused: %2</p>"
                          "<p>Someone may be posing as %1 to read or change what you send and receive, so "
                          "nothing was loaded from it.</p>"
                          "<p>Address: %3</p>")
        .arg(site, problem.toHtmlEscaped(), address.toDisplayString().toHtmlEscaped());
}

} // namespace orvane::browse
