#pragma once

#include "app/Profile.h"
#include "app/StartUp.h"
#include "base/Clock.h"
#include "base/CurrentPage.h"
#include "base/Prompter.h"
#include "base/SharedState.h"

#include <QMainWindow>
#include <QStringList>

#include <functional>
#include <memory>

class QLabel;
class QVBoxLayout;
class QTabWidget;

namespace orvane::browse::ui {
class BrowserCommands;
class BrowserTab;
class BrowserTabs;
class NavigationBar;
} // namespace orvane::browse::ui
namespace orvane::quick::ui {
class LinkStrip;
class ThumbnailMaker;
} // namespace orvane::quick::ui
namespace orvane::exchange {
class Tethering;
}

namespace orvane::app::ui {

class PanelTabs;
class SessionRestore;
class StartUpOrder;
class StatusBar;

// The main window, the shell around its parts: the navigation bar, the link strip, the panels beside the
// browser tabs and the status bar. It wires the browsing commands to what carries them out, and ends the
// program. It knows no other window: the window set wires the commands that show one.
class MainWindow : public QMainWindow
{
    Q_OBJECT
public:
    MainWindow(const StartContext& start, Prompter& prompter, const Clock& clock);
    ~MainWindow() override;

    SharedState& state() { return state_; }
    Profile& profile() { return profile_; }
    browse::ui::NavigationBar& navigation() const { return *navigation_; }
    quick::ui::LinkStrip& linkStrip() const { return *linkStrip_; }
    PanelTabs& panels() const { return *panels_; }
    QTabWidget& browserTabWidget() const { return *browserTabWidget_; }
    browse::ui::BrowserTabs& browserTabs() const { return *browserTabs_; }
    browse::ui::BrowserCommands& browserCommands() const { return *browserCommands_; }
    StatusBar& status() const { return *status_; }
    QLabel& background() const { return *backgroundPicture_; }

    // Puts an address into the address box and runs Go: how panels open pages, each under its own name.
    void openAddress(const QString& address, const std::optional<QString>& pageName = std::nullopt);
    // openAddress as the panels and windows are given it.
    OpenPage pageOpener();
    // The page the windows add to collections.
    const CurrentPage& currentPage() const;
    // What a later start of the program was asked to open (its last parameter, if any); the window comes to
    // the front.
    void openHandedOver(const QStringList& arguments);
    // Opens an address in a tab of its own, even when it is open already; answers the tab (null when no tab
    // could be opened).
    browse::ui::BrowserTab* openInNewTab(const QString& address);
    // The devices on the local network: started once the first page is in; the Send command and the status
    // text follow its device list.
    void setTethering(std::unique_ptr<exchange::Tethering> tethering);
    exchange::Tethering* tethering() const { return tethering_.get(); }
    // Read Options.cds again, after a restore replaced it, and show what it holds now.
    store::OpenReport reopenOptions();

    // Closes as the user would, but without questions: for a logout or a kill.
    void closeUnattended();
    // Where Open asks for a file; answers an empty text when the user cancels.
    std::function<QString()> chooseFile;

signals:
    void tetheringSet(exchange::Tethering& tethering);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void create(const StartContext& start);
    void applyOptions();
    void buildLayout();
    QWidget* buildBrowserArea(QWidget* parent);
    void wireCommands();
    void openLocalFile();
    void sendPage();
    void makeThumbnail(bool fromCamera);
    void placeBackground();
    void recordVisit(const QString& url, const QString& name);
    void shutDown();

    Prompter& prompter_;
    const Clock& clock_;
    SharedState state_;
    Profile profile_;
    bool shown_ = false;
    bool closed_ = false;
    bool unattended_ = false;
    bool historyFailureShown_ = false;

    browse::ui::NavigationBar* navigation_ = nullptr;
    quick::ui::LinkStrip* linkStrip_ = nullptr;
    PanelTabs* panels_ = nullptr;
    QVBoxLayout* browserColumn_ = nullptr; // the browser tabs over the find bar
    QTabWidget* browserTabWidget_ = nullptr;
    QLabel* backgroundPicture_ = nullptr;
    StatusBar* status_ = nullptr;
    quick::ui::ThumbnailMaker* thumbnails_ = nullptr;
    StartUpOrder* startUp_ = nullptr;
    std::unique_ptr<browse::ui::BrowserTabs> browserTabs_;
    std::unique_ptr<exchange::Tethering> tethering_;
    std::unique_ptr<browse::ui::BrowserCommands> browserCommands_;
    std::unique_ptr<SessionRestore> session_; // the open tabs in the session file
};

} // namespace orvane::app::ui
