#pragma once

#include "base/Prompter.h"

#include <QHash>
#include <QString>
#include <QUrl>

namespace orvane::browse {

// What a page may ask to use (the questions follow this order).
enum class SiteFeature
{
    Camera,
    Microphone,
    CameraAndMicrophone,
    Location,
    Notifications,
    ScreenSharing,
    ScreenAndSoundSharing,
    PointerLock,
};

// How a site is named to the user: its host, with the port when the address gives one.
QString siteName(const QUrl& address);

// "Allow example.org to use your camera?"
QString permissionQuestion(const QString& site, SiteFeature feature);

// The user's answers to pages' requests, per site (scheme, host and port) and feature, held until the program
// ends. Nothing is allowed that the user did not allow.
class SitePermissions
{
public:
    // The answer given before for this site and feature, or else the user's answer to the question.
    bool allows(const QUrl& origin, SiteFeature feature, Prompter& prompter);

private:
    QHash<QString, bool> answers_;
};

} // namespace orvane::browse
