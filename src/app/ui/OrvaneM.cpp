/*
 * Builds and runs the main window. The constructor lays out every widget first; FormCreate then
 * fills them from the options and tables read from disk, creates BrowserTabs over the second tab
 * control, and wires the buttons and address box to it. The first show puts the window back where
 * it was last time and opens either a shortcut named on the command line or the start pages. The
 * first close releases the tabs, saves the window's place and closes every table. The panels, the
 * link strip and the thumbnails all open pages through openAddress, which runs Go on the address
 * box, so every navigation passes through BrowserTabs.
 */
#include "app/ui/OrvaneM.h"

#include "app/ui/AppWindows.h"
#include "app/ui/Controls.h"
#include "browse/ui/BrowserTabs.h"
#include "favorites/ShortcutFile.h"
#include "favorites/ui/DelRenFav.h"
#include "favorites/ui/FavoritesPanel.h"
#include "history/History.h"
#include "history/ui/HistoryPanel.h"
#include "lists/ui/AddList.h"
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
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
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
// Height of both tool bars; the buttons, the address box and the status bar are kControlHeight
// tall.
constexpr int kToolBarHeight = 40;
constexpr int kControlHeight = 22;
// Starting width of the panels beside the pages; the splitter gives the rest of the 1175-pixel
// starting width, 825, to the browser tabs.
constexpr int kPanelWidth = 350;
} // namespace

TOrvane1::TOrvane1(const StartContext& start, Prompter& prompter, const Clock& clock)
    : prompter_(prompter), clock_(clock)
{
    setObjectName(QStringLiteral("TOrvane1"));
    setWindowTitle(QStringLiteral("Orvane 7"));
    // The widgets must exist before FormCreate, which fills the link strip, thumbnails and history
    // tree and hands the address box and the tab control to BrowserTabs.
    buildLayout();
    FormCreate(start);
}

TOrvane1::~TOrvane1() = default;

void TOrvane1::FormCreate(const StartContext& start)
{
    prepareState(state_, start.currentDir, start.style);
    // Only the last argument is kept, as the shortcut to open at first show; with no arguments it
    // is empty and the start pages open instead.
    state_.PARM_FILE = start.arguments.isEmpty() ? QString() : start.arguments.last();
    setWindowTitle(QStringLiteral("Orvane 7 for Windows"));
    // Folders that could not be created are reported, but start-up goes on.
    const QStringList missing = createSubFolders(state_);
    if (!missing.isEmpty())
        prompter_.warn(QStringLiteral("These folders could not be created:\n") + missing.join(u'\n'));
    store::installBundledStyles(state_.folders.STYLE_PATH);
    // Tables open before anything reads them: the thumbnails, the link strip and the history tree
    // below all come from them.
    tables_.openAll(state_, prompter_);
    LoadThumbs();
    // The index i is the link's position in the strip, matching its row in storedLinks.
    for (size_t i = 0; i < tables_.storedLinks.size(); ++i)
        quick::ui::AddToToolBar2(*listBox2_, tables_.storedLinks[i].name, tables_.storedLinks[i].address,
                                 int(i));
    historyPanel_->LoadHistoryTree(QStringLiteral("D"));
    applyOptions();
    // BrowserTabs is made only after the widgets and tables it uses exist, and before wireButtons,
    // which captures its raw pointer.
    browserTabs_ = std::make_unique<browse::ui::BrowserTabs>(
        state_, tables_.history,
        browse::ui::BrowserTabs::Controls{*tabControl2_, *edit1_, *label2_, *image3_}, prompter_, clock_);
    // A default only: chooseFile is public and may be replaced, and an empty answer means the user
    // cancelled.
    chooseFile = [this] { return QFileDialog::getOpenFileName(this); };
    setVideoCapture(std::make_unique<quick::ui::CameraCapture>());
    wireButtons();
    wireAddressBox();
    // The status-bar clock refreshes once a second; FormShow also calls Timer1Timer at once, so
    // the label is not blank for the first second.
    timer1_.setInterval(1000);
    connect(&timer1_, &QTimer::timeout, this, &TOrvane1::Timer1Timer);
    timer1_.start();
}

// The parts of loading the options that change what the window shows.
void TOrvane1::applyOptions()
{
    const store::RunningOptions& o = state_.options;
    // An unset or missing picture leaves image3_ as it was, with no warning.
    if (!o.BACKGRD_PICTURE.isEmpty() && QFile::exists(o.BACKGRD_PICTURE))
        image3_->setPixmap(QPixmap(o.BACKGRD_PICTURE));
    // The style sheet path is STYLE_PATH, FILE_DELIM and STYLE_NAME joined, and the sheet applies
    // to the whole application; a missing or unreadable file keeps the current style.
    QFile style(state_.folders.STYLE_PATH + state_.FILE_DELIM + o.STYLE_NAME);
    if (style.exists() && style.open(QIODevice::ReadOnly))
        qApp->setStyleSheet(QString::fromUtf8(style.readAll()));
    toolBar2_->setVisible(o.DISPTOOLBAR2_FLG);
}

// Runs once, from the first showEvent, so the stored place and size are applied to a window that
// already exists; later shows leave it where the user put it.
void TOrvane1::FormShow()
{
    const store::RunningOptions& o = state_.options;
    move(o.WINLEFT, o.WINTOP);
    resize(o.WINWIDTH, o.WINHEIGHT);
    Timer1Timer();
    state_.CMBFAVORITES = QStringList{state_.FILE_DELIM};
    favoritesPanel_->LoadFavorites();
    tabControl1_->setCurrentIndex(0);
    listsPanel_->LoadTreeView1();
    // A shortcut from the command line replaces the start pages; focus goes to the address box
    // only when no shortcut opened.
    if (!openCommandLineShortcut()) {
        openStartPages();
        edit1_->setFocus();
    }
    state_.FIRST_TIME_FLG = false;
}

// A shortcut file named as the last parameter opens instead of the start pages.
bool TOrvane1::openCommandLineShortcut()
{
    // With no parameter, or one that is not an existing regular file (a folder, say), the start
    // pages open, with no warning.
    if (state_.PARM_FILE.isEmpty() || !QFileInfo(state_.PARM_FILE).isFile())
        return false;
    const favorites::ShortcutRead read = favorites::GetFavorites(state_.PARM_FILE);
    // A file with no address is reported, using the reader's own error when it gave one; returning
    // false then lets the start pages open.
    if (read.address.isEmpty()) {
        prompter_.warn(read.error.isEmpty()
                           ? QStringLiteral("%1 holds no web address to open.").arg(state_.PARM_FILE)
                           : read.error);
        return false;
    }
    openAddress(read.address);
    return true;
}

// Each non-empty STRTURL entry is typed into the address box and Go is run, one after another, the
// same path a user's typing takes; the whole list is skipped when DSPWEBPAGES_FLG is off.
void TOrvane1::openStartPages()
{
    if (!state_.options.DSPWEBPAGES_FLG)
        return;
    for (const QString& page : state_.options.STRTURL) {
        if (page.isEmpty())
            continue;
        edit1_->setEditText(page);
        browserTabs_->GoBtnClick();
    }
}

void TOrvane1::OpenBtnClick()
{
    const QString file = chooseFile();
    if (file.isEmpty())
        return;
    // For example, choosing C:\a.htm puts File:C:\a.htm in the box before Go.
    edit1_->setEditText(QStringLiteral("File:") + file);
    browserTabs_->GoBtnClick();
}

// windows must not be null, as it is dereferenced at once; until this runs, the window-opening
// buttons and the Favorites edit hook do nothing.
void TOrvane1::setWindows(AppWindows* windows)
{
    windows_ = windows;
    listsPanel_->setLists(&windows->addList().lists());
}

void TOrvane1::openAddress(const QString& address)
{
    edit1_->setEditText(address);
    browserTabs_->GoBtnClick();
}

void TOrvane1::TabControl1Change(int index)
{
    // The History tree is reloaded each time its tab is chosen, and the Lists tree only while
    // REFRESHLIST_FLG is set.
    if (tabControl1_->widget(index) == historyPanel_)
        historyPanel_->LoadHistoryTree(QStringLiteral("D"));
    if (tabControl1_->widget(index) == listsPanel_ && state_.REFRESHLIST_FLG)
        listsPanel_->LoadTreeView1();
}

void TOrvane1::Edit1KeyUp(const QKeyEvent& key)
{
    // history::Edit1KeyUp decides from the released key and the typed text whether to propose a
    // visited address; no answer leaves the box as typed.
    const std::optional<QString> text =
        history::Edit1KeyUp(state_.HLDURLNAME, key.key(), key.modifiers(), key.text(), edit1_->currentText(),
                            historyPanel_->tree());
    if (!text)
        return;
    historyPanel_->expandAll();
    edit1_->setEditText(*text);
}

void TOrvane1::LoadThumbs()
{
    // Each stored thumbnail is decoded from PNG into the shared Image2 and then added, with both
    // its position i and its stored number.
    for (size_t i = 0; i < tables_.storedThumbs.size(); ++i) {
        const quick::QuickItem& thumb = tables_.storedThumbs[i];
        Image2 = QImage::fromData(thumb.picture, "PNG");
        quick::ui::AddThumbItem(*listBox1_, thumb.name, thumb.address, int(i), thumb.number, Image2,
                                state_.WKTHMB_INDX);
    }
}

void TOrvane1::ThumbBtnClick()
{
    browse::ui::BrowserTab* tab = browserTabs_->activeTab();
    if (!tab)
        return;
    // The page as the browser widget shows it, scaled to fit 160 by 120 while keeping its shape: a
    // 1000 by 500 view becomes 160 by 80.
    Image2 = tab->browser->grab().toImage().scaled(160, 120, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    // STRTVIDCAP_FLG turns true only when the camera delivers a picture, so every Thumb click
    // tries to start capture until then; setVideoCapture's handler also writes Image2 whenever a
    // picture arrives.
    if (!state_.STRTVIDCAP_FLG) {
        StartVideoCapture();
        prompter_.warn(QStringLiteral(" Click OK to Continue."));
    }
    // Image2 is encoded to PNG in memory, and the record stores those bytes.
    QBuffer png;
    png.open(QIODevice::WriteOnly);
    Image2.save(&png, "PNG");
    const int number =
        quick::AddThumbRecord(tables_.thumbs, tab->address, tab->address, png.data(), clock_.now());
    // A negative number means the record was not stored: the error is shown, but the item is still
    // added, with 0 in place of the negative number.
    if (number < 0)
        prompter_.warn(tables_.thumbs.lastError());
    quick::ui::AddThumbItem(*listBox1_, tab->address, tab->address, state_.WKTHMB_INDX, std::max(number, 0),
                            Image2, state_.WKTHMB_INDX);
    // The Thumbs tab is brought forward so the new item is in view.
    tabControl1_->setCurrentWidget(listBox1_);
}

QString TOrvane1::AddToToolBar()
{
    // As with thumbnails, a failed record is reported but the link still appears, appended at
    // index count().
    if (!quick::AddToolbarRecord(tables_.toolbar, state_.CURWIN_URLNAME, state_.CURWIN_URL, clock_.now()))
        prompter_.warn(tables_.toolbar.lastError());
    quick::ui::AddToToolBar2(*listBox2_, state_.CURWIN_URLNAME, state_.CURWIN_URL, listBox2_->count());
    // The option flag follows the strip being shown, so it matches what is on screen.
    state_.options.DISPTOOLBAR2_FLG = true;
    toolBar2_->show();
    return QStringLiteral("Added to ToolBar ") + state_.CURWIN_URLNAME;
}

void TOrvane1::setVideoCapture(std::unique_ptr<quick::ui::VideoCapture> camera)
{
    // Replacing the device destroys the previous one, which also ends its connection to this
    // window.
    VideoCamera = std::move(camera);
    // The device may deliver on a thread of its own: its pictures are taken on this one.
    connect(
        VideoCamera.get(), &quick::ui::VideoCapture::pictureReady, this,
        [this](const QImage& picture) {
            // Runs on this window's thread through the queued connection; the first picture marks
            // capture as started, which stops ThumbBtnClick from starting it again.
            Image2 = picture;
            state_.STRTVIDCAP_FLG = true;
        },
        Qt::QueuedConnection);
}

void TOrvane1::StartVideoCapture()
{
    // No device, or one that fails to start, is reported in the window title rather than in a
    // prompt.
    if (!VideoCamera || !VideoCamera->start())
        setWindowTitle(QStringLiteral("Video capture devices not available."));
}

void TOrvane1::closeUnattended()
{
    // Set before close, so FormCloseQuery skips the history-trim question.
    unattended_ = true;
    close();
}

void TOrvane1::FormCloseQuery()
{
    // The tabs are released before anything is saved; the history question is asked only when a
    // user is closing.
    browserTabs_->releaseAll();
    if (!unattended_)
        history::offerHistoryTrim(tables_.history, prompter_);
    // The window's place and size are stored for FormShow on the next start.
    state_.options.WINLEFT = x();
    state_.options.WINTOP = y();
    state_.options.WINWIDTH = width();
    state_.options.WINHEIGHT = height();
    store::SaveWindowOptions(tables_.options, state_.options);
    // This window's tables and, once setWindows has run, the other windows' tables are closed
    // together; every table that failed to save is named in one warning.
    QStringList unsaved = tables_.closeAll();
    if (windows_)
        unsaved << windows_->closeTables();
    if (!unsaved.isEmpty())
        prompter_.warn(QStringLiteral("Some tables could not be saved:\n") + unsaved.join(u'\n'));
}

void TOrvane1::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // showEvent comes on every show; shown_ makes FormShow run only the first time.
    if (!shown_) {
        shown_ = true;
        FormShow();
    }
}

void TOrvane1::closeEvent(QCloseEvent* event)
{
    // closed_ keeps a second close event from saving and closing the tables twice.
    if (!closed_) {
        closed_ = true;
        FormCloseQuery();
    }
    // The close is always accepted, and it ends the application whatever other windows are open.
    event->accept();
    QCoreApplication::quit();
}

bool TOrvane1::eventFilter(QObject* watched, QEvent* event)
{
    // The background picture follows the browser tabs' position and size.
    if (watched == tabControl2_ && (event->type() == QEvent::Resize || event->type() == QEvent::Move))
        FormResize();
    if (watched == edit1_->lineEdit() && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Return or Enter runs Go and is consumed, so the combo box does not act on it as well.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            browserTabs_->GoBtnClick();
            return true;
        }
    }
    if (watched == edit1_->lineEdit() && event->type() == QEvent::KeyRelease)
        Edit1KeyUp(*static_cast<QKeyEvent*>(event));
    // A double click empties the address box instead of selecting a word.
    if (watched == edit1_->lineEdit() && event->type() == QEvent::MouseButtonDblClick) {
        edit1_->clearEditText();
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void TOrvane1::Timer1Timer()
{
    label1_->setText(dateTimeText(clock_.now()));
}

void TOrvane1::FormResize()
{
    // image3_ is a child of the central widget, so the tab control's corner is mapped into that
    // widget's coordinates, and the picture then covers the tabs exactly.
    image3_->setGeometry(QRect(tabControl2_->mapTo(centralWidget(), QPoint(0, 0)), tabControl2_->size()));
}

void TOrvane1::buildLayout()
{
    addToolBar(Qt::TopToolBarArea, buildToolBar1());
    auto* central = new QWidget(this);
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // The link strip starts hidden; applyOptions shows it when DISPTOOLBAR2_FLG is set.
    toolBar2_ = new QWidget(central);
    toolBar2_->setObjectName(QStringLiteral("ToolBar2"));
    toolBar2_->setFixedHeight(kToolBarHeight);
    toolBar2_->hide();
    listBox2_ = new quick::ui::QuickList(
        {"ListBox2", "Links", " from the ToolBar ?", false}, tables_.toolbar, state_, prompter_,
        [this](const QString& address) { openAddress(address); }, toolBar2_);
    // Left-to-right flow with wrapping lays the links out in rows across the strip.
    listBox2_->setFlow(QListView::LeftToRight);
    listBox2_->setWrapping(true);
    auto* strip = new QVBoxLayout(toolBar2_);
    strip->setContentsMargins(0, 0, 0, 0);
    strip->addWidget(listBox2_);
    column->addWidget(toolBar2_);

    splitter_ = new QSplitter(Qt::Horizontal, central);
    splitter_->setHandleWidth(5);
    splitter_->setChildrenCollapsible(false);
    tabControl1_ = new QTabWidget(splitter_);
    tabControl1_->setObjectName(QStringLiteral("TabControl1"));
    tabControl1_->setTabPosition(QTabWidget::South);
    tabControl1_->tabBar()->setStyleSheet(QStringLiteral("QTabBar::tab { height: 28px; }"));
    favoritesPanel_ =
        new favorites::ui::FavoritesPanel(state_, prompter_,
                                          {[this](const QString& address) { openAddress(address); },
                                           [this](const QString& folder) {
                                               folderLabel_->setText(folder);
                                               folderLabel_->show();
                                           },
                                           [this](int row) {
                                               // The Favorites edit hook does nothing until
                                               // setWindows has supplied the window list.
                                               if (windows_)
                                                   windows_->delRenFav().editTile(*favoritesPanel_, row);
                                           }},
                                          tabControl1_);
    tabControl1_->addTab(favoritesPanel_, QStringLiteral("Favorites"));
    listsPanel_ = new lists::ui::ListsPanel(
        state_, prompter_, [this](const QString& address) { openAddress(address); }, tabControl1_);
    tabControl1_->addTab(listsPanel_, QStringLiteral("Lists"));
    const auto open = [this](const QString& address) { openAddress(address); };
    listBox1_ = new quick::ui::QuickList({"ListBox1", "Thumbs", " from the List ?", true}, tables_.thumbs,
                                         state_, prompter_, open, tabControl1_);
    listBox1_->setIconSize(QSize(80, 60));
    listBox1_->setWordWrap(true);
    tabControl1_->addTab(listBox1_, QStringLiteral("Thumbs"));
    historyPanel_ = new history::ui::HistoryPanel(
        tables_.history, state_, prompter_, [this](const QString& address) { openAddress(address); },
        tabControl1_);
    tabControl1_->addTab(historyPanel_, QStringLiteral("History"));
    connect(tabControl1_, &QTabWidget::currentChanged, this, &TOrvane1::TabControl1Change);
    tabControl1_->setMinimumWidth(20);
    tabControl2_ = new QTabWidget(splitter_);
    tabControl2_->setObjectName(QStringLiteral("TabControl2"));
    tabControl2_->setAccessibleName(QStringLiteral("Browser tabs"));
    tabControl2_->setTabPosition(QTabWidget::South);
    tabControl2_->tabBar()->setStyleSheet(QStringLiteral("QTabBar::tab { height: 24px; }"));
    tabControl2_->setMinimumWidth(20);
    tabControl2_->installEventFilter(this);
    // Only the browser tabs stretch, so widening the window leaves the panels at their width.
    splitter_->setStretchFactor(0, 0);
    splitter_->setStretchFactor(1, 1);
    splitter_->setSizes({kPanelWidth, 1175 - kPanelWidth});
    column->addWidget(splitter_, 1);

    // The background picture is in no layout: FormResize places it over the browser tabs, and it
    // stays hidden here.
    image3_ = new QLabel(central);
    image3_->setObjectName(QStringLiteral("Image3"));
    image3_->setAccessibleName(QStringLiteral("Background picture"));
    image3_->setScaledContents(true);
    image3_->hide();
    setCentralWidget(central);

    label2_ = new QLabel(this);
    label2_->setObjectName(QStringLiteral("Label2"));
    label2_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label2_->setMinimumWidth(100);
    label2_->resize(873, kControlHeight);
    folderLabel_ = new QLabel(this);
    folderLabel_->setObjectName(QStringLiteral("FolderLabel"));
    folderLabel_->hide();
    label1_ = new QLabel(this);
    label1_->setObjectName(QStringLiteral("Label1"));
    label1_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label1_->setFixedWidth(160);
    statusBar()->setFixedHeight(kControlHeight);
    statusBar()->setSizeGripEnabled(true);
    // The status text takes the free width, while the Favorites folder and the clock stay at the
    // right.
    statusBar()->addWidget(label2_, 1);
    statusBar()->addPermanentWidget(folderLabel_);
    statusBar()->addPermanentWidget(label1_);
    resize(1175, 646);
}

QToolButton* TOrvane1::addButton(QToolBar* bar, const char* name, const char* caption, const char* hint)
{
    QToolButton* button = toolButton(bar, name, caption, hint);
    // Buttons are 22 pixels high inside the 40-pixel bar.
    button->setFixedHeight(kControlHeight);
    return button;
}

// A tool bar rather than a plain row: when the window is narrower than its controls, the ones that do
// not fit stay reachable through its extension button.
QToolBar* TOrvane1::buildToolBar1()
{
    auto* bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("ToolBar1"));
    bar->setAccessibleName(QStringLiteral("Tool bar"));
    bar->setMovable(false);
    bar->setFloatable(false);
    bar->setFixedHeight(kToolBarHeight);
    edit1_ = new QComboBox(bar);
    edit1_->setObjectName(QStringLiteral("Edit1"));
    edit1_->setEditable(true);
    // With NoInsert, pressing Enter does not add the typed text to the drop-down list.
    edit1_->setInsertPolicy(QComboBox::NoInsert);
    edit1_->setAccessibleName(QStringLiteral("Address"));
    edit1_->lineEdit()->setAccessibleName(QStringLiteral("Address"));
    edit1_->setFixedSize(191, kControlHeight);
    bar->addWidget(edit1_);
    addButton(bar, "GoBtn", "Go", "Go to Website shown on right");
    addButton(bar, "NextBtn", "Next", "Go to Next Page");
    addButton(bar, "PriorBtn", "Prior", "Go to Previous Page");
    addButton(bar, "OpenBtn", "Open", "Open file on computer to view");
    addButton(bar, "ListBtn", "Lists", "Create Lists of websites to display on timer");
    addButton(bar, "ThumbBtn", "Thumb", "Create ThumbNail of Website for quick access");
    addButton(bar, "AddListBtn", "Add", "Add current website to Favorites, Lists or ThumbNails");
    addButton(bar, "SourceBtn", "Source", "View HTML Source code for web site");
    addButton(bar, "DeleteBtn", "Close", "Close current Web Page");
    addButton(bar, "PasswordBtn", "Passwords", "Save Passwords for Web Sites");
    addButton(bar, "BookMarksBtn", "BookMarks", "Create BookMark Folders and add to Bookmark");
    addButton(bar, "SendPageBtn", "Send", "Send web Page to another user on the Local Area Network")
        ->setEnabled(false);
    // The expanding spacer pushes EMail, Options and Help to the right end of the bar.
    auto* spacer = new QWidget(bar);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    bar->addWidget(spacer);
    addButton(bar, "EMailBtn", "EMail", "Send and Receive EMail");
    addButton(bar, "OptnBtn", "Options", "Set Options for app");
    addButton(bar, "HelpBtn", "Help", "");
    return bar;
}

void TOrvane1::wireAddressBox()
{
    // The filter goes on the combo box's line edit, where eventFilter expects the key and mouse
    // events, and not on the combo box itself.
    edit1_->lineEdit()->installEventFilter(this);
}

void TOrvane1::wireButtons()
{
    const auto on = [this](const char* button, auto handler) {
        // Buttons are found by the object names given in buildToolBar1, so a button renamed there
        // must be renamed here too.
        connect(findChild<QToolButton*>(QString::fromLatin1(button)), &QToolButton::clicked, this, handler);
    };
    // The raw pointer stays valid while browserTabs_ owns the tabs, which is why wireButtons runs
    // after they are made.
    browse::ui::BrowserTabs* tabs = browserTabs_.get();
    on("GoBtn", [tabs] { tabs->GoBtnClick(); });
    on("NextBtn", [tabs] { tabs->NextBtnClick(); });
    on("PriorBtn", [tabs] { tabs->PriorBtnClick(); });
    on("DeleteBtn", [tabs] { tabs->DeleteBtnClick(); });
    on("OpenBtn", [this] { OpenBtnClick(); });
    on("ThumbBtn", [this] { ThumbBtnClick(); });
    // Each of these opens another window through windows_, and does nothing before setWindows.
    const auto showing = [this, &on](const char* button, WindowId id) {
        on(button, [this, id] {
            if (windows_)
                windows_->show(id);
        });
    };
    showing("ListBtn", WindowId::AddList);
    showing("AddListBtn", WindowId::AddFav);
    showing("SourceBtn", WindowId::HTMLView);
    showing("PasswordBtn", WindowId::Passwords);
    showing("EMailBtn", WindowId::EMail);
    showing("OptnBtn", WindowId::SetOptn);
    // BookMarks opens as a modal window, unlike the other windows.
    on("BookMarksBtn", [this] {
        if (windows_)
            windows_->showModal(WindowId::BookMarks);
    });
    on("HelpBtn", [this] {
        if (windows_)
            windows_->showHelp(QStringLiteral("index.htm"));
    });
}

} // namespace orvane::app::ui
