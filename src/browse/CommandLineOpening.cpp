/*
 * Sorts one command-line parameter into a web address, an Internet Shortcut file, a local page or
 * nothing.
 */
#include "browse/CommandLineOpening.h"

#include <QFileInfo>
#include <QUrl>

namespace orvane::browse {

CommandLineOpening commandLineOpening(const QString& parameter)
{
    const QUrl url(parameter, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    // Only a strictly valid http or https URL with a host is passed on unchanged; anything else is
    // tried as a file path.
    if (url.isValid() && (scheme == u"http" || scheme == u"https") && !url.host().isEmpty())
        return {CommandLineOpening::Address, parameter};
    // A valid file URL becomes its local path, and any other text is taken as a path itself; only
    // an existing regular file goes on.
    const QString path = scheme == u"file" && url.isValid() ? url.toLocalFile() : parameter;
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return {};
    if (path.endsWith(QStringLiteral(".url"), Qt::CaseInsensitive))
        return {CommandLineOpening::Shortcut, path};
    // A relative path is made absolute against the current working directory.
    return {CommandLineOpening::Address, QStringLiteral("File:") + QFileInfo(path).absoluteFilePath()};
}

} // namespace orvane::browse
