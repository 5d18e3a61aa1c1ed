/*
 * Sets up libcurl and GMime once, prepares a libcurl handle for verified TLS, and turns libcurl's
 * failure codes into the text the user sees. applyTlsTrust reads the extra authority file, joins
 * it to the bundle libcurl would use by default, and hands the whole block to libcurl in memory.
 * curlErrorText picks a message from the code and the detail text libcurl wrote.
 */
#include "mail/MailLibraries.h"

#include "mail/MailTransport.h"

#include <QFile>

#include "mail/GMimeInclude.h"

#include <mutex>

namespace orvane::mail {

namespace {

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The system's bundle and the extra authorities in one block: a bundle given to libcurl replaces the
// system store, it does not add to it.
QByteArray trustedAuthorities(CURL* curl, const QString& extraCaFile)
{
    // An empty or unreadable extra file is the only case that gives an empty result; any other
    // result holds at least the '\n', so applyTlsTrust can take emptiness to mean the file failed.
    const QByteArray extra = readAll(extraCaFile);
    if (extra.isEmpty())
        return {};
    char* systemBundle = nullptr;
    // CAINFO is the default bundle path; it may be null, and then the block holds only the extra
    // authorities.
    curl_easy_getinfo(curl, CURLINFO_CAINFO, &systemBundle);
    const QByteArray system =
        systemBundle != nullptr ? readAll(QString::fromLocal8Bit(systemBundle)) : QByteArray();
    return system + '\n' + extra;
}

} // namespace

void initMailLibraries()
{
    static std::once_flag once;
    std::call_once(once, [] {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        g_mime_init();
    });
}

Result<void> applyTlsTrust(CURL* curl, const TlsTrust& trust)
{
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    // The value 2 makes libcurl require the certificate to name the host it connects to.
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    if (trust.extraCaFile.isEmpty())
        return {};
    QByteArray bundle = trustedAuthorities(curl, trust.extraCaFile);
    if (bundle.isEmpty())
        return Failure{
            QStringLiteral("The certificate authorities in %1 could not be read.").arg(trust.extraCaFile)};
    // With CURL_BLOB_COPY libcurl keeps its own copy, so the local bundle may go away when this
    // returns.
    curl_blob blob{bundle.data(), size_t(bundle.size()), CURL_BLOB_COPY};
    curl_easy_setopt(curl, CURLOPT_CAINFO_BLOB, &blob);
    return {};
}

QString curlErrorText(CURLcode code, const char* detail)
{
    // The code wins over any detail text, so a refused STARTTLS always reads as
    // kEncryptionNotOffered.
    if (code == CURLE_USE_SSL_FAILED)
        return QString::fromLatin1(kEncryptionNotOffered);
    const QString text = detail != nullptr && *detail != '\0' ? QString::fromUtf8(detail).trimmed()
                                                              : QString::fromUtf8(curl_easy_strerror(code));
    if (code == CURLE_PEER_FAILED_VERIFICATION || code == CURLE_SSL_CACERT_BADFILE)
        return QStringLiteral("The server's certificate could not be verified, so nothing was sent to it: ") +
               text;
    return text;
}

} // namespace orvane::mail
