/*
 * Sets up each tab's page and answers what the engine asks of the user. Feature requests are
 * mapped to SiteFeature values and decided by SitePermissions after the engine's signal returns.
 * Sign-in requests open a SignInDialog, filled from and saved to the stored logins only for a
 * site's own sign-in. Every certificate error is rejected, and its description is kept until the
 * load ends; a load that fails on a certificate is then reported through certificateRefused.
 */
#include "browse/ui/WebPage.h"

#include "browse/ui/SignInDialog.h"
#include "vault/SavedLogins.h"

#include <QAuthenticator>
#include <QWebEngineCertificateError>
#include <QWebEngineLoadingInfo>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include <optional>
#include <utility>

namespace orvane::browse::ui {

namespace {

std::optional<SiteFeature> siteFeature(QWebEnginePage::Feature feature)
{
    // Only these engine features can ever be granted; each maps to one SiteFeature.
    static constexpr std::pair<QWebEnginePage::Feature, SiteFeature> kFeatures[] = {
        {QWebEnginePage::Notifications, SiteFeature::Notifications},
        {QWebEnginePage::Geolocation, SiteFeature::Location},
        {QWebEnginePage::MediaAudioCapture, SiteFeature::Microphone},
        {QWebEnginePage::MediaVideoCapture, SiteFeature::Camera},
        {QWebEnginePage::MediaAudioVideoCapture, SiteFeature::CameraAndMicrophone},
        {QWebEnginePage::MouseLock, SiteFeature::PointerLock},
        {QWebEnginePage::DesktopVideoCapture, SiteFeature::ScreenSharing},
        {QWebEnginePage::DesktopAudioVideoCapture, SiteFeature::ScreenAndSoundSharing},
    };
    for (const auto& [engine, site] : kFeatures) {
        if (engine == feature)
            return site;
    }
    return std::nullopt; // one the program does not know is never allowed
}

} // namespace

void keepLocalContentLocal(QWebEngineSettings& settings)
{
    settings.setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
    settings.setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
}

WebPage::WebPage(SitePermissions& permissions, Prompter& prompter, QObject* parent)
    : QWebEnginePage(parent), permissions_(permissions), prompter_(prompter)
{
    // Windows open only from a click; a page may fill the screen (videos) and ask to share it.
    settings()->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    settings()->setAttribute(QWebEngineSettings::FullScreenSupportEnabled, true);
    settings()->setAttribute(QWebEngineSettings::ScreenCaptureEnabled, true);
    keepLocalContentLocal(*settings());
    connect(
        this, &QWebEnginePage::featurePermissionRequested, this, [this](const QUrl& origin, Feature feature) {
            // Asked after the engine's call returns: a question box runs an event loop of its own.
            QMetaObject::invokeMethod(
                this, [this, origin, feature] { answerPermission(origin, feature); }, Qt::QueuedConnection);
        });
    connect(this, &QWebEnginePage::authenticationRequired, this,
            [this](const QUrl& address, QAuthenticator* authenticator) {
                // The empty proxy name is what tells askSignIn that the site itself asks.
                askSignIn(address, authenticator, QString());
            });
    connect(this, &QWebEnginePage::proxyAuthenticationRequired, this,
            [this](const QUrl& address, QAuthenticator* authenticator, const QString& proxy) {
                askSignIn(address, authenticator, proxy);
            });
    connect(this, &QWebEnginePage::certificateError, this, &WebPage::refuseCertificate);
    connect(this, &QWebEnginePage::loadingChanged, this, &WebPage::loadingChangedTo);
}

void WebPage::useSavedLogins(vault::SavedLogins* logins)
{
    logins_ = logins;
}

bool WebPage::acceptNavigationRequest(const QUrl&, NavigationType type, bool)
{
    // Only a redirect is refused, and only while the page shown is a local file; other navigation,
    // and any redirect from a remote page, goes through.
    return !(type == NavigationTypeRedirect && url().isLocalFile());
}

void WebPage::answerPermission(const QUrl& origin, Feature feature)
{
    const std::optional<SiteFeature> asked = siteFeature(feature);
    // The short-circuit means the prompter is never asked about a feature without a SiteFeature;
    // such a feature is denied outright.
    const bool allowed = asked && permissions_.allows(origin, *asked, prompter_);
    setFeaturePermission(origin, feature, allowed ? PermissionGrantedByUser : PermissionDeniedByUser);
}

// A cancelled sign-in leaves the authenticator empty: the engine then shows the site's own answer. Only a
// site's own sign-in uses the stored logins, those of exactly the address the engine names; a proxy's
// is never filled from a site's.
void WebPage::askSignIn(const QUrl& address, QAuthenticator* authenticator, const QString& proxy)
{
    SignInDialog dialog(proxy.isEmpty() ? siteName(address) : proxy, authenticator->realm(),
                        QWebEngineView::forPage(this));
    // Stored logins are used only for a site's sign-in, with a store set and an address
    // vault::loginOrigin can place.
    const bool remembers = proxy.isEmpty() && logins_ && !vault::loginOrigin(address).isEmpty();
    if (remembers) {
        const std::vector<vault::SavedLogin> stored = logins_->loginsFor(address);
        // Only the first stored login is offered; a password that cannot be read is offered as
        // empty, with its user name still filled in.
        const Result<QString> password = stored.empty() ? QString() : logins_->password(stored.front());
        dialog.offerRemember(stored.empty() ? QString() : stored.front().userId,
                             password ? *password : QString());
    }
    if (dialog.exec() != QDialog::Accepted) {
        *authenticator = QAuthenticator();
        return;
    }
    authenticator->setUser(dialog.userName());
    authenticator->setPassword(dialog.password());
    // logins_ is checked again after exec(), because the dialog's event loop runs in between and
    // the QPointer reads null once the store is gone. A login is stored only when the user chose
    // to remember it and offerFor returns something other than LoginOffer::None.
    if (remembers && logins_ && dialog.remember() &&
        logins_->offerFor(address, dialog.userName(), dialog.password()) != vault::LoginOffer::None) {
        // The stored entry is named by the realm, or by the site when the realm is empty.
        const QString name = authenticator->realm().isEmpty() ? siteName(address) : authenticator->realm();
        if (const Result<void> stored = logins_->store(name, address, dialog.userName(), dialog.password());
            !stored)
            prompter_.warn(QStringLiteral("The password was not saved: ") + stored.error());
    }
}

void WebPage::refuseCertificate(QWebEngineCertificateError error)
{
    // The description is kept by URL for the end of the load, and the certificate is then refused
    // in every case.
    certificateProblems_.insert(error.url(), error.description());
    error.rejectCertificate();
}

void WebPage::loadingChangedTo(const QWebEngineLoadingInfo& loading)
{
    if (loading.status() == QWebEngineLoadingInfo::LoadStartedStatus)
        return;
    // A start is ignored so that the descriptions of the load under way survive; any later state
    // empties the whole table. When the failing URL has no stored description, the engine's own
    // error text is shown instead.
    const QString problem = certificateProblems_.value(loading.url());
    certificateProblems_.clear();
    if (loading.status() == QWebEngineLoadingInfo::LoadFailedStatus &&
        loading.errorDomain() == QWebEngineLoadingInfo::CertificateErrorDomain)
        emit certificateRefused(loading.url(), problem.isEmpty() ? loading.errorString() : problem);
}

} // namespace orvane::browse::ui
