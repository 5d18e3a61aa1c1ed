#include "app/ui/AppWindows.h"

#include "app/ui/MainWindow.h"
#include "browse/ui/BrowserTabs.h"
#include "favorites/Tiles.h"
#include "favorites/ui/AddFolderDialog.h"
#include "favorites/ui/AddPageDialog.h"
#include "favorites/ui/BookmarksWindow.h"
#include "favorites/ui/FavoritesPanel.h"
#include "favorites/ui/RenameFavoriteDialog.h"
#include "lists/ui/ListEditor.h"
#include "lists/ui/ListsPanel.h"
#include "lists/ui/RunListWindow.h"
#include "mail/ui/ContactsWindow.h"
#include "mail/ui/MailSetupWindow.h"
#include "vault/PasswordCipher.h"
#include "vault/ui/PasswordsWindow.h"

#include "base/ui/ToolButton.h"

#include <QFileDialog>
#include <QLabel>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace orvane::app::ui {
namespace {

struct WindowSpec
{
    const char* className;
    const char* caption;
};

// Indexed by WindowId.
const WindowSpec kWindows[] = {
    {"ListEditor", "Create and Maintain Lists"},
    {"AddPageDialog", "Add to Favorites or List"},
    {"BookmarksWindow",
     "Internal BookMarks - BookMarks are easily Transferable to Other PCs and Devices running Orvane"},
    {"OptionsWindow", "Set Options"},
    {"SourceWindow", "View Web Page Source"},
    {"RunListWindow", "Run List"},
    {"PasswordsWindow", "Passwords"},
    {"AddFolderDialog", "Add Folder"},
    {"MailWindow", "EMail"},
    {"MailSetupWindow", "EMail Setup"},
    {"ContactsWindow", "EMail Contacts"},
    {"HelpWindow", "Help with Orvane"},
    {"RenameFavoriteDialog", "Rename or Delete Favorite"},
};

// A window whose contents come with a later part of the program: its caption, nothing more yet.
std::unique_ptr<QDialog> makeWindow(const WindowSpec& spec)
{
    auto window = std::make_unique<QDialog>(nullptr, Qt::Window);
    window->setObjectName(QString::fromLatin1(spec.className));
    window->setWindowTitle(QString::fromUtf8(spec.caption));
    window->resize(640, 480);
    return window;
}

} // namespace

AppWindows::AppWindows(MainWindow& main, Prompter& prompter, const Clock& clock, vault::KeyStore& keys)
    : state_(main.state()), cipher_(std::make_unique<vault::PasswordCipher>(keys))
{
    for (size_t i = 0; i < std::size(kWindows); ++i)
        windows_.push_back(make(WindowId(i), main, prompter, clock));
}

std::unique_ptr<QDialog> AppWindows::make(WindowId id, MainWindow& main, Prompter& prompter,
                                          const Clock& clock)
{
    const auto help = [this](const char* page) {
        return [this, page] { showHelp(QString::fromLatin1(page)); };
    };
    switch (id) {
    case WindowId::ListEditor:
        return std::make_unique<lists::ui::ListEditor>(
            state_, prompter, clock,
            lists::ui::ListEditor::Hooks{
                [&main] { main.listsPanel()->rebuildTree(); }, [this] { show(WindowId::RunList); },
                help("creating_and_using_favorite_list.htm"),
                [] {
                    return QFileDialog::getOpenFileName(
                        nullptr, {}, {},
                        QStringLiteral("JPeg Files (*.jpg *.jpeg *.j2k);;Tiff Files (*.tiff "
                                       "*.tif);;Gif Files (*.Gif);;PNG Files (*.Png);;Icon "
                                       "Files (*.Ico *.cur);;Bitmap (*.bmp)"));
                }});
    case WindowId::RunList:
        return std::make_unique<lists::ui::RunListWindow>(
            state_, prompter,
            lists::ui::RunListWindow::Hooks{
                [this] { return listEditor().lists().names(); },
                [&main](const QString& name) { return main.listsPanel()->findList(name); },
                [&main](int node) { return main.listsPanel()->siteAddresses(node); },
                [&main](const QString& address) { return main.openInNewTab(address); },
                [&main](QWebEngineView* browser) { return main.browserTabs().holds(browser); },
                [&main](const QString& text) { main.statusLabel()->setText(text); },
                help("running_a_web_site_list.htm")});
    case WindowId::AddPage:
        return std::make_unique<favorites::ui::AddPageDialog>(
            state_, clock,
            favorites::ui::AddPageDialog::Hooks{
                [this]() -> lists::Lists& { return listEditor().lists(); },
                [this]() -> favorites::Bookmarks& { return bookmarksWindow().bookmarks(); },
                [&main] { return main.addCurrentPageToLinks(); }, help("creating_and_using_favorites.htm"),
                [&prompter](const QString& text) { prompter.warn(text); }});
    case WindowId::Bookmarks:
        return std::make_unique<favorites::ui::BookmarksWindow>(
            state_, prompter, clock,
            favorites::ui::BookmarksWindow::Hooks{
                [&main](const QString& address) { main.openAddress(address); },
                [&main] { return main.favoritesPanel()->tiles().rowCount() > 0; },
                [this](const QString& parent) {
                    addFolderDialog().ask(parent);
                    return !state_.folderDialogCancelled;
                },
                [this](const QString& page) { showHelp(page); }});
    case WindowId::AddFolder:
        return std::make_unique<favorites::ui::AddFolderDialog>(state_, prompter,
                                                                help("creating_new_folders_for_favorit.htm"));
    case WindowId::Passwords:
        return std::make_unique<vault::ui::PasswordsWindow>(
            state_, prompter, clock, *cipher_,
            vault::ui::PasswordsWindow::Hooks{[&main](const QString& address) { main.openAddress(address); },
                                              help("creating_and_saving_passwords.htm")});
    case WindowId::Mail:
        return makeMailWindow();
    case WindowId::MailSetup:
        return std::make_unique<mail::ui::MailSetupWindow>(
            state_, prompter, clock, *cipher_,
            mail::ui::MailSetupWindow::Hooks{help("email_configuration.htm")});
    case WindowId::Contacts:
        return std::make_unique<mail::ui::ContactsWindow>(
            state_, prompter, clock, mail::ui::ContactsWindow::Hooks{help("email_address_list.htm")});
    case WindowId::RenameFavorite:
        return std::make_unique<favorites::ui::RenameFavoriteDialog>(
            prompter, help("deleting_and_renaming_favorites.htm"));
    default:
        return makeWindow(kWindows[size_t(id)]);
    }
}

// The mail window so far: the way to the account setup and the contacts; composing, sending and
// receiving come with the window itself.
std::unique_ptr<QDialog> AppWindows::makeMailWindow()
{
    std::unique_ptr<QDialog> window = makeWindow(kWindows[size_t(WindowId::Mail)]);
    auto* bar = new QToolBar(window.get());
    QObject::connect(widgets::toolButton(bar, "SetUpBtn", "SetUp", "Configure EMail Service to Use"),
                     &QToolButton::clicked, [this] { showModal(WindowId::MailSetup); });
    QObject::connect(widgets::toolButton(bar, "ContactBtn", "Contacts", "Contact's EMail Addresses"),
                     &QToolButton::clicked, [this] { show(WindowId::Contacts); });
    auto* column = new QVBoxLayout(window.get());
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(bar);
    column->addStretch(1);
    return window;
}

AppWindows::~AppWindows() = default;

favorites::ui::BookmarksWindow& AppWindows::bookmarksWindow() const
{
    return static_cast<favorites::ui::BookmarksWindow&>(window(WindowId::Bookmarks));
}

favorites::ui::AddFolderDialog& AppWindows::addFolderDialog() const
{
    return static_cast<favorites::ui::AddFolderDialog&>(window(WindowId::AddFolder));
}

lists::ui::ListEditor& AppWindows::listEditor() const
{
    return static_cast<lists::ui::ListEditor&>(window(WindowId::ListEditor));
}

lists::ui::RunListWindow& AppWindows::runListWindow() const
{
    return static_cast<lists::ui::RunListWindow&>(window(WindowId::RunList));
}

mail::ui::ContactsWindow& AppWindows::contactsWindow() const
{
    return static_cast<mail::ui::ContactsWindow&>(window(WindowId::Contacts));
}

vault::ui::PasswordsWindow& AppWindows::passwordsWindow() const
{
    return static_cast<vault::ui::PasswordsWindow&>(window(WindowId::Passwords));
}

favorites::ui::RenameFavoriteDialog& AppWindows::renameFavoriteDialog() const
{
    return static_cast<favorites::ui::RenameFavoriteDialog&>(window(WindowId::RenameFavorite));
}

QStringList AppWindows::closeTables() const
{
    QStringList unsaved;
    for (store::Table* table :
         {&listEditor().lists().listTable, &listEditor().lists().siteTable,
          &bookmarksWindow().bookmarks().folderTable, &bookmarksWindow().bookmarks().bookmarkTable}) {
        if (!table->close())
            unsaved << table->lastError();
    }
    if (!passwordsWindow().passwords().close())
        unsaved << passwordsWindow().passwords().table.lastError();
    if (!contactsWindow().contacts().close())
        unsaved << contactsWindow().contacts().lastError();
    return unsaved;
}

void AppWindows::showHelp(const QString& page) const
{
    state_.helpPage = page;
    show(WindowId::Help);
}

void AppWindows::show(WindowId id) const
{
    QDialog& w = window(id);
    w.show();
    w.raise();
    w.activateWindow();
}

void AppWindows::showModal(WindowId id) const
{
    window(id).exec();
}

} // namespace orvane::app::ui
