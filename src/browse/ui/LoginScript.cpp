#include "browse/ui/LoginScript.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QWebChannel>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>

namespace orvane::browse::ui {

namespace {

const QString kChannelName = QStringLiteral("orvaneLogins");

QString resourceText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

QWebEngineScript loginsScript()
{
    QWebEngineScript script;
    script.setName(QStringLiteral("orvane-logins"));
    script.setSourceCode(resourceText(QStringLiteral(":/qtwebchannel/qwebchannel.js")) +
                         resourceText(QStringLiteral(":/scripts/logins.js")));
    script.setWorldId(QWebEngineScript::ApplicationWorld);
    script.setInjectionPoint(QWebEngineScript::DocumentReady);
    script.setRunsOnSubFrames(false);
    return script;
}

// The origin as a page's own `location.origin` spells it: no port when it is the scheme's usual one.
QString pageOrigin(const QUrl& address)
{
    return address
        .adjusted(QUrl::RemoveUserInfo | QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment)
        .toString(QUrl::FullyEncoded);
}

bool isText(const QVariant& value, int maxLength)
{
    return value.typeId() == QMetaType::QString && value.toString().size() <= maxLength;
}

} // namespace

// What the script may call, and nothing else: it has no signals, so nothing is sent back to the page.
class LoginMessages : public QObject
{
    Q_OBJECT
public:
    explicit LoginMessages(LoginScript& script) : QObject(&script), script_(script) {}

    Q_INVOKABLE void noteLogin(const QVariant& address, const QVariant& userId, const QVariant& password,
                               const QVariant& submitted)
    {
        script_.takeLogin(address, userId, password, submitted);
    }
    Q_INVOKABLE void loginFormShown(const QVariant& address) { script_.takeFormShown(address); }

private:
    LoginScript& script_;
};

LoginScript::LoginScript(QWebEnginePage& page)
    : QObject(&page), page_(page)
{
    auto* channel = new QWebChannel(this);
    channel->registerObject(kChannelName, new LoginMessages(*this));
    page_.setWebChannel(channel, QWebEngineScript::ApplicationWorld);
    page_.scripts().insert(loginsScript());
}

bool LoginScript::isShownPage(const QVariant& address) const
{
    // The script's word for its page only narrows the engine's: a message from a page the tab has left
    // (sent while it went) names another page and is dropped.
    if (!isText(address, kMaxAddress))
        return false;
    const QUrl named(address.toString());
    return named.isValid() && pageOrigin(named) == pageOrigin(page_.url());
}

void LoginScript::takeLogin(const QVariant& address, const QVariant& userId, const QVariant& password,
                            const QVariant& submitted)
{
    if (!isShownPage(address) || !isText(userId, kMaxValue) || !isText(password, kMaxValue) ||
        submitted.typeId() != QMetaType::Bool || password.toString().isEmpty())
        return;
    emit loginTyped(page_.url(), userId.toString(), password.toString(), submitted.toBool());
}

void LoginScript::takeFormShown(const QVariant& address)
{
    if (isShownPage(address))
        emit loginFormShown(page_.url());
}

void LoginScript::fill(const QUrl& origin, const QString& userId, const QString& password)
{
    if (pageOrigin(origin) != pageOrigin(page_.url()))
        return;
    // The values go as JSON texts, so nothing in them is read as code.
    const QByteArray arguments =
        QJsonDocument(QJsonArray{pageOrigin(page_.url()), userId, password}).toJson(QJsonDocument::Compact);
    page_.runJavaScript(QStringLiteral("window.orvaneFillLogin && window.orvaneFillLogin.apply(null, %1)")
                            .arg(QString::fromUtf8(arguments)),
                        QWebEngineScript::ApplicationWorld);
}

} // namespace orvane::browse::ui

#include "LoginScript.moc"
