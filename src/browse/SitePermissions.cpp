/*
 * Keeps the user's yes-or-no answer to each site's request for each feature, asking through the
 * Prompter only the first time a site and feature come up while the program runs. siteName and
 * permissionQuestion build the words of that question. allows keys each answer by the origin
 * stripped of user info, path, query and fragment, plus the feature's number.
 */
#include "browse/SitePermissions.h"

namespace orvane::browse {

QString siteName(const QUrl& address)
{
    QString host = address.host(QUrl::FullyDecoded);
    // For example, host "::1" with port 8080 is shown as "[::1]:8080".
    if (host.contains(u':'))
        host = u'[' + host + u']'; // an IPv6 address, kept apart from the port
    // An address without a host is named by what is left of the whole address.
    if (host.isEmpty())
        return address.toDisplayString(QUrl::RemoveUserInfo | QUrl::RemovePath | QUrl::RemoveQuery |
                                       QUrl::RemoveFragment);
    return address.port() < 0 ? host : QStringLiteral("%1:%2").arg(host).arg(address.port());
}

QString permissionQuestion(const QString& site, SiteFeature feature)
{
    // In the order of SiteFeature.
    static constexpr const char* kAsked[] = {
        "use your camera",
        "use your microphone",
        "use your camera and microphone",
        "know your location",
        "show notifications",
        "see your screen",
        "see your screen and hear its sound",
        "hide and hold your mouse pointer",
    };
    return QStringLiteral("Allow %1 to %2?").arg(site, QString::fromLatin1(kAsked[size_t(feature)]));
}

bool SitePermissions::allows(const QUrl& origin, SiteFeature feature, Prompter& prompter)
{
    // An unusable origin is refused with neither a question nor a stored answer.
    if (origin.isEmpty() || !origin.isValid())
        return false; // no site the user could be asked about
    const QString site =
        origin.adjusted(QUrl::RemoveUserInfo | QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment)
            .toString();
    const QString key = site + u' ' + QString::number(int(feature));
    const auto known = answers_.constFind(key);
    if (known != answers_.constEnd())
        return *known;
    const bool allowed = prompter.askYesNo(permissionQuestion(siteName(origin), feature));
    // A "no" is stored as well, so a declined site is not asked again.
    answers_.insert(key, allowed);
    return allowed;
}

} // namespace orvane::browse
