#pragma once

#include "base/SharedState.h"

#include <QObject>
#include <QPointer>

#include <functional>

class QAction;
class QBoxLayout;
class QComboBox;
class QKeySequence;
class QLabel;
class QStatusBar;
class QTabWidget;
class QWebEngineFullScreenRequest;

namespace orvane::browse::ui {

class BrowserTab;
class BrowserTabs;
class DownloadStatus;
class FindBar;

// What every browser does for its pages, beside the tabs: the keys, find in page, zoom, printing to a file,
// downloads, and pages that fill the screen.
class BrowserCommands : public QObject
{
    Q_OBJECT
public:
    // The places in the main window the commands work in.
    struct Places
    {
        QWidget& window;           // takes the keys
        QBoxLayout& browserColumn; // the find bar goes under the tabs
        QStatusBar& statusBar;     // downloads and the zoom level
        QComboBox& addressBox;
        QTabWidget& browserTabWidget;
        QAction& closeTab; // offered in the tab bar's menu
    };
    BrowserCommands(BrowserTabs& tabs, SharedState& state, Places places);
    ~BrowserCommands() override;

    FindBar& findBar() const { return *findBar_; }
    DownloadStatus& downloadStatus() const { return *downloadStatus_; }
    QLabel& zoomLabel() const { return *zoomLabel_; }
    QWidget* fullScreenWindow() const { return fullScreen_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QAction* addKeys(const QString& name, const QList<QKeySequence>& keys, std::function<void()> run);
    void installKeys();
    void focusAddressBox();
    void stepTabs(int step); // to the next (1) or previous (-1) tab, round the end
    void reload(bool bypassingCache);
    void escape(); // closes the find bar, or else stops loading
    void zoomActiveTab(double level);
    void printActivePage(); // as a PDF file in the download folder
    void tabOpened(BrowserTab* tab);
    void showPageMenu(BrowserTab* tab, const QPoint& at);
    void fullScreenRequested(BrowserTab* tab, QWebEngineFullScreenRequest request);
    void leaveFullScreen();
    void showZoom();

    BrowserTabs& tabs_;
    SharedState& state_;
    Places ui_;
    FindBar* findBar_;
    DownloadStatus* downloadStatus_;
    QLabel* zoomLabel_;
    QAction* findAction_ = nullptr;
    QPointer<QWidget> fullScreen_; // a window of its own, while a page fills the screen
    QPointer<BrowserTab> fullScreenTab_;
};

} // namespace orvane::browse::ui
