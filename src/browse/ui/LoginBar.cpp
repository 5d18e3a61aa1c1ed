/*
 * Ties one tab's page to the saved logins through a bar shown above it. The LoginScript reports a
 * typed login and a shown sign-in form. typed keeps a login in typed_ until its form is submitted
 * or the page starts another load; offer then asks the saved logins whether to offer saving or
 * updating, and moves the login to offered_ while the bar asks. The buttons store it, mark the
 * site as never asked, or drop it. A shown form with one stored login is filled at once; with
 * several, a menu of them is offered.
 */
#include "browse/ui/LoginBar.h"

#include "base/ui/ToolButton.h"
#include "browse/ui/BrowserTabs.h"
#include "browse/ui/LoginScript.h"
#include "browse/ui/WebPage.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QToolButton>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineView>

namespace orvane::browse::ui {

namespace {

// The site as people read it: the host, and the port when it is not the scheme's usual one.
QString siteText(const QUrl& page)
{
    return page.port() < 0 ? page.host() : QStringLiteral("%1:%2").arg(page.host()).arg(page.port());
}

} // namespace

LoginBar::LoginBar(QWebEnginePage& page, vault::SavedLogins& logins, QWidget* parent)
    : QWidget(parent), page_(page), logins_(&logins), script_(new LoginScript(page)),
      question_(new QLabel(this)), menu_(new QMenu(this))
{
    setObjectName(QStringLiteral("LoginBar"));
    // A line over the page: it takes the height of its question, never the page's.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(6, 3, 6, 3);
    question_->setObjectName(QStringLiteral("LoginQuestion"));
    question_->setTextFormat(Qt::PlainText); // the user name comes from the page
    question_->setWordWrap(true);
    row->addWidget(question_, 1);
    save_ = widgets::toolButton(this, "SaveLoginBtn", "Save", "Save this login in Passwords");
    never_ = widgets::toolButton(this, "NeverSaveLoginBtn", "Never for this site",
                                 "Never ask to save a login for this site");
    notNow_ = widgets::toolButton(this, "NotNowLoginBtn", "Not now", "Do not save this login");
    choose_ =
        widgets::toolButton(this, "ChooseLoginBtn", "Choose a login", "Fill the form with a saved login");
    choose_->setMenu(menu_);
    // InstantPopup makes a click open the menu of logins at once; the button has no action of its
    // own.
    choose_->setPopupMode(QToolButton::InstantPopup);
    connect(save_, &QToolButton::clicked, this, &LoginBar::save);
    connect(never_, &QToolButton::clicked, this, &LoginBar::neverForSite);
    connect(notNow_, &QToolButton::clicked, this, &LoginBar::dismiss);
    connect(script_, &LoginScript::loginTyped, this, &LoginBar::typed);
    connect(script_, &LoginScript::loginFormShown, this, &LoginBar::offerLogins);
    connect(&page_, &QWebEnginePage::loadingChanged, this, [this](const QWebEngineLoadingInfo& loading) {
        // A sign-in made by a script counts once the page goes on; a choice of logins was for the page left.
        if (loading.status() != QWebEngineLoadingInfo::LoadStartedStatus)
            return;
        // With no offer on screen, a choice or a note left over from the old page is hidden; offer
        // may then show the bar again for a login that was typed but never submitted.
        if (!offered_)
            hide();
        offer();
    });
    // Hidden until there is something to ask.
    hide();
}

LoginBar* LoginBar::attach(BrowserTab& tab, vault::SavedLogins& logins)
{
    auto* bar = new LoginBar(*tab.browser->page(), logins, &tab);
    // Index 0 of the tab's layout puts the bar above the browser view; the tab owns the bar.
    static_cast<QBoxLayout*>(tab.layout())->insertWidget(0, bar);
    // Only a page of the program's WebPage type gets the stored logins; any other page still gets
    // the bar.
    if (auto* page = qobject_cast<WebPage*>(tab.browser->page()))
        page->useSavedLogins(&logins);
    return bar;
}

void LoginBar::typed(const QUrl& page, const QString& userId, const QString& password, bool submitted)
{
    // Local pages and sites the user refused are never asked about.
    if (!logins_ || vault::loginOrigin(page).isEmpty() || logins_->neverAsks(page))
        return;
    const QString title = page_.title().trimmed();
    // A later typing replaces an earlier one that was never offered; a page without a title is
    // named by host and port.
    typed_ = Login{page, title.isEmpty() ? siteText(page) : title, userId, password};
    if (submitted)
        offer();
}

void LoginBar::offer()
{
    // A load that starts with nothing typed changes nothing here.
    if (!typed_ || !logins_)
        return;
    // typed_ is emptied before the question, so one typed login is offered at most once.
    Login login = *std::exchange(typed_, std::nullopt);
    const vault::LoginOffer kind = logins_->offerFor(login.page, login.userId, login.password);
    // With None the login is dropped and the bar is left as it was.
    if (kind == vault::LoginOffer::None)
        return;
    const bool update = kind == vault::LoginOffer::Update;
    QString text = (update ? QStringLiteral("Update the password for %1 on %2?")
                           : QStringLiteral("Save the password for %1 on %2?"))
                       .arg(login.userId, siteText(login.page));
    if (login.page.scheme() == QLatin1String("http"))
        text += QStringLiteral(" This site is not secure: the password was sent over plain http.");
    save_->setText(update ? QStringLiteral("Update") : QStringLiteral("Save"));
    // offered_ replaces any login the bar asked about before.
    offered_ = std::move(login);
    ask(text, Shows::Offer);
}

void LoginBar::ask(const QString& text, Shows shows)
{
    question_->setText(text);
    question_->setAccessibleName(text);
    // Offer shows Save, Never and Not now; Note shows only Not now; Choice shows only the menu
    // button.
    save_->setVisible(shows == Shows::Offer);
    never_->setVisible(shows == Shows::Offer);
    notNow_->setVisible(shows != Shows::Choice);
    choose_->setVisible(shows == Shows::Choice);
    show();
}

void LoginBar::save()
{
    if (!offered_ || !logins_)
        return;
    const Result<void> stored =
        logins_->store(offered_->siteName, offered_->page, offered_->userId, offered_->password);
    if (!stored) {
        // offered_ stays set, but Save is hidden in a note, so only Not now closes it.
        ask(QStringLiteral("The password was not saved: ") + stored.error(), Shows::Note);
        return;
    }
    dismiss();
}

void LoginBar::neverForSite()
{
    if (offered_ && logins_) {
        const Result<void> kept = logins_->neverAsk(offered_->page);
        if (!kept) {
            // The login is dropped because a note has no button to try again.
            offered_.reset();
            ask(kept.error(), Shows::Note);
            return;
        }
    }
    dismiss();
}

void LoginBar::dismiss()
{
    offered_.reset();
    hide();
}

// The only stored login of the site is filled at once; several are offered for the user to choose.
void LoginBar::offerLogins(const QUrl& page)
{
    if (!logins_)
        return;
    const std::vector<vault::SavedLogin> stored = logins_->loginsFor(page);
    if (stored.size() == 1)
        fill(page, stored.front());
    // A lone login has already been filled, and a choice never covers a save or update question on
    // screen.
    if (stored.size() < 2 || offered_)
        return;
    // Actions left from an earlier form go first; each new action carries its own copy of the page
    // and login.
    menu_->clear();
    for (const vault::SavedLogin& login : stored) {
        QAction* action = menu_->addAction(login.userId);
        connect(action, &QAction::triggered, this, [this, page, login] {
            fill(page, login);
            hide();
        });
    }
    ask(QStringLiteral("%1 saved logins for %2.").arg(stored.size()).arg(siteText(page)), Shows::Choice);
}

void LoginBar::fill(const QUrl& page, const vault::SavedLogin& login)
{
    if (!logins_)
        return;
    // When the password cannot be revealed, the form is left as it is.
    if (const Result<QString> revealed = logins_->password(login))
        script_->fill(page, login.userId, *revealed);
}

} // namespace orvane::browse::ui
