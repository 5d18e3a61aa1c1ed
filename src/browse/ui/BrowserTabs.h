#pragma once

#include "app/AppState.h"
#include "app/Clock.h"
#include "app/Prompter.h"
#include "browse/TabNumbers.h"
#include "store/Table.h"

#include <QObject>
#include <QWidget>

#include <array>

class QComboBox;
class QLabel;
class QTabWidget;
class QWebEngineView;

namespace orvane::browse::ui {

// One browser tab: its own browser, and what it was opened with.
class BrowserTab : public QWidget
{
    Q_OBJECT
public:
    BrowserTab(int number, const QString& address, const QString& pageName, QWidget* parent = nullptr);

    const int number;
    const QString address;  // the address-box text it was opened with
    const QString pageName; // the current page name when it was opened
    QWebEngineView* const browser;
};

// The main window's browser area: Go, the tabs, their page events and the history they record.
class BrowserTabs : public QObject
{
    Q_OBJECT
public:
    struct Controls
    {
        QTabWidget& TabControl2;
        QComboBox& Edit1;
        QLabel& Label2;
        QWidget& Image3; // the background picture
    };
    BrowserTabs(app::AppState& state, store::Table& history, Controls controls, app::Prompter& prompter,
                const app::Clock& clock);

    void GoBtnClick();
    bool AddressIsOpen() const;
    void TabControl2Change();
    void DeleteBtnClick();
    void NextBtnClick();
    void PriorBtnClick();
    void releaseAll(); // every tab, last first

    QWebEngineView* WkWebBrowser(int number) const { return browsers_[size_t(number)]; }
    bool holds(const QWebEngineView* browser) const;
    BrowserTab* activeTab() const;

signals:
    void historyRecorded();

private:
    bool openTab(const QString& t);
    void WebBrowser1DidStartLoad();
    void WebBrowser1DidFinishLoad();
    BrowserTab* tabAt(int position) const;

    app::AppState& state_;
    store::Table& history_;
    Controls ui_;
    app::Prompter& prompter_;
    const app::Clock& clock_;
    std::array<QWebEngineView*, kMaxTabs + 1> browsers_{}; // by tab number; 0 is never used
    bool historyFailureShown_ = false;
};

} // namespace orvane::browse::ui
