#pragma once

#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariant>

class QWebEnginePage;

namespace orvane::browse::ui {

// The page side of saved logins, for one tab's page. A script in the engine's application world (apart
// from the page's own scripts) reports the user name and password of a sign-in and that a page shows a
// sign-in form; the script runs in the top frame only, so no frame of another origin is read or filled.
// Every message is outside input: the page it names must be the page the engine shows, and the values
// must be texts of a sensible size.
class LoginScript : public QObject
{
    Q_OBJECT
public:
    static constexpr int kMaxAddress = 8192;
    static constexpr int kMaxValue = 1024;

    explicit LoginScript(QWebEnginePage& page);

    // Fills the shown user name and password fields, if the page is still of `origin`'s site.
    void fill(const QUrl& origin, const QString& userId, const QString& password);

    // What the script reports, checked here before anything else hears of it.
    void takeLogin(const QVariant& address, const QVariant& userId, const QVariant& password,
                   const QVariant& submitted);
    void takeFormShown(const QVariant& address);

signals:
    // A person typed a login into `page`; `submitted` when its form was sent, otherwise it counts once the
    // page goes on to another (a sign-in made by a script).
    void loginTyped(const QUrl& page, const QString& userId, const QString& password, bool submitted);
    void loginFormShown(const QUrl& page);

private:
    bool isShownPage(const QVariant& address) const;

    QWebEnginePage& page_;
};

} // namespace orvane::browse::ui
