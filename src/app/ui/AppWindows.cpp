/*
 * Builds the program's secondary windows on demand and wires them to the main window, the profile
 * and each other. window() makes a dialog through make() on its first request and keeps it in
 * windows_, indexed by the id's value, so later requests get the same object. Each window gets
 * Hooks: lambdas that call back into the main window, the profile or other windows. As a result,
 * one window can bring another into being only when such a hook runs. Navigation bar commands,
 * tethering receipts and the rename request are connected with connections_ as context, and
 * received resources go to a Receiver that is also made on first need.
 */
#include "app/ui/AppWindows.h"

#include "app/Profile.h"
#include "app/ui/MainWindow.h"
#include "app/ui/OptionsWiring.h"
#include "app/ui/PanelTabs.h"
#include "app/ui/StatusBar.h"
#include "base/ui/DeviceChoice.h"
#include "browse/ui/BrowserTabs.h"
#include "browse/ui/LoginBar.h"
#include "browse/ui/NavigationBar.h"
#include "browse/ui/SourceWindow.h"
#include "exchange/Payloads.h"
#include "exchange/ReceivedPayloads.h"
#include "exchange/Receiver.h"
#include "exchange/Tethering.h"
#include "favorites/Tiles.h"
#include "favorites/ui/AddFolderDialog.h"
#include "favorites/ui/AddPageDialog.h"
#include "favorites/ui/BookmarksWindow.h"
#include "favorites/ui/FavoritesPanel.h"
#include "favorites/ui/RenameFavoriteDialog.h"
#include "help/ui/HelpWindow.h"
#include "lists/ui/ListEditor.h"
#include "lists/ui/ListsPanel.h"
#include "lists/ui/RunListWindow.h"
#include "mail/ui/ContactsWindow.h"
#include "mail/ui/MailSetupWindow.h"
#include "mail/ui/MailWindow.h"
#include "options/ui/OptionsWindow.h"
#include "quick/ui/LinkStrip.h"
#include "vault/PasswordCipher.h"
#include "vault/SavedLogins.h"
#include "vault/ui/PasswordsWindow.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QLabel>
#include <QUrl>

namespace orvane::app::ui {

namespace {

// An account carries its passwords: it goes only to a device the user picks by its name.
void sendAccountToChosenDevice(MainWindow& main, const QStringList& lines)
{
    // Without tethering, or with no device known, no question is asked and nothing is sent.
    exchange::Tethering* tethering = main.tethering();
    if (!tethering || tethering->devices().isEmpty())
        return;
    // The names are kept from before the question, so the check after it can compare the entry at
    // the chosen index.
    const QStringList names = tethering->deviceTexts();
    const int chosen = widgets::chooseDevice(
        QApplication::activeModalWidget(),
        QStringLiteral("To which device does the EMail Account \"%1\" go, with its passwords?")
            .arg(exchange::payloadAccountName(lines)),
        names);
    // The list may have changed while the question was open.
    if (chosen < 0 || tethering->deviceTexts().value(chosen) != names[chosen])
        return;
    tethering->select(chosen);
    exchange::sendToSelected(*tethering, exchange::kAccountDescription, exchange::textPayload(lines));
}

// Serves as the Bookmarks window's file hook. Saving offers bookmarks.html as the default name,
// and a cancelled Qt file dialog returns an empty string.
QString chooseBookmarkFile(bool forSaving)
{
    const QString filter = QStringLiteral("Bookmark Files (*.html *.htm);;All Files (*)");
    if (forSaving)
        return QFileDialog::getSaveFileName(nullptr, QStringLiteral("Export Bookmark File"),
                                            QStringLiteral("bookmarks.html"), filter);
    return QFileDialog::getOpenFileName(nullptr, QStringLiteral("Import Bookmark File"), {}, filter);
}

} // namespace

// Only the cipher and the empty window slots are made here. No dialog is built until something
// asks for it.
AppWindows::AppWindows(MainWindow& main, Prompter& prompter, const Clock& clock, vault::KeyStore& keys)
    : main_(main), profile_(main.profile()), prompter_(prompter), clock_(clock), state_(main.state()),
      cipher_(std::make_unique<vault::PasswordCipher>(keys)), windows_(size_t(WindowId::RenameFavorite) + 1)
{
    // The passwords come through a function, so Profile::passwords, which reads their file, runs
    // only when the saved logins first need them.
    savedLogins_ = std::make_unique<vault::SavedLogins>(
        [this]() -> vault::Passwords& { return profile_.passwords(); }, *cipher_,
        state_.folders.workingFolder + state_.separator + QStringLiteral("NeverSavePasswords.txt"));
    // A login saved from a page shows in the Passwords window at once.
    // Both connections end with the logins, before the main window and its tabs.
    QObject::connect(savedLogins_.get(), &vault::SavedLogins::stored, savedLogins_.get(), [this] {
        if (made(WindowId::Passwords))
            passwordsWindow().showStored();
    });
    // Only tabs opened after this connection get a login bar. Tabs that already exist are not
    // attached.
    QObject::connect(
        &main.browserTabs(), &browse::ui::BrowserTabs::tabOpened, savedLogins_.get(),
        [this](browse::ui::BrowserTab* tab) { browse::ui::LoginBar::attach(*tab, *savedLogins_); });
    wireCommands();
    // The row from the panel names the favorites tile that the rename dialog edits. The dialog is
    // made on the first such request.
    QObject::connect(&main.panels(), &PanelTabs::renameOrDeleteAsked, &connections_,
                     [this](int row) { renameFavoriteDialog().editTile(main_.panels().favorites(), row); });
    // A tethering that already exists is connected now; one set later reaches receiveFrom through
    // tetheringSet.
    if (main.tethering())
        receiveFrom(*main.tethering());
    QObject::connect(&main, &MainWindow::tetheringSet, &connections_,
                     [this](exchange::Tethering& tethering) { receiveFrom(tethering); });
}

void AppWindows::wireCommands()
{
    using Command = browse::ui::NavigationBar::Command;
    browse::ui::NavigationBar& bar = main_.navigation();
    // Each command's action is connected with connections_ as context, so the handlers end
    // together with that object.
    const auto on = [this, &bar](Command command, std::function<void()> run) {
        QObject::connect(&bar.action(command), &QAction::triggered, &connections_, std::move(run));
    };
    // These commands show their window without blocking. A window that is already open is raised.
    const auto showing = [this, &on](Command command, WindowId id) { on(command, [this, id] { show(id); }); };
    showing(Command::Lists, WindowId::ListEditor);
    showing(Command::Add, WindowId::AddPage);
    showing(Command::Passwords, WindowId::Passwords);
    showing(Command::EMail, WindowId::Mail);
    showing(Command::Options, WindowId::Options);
    // The source window is only made or used when there is an active tab whose page can be shown.
    on(Command::Source, [this] {
        if (main_.browserTabs().activeTab())
            sourceWindow().openFor(main_.currentPage().url);
    });
    // Bookmarks runs modally through exec, unlike the commands above.
    on(Command::BookMarks, [this] { showModal(WindowId::Bookmarks); });
    on(Command::Help, [this] { showHelp(QStringLiteral("index.htm")); });
}

void AppWindows::receiveFrom(exchange::Tethering& tethering)
{
    // Each received resource goes through receiver(), so the first resource to arrive is what
    // builds the Receiver.
    QObject::connect(&tethering.manager(), &exchange::TetheringManager::resourceReceived, &connections_,
                     [this](const exchange::ProfileInfo& from, const QString& description,
                            const QByteArray& bytes) { receiver().receive(from, description, bytes); });
}

exchange::Receiver& AppWindows::receiver()
{
    // Building the Receiver calls profile_.bookmarks() and profile_.lists(), which read those
    // collections if they have not been read yet.
    if (!receiver_)
        receiver_ = std::make_unique<exchange::Receiver>(
            state_, clock_, prompter_, *cipher_, profile_.bookmarks(), profile_.lists(),
            profile_.mailAccounts(),
            exchange::ReceiverHooks{
                [this](const QString& url) { main_.openAddress(url); }, [this] { listsChanged(); },
                [this](const QString& text) { main_.status().statusLabel().setText(text); }});
    return *receiver_;
}

QDialog& AppWindows::window(WindowId id) const
{
    // The slot is taken by reference, so the dialog made on the first call stays owned by windows_
    // and is returned by every later call.
    std::unique_ptr<QDialog>& window = windows_[size_t(id)];
    if (!window)
        window = make(id, main_, prompter_, clock_);
    return *window;
}

std::unique_ptr<QDialog> AppWindows::make(WindowId id, MainWindow& main, Prompter& prompter,
                                          const Clock& clock) const
{
    // Gives a callable that opens one fixed help page. The page pointer is kept, and every call
    // site passes a string literal.
    const auto help = [this](const char* page) {
        return [this, page] { showHelp(QString::fromLatin1(page)); };
    };
    switch (id) {
    case WindowId::ListEditor:
        // Hooks: rebuild the lists tree, show the run-list window, open help, and pick an image
        // file.
        return std::make_unique<lists::ui::ListEditor>(
            state_, prompter, profile_.lists(),
            lists::ui::ListEditor::Hooks{
                [&main] { main.panels().lists().rebuildTree(); }, [this] { show(WindowId::RunList); },
                help("creating_and_using_favorite_list.htm"),
                [] {
                    return QFileDialog::getOpenFileName(
                        nullptr, {}, {},
                        QStringLiteral("JPeg Files (*.jpg *.jpeg *.j2k);;Tiff Files (*.tiff "
                                       "*.tif);;Gif Files (*.Gif);;PNG Files (*.Png);;Icon "
                                       "Files (*.Ico *.cur);;Bitmap (*.bmp)"));
                }});
    case WindowId::RunList:
        // List names are read through the profile on each call, so the run-list window always sees
        // the current lists.
        return std::make_unique<lists::ui::RunListWindow>(
            prompter, lists::ui::RunListWindow::Hooks{
                          [this] { return profile_.lists().names(); },
                          [&main](const QString& name) { return main.panels().lists().findList(name); },
                          [&main](int node) { return main.panels().lists().siteAddresses(node); },
                          [&main](const QString& address) {
                              // openInNewTab can give no tab; the hook then answers a null
                              // browser.
                              browse::ui::BrowserTab* tab = main.openInNewTab(address);
                              return tab ? tab->browser : nullptr;
                          },
                          [&main](QWebEngineView* browser) { return main.browserTabs().holds(browser); },
                          [&main](const QString& text) { main.status().statusLabel().setText(text); },
                          help("running_a_web_site_list.htm")});
    case WindowId::AddPage:
        return makeAddPageDialog(main, clock);
    case WindowId::Bookmarks:
        // Adding a folder from here asks the AddFolder dialog, which make() builds on that first
        // request.
        return std::make_unique<favorites::ui::BookmarksWindow>(
            state_, prompter, clock, profile_.bookmarks(),
            favorites::ui::BookmarksWindow::Hooks{
                [&main](const QString& address) { main.openAddress(address); },
                [&main] { return main.panels().favorites().tiles().rowCount() > 0; },
                [this](const QString& parent) { return addFolderDialog().ask(parent); },
                [this](const QString& page) { showHelp(page); }, chooseBookmarkFile,
                [this]() -> const QStringList& { return profile_.favoriteFolders().all(); },
                [&main] { return main.currentPage(); }});
    case WindowId::AddFolder:
        return std::make_unique<favorites::ui::AddFolderDialog>(prompter,
                                                                help("creating_new_folders_for_favorit.htm"));
    case WindowId::Passwords:
        return std::make_unique<vault::ui::PasswordsWindow>(
            prompter, profile_.passwords(), *cipher_,
            vault::ui::PasswordsWindow::Hooks{main.pageOpener(), help("creating_and_saving_passwords.htm"),
                                              [&main] { return main.currentPage(); }});
    case WindowId::Mail:
        return makeMailWindow(main, prompter);
    case WindowId::MailSetup:
        // Gets the same activeMailAccount_ member that makeMailWindow passes to the mail window.
        return std::make_unique<mail::ui::MailSetupWindow>(
            state_, prompter, clock, *cipher_, activeMailAccount_, profile_.mailAccounts(),
            mail::ui::MailSetupWindow::Hooks{
                help("email_configuration.htm"),
                [&main] { return main.tethering() && !main.tethering()->devices().isEmpty(); },
                [&main](const QStringList& lines) { sendAccountToChosenDevice(main, lines); }});
    case WindowId::Contacts:
        // Picking an address hands it to the mail window, which is made first if it does not exist
        // yet.
        return std::make_unique<mail::ui::ContactsWindow>(
            state_, prompter, profile_.contacts(),
            mail::ui::ContactsWindow::Hooks{help("email_address_list.htm"), [this](const QString& address) {
                                                mailWindow().addToAddress(address);
                                            }});
    case WindowId::Options:
        return makeOptionsWindow(*this, main, prompter, clock);
    case WindowId::RenameFavorite:
        return std::make_unique<favorites::ui::RenameFavoriteDialog>(
            prompter, help("deleting_and_renaming_favorites.htm"));
    case WindowId::Source:
        // Forwarding page source also goes to the mail window, building it if needed.
        return std::make_unique<browse::ui::SourceWindow>(
            browse::ui::SourceWindow::Hooks{[this](const QString& text) { mailWindow().forwardText(text); },
                                            help("viewing_web_page_source_code.htm")});
    case WindowId::Help:
        return std::make_unique<help::ui::HelpWindow>(
            state_, prompter,
            help::ui::HelpWindow::Hooks{[&main](const QString& address) { main.openAddress(address); }});
    }
    // Every id is handled in the switch above. The return only satisfies compilers that do not
    // treat Q_UNREACHABLE as ending the function.
    Q_UNREACHABLE();
    return nullptr;
}

std::unique_ptr<QDialog> AppWindows::makeAddPageDialog(MainWindow& main, const Clock& clock) const
{
    // The folders, lists and bookmarks hooks return the collections through the profile, so each
    // one is read only when the dialog first asks for it.
    auto dialog = std::make_unique<favorites::ui::AddPageDialog>(
        state_, clock,
        favorites::ui::AddPageDialog::Hooks{
            [&main] { return main.currentPage(); },
            [this]() -> favorites::FavoriteFolders& { return profile_.favoriteFolders(); },
            [this]() -> lists::Lists& { return profile_.lists(); },
            [this]() -> favorites::Bookmarks& { return profile_.bookmarks(); },
            [this, &main] {
                // This runs before the page is added to the strip, and it builds the options
                // window if it has not been made.
                optionsWindow().tickLinkStrip();
                return main.linkStrip().addPage(main.currentPage());
            },
            [this] { showHelp(QStringLiteral("creating_and_using_favorites.htm")); },
            [this](const QString& text) { prompter_.warn(text); }});
    // The dialog is the sender, so this connection ends when either the dialog or the panels are
    // destroyed.
    QObject::connect(dialog.get(), &favorites::ui::AddPageDialog::listSiteAdded, &main.panels(),
                     &PanelTabs::listSiteAdded);
    return dialog;
}

std::unique_ptr<QDialog> AppWindows::makeMailWindow(MainWindow& main, Prompter& prompter) const
{
    // Hooks: help, mail setup (modal), contacts (non-modal), file pickers for attachments and zip
    // saving, opening an address with remote pictures offered, opening a local file, and the
    // consent page.
    return std::make_unique<mail::ui::MailWindow>(
        state_, prompter, *cipher_, activeMailAccount_, profile_.mailAccounts(),
        mail::ui::MailWindow::Hooks{
            [this] { showHelp(QStringLiteral("receiving_pictures_by_email.htm")); },
            [this] { showModal(WindowId::MailSetup); }, [this] { show(WindowId::Contacts); },
            [] {
                return QFileDialog::getOpenFileName(
                    nullptr, {}, {},
                    QStringLiteral("All Files (*);;Photo Files (*.Jpg *.jpeg *.j2k *.gif *.tif *.tiff *.bmp "
                                   "*.ico *.tga);;Media Files (*.avi *.mpg *.mp3 *.mp4 *.flv *.wma "
                                   "*.wmv);;Wave Files (*.wav)"));
            },
            [] { return QFileDialog::getSaveFileName(nullptr, {}, {}, QStringLiteral("Zip Files (*.zip)")); },
            [&main](const QString& address, std::function<QString()> withPictures) {
                // When no tab opens, withPictures is dropped unused.
                if (browse::ui::BrowserTab* tab = main.openInNewTab(address))
                    tab->offerRemotePictures(std::move(withPictures));
            },
            [](const QString& path) { QDesktopServices::openUrl(QUrl::fromLocalFile(path)); },
            // Without a browser of the desktop's own, the page opens in a tab here.
            [&main](const QUrl& consentPage) {
                if (!QDesktopServices::openUrl(consentPage))
                    main.openAddress(consentPage.toString());
            }});
}

// Defined here, where every type held by a unique_ptr member is complete.
AppWindows::~AppWindows() = default;

favorites::ui::AddFolderDialog& AppWindows::addFolderDialog() const
{
    // Each cast relies on make() building exactly that class for the id, so the id and the cast
    // type must change together.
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

mail::ui::MailWindow& AppWindows::mailWindow() const
{
    return static_cast<mail::ui::MailWindow&>(window(WindowId::Mail));
}

options::ui::OptionsWindow& AppWindows::optionsWindow() const
{
    return static_cast<options::ui::OptionsWindow&>(window(WindowId::Options));
}

vault::ui::PasswordsWindow& AppWindows::passwordsWindow() const
{
    return static_cast<vault::ui::PasswordsWindow&>(window(WindowId::Passwords));
}

favorites::ui::RenameFavoriteDialog& AppWindows::renameFavoriteDialog() const
{
    return static_cast<favorites::ui::RenameFavoriteDialog&>(window(WindowId::RenameFavorite));
}

void AppWindows::listsChanged() const
{
    // An existing list editor is told the lists changed. Otherwise only the panel's tree is
    // rebuilt, so no editor is built just for this.
    if (made(WindowId::ListEditor))
        listEditor().listsSaved();
    else
        main_.panels().lists().rebuildTree();
}

void AppWindows::showHelp(const QString& page) const
{
    // The page is set before showing, so a help window made or shown now opens at that page.
    auto& help = static_cast<help::ui::HelpWindow&>(window(WindowId::Help));
    help.setPage(page);
    // A help window already open turns to the page asked for; one being shown loads it itself.
    if (help.isVisible())
        help.showHelpPage();
    show(WindowId::Help);
}

browse::ui::SourceWindow& AppWindows::sourceWindow() const
{
    return static_cast<browse::ui::SourceWindow&>(window(WindowId::Source));
}

void AppWindows::show(WindowId id) const
{
    // Showing an open window again keeps its state. Raise and activate bring it to the front.
    QDialog& w = window(id);
    w.show();
    w.raise();
    w.activateWindow();
}

void AppWindows::showModal(WindowId id) const
{
    // exec blocks in its own event loop until the dialog closes. The dialog object is kept for its
    // next use.
    window(id).exec();
}

} // namespace orvane::app::ui
