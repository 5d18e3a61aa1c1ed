#pragma once

#include "vault/SavedLogins.h"

#include <QPointer>
#include <QUrl>
#include <QWidget>

#include <optional>

class QLabel;
class QMenu;
class QToolButton;
class QWebEnginePage;

namespace orvane::browse::ui {

class BrowserTab;
class LoginScript;

// The bar at the top of a tab that offers to save a login the user just signed in with ("Save",
// "Never for this site", "Not now"; "Update" for a stored user's new password), and that fills a sign-in
// form with the site's stored login, or lets the user choose one when the site has several.
class LoginBar : public QWidget
{
    Q_OBJECT
public:
    LoginBar(QWebEnginePage& page, vault::SavedLogins& logins, QWidget* parent = nullptr);

    // Puts a bar at the top of the tab and lets its page use the stored logins.
    static LoginBar* attach(BrowserTab& tab, vault::SavedLogins& logins);

    QLabel* question() const { return question_; }
    QMenu* loginMenu() const { return menu_; }

private:
    struct Login
    {
        QUrl page;
        QString siteName;
        QString userId;
        QString password;
    };
    void typed(const QUrl& page, const QString& userId, const QString& password, bool submitted);
    void offer();
    void save();
    void neverForSite();
    void dismiss();
    void offerLogins(const QUrl& page);
    void fill(const QUrl& page, const vault::SavedLogin& login);
    enum class Shows
    {
        Offer,  // the question with Save (or Update), Never for this site and Not now
        Choice, // the menu of the site's logins
        Note,   // what went wrong, with Not now to close it
    };
    void ask(const QString& text, Shows shows);

    QWebEnginePage& page_;
    QPointer<vault::SavedLogins> logins_; // the program's; gone only while the program ends
    LoginScript* script_;
    QLabel* question_;
    QToolButton* save_;
    QToolButton* never_;
    QToolButton* notNow_;
    QToolButton* choose_;
    QMenu* menu_;
    std::optional<Login> typed_;   // typed into the page, not yet offered
    std::optional<Login> offered_; // the login the bar asks about
};

} // namespace orvane::browse::ui
