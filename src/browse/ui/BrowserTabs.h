#pragma once

#include "base/Clock.h"
#include "base/Prompter.h"
#include "base/SharedState.h"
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
        QTabWidget& browserTabWidget;
        QComboBox& addressBox;
        QLabel& statusLabel;
        QWidget& background; // the background picture
    };
    BrowserTabs(SharedState& state, store::Table& history, Controls controls, Prompter& prompter,
                const Clock& clock);

    void go();
    bool addressIsOpen() const;
    void tabChanged();
    void closeActiveTab();
    void goForward();
    void goBack();
    void releaseAll(); // every tab, last first

    QWebEngineView* browserNumbered(int number) const { return browsers_[size_t(number)]; }
    bool holds(const QWebEngineView* browser) const;
    BrowserTab* activeTab() const;

signals:
    void historyRecorded();

private:
    bool openTab(const QString& t);
    void pageLoadStarted();
    void pageLoadFinished();
    BrowserTab* tabAt(int position) const;

    SharedState& state_;
    store::Table& history_;
    Controls ui_;
    Prompter& prompter_;
    const Clock& clock_;
    std::array<QWebEngineView*, kMaxTabs + 1> browsers_{}; // by tab number; 0 is never used
    bool historyFailureShown_ = false;
};

} // namespace orvane::browse::ui
