#include "app/ui/OrvaneM.h"

#include "app/ui/AppWindows.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QSplitter>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace orvane::app::ui {

namespace {
constexpr int kToolBarHeight = 40;
constexpr int kControlHeight = 22;
constexpr int kPanelWidth = 350;
} // namespace

TOrvane1::TOrvane1(const StartContext& start, Prompter& prompter, const Clock& clock)
    : prompter_(prompter), clock_(clock)
{
    setObjectName(QStringLiteral("TOrvane1"));
    setWindowTitle(QStringLiteral("Orvane 7"));
    buildLayout();
    FormCreate(start);
}

TOrvane1::~TOrvane1() = default;

void TOrvane1::FormCreate(const StartContext& start)
{
    prepareState(state_, start.currentDir, start.style);
    state_.PARM_FILE = start.arguments.isEmpty() ? QString() : start.arguments.last();
    setWindowTitle(QStringLiteral("Orvane 7 for Windows"));
    const QStringList missing = createSubFolders(state_);
    if (!missing.isEmpty())
        prompter_.warn(QStringLiteral("These folders could not be created:\n") + missing.join(u'\n'));
    tables_.openAll(state_, prompter_);
    applyOptions();
    timer1_.setInterval(1000);
    connect(&timer1_, &QTimer::timeout, this, &TOrvane1::Timer1Timer);
    timer1_.start();
}

// The parts of loading the options that change what the window shows.
void TOrvane1::applyOptions()
{
    const store::RunningOptions& o = state_.options;
    if (!o.BACKGRD_PICTURE.isEmpty() && QFile::exists(o.BACKGRD_PICTURE))
        image3_->setPixmap(QPixmap(o.BACKGRD_PICTURE));
    QFile style(state_.folders.STYLE_PATH + state_.FILE_DELIM + o.STYLE_NAME);
    if (style.exists() && style.open(QIODevice::ReadOnly))
        qApp->setStyleSheet(QString::fromUtf8(style.readAll()));
    toolBar2_->setVisible(o.DISPTOOLBAR2_FLG);
}

void TOrvane1::FormShow()
{
    const store::RunningOptions& o = state_.options;
    move(o.WINLEFT, o.WINTOP);
    resize(o.WINWIDTH, o.WINHEIGHT);
    Timer1Timer();
    tabControl1_->setCurrentIndex(0);
    edit1_->setFocus();
    state_.FIRST_TIME_FLG = false;
}

void TOrvane1::FormCloseQuery()
{
    while (tabControl2_->count() > 0) {
        QWidget* page = tabControl2_->widget(tabControl2_->count() - 1);
        tabControl2_->removeTab(tabControl2_->count() - 1);
        delete page;
    }
    state_.options.WINLEFT = x();
    state_.options.WINTOP = y();
    state_.options.WINWIDTH = width();
    state_.options.WINHEIGHT = height();
    store::SaveWindowOptions(tables_.options, state_.options);
    const QStringList unsaved = tables_.closeAll();
    if (!unsaved.isEmpty())
        prompter_.warn(QStringLiteral("Some tables could not be saved:\n") + unsaved.join(u'\n'));
}

void TOrvane1::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (!shown_) {
        shown_ = true;
        FormShow();
    }
}

void TOrvane1::closeEvent(QCloseEvent* event)
{
    if (!closed_) {
        closed_ = true;
        FormCloseQuery();
    }
    event->accept();
    QCoreApplication::quit();
}

bool TOrvane1::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == tabControl2_ && (event->type() == QEvent::Resize || event->type() == QEvent::Move))
        FormResize();
    return QMainWindow::eventFilter(watched, event);
}

void TOrvane1::Timer1Timer()
{
    label1_->setText(dateTimeText(clock_.now()));
}

void TOrvane1::FormResize()
{
    image3_->setGeometry(QRect(tabControl2_->mapTo(centralWidget(), QPoint(0, 0)), tabControl2_->size()));
}

void TOrvane1::buildLayout()
{
    auto* central = new QWidget(this);
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildToolBar1());

    toolBar2_ = new QWidget(central);
    toolBar2_->setObjectName(QStringLiteral("ToolBar2"));
    toolBar2_->setFixedHeight(kToolBarHeight);
    toolBar2_->hide();
    column->addWidget(toolBar2_);

    splitter_ = new QSplitter(Qt::Horizontal, central);
    splitter_->setHandleWidth(5);
    splitter_->setChildrenCollapsible(false);
    tabControl1_ = new QTabWidget(splitter_);
    tabControl1_->setObjectName(QStringLiteral("TabControl1"));
    tabControl1_->setTabPosition(QTabWidget::South);
    tabControl1_->tabBar()->setStyleSheet(QStringLiteral("QTabBar::tab { height: 28px; }"));
    for (const char* panel : {"Favorites", "Lists", "Thumbs", "History"}) {
        auto* page = new QWidget(tabControl1_);
        page->setAccessibleName(QString::fromLatin1(panel));
        tabControl1_->addTab(page, QString::fromLatin1(panel));
    }
    tabControl1_->setMinimumWidth(20);
    tabControl2_ = new QTabWidget(splitter_);
    tabControl2_->setObjectName(QStringLiteral("TabControl2"));
    tabControl2_->setAccessibleName(QStringLiteral("Browser tabs"));
    tabControl2_->setTabPosition(QTabWidget::South);
    tabControl2_->tabBar()->setStyleSheet(QStringLiteral("QTabBar::tab { height: 24px; }"));
    tabControl2_->setMinimumWidth(20);
    tabControl2_->installEventFilter(this);
    splitter_->setStretchFactor(0, 0);
    splitter_->setStretchFactor(1, 1);
    splitter_->setSizes({kPanelWidth, 1175 - kPanelWidth});
    column->addWidget(splitter_, 1);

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
    label1_ = new QLabel(this);
    label1_->setObjectName(QStringLiteral("Label1"));
    label1_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label1_->setFixedWidth(160);
    statusBar()->setFixedHeight(kControlHeight);
    statusBar()->setSizeGripEnabled(true);
    statusBar()->addWidget(label2_, 1);
    statusBar()->addPermanentWidget(label1_);
    resize(1175, 646);
}

QToolButton* TOrvane1::addButton(QWidget* bar, const char* name, const char* caption, const char* hint)
{
    auto* button = new QToolButton(bar);
    button->setText(QString::fromLatin1(caption));
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setObjectName(QString::fromLatin1(name));
    button->setToolTip(QString::fromLatin1(hint));
    button->setFixedHeight(kControlHeight);
    bar->layout()->addWidget(button);
    return button;
}

QWidget* TOrvane1::buildToolBar1()
{
    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("ToolBar1"));
    bar->setFixedHeight(kToolBarHeight);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(4, 0, 4, 0);
    edit1_ = new QLineEdit(bar);
    edit1_->setObjectName(QStringLiteral("Edit1"));
    edit1_->setAccessibleName(QStringLiteral("Address"));
    edit1_->setFixedSize(191, kControlHeight);
    row->addWidget(edit1_);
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
    row->addStretch(1);
    addButton(bar, "EMailBtn", "EMail", "Send and Receive EMail");
    addButton(bar, "OptnBtn", "Options", "Set Options for app");
    addButton(bar, "HelpBtn", "Help", "");
    wireButtons();
    return bar;
}

void TOrvane1::wireButtons()
{
    const auto showing = [this](const char* button, WindowId id) {
        connect(findChild<QToolButton*>(QString::fromLatin1(button)), &QToolButton::clicked, this,
                [this, id] {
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
    connect(findChild<QToolButton*>(QStringLiteral("BookMarksBtn")), &QToolButton::clicked, this, [this] {
        if (windows_)
            windows_->showModal(WindowId::BookMarks);
    });
    connect(findChild<QToolButton*>(QStringLiteral("HelpBtn")), &QToolButton::clicked, this, [this] {
        state_.HELP_FILE = QStringLiteral("index.htm");
        if (windows_)
            windows_->show(WindowId::HelpWin);
    });
}

} // namespace orvane::app::ui
