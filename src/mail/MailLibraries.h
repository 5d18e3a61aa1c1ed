#pragma once

#include "base/Result.h"

#include <QByteArray>
#include <QString>

#include <curl/curl.h>

namespace orvane::mail {

// Starts libcurl and GMime once for the whole program; safe to call from any thread, any number of times.
void initMailLibraries();

// Which certificate authorities a mail connection trusts: always the system's store, plus, when set, the
// authorities in one more PEM file (a company's own, or a test's).
struct TlsTrust
{
    QString extraCaFile;
};

// Turns on certificate and host-name checks on `curl` and sets the trusted authorities. Fails when the
// extra authorities cannot be read: a connection must then not be tried.
Result<void> applyTlsTrust(CURL* curl, const TlsTrust& trust);

// The text to show for a failed libcurl call: the detail libcurl wrote, else its text for the code. A
// certificate that does not verify says so plainly, and so does a server that would not encrypt.
QString curlErrorText(CURLcode code, const char* detail);

} // namespace orvane::mail
