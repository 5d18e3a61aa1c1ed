#pragma once

#include "base/Prompter.h"
#include "browse/SitePermissions.h"

#include <QHash>
#include <QPointer>
#include <QWebEnginePage>

class QAuthenticator;
class QWebEngineSettings;

namespace orvane::vault {
class SavedLogins;
}

namespace orvane::browse::ui {

// No page of the program reads local files or, from a local page, anything remote: a page saved from mail
// or downloaded could otherwise read the working folder's tables and send them out.
void keepLocalContentLocal(QWebEngineSettings& settings);

// A tab's page: what the page may ask of the user goes through here. Sign-in asks for a name and password,
// permissions are asked once per site and refused unless allowed, a refused certificate loads nothing, and
// pop-ups need a click.
class WebPage : public QWebEnginePage
{
    Q_OBJECT
public:
    WebPage(SitePermissions& permissions, Prompter& prompter, QObject* parent = nullptr);

    // A site's sign-in offers the login stored for that site and can remember the one given.
    void useSavedLogins(vault::SavedLogins* logins);

protected:
    // A local page never sends its tab on by itself (a refresh): a received message shown as a page could
    // otherwise lead on to a saved attachment, or tell its sender that and when it was read. Links the user
    // clicks still go.
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;

signals:
    // A page's certificate was refused, so the tab shows what was wrong instead of the page.
    void certificateRefused(const QUrl& address, const QString& problem);

private:
    void answerPermission(const QUrl& origin, Feature feature);
    void askSignIn(const QUrl& address, QAuthenticator* authenticator, const QString& proxy);
    void refuseCertificate(QWebEngineCertificateError error);
    void loadingChangedTo(const QWebEngineLoadingInfo& loading);

    SitePermissions& permissions_;
    Prompter& prompter_;
    QPointer<vault::SavedLogins> logins_;
    QHash<QUrl, QString> certificateProblems_; // refused certificates of the loads under way, by address
};

} // namespace orvane::browse::ui
