#pragma once

#include "app/Profile.h"
#include "app/StartUp.h"
#include "base/Clock.h"
#include "base/Prompter.h"
#include "base/SharedState.h"

#include <QDir>
#include <QImage>
#include <QMainWindow>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <memory>

class QLabel;
class QComboBox;
class QToolButton;
class QSplitter;
class QVBoxLayout;
class QTabWidget;
class QToolBar;
class QWebEngineView;

namespace orvane::browse::ui {
class BrowserCommands;
class BrowserTab;
class BrowserTabs;
} // namespace orvane::browse::ui
namespace orvane::history::ui {
class HistoryPanel;
}
namespace orvane::favorites::ui {
class FavoritesPanel;
}
namespace orvane::lists::ui {
class ListsPanel;
}
namespace orvane::quick::ui {
class QuickList;
class VideoCapture;
} // namespace orvane::quick::ui
namespace orvane::exchange {
class Receiver;
class Tethering;
} // namespace orvane::exchange

namespace orvane::app::ui {

class AppWindows;
class SessionRestore;

// What the program was started with.
struct StartContext
{
    QString currentDir;
    QStringList arguments; // without the program's own name
    PathStyle style = PathStyle::native();
    QString homeFolder = QDir::homePath(); // where the user's Favorites folder lies on this platform
};

// The main window: tool bar, link strip, the four panels, the browser tabs and the status bar.
class MainWindow : public QMainWindow
{
    Q_OBJECT
public:
    MainWindow(const StartContext& start, Prompter& prompter, const Clock& clock);
    ~MainWindow() override;

    void setWindows(AppWindows* windows);

    SharedState& state() { return state_; }
    QComboBox* addressBox() const { return addressBox_; }
    browse::ui::BrowserTabs& browserTabs() const { return *browserTabs_; }
    browse::ui::BrowserCommands& browserCommands() const { return *browserCommands_; }
    QTabWidget* panelTabs() const { return panelTabs_; }
    QTabWidget* browserTabWidget() const { return browserTabWidget_; }
    QLabel* clockLabel() const { return clockLabel_; }
    QLabel* statusLabel() const { return statusLabel_; }
    QLabel* background() const { return backgroundPicture_; }
    QWidget* linkStrip() const { return linkStrip_; }
    const QTimer& clockTimer() const { return clockTimer_; }

    void showTime();
    void placeBackground();
    void openLocalFile();
    void panelChanged(int index);
    // Puts an address into the address box and runs Go: how panels open pages.
    void openAddress(const QString& address);
    // What a later start of the program was asked to open (its last parameter, if any); the window comes to
    // the front.
    void openHandedOver(const QStringList& arguments);
    // Opens an address in a tab of its own, even when it is open already; answers the tab (null when no tab
    // could be opened).
    browse::ui::BrowserTab* openInNewTab(const QString& address);
    history::ui::HistoryPanel* historyPanel() const { return historyPanel_; }
    favorites::ui::FavoritesPanel* favoritesPanel() const { return favoritesPanel_; }
    // The Lists panel, given the list editor's lists and its tree on first use once the list editor exists
    // (or when first shown).
    lists::ui::ListsPanel* listsPanel();
    quick::ui::QuickList* thumbsList(); // the thumbnails, their pictures made when first needed or shown
    quick::ui::QuickList* linksList() const { return linksList_; } // the link strip
    void makeThumbnail();                                          // of the page in the active tab
    void makeCameraThumbnail();      // a camera picture, taken while the user waits
    QString addCurrentPageToLinks(); // the current page as a link of the strip, which is then shown
    void setCamera(std::unique_ptr<quick::ui::VideoCapture> camera);
    // The devices on the local network: started when the window is first shown; the Send command and
    // the status text follow its device list.
    void setTethering(std::unique_ptr<exchange::Tethering> tethering);
    exchange::Tethering* tethering() const { return tethering_.get(); }
    Profile& profile() { return profile_; }
    // Read Thumbs.cds or Options.cds again, after a restore replaced it, and show what it holds now.
    store::OpenReport reopenThumbs();
    store::OpenReport reopenOptions();

    // Closes as the user would, but without questions: for a logout or a kill.
    void closeUnattended();
    // Where Open asks for a file; answers an empty text when the user cancels.
    std::function<QString()> chooseFile;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Pages, collections and accounts that paired devices send are taken (or refused) here.
    void receiveFromDevices();
    exchange::Receiver& receiver(); // made when something first arrives
    void create(const StartContext& start);
    void prepareFirstShow();
    void finishStartUp();
    void shutDown();
    void applyOptions();
    void buildLayout();
    void buildToolBars();
    QToolBar* addToolBarRow(const char* name, const char* accessibleName);
    QToolButton* addButton(QToolBar* bar, const char* name, const char* caption, const char* hint);
    void wireButtons();
    void wireAddressBox();
    void installBrowserCommands(); // keys, find, zoom, downloads, printing and full screen for the pages
    void openStartPages();
    bool openCommandLineShortcut();
    void loadThumbs();
    void startCamera();
    static QImage pagePicture(const browse::ui::BrowserTab& tab);
    void storeThumbnail(const browse::ui::BrowserTab& tab, const QImage& picture);
    void recordVisit(const QString& url, const QString& name);

    Prompter& prompter_;
    const Clock& clock_;
    SharedState state_;
    Profile profile_;
    AppWindows* windows_ = nullptr;
    bool shown_ = false;
    bool closed_ = false;
    bool startFinished_ = false;
    bool listsReady_ = false;
    bool thumbsLoaded_ = false;
    bool unattended_ = false;
    bool historyFailureShown_ = false;

    QComboBox* addressBox_ = nullptr;
    QWidget* linkStrip_ = nullptr;
    QSplitter* splitter_ = nullptr;
    QTabWidget* panelTabs_ = nullptr;
    QVBoxLayout* browserColumn_ = nullptr; // the browser tabs over the find bar
    QTabWidget* browserTabWidget_ = nullptr;
    QLabel* clockLabel_ = nullptr;
    QLabel* statusLabel_ = nullptr;
    QLabel* backgroundPicture_ = nullptr;
    history::ui::HistoryPanel* historyPanel_ = nullptr;
    favorites::ui::FavoritesPanel* favoritesPanel_ = nullptr;
    lists::ui::ListsPanel* listsPanel_ = nullptr;
    quick::ui::QuickList* thumbsList_ = nullptr;
    quick::ui::QuickList* linksList_ = nullptr;
    std::unique_ptr<quick::ui::VideoCapture> camera_;
    bool waitingForCamera_ = false;
    bool cameraPictureArrived_ = false;
    int thumbCount_ = 0; // thumbnails in the Thumbs panel
    QImage cameraPicture_;
    QLabel* folderLabel_ = nullptr;
    QTimer clockTimer_;
    std::unique_ptr<browse::ui::BrowserTabs> browserTabs_;
    std::unique_ptr<exchange::Receiver> receiver_; // outlives the tethering that feeds it
    std::unique_ptr<exchange::Tethering> tethering_;
    std::unique_ptr<browse::ui::BrowserCommands> browserCommands_;
    std::unique_ptr<SessionRestore> session_; // the open tabs in the session file
};

} // namespace orvane::app::ui
