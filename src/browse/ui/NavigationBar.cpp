#include "browse/ui/NavigationBar.h"

#include "browse/ui/AddressTypeAhead.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

namespace orvane::browse::ui {

namespace {
constexpr int kRowHeight = 32; // two rows of the tool bar
constexpr int kControlHeight = 22;
} // namespace

// A button of the bar: its code name (which style sheets use), caption, hint and keys.
struct NavigationBar::Button
{
    Command command;
    const char* name;
    const char* caption;
    const char* hint;
    QKeySequence keys;
};

NavigationBar::NavigationBar(QMainWindow& window, Lookup lookup) : QObject(&window), window_(window)
{
    buildAddressRow();
    window_.addToolBarBreak();
    buildCommandRow();
    new AddressTypeAhead(*addressBox_, std::move(lookup), [this] { action(Command::Go).trigger(); });
}

void NavigationBar::on(Command command, std::function<void()> run)
{
    connect(&action(command), &QAction::triggered, this, std::move(run));
}

QToolBar* NavigationBar::addRow(const char* name, const char* accessibleName)
{
    auto* bar = new QToolBar(&window_);
    bar->setObjectName(QString::fromLatin1(name));
    bar->setAccessibleName(QString::fromLatin1(accessibleName));
    bar->setMovable(false);
    bar->setFloatable(false);
    bar->setFixedHeight(kRowHeight);
    window_.addToolBar(Qt::TopToolBarArea, bar);
    return bar;
}

// The keys stand next to the hint, so the button teaches them.
QAction* NavigationBar::addButton(QToolBar& bar, const Button& button)
{
    auto* action = new QAction(QString::fromLatin1(button.caption), &bar);
    QString hint = QString::fromLatin1(button.hint);
    if (!button.keys.isEmpty()) {
        action->setShortcut(button.keys);
        hint += QStringLiteral(" (%1)").arg(button.keys.toString(QKeySequence::PortableText));
    }
    action->setIconText(action->text());
    action->setToolTip(hint);
    bar.addAction(action);
    QWidget* shown = bar.widgetForAction(action);
    shown->setObjectName(QString::fromLatin1(button.name));
    shown->setAccessibleName(action->text());
    shown->setToolTip(hint); // an action without a hint would show its caption as one
    shown->setFixedHeight(kControlHeight);
    actions_[size_t(button.command)] = action;
    return action;
}

// Two rows, so that every button is in sight at the first size and the address box can be read: the
// address with Go, Next and Prior, the box taking the width the three buttons leave; the commands below.
// Tool bars rather than plain rows: when the window is narrower than a row, the buttons that do not fit
// stay reachable through its extension button.
void NavigationBar::buildAddressRow()
{
    QToolBar* bar = addRow("AddressBar", "Address bar");
    addressBox_ = new QComboBox(bar);
    addressBox_->setObjectName(QStringLiteral("AddressBox"));
    addressBox_->setEditable(true);
    addressBox_->setInsertPolicy(QComboBox::NoInsert);
    // The history type-ahead completes addresses; the box's own completer would fight it.
    addressBox_->setCompleter(nullptr);
    addressBox_->setAccessibleName(QStringLiteral("Address"));
    addressBox_->lineEdit()->setAccessibleName(QStringLiteral("Address"));
    addressBox_->setToolTip(QStringLiteral("Address of the page to open (Ctrl+L or Alt+D)"));
    addressBox_->setFixedHeight(kControlHeight);
    addressBox_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    bar->addWidget(addressBox_);
    // Enter in the address box runs Go; as a key of the window it would take Enter from the pages.
    addButton(*bar, {Command::Go, "GoBtn", "Go", "Go to Website shown on right (Enter)", {}});
    addButton(*bar,
              {Command::Next, "NextBtn", "Next", "Go to Next Page", QKeySequence(Qt::ALT | Qt::Key_Right)});
    addButton(*bar, {Command::Prior, "PriorBtn", "Prior", "Go to Previous Page",
                     QKeySequence(Qt::ALT | Qt::Key_Left)});
}

void NavigationBar::buildCommandRow()
{
    QToolBar* bar = addRow("ToolBar", "Tool bar");
    addButton(*bar, {Command::Open, "OpenBtn", "Open", "Open file on computer to view", {}});
    addButton(*bar, {Command::Lists, "ListBtn", "Lists", "Create Lists of websites to display on timer", {}});
    addButton(*bar,
              {Command::Thumb, "ThumbBtn", "Thumb", "Create ThumbNail of Website for quick access", {}});
    auto* thumb = static_cast<QToolButton*>(bar->widgetForAction(&action(Command::Thumb)));
    thumb->setPopupMode(QToolButton::MenuButtonPopup);
    thumb->setMenu(new QMenu(thumb));
    actions_[size_t(Command::CameraThumb)] = thumb->menu()->addAction(QStringLiteral("Thumb from Camera"));
    addButton(
        *bar,
        {Command::Add, "AddListBtn", "Add", "Add current website to Favorites, Lists or ThumbNails", {}});
    addButton(*bar, {Command::Source, "SourceBtn", "Source", "View HTML Source code for web site", {}});
    // The tab bar's menu offers the same command as "Close Tab".
    addButton(*bar, {Command::Close, "DeleteBtn", "Close", "Close current Web Page",
                     QKeySequence(Qt::CTRL | Qt::Key_W)})
        ->setText(QStringLiteral("Close Tab"));
    addButton(*bar, {Command::Passwords, "PasswordBtn", "Passwords", "Save Passwords for Web Sites", {}});
    addButton(
        *bar,
        {Command::BookMarks, "BookMarksBtn", "BookMarks", "Create BookMark Folders and add to Bookmark", {}});
    addButton(
        *bar,
        {Command::Send, "SendPageBtn", "Send", "Send web Page to another user on the Local Area Network", {}})
        ->setEnabled(false);
    auto* spacer = new QWidget(bar);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    bar->addWidget(spacer);
    addButton(*bar, {Command::EMail, "EMailBtn", "EMail", "Send and Receive EMail", {}});
    addButton(*bar, {Command::Options, "OptnBtn", "Options", "Set Options for app", {}});
    addButton(*bar, {Command::Help, "HelpBtn", "Help", "", {}});
}

} // namespace orvane::browse::ui
