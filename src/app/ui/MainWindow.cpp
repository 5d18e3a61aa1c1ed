#include "app/ui/MainWindow.h"

#include "app/WindowPlace.h"
#include "app/ui/AppWindows.h"
#include "app/ui/SessionRestore.h"
#include "base/Version.h"
#include "base/ui/Accessibility.h"
#include "base/ui/StyleSheets.h"
#include "base/ui/ToolButton.h"
#include "browse/CommandLineOpening.h"
#include "browse/ui/AddressTypeAhead.h"
#include "browse/ui/BrowserCommands.h"
#include "browse/ui/BrowserTabs.h"
#include "browse/ui/SourceWindow.h"
#include "exchange/Payloads.h"
#include "exchange/Receiver.h"
#include "exchange/Tethering.h"
#include "favorites/ShortcutFile.h"
#include "favorites/ui/BookmarksWindow.h"
#include "favorites/ui/FavoritesPanel.h"
#include "favorites/ui/RenameFavoriteDialog.h"
#include "history/History.h"
#include "history/ui/HistoryPanel.h"
#include "lists/ui/ListEditor.h"
#include "lists/ui/ListsPanel.h"
#include "quick/ui/QuickPanels.h"
#include "quick/ui/VideoCapture.h"
#include "store/Styles.h"

#include <QApplication>
#include <QBuffer>
#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPixmap>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWebEngineView>

namespace orvane::app::ui {

namespace {
constexpr int kToolBarHeight = 40;
constexpr int kToolBarRowHeight = 32; // two rows of the tool bar
constexpr int kControlHeight = 22;
constexpr int kPanelWidth = 350;
// The longest the panels wait for the first page before they are filled anyway.
constexpr int kFirstPageGraceMs = 2000;
} // namespace

MainWindow::MainWindow(const StartContext& start, Prompter& prompter, const Clock& clock)
    : prompter_(prompter), clock_(clock), profile_(state_, prompter, clock)
{
    setObjectName(QStringLiteral("MainWindow"));
    setWindowTitle(QStringLiteral("Orvane ") + QLatin1String(kVersionMajor));
    widgets::nameComboBoxesByTheirLabels();
    buildLayout();
    create(start);
}

MainWindow::~MainWindow() = default;

void MainWindow::create(const StartContext& start)
{
    prepareState(state_, start.currentDir, start.style, start.homeFolder);
    state_.commandLineFile = start.arguments.isEmpty() ? QString() : start.arguments.last();
    // The bundled styles come with a new styles folder only, so a style the user deleted stays deleted.
    const bool newStylesFolder = !QFileInfo::exists(state_.folders.stylesFolder);
    const QStringList missing = createSubFolders(state_);
    if (!missing.isEmpty())
        prompter_.warn(QStringLiteral("These folders could not be created:\n") + missing.join(u'\n'));
    if (newStylesFolder)
        store::installBundledStyles(state_.folders.stylesFolder);
    profile_.openStartTables();
    for (size_t i = 0; i < profile_.storedLinks.size(); ++i)
        quick::ui::addLinkItem(*linksList_, profile_.storedLinks[i].name, profile_.storedLinks[i].address,
                               int(i));
    applyOptions();
    browserTabs_ = std::make_unique<browse::ui::BrowserTabs>(
        state_,
        browse::ui::BrowserTabs::Controls{*browserTabWidget_, *addressBox_, *statusLabel_,
                                          *backgroundPicture_},
        prompter_);
    connect(browserTabs_.get(), &browse::ui::BrowserTabs::pageLoaded, this, &MainWindow::recordVisit);
    session_ = std::make_unique<SessionRestore>(
        *browserTabWidget_,
        state_.folders.workingFolder + state_.separator + QLatin1String(browse::SessionFile::kFileName),
        prompter_, [this](const QString& address) { return openInNewTab(address); });
    connect(browserTabs_.get(), &browse::ui::BrowserTabs::tabOpened, session_.get(), &SessionRestore::follow);
    chooseFile = [this] { return QFileDialog::getOpenFileName(this); };
    setCamera(std::make_unique<quick::ui::CameraCapture>());
    wireButtons();
    wireAddressBox();
    installBrowserCommands();
    clockTimer_.setInterval(1000);
    connect(&clockTimer_, &QTimer::timeout, this, &MainWindow::showTime);
    clockTimer_.start();
}

// The parts of loading the options that change what the window shows.
void MainWindow::applyOptions()
{
    const store::RunningOptions& o = state_.options;
    if (!o.backgroundPicture.isEmpty() && QFile::exists(o.backgroundPicture))
        backgroundPicture_->setPixmap(QPixmap(o.backgroundPicture));
    widgets::applyStyle(state_, o.styleName);
    linkStrip_->setVisible(o.showLinkStrip);
}

void MainWindow::prepareFirstShow()
{
    const store::RunningOptions& o = state_.options;
    const store::RunningOptions defaults;
    // The stored place is the frame's corner and the inside's size; the frame as a whole must fit.
    const QSize frame = frameGeometry().size() - geometry().size();
    const QRect place = placeOnScreen(QRect(o.windowLeft, o.windowTop, o.windowWidth, o.windowHeight) +
                                          QMargins(0, 0, frame.width(), frame.height()),
                                      screen()->availableGeometry(),
                                      QSize(defaults.windowWidth, defaults.windowHeight) + frame);
    move(place.topLeft());
    resize(place.size() - frame);
    showTime();
    panelTabs_->setCurrentIndex(0);
    // The first page starts before anything it does not need.
    state_.options.restoreLastSession = browse::readRestoreChoice(state_.settingsFile);
    const bool restored = session_->restoreAtStart(state_.options.restoreLastSession);
    if (!openCommandLineShortcut()) {
        if (!restored)
            openStartPages();
        addressBox_->setFocus();
    }
    if (browserTabWidget_->count() == 0) {
        finishStartUp();
        return;
    }
    connect(browserTabs_.get(), &browse::ui::BrowserTabs::pageLoaded, this, &MainWindow::finishStartUp,
            Qt::SingleShotConnection);
    QTimer::singleShot(kFirstPageGraceMs, this, &MainWindow::finishStartUp);
}

// The Favorites panel with its folder scan, and the devices on the network: once the first page has
// loaded, or has had its time.
void MainWindow::finishStartUp()
{
    if (startFinished_ || closed_)
        return;
    startFinished_ = true;
    state_.favoriteFolders = QStringList{state_.separator};
    connect(favoritesPanel_, &favorites::ui::FavoritesPanel::favoritesScanned, this, &releaseFreedMemory,
            Qt::SingleShotConnection);
    favoritesPanel_->loadFavoriteFolders();
    if (tethering_)
        tethering_->start(state_.options.userName);
}

// A shortcut file, a web address or a local page named as the last parameter opens instead of the start
// pages.
bool MainWindow::openCommandLineShortcut()
{
    const browse::CommandLineOpening opening = browse::commandLineOpening(state_.commandLineFile);
    if (opening.kind == browse::CommandLineOpening::Address) {
        addressBox_->setEditText(opening.text);
        browserTabs_->goToTyped();
        return true;
    }
    if (opening.kind != browse::CommandLineOpening::Shortcut)
        return false;
    const favorites::ShortcutRead read = favorites::readShortcutFile(opening.text);
    if (const QString problem = favorites::openingProblem(opening.text, read); !problem.isEmpty()) {
        prompter_.warn(problem);
        return false;
    }
    openAddress(read.address);
    return true;
}

void MainWindow::openStartPages()
{
    if (!state_.options.showStartPages)
        return;
    for (const QString& page : state_.options.startPages) {
        if (page.isEmpty())
            continue;
        addressBox_->setEditText(page);
        browserTabs_->goToTyped();
    }
}

void MainWindow::openLocalFile()
{
    const QString file = chooseFile();
    if (file.isEmpty())
        return;
    addressBox_->setEditText(QStringLiteral("File:") + file);
    browserTabs_->goToTyped();
}

void MainWindow::setWindows(AppWindows* windows)
{
    windows_ = windows;
}

lists::ui::ListsPanel* MainWindow::listsPanel()
{
    if (!listsReady_) {
        listsReady_ = true;
        listsPanel_->setLists(&profile_.lists());
        listsPanel_->rebuildTree();
    }
    return listsPanel_;
}

void MainWindow::openHandedOver(const QStringList& arguments)
{
    // Both copies start in the working folder, so a relative path names the same file here.
    if (!arguments.isEmpty()) {
        state_.commandLineFile = arguments.last();
        openCommandLineShortcut();
    }
    if (isMinimized())
        showNormal();
    raise();
    activateWindow();
}

void MainWindow::openAddress(const QString& address)
{
    addressBox_->setEditText(address);
    browserTabs_->go();
}

browse::ui::BrowserTab* MainWindow::openInNewTab(const QString& address)
{
    addressBox_->setEditText(address);
    return browserTabs_->openInNewTab();
}

void MainWindow::panelChanged(int index)
{
    if (panelTabs_->widget(index) == historyPanel_)
        historyPanel_->loadTree(QStringLiteral("D"));
    if (panelTabs_->widget(index) == thumbsList_)
        thumbsList();
    if (panelTabs_->widget(index) == listsPanel_) {
        if (listsReady_ && state_.listsTreeStale)
            listsPanel_->rebuildTree();
        listsPanel(); // filled when first shown
    }
}

quick::ui::QuickList* MainWindow::thumbsList()
{
    if (!thumbsLoaded_)
        loadThumbs();
    return thumbsList_;
}

void MainWindow::loadThumbs()
{
    thumbsLoaded_ = true;
    for (size_t i = 0; i < profile_.storedThumbs.size(); ++i) {
        const quick::QuickItem& thumb = profile_.storedThumbs[i];
        quick::ui::addThumbItem(*thumbsList_, thumb.name, thumb.address, int(i), thumb.number,
                                QImage::fromData(thumb.picture, "PNG"), thumbCount_);
    }
}

store::OpenReport MainWindow::reopenThumbs()
{
    const store::OpenReport report =
        quick::openThumbs(profile_.thumbs, profile_.thumbs.fileName(), profile_.storedThumbs);
    thumbsList_->clear();
    thumbCount_ = 0;
    loadThumbs();
    return report;
}

store::OpenReport MainWindow::reopenOptions()
{
    store::setDefaultOptions(state_.options);
    const store::OpenReport report =
        store::openOptions(profile_.options, profile_.options.fileName(), state_.options);
    applyOptions();
    return report;
}

void MainWindow::makeThumbnail()
{
    if (browse::ui::BrowserTab* tab = browserTabs_->activeTab())
        storeThumbnail(*tab, pagePicture(*tab));
}

// The camera runs only while the user waits for its picture; without one the page's picture is kept.
void MainWindow::makeCameraThumbnail()
{
    browse::ui::BrowserTab* tab = browserTabs_->activeTab();
    if (!tab)
        return;
    cameraPicture_ = QImage();
    cameraPictureArrived_ = false;
    waitingForCamera_ = true;
    startCamera();
    prompter_.warn(QStringLiteral(" Click OK to Continue."));
    waitingForCamera_ = false;
    if (camera_)
        camera_->stop();
    storeThumbnail(*tab, cameraPictureArrived_ ? cameraPicture_ : pagePicture(*tab));
}

QImage MainWindow::pagePicture(const browse::ui::BrowserTab& tab)
{
    return tab.browser->grab().toImage().scaled(160, 120, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

void MainWindow::storeThumbnail(const browse::ui::BrowserTab& tab, const QImage& picture)
{
    QBuffer png;
    png.open(QIODevice::WriteOnly);
    picture.save(&png, "PNG");
    const int number =
        quick::addThumbRecord(profile_.thumbs, tab.address, tab.address, png.data(), clock_.now());
    if (number < 0)
        prompter_.warn(profile_.thumbs.lastError());
    quick::ui::addThumbItem(*thumbsList(), tab.address, tab.address, thumbCount_, std::max(number, 0),
                            picture, thumbCount_);
    panelTabs_->setCurrentWidget(thumbsList_);
}

QString MainWindow::addCurrentPageToLinks()
{
    if (!quick::addLinkRecord(profile_.toolbar, state_.currentPage.name, state_.currentPage.url, clock_.now()))
        prompter_.warn(profile_.toolbar.lastError());
    quick::ui::addLinkItem(*linksList_, state_.currentPage.name, state_.currentPage.url, linksList_->count());
    state_.options.showLinkStrip = true;
    linkStrip_->show();
    return QStringLiteral("Added to ToolBar ") + state_.currentPage.name;
}

void MainWindow::setCamera(std::unique_ptr<quick::ui::VideoCapture> camera)
{
    camera_ = std::move(camera);
    // The device may deliver on a thread of its own: its pictures are taken on this one.
    connect(
        camera_.get(), &quick::ui::VideoCapture::pictureReady, this,
        [this](const QImage& picture) {
            if (!waitingForCamera_)
                return;
            cameraPicture_ = picture;
            cameraPictureArrived_ = true;
        },
        Qt::QueuedConnection);
}

void MainWindow::setTethering(std::unique_ptr<exchange::Tethering> tethering)
{
    tethering_ = std::move(tethering);
    connect(tethering_.get(), &exchange::Tethering::sendEnabledChanged,
            findChild<QToolButton*>(QStringLiteral("SendPageBtn")), &QToolButton::setEnabled);
    // The status text goes to the right-hand label of the status bar, until the clock's next second.
    connect(tethering_.get(), &exchange::Tethering::statusTextChanged, clockLabel_,
            [this](const QString& text) {
                clockLabel_->setText(text);
                clockLabel_->show();
            });
    // A send is not waited for; one that did not arrive is said in the status bar.
    connect(&tethering_->manager(), &exchange::TetheringManager::streamSent, statusLabel_,
            [this](quint64, bool delivered, const QString& problem) {
                if (!delivered)
                    statusLabel_->setText(QStringLiteral("Not sent to the device: ") + problem);
            });
    if (windows_)
        receiveFromDevices();
}

void MainWindow::receiveFromDevices()
{
    connect(&tethering_->manager(), &exchange::TetheringManager::resourceReceived, this,
            [this](const exchange::ProfileInfo& from, const QString& description, const QByteArray& bytes) {
                receiver().receive(from, description, bytes);
            });
}

exchange::Receiver& MainWindow::receiver()
{
    if (!receiver_)
        receiver_ = std::make_unique<exchange::Receiver>(
            state_, clock_, prompter_, windows_->passwordCipher(), profile_.bookmarks(), profile_.lists(),
            profile_.mailAccounts(),
            exchange::ReceiverHooks{[this](const QString& url) { openAddress(url); },
                                    [this] { windows_->listsChanged(); },
                                    [this](const QString& text) { statusLabel_->setText(text); }});
    return *receiver_;
}

void MainWindow::recordVisit(const QString& url, const QString& name)
{
    if (!profile_.recordVisit({url, name}, clock_.now()) && !historyFailureShown_) {
        historyFailureShown_ = true;
        prompter_.warn(QStringLiteral("The visit could not be saved in the history: ") +
                       profile_.history().lastError());
    }
}

void MainWindow::startCamera()
{
    if (!camera_ || !camera_->start())
        setWindowTitle(QStringLiteral("Video capture devices not available."));
}

void MainWindow::closeUnattended()
{
    unattended_ = true;
    close();
}

void MainWindow::shutDown()
{
    session_->saveAtEnd(!unattended_); // a logout or a kill signal brings the question at the next start
    browserTabs_->releaseAll();
    if (!unattended_)
        history::offerHistoryTrim(profile_.history(), prompter_);
    state_.options.windowLeft = x();
    state_.options.windowTop = y();
    state_.options.windowWidth = width();
    state_.options.windowHeight = height();
    store::saveWindowOptions(profile_.options, state_.options);
    const QStringList unsaved = profile_.closeAll();
    if (!unsaved.isEmpty())
        prompter_.warn(QStringLiteral("Some tables could not be saved:\n") + unsaved.join(u'\n'));
}

void MainWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (!shown_) {
        shown_ = true;
        prepareFirstShow();
    }
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    if (!closed_) {
        closed_ = true;
        shutDown();
    }
    event->accept();
    QCoreApplication::quit();
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == browserTabWidget_ && (event->type() == QEvent::Resize || event->type() == QEvent::Move))
        placeBackground();
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::showTime()
{
    clockLabel_->setText(dateTimeText(clock_.now()));
}

void MainWindow::placeBackground()
{
    backgroundPicture_->setGeometry(
        QRect(browserTabWidget_->mapTo(centralWidget(), QPoint(0, 0)), browserTabWidget_->size()));
}

void MainWindow::buildLayout()
{
    buildToolBars();
    auto* central = new QWidget(this);
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    linkStrip_ = new QWidget(central);
    linkStrip_->setObjectName(QStringLiteral("LinkStrip"));
    linkStrip_->setFixedHeight(kToolBarHeight);
    linkStrip_->hide();
    linksList_ = new quick::ui::QuickList(
        {"LinksList", "Links", " from the ToolBar ?", false}, profile_.toolbar, state_, prompter_,
        [this](const QString& address) { openAddress(address); }, linkStrip_);
    linksList_->setFlow(QListView::LeftToRight);
    linksList_->setWrapping(true);
    linksList_->setResizeMode(QListView::Adjust);
    // The strip grows a row for links that do not fit beside the others (up to three, then it scrolls).
    connect(linksList_, &quick::ui::QuickList::laidOut, this, [this](int contentHeight) {
        const int frame = 2 * linksList_->frameWidth() + 2;
        linkStrip_->setFixedHeight(std::clamp(contentHeight + frame, kToolBarHeight, 3 * kToolBarHeight));
    });
    auto* strip = new QVBoxLayout(linkStrip_);
    strip->setContentsMargins(0, 0, 0, 0);
    strip->addWidget(linksList_);
    column->addWidget(linkStrip_);

    splitter_ = new QSplitter(Qt::Horizontal, central);
    splitter_->setHandleWidth(5);
    splitter_->setChildrenCollapsible(false);
    panelTabs_ = new QTabWidget(splitter_);
    panelTabs_->setObjectName(QStringLiteral("PanelTabs"));
    panelTabs_->setTabPosition(QTabWidget::South);
    panelTabs_->tabBar()->setStyleSheet(QStringLiteral("QTabBar::tab { height: 28px; }"));
    favoritesPanel_ = new favorites::ui::FavoritesPanel(
        state_, prompter_,
        {[this](const QString& address) { openAddress(address); },
         [this](const QString& folder) {
             folderLabel_->setText(folder);
             folderLabel_->show();
         },
         [this](int row) {
             if (windows_)
                 windows_->renameFavoriteDialog().editTile(*favoritesPanel_, row);
         }},
        panelTabs_);
    panelTabs_->addTab(favoritesPanel_, QStringLiteral("Favorites"));
    listsPanel_ = new lists::ui::ListsPanel(
        state_, prompter_, [this](const QString& address) { openAddress(address); }, panelTabs_);
    panelTabs_->addTab(listsPanel_, QStringLiteral("Lists"));
    const auto open = [this](const QString& address) { openAddress(address); };
    thumbsList_ = new quick::ui::QuickList({"ThumbsList", "Thumbs", " from the List ?", true}, profile_.thumbs,
                                           state_, prompter_, open, panelTabs_);
    thumbsList_->setIconSize(QSize(80, 60));
    thumbsList_->setWordWrap(true);
    panelTabs_->addTab(thumbsList_, QStringLiteral("Thumbs"));
    historyPanel_ = new history::ui::HistoryPanel(
        [this]() -> store::Table& { return profile_.history(); }, state_, prompter_,
        [this](const QString& address) { openAddress(address); }, panelTabs_);
    panelTabs_->addTab(historyPanel_, QStringLiteral("History"));
    connect(panelTabs_, &QTabWidget::currentChanged, this, &MainWindow::panelChanged);
    panelTabs_->setMinimumWidth(20);
    auto* browserArea = new QWidget(splitter_);
    browserColumn_ = new QVBoxLayout(browserArea);
    browserColumn_->setContentsMargins(0, 0, 0, 0);
    browserColumn_->setSpacing(0);
    browserTabWidget_ = new QTabWidget(browserArea);
    browserColumn_->addWidget(browserTabWidget_, 1);
    browserTabWidget_->setObjectName(QStringLiteral("BrowserTabs"));
    browserTabWidget_->setAccessibleName(QStringLiteral("Browser tabs"));
    browserTabWidget_->setTabPosition(QTabWidget::South);
    browserTabWidget_->tabBar()->setStyleSheet(QStringLiteral("QTabBar::tab { height: 24px; }"));
    browserTabWidget_->setMinimumWidth(20);
    browserTabWidget_->installEventFilter(this);
    splitter_->setStretchFactor(0, 0);
    splitter_->setStretchFactor(1, 1);
    splitter_->setSizes({kPanelWidth, 1175 - kPanelWidth});
    column->addWidget(splitter_, 1);

    backgroundPicture_ = new QLabel(central);
    backgroundPicture_->setObjectName(QStringLiteral("BackgroundPicture"));
    backgroundPicture_->setAccessibleName(QStringLiteral("Background picture"));
    backgroundPicture_->setScaledContents(true);
    backgroundPicture_->hide();
    setCentralWidget(central);

    statusLabel_ = new QLabel(this);
    statusLabel_->setObjectName(QStringLiteral("StatusLabel"));
    statusLabel_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    statusLabel_->setMinimumWidth(100);
    statusLabel_->resize(873, kControlHeight);
    folderLabel_ = new QLabel(this);
    folderLabel_->setObjectName(QStringLiteral("FolderLabel"));
    folderLabel_->hide();
    clockLabel_ = new QLabel(this);
    clockLabel_->setObjectName(QStringLiteral("ClockLabel"));
    clockLabel_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    clockLabel_->setFixedWidth(160);
    statusBar()->setFixedHeight(kControlHeight);
    statusBar()->setSizeGripEnabled(true);
    statusBar()->addWidget(statusLabel_, 1);
    statusBar()->addPermanentWidget(folderLabel_);
    statusBar()->addPermanentWidget(clockLabel_);
    resize(1175, 646);
}

QToolButton* MainWindow::addButton(QToolBar* bar, const char* name, const char* caption, const char* hint)
{
    QToolButton* button = widgets::toolButton(bar, name, caption, hint);
    button->setFixedHeight(kControlHeight);
    return button;
}

QToolBar* MainWindow::addToolBarRow(const char* name, const char* accessibleName)
{
    auto* bar = new QToolBar(this);
    bar->setObjectName(QString::fromLatin1(name));
    bar->setAccessibleName(QString::fromLatin1(accessibleName));
    bar->setMovable(false);
    bar->setFloatable(false);
    bar->setFixedHeight(kToolBarRowHeight);
    addToolBar(Qt::TopToolBarArea, bar);
    return bar;
}

// Two rows, so that every button is in sight at the first size and the address box can be read: the
// address with Go, Next and Prior, the box taking the width the three buttons leave; the commands below.
// Tool bars rather than plain rows: when the window is narrower than a row, the buttons that do not fit
// stay reachable through its extension button.
void MainWindow::buildToolBars()
{
    QToolBar* bar = addToolBarRow("AddressBar", "Address bar");
    addressBox_ = new QComboBox(bar);
    addressBox_->setObjectName(QStringLiteral("AddressBox"));
    addressBox_->setEditable(true);
    addressBox_->setInsertPolicy(QComboBox::NoInsert);
    // The history type-ahead completes addresses; the box's own completer would fight it.
    addressBox_->setCompleter(nullptr);
    addressBox_->setAccessibleName(QStringLiteral("Address"));
    addressBox_->lineEdit()->setAccessibleName(QStringLiteral("Address"));
    addressBox_->setFixedHeight(kControlHeight);
    addressBox_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    bar->addWidget(addressBox_);
    addButton(bar, "GoBtn", "Go", "Go to Website shown on right");
    addButton(bar, "NextBtn", "Next", "Go to Next Page");
    addButton(bar, "PriorBtn", "Prior", "Go to Previous Page");
    addToolBarBreak();
    bar = addToolBarRow("ToolBar", "Tool bar");
    addButton(bar, "OpenBtn", "Open", "Open file on computer to view");
    addButton(bar, "ListBtn", "Lists", "Create Lists of websites to display on timer");
    QToolButton* thumb = addButton(bar, "ThumbBtn", "Thumb", "Create ThumbNail of Website for quick access");
    thumb->setPopupMode(QToolButton::MenuButtonPopup);
    thumb->setMenu(new QMenu(thumb));
    thumb->menu()->addAction(QStringLiteral("Thumb from Camera"), this, &MainWindow::makeCameraThumbnail);
    addButton(bar, "AddListBtn", "Add", "Add current website to Favorites, Lists or ThumbNails");
    addButton(bar, "SourceBtn", "Source", "View HTML Source code for web site");
    addButton(bar, "DeleteBtn", "Close", "Close current Web Page");
    addButton(bar, "PasswordBtn", "Passwords", "Save Passwords for Web Sites");
    addButton(bar, "BookMarksBtn", "BookMarks", "Create BookMark Folders and add to Bookmark");
    addButton(bar, "SendPageBtn", "Send", "Send web Page to another user on the Local Area Network")
        ->setEnabled(false);
    auto* spacer = new QWidget(bar);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    bar->addWidget(spacer);
    addButton(bar, "EMailBtn", "EMail", "Send and Receive EMail");
    addButton(bar, "OptnBtn", "Options", "Set Options for app");
    addButton(bar, "HelpBtn", "Help", "");
}

void MainWindow::wireAddressBox()
{
    new browse::ui::AddressTypeAhead(
        *addressBox_, state_.typedText,
        [this](const QString& typed) {
            historyPanel_->expandAll();
            return history::matchHistoryName(historyPanel_->tree(), typed);
        },
        [this] { browserTabs_->goToTyped(); });
}

void MainWindow::installBrowserCommands()
{
    browserCommands_ = std::make_unique<browse::ui::BrowserCommands>(
        *browserTabs_, state_,
        browse::ui::BrowserCommands::Places{*this, *browserColumn_, *statusBar(), *addressBox_,
                                            *browserTabWidget_});
}

void MainWindow::wireButtons()
{
    const auto on = [this](const char* button, auto handler) {
        connect(findChild<QToolButton*>(QString::fromLatin1(button)), &QToolButton::clicked, this, handler);
    };
    browse::ui::BrowserTabs* tabs = browserTabs_.get();
    on("GoBtn", [tabs] { tabs->goToTyped(); });
    on("NextBtn", [tabs] { tabs->goForward(); });
    on("PriorBtn", [tabs] { tabs->goBack(); });
    on("DeleteBtn", [tabs] { tabs->closeActiveTab(); });
    on("OpenBtn", [this] { openLocalFile(); });
    on("ThumbBtn", [this] { makeThumbnail(); });
    on("SendPageBtn", [this] {
        if (tethering_)
            exchange::sendToSelected(*tethering_, exchange::kPageDescription,
                                     exchange::textPayload({state_.currentPage.url}));
    });
    const auto showing = [this, &on](const char* button, WindowId id) {
        on(button, [this, id] {
            if (windows_)
                windows_->show(id);
        });
    };
    showing("ListBtn", WindowId::ListEditor);
    showing("AddListBtn", WindowId::AddPage);
    on("SourceBtn", [this] {
        if (windows_ && browserTabs_->activeTab())
            windows_->sourceWindow().openForCurrentPage();
    });
    showing("PasswordBtn", WindowId::Passwords);
    showing("EMailBtn", WindowId::Mail);
    showing("OptnBtn", WindowId::Options);
    on("BookMarksBtn", [this] {
        if (windows_)
            windows_->showModal(WindowId::Bookmarks);
    });
    on("HelpBtn", [this] {
        if (windows_)
            windows_->showHelp(QStringLiteral("index.htm"));
    });
}

} // namespace orvane::app::ui
