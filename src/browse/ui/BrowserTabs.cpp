#include "browse/ui/BrowserTabs.h"

#include "browse/AddressRules.h"
#include "history/History.h"

#include <QComboBox>
#include <QLabel>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QWebEngineHistory>
#include <QWebEngineView>

namespace orvane::browse::ui {

BrowserTab::BrowserTab(int number, const QString& address, const QString& pageName, QWidget* parent)
    : QWidget(parent), number(number), address(address), pageName(pageName), browser(new QWebEngineView(this))
{
    setObjectName(QStringLiteral("TabItem%1").arg(number));
    browser->setObjectName(QStringLiteral("WebBrowser%1").arg(number));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(3, 0, 3, 0);
    layout->addWidget(browser);
}

BrowserTabs::BrowserTabs(app::AppState& state, store::Table& history, Controls controls,
                         app::Prompter& prompter, const app::Clock& clock)
    : state_(state), history_(history), ui_(controls), prompter_(prompter), clock_(clock)
{
    connect(&ui_.TabControl2, &QTabWidget::currentChanged, this, &BrowserTabs::TabControl2Change);
}

BrowserTab* BrowserTabs::tabAt(int position) const
{
    return qobject_cast<BrowserTab*>(ui_.TabControl2.widget(position));
}

bool BrowserTabs::holds(const QWebEngineView* browser) const
{
    return browser && std::find(browsers_.begin(), browsers_.end(), browser) != browsers_.end();
}

BrowserTab* BrowserTabs::activeTab() const
{
    return tabAt(ui_.TabControl2.currentIndex());
}

bool BrowserTabs::AddressIsOpen() const
{
    const QString text = ui_.Edit1.currentText();
    for (int i = 0; i < ui_.TabControl2.count(); ++i) {
        if (tabAt(i)->address == text)
            return true;
    }
    return false;
}

void BrowserTabs::GoBtnClick()
{
    if (!isFileAddress(ui_.Edit1.currentText()) && AddressIsOpen())
        return;
    const QString t = applyAddressRules(ui_.Edit1.currentText());
    ui_.Edit1.setEditText(t);
    if (!openTab(t))
        return;
    ui_.Edit1.addItem(t.trimmed());
    ui_.Edit1.setEditText(t);
    ui_.TabControl2.setCurrentIndex(ui_.TabControl2.count() - 1);
    state_.CURWIN_URL = t.trimmed();
    if (state_.CURWIN_URLNAME.isEmpty())
        state_.CURWIN_URLNAME = t.trimmed();
}

bool BrowserTabs::openTab(const QString& t)
{
    const int openTabs = ui_.TabControl2.count();
    const int number =
        numberForNewTab(state_.WKCOUNT, openTabs, [this](int n) { return browsers_[size_t(n)]; });
    if (number == 0) {
        prompter_.warn(
            QStringLiteral("A new tab cannot be opened: %1 tabs are open. Close a tab and try again.")
                .arg(kMaxTabs));
        return false;
    }
    ui_.Image3.hide();
    auto* tab = new BrowserTab(number, t, state_.CURWIN_URLNAME);
    browsers_[size_t(number)] = tab->browser;
    connect(tab->browser, &QWebEngineView::loadStarted, this, &BrowserTabs::WebBrowser1DidStartLoad);
    connect(tab->browser, &QWebEngineView::loadFinished, this, &BrowserTabs::WebBrowser1DidFinishLoad);
    tab->browser->setUrl(engineUrl(t));
    ui_.TabControl2.addTab(tab, tabCaption(t));
    state_.WKTABINDX = number;
    return true;
}

void BrowserTabs::TabControl2Change()
{
    BrowserTab* tab = activeTab();
    if (!tab)
        return;
    ui_.Edit1.setEditText(tab->address);
    state_.WKTABINDX = tab->number;
    state_.CURWIN_URL = tab->address.trimmed();
    state_.CURWIN_URLNAME = tab->pageName;
    ui_.Label2.setText(tab->address);
}

void BrowserTabs::DeleteBtnClick()
{
    BrowserTab* tab = activeTab();
    if (!tab || state_.WKTABINDX < 0 || state_.WKCOUNT == 0) {
        ui_.Image3.show();
        return;
    }
    browsers_[size_t(tab->number)] = nullptr;
    state_.WKTABINDX = tab->number;
    {
        const QSignalBlocker quiet(ui_.TabControl2);
        ui_.TabControl2.removeTab(ui_.TabControl2.currentIndex());
    }
    tab->deleteLater();
    const AfterClose after = afterClose(state_.WKTABINDX, state_.WKCOUNT, ui_.TabControl2.count());
    if (after.showBackground)
        ui_.Image3.show();
    if (after.activePosition < ui_.TabControl2.count())
        ui_.TabControl2.setCurrentIndex(after.activePosition);
    TabControl2Change();
}

void BrowserTabs::NextBtnClick()
{
    if (BrowserTab* tab = activeTab())
        tab->browser->forward();
}

void BrowserTabs::PriorBtnClick()
{
    if (BrowserTab* tab = activeTab())
        tab->browser->back();
}

void BrowserTabs::releaseAll()
{
    const QSignalBlocker quiet(ui_.TabControl2);
    while (ui_.TabControl2.count() > 0) {
        BrowserTab* tab = tabAt(ui_.TabControl2.count() - 1);
        browsers_[size_t(tab->number)] = nullptr;
        ui_.TabControl2.removeTab(ui_.TabControl2.count() - 1);
        delete tab;
    }
}

void BrowserTabs::WebBrowser1DidStartLoad()
{
    if (BrowserTab* tab = activeTab()) {
        ui_.Label2.setText(tab->browser->url().toString());
        state_.CURWIN_URL = ui_.Label2.text();
    }
}

void BrowserTabs::WebBrowser1DidFinishLoad()
{
    BrowserTab* tab = activeTab();
    if (tab && state_.WKTABINDX < ui_.TabControl2.count())
        ui_.Label2.setText(tab->browser->url().toString());
    if (!history::AddHistoryRecord(history_, state_, clock_.now()) && !historyFailureShown_) {
        historyFailureShown_ = true;
        prompter_.warn(QStringLiteral("The visit could not be saved in the history: ") +
                       history_.lastError());
    }
    emit historyRecorded();
}

} // namespace orvane::browse::ui
