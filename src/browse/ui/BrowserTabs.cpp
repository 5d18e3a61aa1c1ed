#include "browse/ui/BrowserTabs.h"

#include "base/Text.h"
#include "base/ui/ToolButton.h"
#include "browse/AddressRules.h"
#include "browse/CertificatePage.h"
#include "browse/ui/WebPage.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWebEngineHistory>
#include <QWebEngineLoadingInfo>
#include <QWebEngineNewWindowRequest>
#include <QWebEnginePage>
#include <QWebEngineSettings>
#include <QWebEngineView>

namespace orvane::browse::ui {

BrowserTab::BrowserTab(int number, const QString& address, const QString& pageName,
                       SitePermissions& permissions, Prompter& prompter, QWidget* parent)
    : QWidget(parent), number(number), address(address), pageName(pageName),
      browser(new QWebEngineView(this)), problemPage_(new QLabel(this))
{
    setObjectName(QStringLiteral("TabItem%1").arg(number));
    browser->setObjectName(QStringLiteral("WebBrowser%1").arg(number));
    auto* page = new WebPage(permissions, prompter, browser);
    browser->setPage(page);
    problemPage_->setObjectName(QStringLiteral("ProblemPage"));
    problemPage_->setTextFormat(Qt::RichText);
    problemPage_->setWordWrap(true);
    problemPage_->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    problemPage_->setMargin(24);
    problemPage_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    problemPage_->hide();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(3, 0, 3, 0);
    layout->addWidget(browser);
    layout->addWidget(problemPage_);
    connect(page, &WebPage::certificateRefused, this, [this](const QUrl& address, const QString& problem) {
        showProblem(certificateProblemPage(address, problem));
    });
    connect(page, &QWebEnginePage::loadingChanged, this, [this](const QWebEngineLoadingInfo& loading) {
        // The engine's own error page for the refused load follows; the next page of the user's replaces it.
        if (loading.status() == QWebEngineLoadingInfo::LoadStartedStatus && !loading.isErrorPage() &&
            !problemPage_->isHidden()) {
            problemPage_->hide();
            browser->show();
        }
    });
}

// A browser that fills the screen has left the tab; it goes with the tab all the same.
BrowserTab::~BrowserTab()
{
    if (browser->parent() != this)
        delete browser;
}

void BrowserTab::holdBrowser()
{
    layout()->addWidget(browser);
    browser->show();
}

void BrowserTab::offerRemotePictures(std::function<QString()> withPictures)
{
    picturesBar_ = new QWidget(this);
    picturesBar_->setObjectName(QStringLiteral("RemotePicturesBar"));
    auto* row = new QHBoxLayout(picturesBar_);
    row->setContentsMargins(6, 3, 6, 3);
    picturesNote_ = new QLabel(picturesBar_);
    row->addWidget(picturesNote_, 1);
    QToolButton* show = widgets::toolButton(picturesBar_, "ShowRemotePicturesBtn", "Show remote pictures",
                                            "Load this message's pictures from the network");
    showPicturesNote(QStringLiteral("Remote pictures in this message were blocked."));
    static_cast<QVBoxLayout*>(layout())->insertWidget(0, picturesBar_);
    connect(show, &QToolButton::clicked, this,
            [this, withPictures = std::move(withPictures)] { showRemotePictures(withPictures); });
}

void BrowserTab::showPicturesNote(const QString& text)
{
    picturesNote_->setText(text);
    picturesNote_->setAccessibleName(text);
}

void BrowserTab::showRemotePictures(const std::function<QString()>& withPictures)
{
    const QString path = withPictures();
    if (path.isEmpty()) {
        showPicturesNote(QStringLiteral("The message could not be written again with its pictures."));
        return;
    }
    // Only this tab's page may load from the network, and only message pages show in it: their own policy
    // lets in nothing but pictures, a local page cannot lead on to another local file, and Back leads to the
    // message's strict page.
    browser->page()->settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, true);
    browser->setUrl(QUrl::fromLocalFile(path));
    picturesBar_->hide();
}

void BrowserTab::showProblem(const QString& page)
{
    problemPage_->setText(page);
    browser->hide();
    problemPage_->show();
}

BrowserTabs::BrowserTabs(Controls controls, Prompter& prompter) : ui_(controls), prompter_(prompter)
{
    connect(&ui_.browserTabWidget, &QTabWidget::currentChanged, this, &BrowserTabs::tabChanged);
}

BrowserTab* BrowserTabs::tabAt(int position) const
{
    return qobject_cast<BrowserTab*>(ui_.browserTabWidget.widget(position));
}

bool BrowserTabs::holds(const QWebEngineView* browser) const
{
    return browser && std::find(browsers_.begin(), browsers_.end(), browser) != browsers_.end();
}

BrowserTab* BrowserTabs::activeTab() const
{
    return tabAt(ui_.browserTabWidget.currentIndex());
}

BrowserTab* BrowserTabs::tabHoldingAddress(const QString& address) const
{
    for (int i = 0; i < ui_.browserTabWidget.count(); ++i) {
        if (tabAt(i)->address == address)
            return tabAt(i);
    }
    return nullptr;
}

void BrowserTabs::go(const QString& address, const std::optional<QString>& pageName)
{
    if (pageName)
        current_.name = *pageName;
    if (!isFileAddress(address) && tabHoldingAddress(address)) {
        ui_.addressBox.setEditText(address);
        return;
    }
    openAddress(address, PageName::Kept);
}

// A person who presses Enter on an address that is open wants to see it: a key that did nothing would look
// dead.
void BrowserTabs::goToTyped(const QString& address)
{
    if (isFileAddress(address)) {
        openAddress(address, PageName::FromAddress);
        return;
    }
    if (BrowserTab* open = tabHoldingAddress(address)) {
        ui_.addressBox.setEditText(address);
        ui_.browserTabWidget.setCurrentWidget(open);
    } else {
        openAddress(address, PageName::FromAddress);
    }
}

BrowserTab* BrowserTabs::openInNewTab(const QString& address)
{
    return openAddress(address, PageName::Kept);
}

BrowserTab* BrowserTabs::openAddress(const QString& address, PageName naming)
{
    const QString t = applyAddressRules(address);
    ui_.addressBox.setEditText(t);
    // A typed address names its page; a panel has named the page it opens.
    if (naming == PageName::FromAddress || current_.name.isEmpty())
        current_.name = t.trimmed();
    BrowserTab* tab = openTab(t);
    if (!tab)
        return nullptr;
    ui_.addressBox.addItem(t.trimmed());
    ui_.addressBox.setEditText(t);
    ui_.browserTabWidget.setCurrentWidget(tab);
    current_.url = t.trimmed();
    return tab;
}

BrowserTab* BrowserTabs::openTab(const QString& t)
{
    BrowserTab* tab = makeTab(t, current_.name);
    if (tab)
        tab->browser->setUrl(engineUrl(t));
    return tab;
}

BrowserTab* BrowserTabs::makeTab(const QString& t, const QString& pageName)
{
    const int openTabs = ui_.browserTabWidget.count();
    const int number =
        numberForNewTab(lastTabNumber_, openTabs, [this](int n) { return browsers_[size_t(n)]; });
    if (number == 0) {
        prompter_.warn(
            QStringLiteral("A new tab cannot be opened: %1 tabs are open. Close a tab and try again.")
                .arg(kMaxTabs));
        return nullptr;
    }
    ui_.background.hide();
    auto* tab = new BrowserTab(number, t, pageName, permissions_, prompter_);
    browsers_[size_t(number)] = tab->browser;
    // The loading state names the address being loaded; the browser's own address still names the page
    // it leaves until the new one commits.
    connect(tab->browser->page(), &QWebEnginePage::loadingChanged, this,
            [this, tab](const QWebEngineLoadingInfo& loading) {
                if (loading.status() == QWebEngineLoadingInfo::LoadStartedStatus)
                    pageLoadStarted(tab, loading.url());
            });
    connect(tab->browser, &QWebEngineView::loadFinished, this, &BrowserTabs::pageLoadFinished);
    connect(tab->browser->page(), &QWebEnginePage::newWindowRequested, this,
            &BrowserTabs::openRequestedWindow);
    connect(tab->browser->page(), &QWebEnginePage::windowCloseRequested, this,
            [this, tab] { closeTab(tab); });
    ui_.browserTabWidget.addTab(tab, shownText(tabCaption(t)));
    activeTabIndex_ = number;
    emit tabOpened(tab);
    return tab;
}

// A link or a script asks for a new window or tab: it opens as a tab of its own, as Go opens one, named by
// its address. Pop-ups that no click asked for stay blocked.
void BrowserTabs::openRequestedWindow(QWebEngineNewWindowRequest& request)
{
    if (!request.isUserInitiated())
        return;
    const QString t = request.requestedUrl().toString();
    BrowserTab* tab = makeTab(t, t);
    if (!tab)
        return;
    request.openIn(tab->browser->page());
    ui_.browserTabWidget.setCurrentWidget(tab);
}

void BrowserTabs::tabChanged()
{
    BrowserTab* tab = activeTab();
    if (!tab)
        return;
    ui_.addressBox.setEditText(tab->address);
    activeTabIndex_ = tab->number;
    current_.url = tab->address.trimmed();
    current_.name = tab->pageName;
    ui_.statusLabel.setText(shownText(tab->address));
}

void BrowserTabs::closeActiveTab()
{
    BrowserTab* tab = activeTab();
    if (!tab || activeTabIndex_ < 0 || lastTabNumber_ == 0) {
        ui_.background.show();
        return;
    }
    browsers_[size_t(tab->number)] = nullptr;
    activeTabIndex_ = tab->number;
    {
        const QSignalBlocker quiet(ui_.browserTabWidget);
        ui_.browserTabWidget.removeTab(ui_.browserTabWidget.currentIndex());
    }
    tab->deleteLater();
    const AfterClose after = afterClose(activeTabIndex_, lastTabNumber_, ui_.browserTabWidget.count());
    if (after.showBackground)
        ui_.background.show();
    if (after.activePosition < ui_.browserTabWidget.count())
        ui_.browserTabWidget.setCurrentIndex(after.activePosition);
    tabChanged();
}

void BrowserTabs::closeTab(BrowserTab* tab)
{
    const int position = ui_.browserTabWidget.indexOf(tab);
    if (position < 0)
        return;
    ui_.browserTabWidget.setCurrentIndex(position);
    closeActiveTab();
}

void BrowserTabs::goForward()
{
    if (BrowserTab* tab = activeTab())
        tab->browser->forward();
}

void BrowserTabs::goBack()
{
    if (BrowserTab* tab = activeTab())
        tab->browser->back();
}

void BrowserTabs::releaseAll()
{
    const QSignalBlocker quiet(ui_.browserTabWidget);
    while (ui_.browserTabWidget.count() > 0) {
        BrowserTab* tab = tabAt(ui_.browserTabWidget.count() - 1);
        browsers_[size_t(tab->number)] = nullptr;
        ui_.browserTabWidget.removeTab(ui_.browserTabWidget.count() - 1);
        delete tab;
    }
}

void BrowserTabs::pageLoadStarted(const BrowserTab* loading, const QUrl& address)
{
    BrowserTab* tab = activeTab();
    if (!tab)
        return;
    // A page loading in a background tab leaves the active page as it is.
    QString url = tab == loading ? address.toString() : tab->browser->url().toString();
    // An address the engine cannot take has no URL of its own: the page is still the one typed.
    if (url.isEmpty())
        url = tab->address.trimmed();
    current_.url = url;
    ui_.statusLabel.setText(shownText(url));
}

void BrowserTabs::pageLoadFinished()
{
    BrowserTab* tab = activeTab();
    if (tab && activeTabIndex_ < ui_.browserTabWidget.count())
        ui_.statusLabel.setText(shownText(tab->browser->url().toString()));
    emit pageLoaded(current_.url, current_.name);
}

} // namespace orvane::browse::ui
