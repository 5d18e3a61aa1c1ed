/*
 * Lays out the main window's widgets, then connects them to the browser tabs, the session file,
 * the start-up order, the thumbnail maker and the device tethering, and shuts them down on close.
 * The constructor runs buildLayout before create, because create hands the widgets that
 * buildLayout made to BrowserTabs, SessionRestore, StartUpOrder and BrowserCommands. wireCommands
 * must come after browserTabs_ exists, since its lambdas capture that pointer. The first showEvent
 * starts StartUpOrder, and its finished signal starts the tethering. The first closeEvent abandons
 * start-up and runs shutDown, which saves the session, the window's place and the tables; every
 * close event then quits the application.
 */
#include "app/ui/MainWindow.h"

#include "app/ui/PanelTabs.h"
#include "app/ui/SessionRestore.h"
#include "app/ui/StartUpOrder.h"
#include "app/ui/StatusBar.h"
#include "base/Version.h"
#include "base/ui/Accessibility.h"
#include "base/ui/StyleSheets.h"
#include "browse/ui/BrowserCommands.h"
#include "browse/ui/BrowserTabs.h"
#include "browse/ui/NavigationBar.h"
#include "exchange/Payloads.h"
#include "exchange/Tethering.h"
#include "history/History.h"
#include "quick/ui/LinkStrip.h"
#include "quick/ui/ThumbnailMaker.h"
#include "quick/ui/VideoCapture.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QPixmap>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QWebEngineView>

namespace orvane::app::ui {

namespace {
// Starting width in pixels of the panel side of the splitter; the browser side gets the rest of
// the 1175-pixel starting width.
constexpr int kPanelWidth = 350;
using Command = browse::ui::NavigationBar::Command;
} // namespace

// profile_ is built from state_, so state_ must stay declared before profile_ in the class,
// because members are initialized in declaration order.
MainWindow::MainWindow(const StartContext& start, Prompter& prompter, const Clock& clock)
    : prompter_(prompter), clock_(clock), profile_(state_, prompter, clock)
{
    setObjectName(QStringLiteral("MainWindow"));
    setWindowTitle(QStringLiteral("Orvane ") + QLatin1String(kVersionMajor));
    widgets::nameComboBoxesByTheirLabels();
    // Must come before create, which reads navigation_, status_, browserTabWidget_,
    // backgroundPicture_, linkStrip_ and panels_.
    buildLayout();
    create(start);
}

MainWindow::~MainWindow() = default;

void MainWindow::create(const StartContext& start)
{
    // Runs before anything below reads state_.options or state_.folders.workingFolder.
    openWorkingFolder(state_, profile_, prompter_, start);
    linkStrip_->addStored(profile_.storedLinks);
    applyOptions();
    // BrowserTabs gets references to widgets that buildLayout made as Qt children of this window;
    // it lives in a unique_ptr beside them.
    browserTabs_ = std::make_unique<browse::ui::BrowserTabs>(
        browse::ui::BrowserTabs::Controls{*browserTabWidget_, navigation_->addressBox(),
                                          status_->statusLabel(), *backgroundPicture_},
        prompter_);
    // Every page that finishes loading goes to recordVisit, which writes it to the history.
    connect(browserTabs_.get(), &browse::ui::BrowserTabs::pageLoaded, this, &MainWindow::recordVisit);
    // The session file lies directly in the working folder: the folder, then state_.separator,
    // then the session file name.
    session_ = std::make_unique<SessionRestore>(
        *browserTabWidget_,
        state_.folders.workingFolder + state_.separator + QLatin1String(browse::SessionFile::kFileName),
        prompter_, [this](const QString& address) { return openInNewTab(address); });
    // Each newly opened tab is reported to the session so the open tabs can be written at the end.
    connect(browserTabs_.get(), &browse::ui::BrowserTabs::tabOpened, session_.get(), &SessionRestore::follow);
    // Gets the parts built so far; showEvent later calls its firstShow and closeEvent its abandon.
    startUp_ = new StartUpOrder(
        {*this, state_, prompter_, *browserTabs_, *navigation_, *panels_, *status_, *session_}, start);
    // Tethering starts only after the start-up order finishes; if setTethering has not been called
    // by then, tethering_ is null and nothing starts here.
    connect(startUp_, &StartUpOrder::finished, this, [this] {
        if (tethering_)
            tethering_->start(state_.options.userName);
    });
    // A public member, so other code can replace the dialog; an empty answer means the user
    // cancelled.
    chooseFile = [this] { return QFileDialog::getOpenFileName(this); };
    // Parented to this window, so Qt deletes it with the window.
    thumbnails_ = new quick::ui::ThumbnailMaker(profile_.thumbs, clock_, prompter_, this);
    thumbnails_->setCamera(std::make_unique<quick::ui::CameraCapture>());
    connect(thumbnails_, &quick::ui::ThumbnailMaker::made, panels_, &PanelTabs::addThumbnail);
    // A missing camera is reported by replacing the window title.
    connect(thumbnails_, &quick::ui::ThumbnailMaker::cameraUnavailable, this,
            [this] { setWindowTitle(QStringLiteral("Video capture devices not available.")); });
    wireCommands();
    // Made last; it takes the Close action from the navigation bar, whose handler wireCommands has
    // already set.
    browserCommands_ = std::make_unique<browse::ui::BrowserCommands>(
        *browserTabs_, state_,
        browse::ui::BrowserCommands::Places{*this, *browserColumn_, *status_, navigation_->addressBox(),
                                            *browserTabWidget_, navigation_->action(Command::Close)});
}

// The parts of loading the options that change what the window shows.
void MainWindow::applyOptions()
{
    const store::RunningOptions& o = state_.options;
    // The picture is set only when a path is given and the file exists; otherwise the label keeps
    // its previous pixmap.
    if (!o.backgroundPicture.isEmpty() && QFile::exists(o.backgroundPicture))
        backgroundPicture_->setPixmap(QPixmap(o.backgroundPicture));
    widgets::applyStyle(state_, o.styleName);
    linkStrip_->setVisible(o.showLinkStrip);
}

store::OpenReport MainWindow::reopenOptions()
{
    // Defaults first, then the values the file holds, and then the visible parts are applied
    // again.
    store::setDefaultOptions(state_.options);
    const store::OpenReport report =
        store::openOptions(profile_.options, profile_.options.fileName(), state_.options);
    applyOptions();
    return report;
}

void MainWindow::openHandedOver(const QStringList& arguments)
{
    // StartUpOrder opens the arguments; afterwards a minimized window is restored and brought to
    // the front.
    startUp_->openHandedOver(arguments);
    if (isMinimized())
        showNormal();
    raise();
    activateWindow();
}

void MainWindow::openAddress(const QString& address, const std::optional<QString>& pageName)
{
    browserTabs_->go(address, pageName);
}

OpenPage MainWindow::pageOpener()
{
    // The lambda captures this, so the opener must not be called after the window is destroyed.
    return [this](const QString& address, const std::optional<QString>& pageName) {
        openAddress(address, pageName);
    };
}

const CurrentPage& MainWindow::currentPage() const
{
    return browserTabs_->currentPage();
}

browse::ui::BrowserTab* MainWindow::openInNewTab(const QString& address)
{
    return browserTabs_->openInNewTab(address);
}

void MainWindow::openLocalFile()
{
    // The chosen path is run as if typed, with "File:" in front, e.g. "/tmp/a.htm" becomes
    // "File:/tmp/a.htm".
    const QString file = chooseFile();
    if (!file.isEmpty())
        browserTabs_->goToTyped(QStringLiteral("File:") + file);
}

void MainWindow::makeThumbnail(bool fromCamera)
{
    browse::ui::BrowserTab* tab = browserTabs_->activeTab();
    // Without an active tab neither kind of thumbnail is made.
    if (!tab)
        return;
    if (fromCamera)
        thumbnails_->makeFromCamera(*tab->browser, tab->address);
    else
        thumbnails_->makeOfPage(*tab->browser, tab->address);
}

void MainWindow::sendPage()
{
    // Without tethering Send does nothing; otherwise the current page's url goes out as a text
    // payload to the selected devices.
    if (tethering_)
        exchange::sendToSelected(*tethering_, exchange::kPageDescription,
                                 exchange::textPayload({browserTabs_->currentPage().url}));
}

void MainWindow::setTethering(std::unique_ptr<exchange::Tethering> tethering)
{
    tethering_ = std::move(tethering);
    // The Send action's enabled state follows the tethering from here on; it is not set at this
    // moment.
    connect(tethering_.get(), &exchange::Tethering::sendEnabledChanged, &navigation_->action(Command::Send),
            &QAction::setEnabled);
    connect(tethering_.get(), &exchange::Tethering::statusTextChanged, status_, &StatusBar::showDeviceNews);
    // A send is not waited for; one that did not arrive is said in the status bar.
    connect(&tethering_->manager(), &exchange::TetheringManager::streamSent, status_,
            [this](quint64, bool delivered, const QString& problem) {
                if (!delivered)
                    status_->statusLabel().setText(QStringLiteral("Not sent to the device: ") + problem);
            });
    // Listeners receive the tethering once it is set.
    emit tetheringSet(*tethering_);
}

void MainWindow::recordVisit(const QString& url, const QString& name)
{
    const Result<void> recorded = profile_.recordVisit({url, name}, clock_.now());
    // Only the first failure is shown; historyFailureShown_ is never reset, so later failures in
    // the same run stay silent.
    if (!recorded && !historyFailureShown_) {
        historyFailureShown_ = true;
        prompter_.warn(QStringLiteral("The visit could not be saved in the history: ") + recorded.error());
    }
}

void MainWindow::closeUnattended()
{
    // shutDown reads this to skip its questions.
    unattended_ = true;
    close();
}

void MainWindow::shutDown()
{
    session_->saveAtEnd(!unattended_); // a logout or a kill signal brings the question at the next start
    // The tabs are released before the history is trimmed and the tables are closed.
    browserTabs_->releaseAll();
    // A history under its capacity is counted in its file, not read, at every close.
    if (!unattended_ && profile_.historyCount() > history::kHistoryCapacity)
        history::offerHistoryTrim(profile_.history(), prompter_);
    // The geometry is written while profile_.options is still open; closeAll comes after.
    state_.options.windowLeft = x();
    state_.options.windowTop = y();
    state_.options.windowWidth = width();
    state_.options.windowHeight = height();
    store::saveWindowOptions(profile_.options, state_.options);
    // closeAll answers the names of the tables it could not save, and the warning shows each on
    // its own line.
    const QStringList unsaved = profile_.closeAll();
    if (!unsaved.isEmpty())
        prompter_.warn(QStringLiteral("Some tables could not be saved:\n") + unsaved.join(u'\n'));
}

void MainWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Only the first show starts the start-up order; later shows, such as after showNormal, skip
    // it.
    if (!shown_) {
        shown_ = true;
        startUp_->firstShow();
    }
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // The guard keeps shutDown to a single run; any later close event is still accepted and still
    // quits.
    if (!closed_) {
        closed_ = true;
        startUp_->abandon();
        shutDown();
    }
    event->accept();
    // Ends the event loop even while other top-level windows are open.
    QCoreApplication::quit();
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    // The event filter is installed at the tab widget's creation; each resize or move moves the
    // background picture with it.
    if (watched == browserTabWidget_ && (event->type() == QEvent::Resize || event->type() == QEvent::Move))
        placeBackground();
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::placeBackground()
{
    // The label is a child of the central widget, so the tab widget's origin is mapped into
    // central-widget coordinates, and the label takes the tab widget's size.
    backgroundPicture_->setGeometry(
        QRect(browserTabWidget_->mapTo(centralWidget(), QPoint(0, 0)), browserTabWidget_->size()));
}

void MainWindow::buildLayout()
{
    // panels_ does not exist yet; the lambda reads it only when it is called, after buildLayout
    // has made it.
    navigation_ = new browse::ui::NavigationBar(
        *this, [this](const QString& typed) { return panels_->visitedAddress(typed); });
    auto* central = new QWidget(this);
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // One opener is shared by the link strip and the panels.
    const OpenPage open = pageOpener();
    linkStrip_ = new quick::ui::LinkStrip(profile_.toolbar, state_, clock_, prompter_, open, central);
    column->addWidget(linkStrip_);

    auto* splitter = new QSplitter(Qt::Horizontal, central);
    splitter->setHandleWidth(5);
    splitter->setChildrenCollapsible(false);
    status_ = new StatusBar(clock_, this);
    // The panels' folder callback shows the folder in the status bar.
    panels_ = new PanelTabs(profile_, state_, prompter_,
                            {open, [this](const QString& folder) { status_->showFolder(folder); }}, splitter);
    buildBrowserArea(splitter);
    // On a resize the panel keeps its width and the browser side takes the change; the starting
    // sizes of 350 and 825 add up to the 1175 starting width.
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({kPanelWidth, 1175 - kPanelWidth});
    column->addWidget(splitter, 1);

    // Created hidden; placeBackground keeps its geometry on the tab widget.
    backgroundPicture_ = new QLabel(central);
    backgroundPicture_->setObjectName(QStringLiteral("BackgroundPicture"));
    backgroundPicture_->setAccessibleName(QStringLiteral("Background picture"));
    backgroundPicture_->setScaledContents(true);
    backgroundPicture_->hide();
    setCentralWidget(central);
    setStatusBar(status_);
    resize(1175, 646);
}

// The browser tabs over the find bar.
QWidget* MainWindow::buildBrowserArea(QWidget* parent)
{
    auto* area = new QWidget(parent);
    // Kept as a member because BrowserCommands is given this column.
    browserColumn_ = new QVBoxLayout(area);
    browserColumn_->setContentsMargins(0, 0, 0, 0);
    browserColumn_->setSpacing(0);
    browserTabWidget_ = new QTabWidget(area);
    browserColumn_->addWidget(browserTabWidget_, 1);
    browserTabWidget_->setObjectName(QStringLiteral("BrowserTabs"));
    browserTabWidget_->setAccessibleName(QStringLiteral("Browser tabs"));
    browserTabWidget_->setTabPosition(QTabWidget::South);
    // Tabs sit below the pages, each 24 pixels high.
    browserTabWidget_->tabBar()->setStyleSheet(QStringLiteral("QTabBar::tab { height: 24px; }"));
    browserTabWidget_->setMinimumWidth(20);
    // Makes eventFilter see the tab widget's Resize and Move events.
    browserTabWidget_->installEventFilter(this);
    return area;
}

void MainWindow::wireCommands()
{
    browse::ui::NavigationBar& bar = *navigation_;
    // A raw pointer captured by the lambdas; browserTabs_ must already exist, which holds because
    // create calls this after making it.
    browse::ui::BrowserTabs* tabs = browserTabs_.get();
    // Go runs whatever text the address box holds; bar is captured by reference and lives as long
    // as the window.
    bar.on(Command::Go, [tabs, &bar] { tabs->goToTyped(bar.addressBox().currentText()); });
    bar.on(Command::Next, [tabs] { tabs->goForward(); });
    bar.on(Command::Prior, [tabs] { tabs->goBack(); });
    bar.on(Command::Close, [tabs] { tabs->closeActiveTab(); });
    bar.on(Command::Open, [this] { openLocalFile(); });
    bar.on(Command::Thumb, [this] { makeThumbnail(false); });
    bar.on(Command::CameraThumb, [this] { makeThumbnail(true); });
    bar.on(Command::Send, [this] { sendPage(); });
}

} // namespace orvane::app::ui
