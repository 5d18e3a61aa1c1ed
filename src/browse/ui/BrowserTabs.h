#pragma once

#include "base/CurrentPage.h"
#include "base/Prompter.h"
#include "browse/SitePermissions.h"
#include "browse/TabNumbers.h"
#include "store/Table.h"

#include <QObject>
#include <QWidget>

#include <array>
#include <functional>
#include <optional>

class QComboBox;
class QLabel;
class QTabWidget;
class QWebEngineNewWindowRequest;
class QWebEngineView;

namespace orvane::browse::ui {

// One browser tab: its own browser, and what it was opened with.
class BrowserTab : public QWidget
{
    Q_OBJECT
public:
    BrowserTab(int number, const QString& address, const QString& pageName, SitePermissions& permissions,
               Prompter& prompter, QWidget* parent = nullptr);
    ~BrowserTab() override;

    const int number;
    const QString address;  // the address-box text it was opened with
    const QString pageName; // the current page name when it was opened
    QWebEngineView* const browser;

    // Puts the browser back into the tab after it filled the screen elsewhere.
    void holdBrowser();
    // What the tab shows in place of a page it refused to load, until the next page starts loading.
    QLabel* problemPage() const { return problemPage_; }
    // A received message shown as a page: a bar above it says its remote pictures were blocked and offers
    // them. `withPictures` writes the message again with them and answers that page's path (empty when it
    // could not be written); only that page of this tab may then load them.
    void offerRemotePictures(std::function<QString()> withPictures);

private:
    void showProblem(const QString& page);
    void showRemotePictures(const std::function<QString()>& withPictures);
    void showPicturesNote(const QString& text);
    QLabel* problemPage_;
    QWidget* picturesBar_ = nullptr;
    QLabel* picturesNote_ = nullptr;
};

// The main window's browser area: Go, the tabs and their page events.
class BrowserTabs : public QObject
{
    Q_OBJECT
public:
    struct Controls
    {
        QTabWidget& browserTabWidget;
        QComboBox& addressBox;
        QLabel& statusLabel;
        QWidget& background; // the background picture
    };
    BrowserTabs(Controls controls, Prompter& prompter);

    // Go for an address a panel gives, under the name the panel gives the page; without one the page keeps
    // the name of the page before (or, when there is none, its address). The address shows in the box.
    void go(const QString& address, const std::optional<QString>& pageName = std::nullopt);
    // Go for an address the user typed (or chose as a file): the page is named by its address. When a tab
    // holds the address already, that tab comes to the front instead.
    void goToTyped(const QString& address);
    // Opens an address in a tab of its own even when it is open already: a tab the caller drives. Answers
    // null when no tab could be opened.
    BrowserTab* openInNewTab(const QString& address);
    // The tab that holds exactly this address, or null.
    BrowserTab* tabHoldingAddress(const QString& address) const;
    void tabChanged();
    void closeActiveTab();
    void closeTab(BrowserTab* tab); // as Close does, after making it the active tab
    void goForward();
    void goBack();
    void releaseAll(); // every tab, last first

    QWebEngineView* browserNumbered(int number) const { return browsers_[size_t(number)]; }
    int lastTabNumber() const { return lastTabNumber_; } // the number given to the newest tab
    bool holds(const QWebEngineView* browser) const;
    BrowserTab* activeTab() const;
    // The page the windows add to collections: the active tab's.
    const CurrentPage& currentPage() const { return current_; }

signals:
    // The active tab's page has loaded: what the history records.
    void pageLoaded(const QString& url, const QString& name);
    void tabOpened(orvane::browse::ui::BrowserTab* tab);

private:
    enum class PageName
    {
        Kept,
        FromAddress
    };
    BrowserTab* openAddress(const QString& address, PageName naming);
    BrowserTab* openTab(const QString& t);
    BrowserTab* makeTab(const QString& t, const QString& pageName);
    void openRequestedWindow(QWebEngineNewWindowRequest& request);
    void pageLoadStarted(const BrowserTab* loading, const QUrl& address);
    void pageLoadFinished();
    BrowserTab* tabAt(int position) const;

    Controls ui_;
    Prompter& prompter_;
    SitePermissions permissions_;
    std::array<QWebEngineView*, kMaxTabs + 1> browsers_{}; // by tab number; 0 is never used
    int lastTabNumber_ = 0;
    int activeTabIndex_ = 0;
    CurrentPage current_;
};

} // namespace orvane::browse::ui
