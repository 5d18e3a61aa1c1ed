/*
 * Wires the browser window's commands around the tabs: keyboard shortcuts, zoom, find, printing to
 * PDF, page context menus and full screen. The constructor adds the find bar, download status and
 * zoom label to the window and installs the shortcuts as window-wide actions. Each action acts on
 * whichever tab BrowserTabs reports active when it runs, and does nothing when there is none.
 * tabOpened hooks each new tab's browser for Ctrl+wheel zoom, its context menu and its full-screen
 * requests. Full screen moves one tab's browser into a window of its own, and leaveFullScreen,
 * also run by the destructor, gives it back to its tab before that window is deleted.
 */
#include "browse/ui/BrowserCommands.h"

#include "base/ui/Forms.h"
#include "browse/DownloadNames.h"
#include "browse/PageZoom.h"
#include "browse/ui/BrowserTabs.h"
#include "browse/ui/DownloadStatus.h"
#include "browse/ui/FindBar.h"

#include <QAction>
#include <QBoxLayout>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QWebEngineFullScreenRequest>
#include <QWebEngineProfile>
#include <QWebEngineView>
#include <QWheelEvent>

using namespace Qt::StringLiterals;

namespace orvane::browse::ui {

namespace {

// A window of its own that a page fills while it shows full screen; Esc or F11 leave it.
class FullScreenWindow : public QWidget
{
public:
    // Adding the browser to this layout takes it out of its tab; leaveFullScreen gives it back
    // through holdBrowser.
    explicit FullScreenWindow(QWebEngineView& browser)
    {
        setObjectName(QStringLiteral("FullScreenWindow"));
        setAccessibleName(QStringLiteral("Full screen"));
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(&browser);
        // The main window's actions use Qt::WindowShortcut and do not reach this separate window,
        // so it carries its own keys to leave.
        auto* leave = new QAction(QStringLiteral("Leave Full Screen"), this);
        leave->setShortcuts({QKeySequence(Qt::Key_Escape), QKeySequence(Qt::Key_F11)});
        // The page is asked to leave rather than the window closing itself. Its request to leave
        // then comes back through fullScreenRequested, which restores the tab.
        connect(leave, &QAction::triggered, &browser,
                [&browser] { browser.page()->triggerAction(QWebEnginePage::ExitFullScreen); });
        addAction(leave);
        // The window has no parent, so it is a top-level window of its own.
        showFullScreen();
        activateWindow();
        browser.setFocus();
    }
};

} // namespace

BrowserCommands::BrowserCommands(BrowserTabs& tabs, SharedState& state, Places places)
    : tabs_(tabs), state_(state), ui_(places), findBar_(new FindBar([&tabs]() -> QWebEnginePage* {
          BrowserTab* tab = tabs.activeTab();
          return tab ? tab->browser->page() : nullptr;
      })),
      downloadStatus_(new DownloadStatus(state)), zoomLabel_(new QLabel)
{
    ui_.browserColumn.addWidget(findBar_);
    ui_.statusBar.addWidget(downloadStatus_);
    zoomLabel_->setObjectName(QStringLiteral("ZoomLabel"));
    zoomLabel_->setAccessibleName(QStringLiteral("Zoom"));
    widgets::readOutText(*zoomLabel_);
    zoomLabel_->setToolTip(QStringLiteral("Zoom of the page (Ctrl+Plus, Ctrl+Minus, Ctrl+0)"));
    ui_.statusBar.addPermanentWidget(zoomLabel_);
    // The label stays hidden until showZoom finds an active tab.
    zoomLabel_->hide();
    installKeys();
    connect(&tabs_, &BrowserTabs::tabOpened, this, &BrowserCommands::tabOpened);
    // After a tab switch, the label shows the new tab's level and the find bar's search runs again
    // in the new page.
    connect(&ui_.browserTabWidget, &QTabWidget::currentChanged, this, [this] {
        showZoom();
        findBar_->searchAgain();
    });
}

BrowserCommands::~BrowserCommands()
{
    // A page still filling the screen gives its browser back before this object goes.
    leaveFullScreen();
}

QAction* BrowserCommands::addKeys(const QString& name, const QList<QKeySequence>& keys,
                                  std::function<void()> run)
{
    auto* action = new QAction(name, &ui_.window);
    action->setShortcuts(keys);
    // WindowShortcut makes the keys work wherever focus sits in the main window.
    action->setShortcutContext(Qt::WindowShortcut);
    connect(action, &QAction::triggered, this, std::move(run));
    ui_.window.addAction(action);
    return action;
}

void BrowserCommands::installKeys()
{
    using K = QKeySequence;
    addKeys(QStringLiteral("Address"), {K(Qt::CTRL | Qt::Key_L), K(Qt::ALT | Qt::Key_D)},
            [this] { focusAddressBox(); });
    addKeys(QStringLiteral("Next Tab"), {K(Qt::CTRL | Qt::Key_Tab), K(Qt::CTRL | Qt::Key_PageDown)},
            [this] { stepTabs(1); });
    addKeys(QStringLiteral("Previous Tab"),
            {K(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab), K(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab),
             K(Qt::CTRL | Qt::Key_PageUp)},
            [this] { stepTabs(-1); });
    addKeys(QStringLiteral("Reload"), {K(Qt::Key_F5), K(Qt::CTRL | Qt::Key_R)}, [this] { reload(false); });
    addKeys(QStringLiteral("Reload Without Cache"),
            {K(Qt::CTRL | Qt::Key_F5), K(Qt::CTRL | Qt::SHIFT | Qt::Key_R)}, [this] { reload(true); });
    addKeys(QStringLiteral("Stop"), {K(Qt::Key_Escape)}, [this] { escape(); });
    addKeys(QStringLiteral("Print"), {K(Qt::CTRL | Qt::Key_P)}, [this] { printActivePage(); });
    findAction_ = addKeys(QStringLiteral("Find"), {K(Qt::CTRL | Qt::Key_F)}, [this] { findBar_->openBar(); });
    // Builds one handler per step function. It reads the active tab's present zoom and sets the
    // next level, so Zoom In at 1.0 gives 1.1 and at 5.0 stays at 5.0.
    const auto zoomed = [this](double (*step)(double)) {
        return [this, step] {
            if (BrowserTab* tab = tabs_.activeTab())
                zoomActiveTab(step(tab->browser->zoomFactor()));
        };
    };
    addKeys(QStringLiteral("Zoom In"),
            {K(Qt::CTRL | Qt::Key_Plus), K(Qt::CTRL | Qt::Key_Equal),
             K(QKeyCombination(Qt::ControlModifier | Qt::KeypadModifier, Qt::Key_Plus))},
            zoomed(zoomedIn));
    addKeys(QStringLiteral("Zoom Out"),
            {K(Qt::CTRL | Qt::Key_Minus),
             K(QKeyCombination(Qt::ControlModifier | Qt::KeypadModifier, Qt::Key_Minus))},
            zoomed(zoomedOut));
    addKeys(
        QStringLiteral("Actual Size"),
        {K(Qt::CTRL | Qt::Key_0), K(QKeyCombination(Qt::ControlModifier | Qt::KeypadModifier, Qt::Key_0))},
        [this] { zoomActiveTab(1.0); });
    // Right-clicking the tab bar shows its actions, Find and Close Tab.
    QTabBar* tabBar = ui_.browserTabWidget.tabBar();
    tabBar->setContextMenuPolicy(Qt::ActionsContextMenu);
    tabBar->addAction(findAction_);
    tabBar->addAction(&ui_.closeTab);
}

// The text is selected so that typing replaces it.
void BrowserCommands::focusAddressBox()
{
    ui_.addressBox.setFocus(Qt::ShortcutFocusReason);
    ui_.addressBox.lineEdit()->selectAll();
}

void BrowserCommands::stepTabs(int step)
{
    const int count = ui_.browserTabWidget.count();
    // Adding count keeps the left side of % non-negative. With three tabs and the first active,
    // step -1 gives (0 − 1 + 3) % 3 = 2, the last tab.
    if (count > 1)
        ui_.browserTabWidget.setCurrentIndex((ui_.browserTabWidget.currentIndex() + step + count) % count);
}

void BrowserCommands::reload(bool bypassingCache)
{
    if (BrowserTab* tab = tabs_.activeTab())
        tab->browser->page()->triggerAction(bypassingCache ? QWebEnginePage::ReloadAndBypassCache
                                                           : QWebEnginePage::Reload);
}

void BrowserCommands::escape()
{
    // Esc closes an open find bar first; only when none is shown does it stop the page loading.
    if (findBar_->isVisible()) {
        findBar_->closeBar();
        return;
    }
    if (BrowserTab* tab = tabs_.activeTab())
        tab->browser->stop();
}

void BrowserCommands::zoomActiveTab(double level)
{
    if (BrowserTab* tab = tabs_.activeTab())
        tab->browser->setZoomFactor(level);
    // This runs even without a tab, in which case showZoom hides the label.
    showZoom();
}

void BrowserCommands::showZoom()
{
    BrowserTab* tab = tabs_.activeTab();
    zoomLabel_->setVisible(tab != nullptr);
    if (tab)
        zoomLabel_->setText(zoomText(tab->browser->zoomFactor()));
}

void BrowserCommands::printActivePage()
{
    BrowserTab* tab = tabs_.activeTab();
    if (!tab)
        return;
    // A title's slashes are part of its words, not folders.
    QString title = tab->browser->title().trimmed();
    // For example, "News/Today" becomes "News-Today.pdf", and an empty title becomes "page.pdf".
    title.replace(u'/', u'-').replace(u'\\', u'-');
    const Result<QString> file =
        reserveFile(state_.options.downloadFolder,
                    safeFileName((title.isEmpty() ? QStringLiteral("page") : title) + u".pdf"_s));
    // If no file can be had in the download folder, the print ends with the reason in the status
    // bar.
    if (!file) {
        downloadStatus_->showFailure(QStringLiteral("The page could not be printed: ") + file.error());
        return;
    }
    QWebEnginePage* page = tab->browser->page();
    // The connection is held in a shared pointer so the handler can disconnect itself after the
    // single result it waits for.
    auto finished = std::make_shared<QMetaObject::Connection>();
    *finished =
        connect(page, &QWebEnginePage::pdfPrintingFinished, this,
                [this, finished, path = *file](const QString& printed, bool ok) {
                    // pdfPrintingFinished fires for every print of this page, so results for other
                    // files are left to their own handlers.
                    if (printed != path)
                        return;
                    disconnect(*finished);
                    if (ok) {
                        downloadStatus_->showSaved(path);
                        return;
                    }
                    // A failed print leaves no file behind under the reserved name.
                    QFile::remove(path);
                    downloadStatus_->showFailure(QStringLiteral("The page could not be printed to ") + path);
                });
    page->printToPdf(*file);
}

void BrowserCommands::tabOpened(BrowserTab* tab)
{
    QWebEngineView* browser = tab->browser;
    // Downloads from this tab's profile show in the status bar.
    downloadStatus_->watch(*browser->page()->profile());
    // Ctrl and the wheel zoom: the wheel reaches the widget the engine draws into, a child of the browser.
    browser->installEventFilter(this);
    // The existing direct children are filtered now; eventFilter picks up children added later
    // through ChildAdded.
    for (QWidget* child : browser->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        child->installEventFilter(this);
    // A custom menu lets Find be appended to the engine's standard menu.
    browser->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(browser, &QWidget::customContextMenuRequested, this,
            [this, tab](const QPoint& at) { showPageMenu(tab, at); });
    connect(
        browser->page(), &QWebEnginePage::fullScreenRequested, this,
        [this, tab](QWebEngineFullScreenRequest request) { fullScreenRequested(tab, std::move(request)); });
    showZoom();
}

void BrowserCommands::showPageMenu(BrowserTab* tab, const QPoint& at)
{
    QMenu* menu = tab->browser->createStandardContextMenu();
    menu->addSeparator();
    menu->addAction(findAction_);
    // Each right-click builds a new menu, which deletes itself once closed.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(tab->browser->mapToGlobal(at));
}

void BrowserCommands::fullScreenRequested(BrowserTab* tab, QWebEngineFullScreenRequest request)
{
    // A request that matches the present state needs no change: on for the tab already filling the
    // screen, or off for a tab that is not.
    if (request.toggleOn() == (fullScreenTab_ == tab)) {
        request.accept();
        return;
    }
    // Here the request is off for the tab that fills the screen, so its browser goes back to its
    // tab.
    if (!request.toggleOn()) {
        request.accept();
        leaveFullScreen();
        return;
    }
    // This is a request to go on while another tab already fills the screen.
    if (fullScreen_) {
        request.reject(); // one page at a time fills the screen
        return;
    }
    request.accept();
    fullScreenTab_ = tab;
    fullScreen_ = new FullScreenWindow(*tab->browser);
    // A tab closed while its page fills the screen takes its browser along; the window goes with it.
    connect(tab->browser, &QObject::destroyed, fullScreen_, &QObject::deleteLater);
}

// The browser goes back into its tab before the window that held it goes.
void BrowserCommands::leaveFullScreen()
{
    if (fullScreenTab_)
        fullScreenTab_->holdBrowser();
    fullScreenTab_.clear();
    delete fullScreen_;
}

bool BrowserCommands::eventFilter(QObject* watched, QEvent* event)
{
    // A drawing widget added to a browser later gets the filter as well, so Ctrl+wheel keeps
    // working on it.
    if (event->type() == QEvent::ChildAdded && qobject_cast<QWebEngineView*>(watched)) {
        if (auto* child = qobject_cast<QWidget*>(static_cast<QChildEvent*>(event)->child()))
            child->installEventFilter(this);
    }
    if (event->type() == QEvent::Wheel) {
        const auto* wheel = static_cast<QWheelEvent*>(event);
        auto* browser = qobject_cast<QWebEngineView*>(watched->parent());
        // Only Ctrl with vertical movement zooms; any other wheel event goes on to the page. For
        // example, wheeling up at 1.25 sets 1.5.
        if (browser && wheel->modifiers().testFlag(Qt::ControlModifier) && wheel->angleDelta().y() != 0) {
            const double level = wheel->angleDelta().y() > 0 ? zoomedIn(browser->zoomFactor())
                                                             : zoomedOut(browser->zoomFactor());
            browser->setZoomFactor(level);
            showZoom();
            // The event is used up here, so the page does not also scroll.
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace orvane::browse::ui
