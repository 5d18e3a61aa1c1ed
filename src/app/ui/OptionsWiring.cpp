#include "app/ui/OptionsWiring.h"

#include "app/ui/AppWindows.h"
#include "app/ui/MainWindow.h"
#include "exchange/Payloads.h"
#include "exchange/Tethering.h"
#include "favorites/ui/BookmarksWindow.h"
#include "lists/ui/ListEditor.h"
#include "lists/ui/ListsPanel.h"
#include "options/ui/OptionsWindow.h"
#include "store/Options.h"
#include "vault/ui/PasswordsWindow.h"

#include <QFileDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>

namespace orvane::app::ui {

namespace {

// In the order of options::backupTables(). Each window is reached through its accessor when a backup or
// restore runs, which makes the windows if they do not exist yet.
std::array<options::HeldTable, options::kBackupTableCount> heldTables(const AppWindows& windows,
                                                                      MainWindow& main)
{
    const auto editor = [&windows]() -> lists::ui::ListEditor& { return windows.listEditor(); };
    const auto bookmarks = [&windows]() -> favorites::Bookmarks& {
        return windows.bookmarksWindow().bookmarks();
    };
    return {{
        {[editor] { return &editor().lists().listTable; },
         [editor] {
             const store::OpenReport report = editor().lists().openListDefinitions();
             editor().listsSaved();
             return report;
         }},
        {[editor] { return &editor().lists().siteTable; },
         [editor, &main] {
             const store::OpenReport report = editor().lists().openListSites();
             main.listsPanel()->rebuildTree();
             return report;
         }},
        {[bookmarks] { return &bookmarks().folderTable; },
         [bookmarks] { return bookmarks().openBookmarkFolders(); }},
        {[bookmarks] { return &bookmarks().bookmarkTable; },
         [bookmarks] { return bookmarks().openBookmarks(); }},
        {[&windows] { return &windows.passwordsWindow().passwords().table; },
         [&windows] { return windows.passwordsWindow().reopen(); }},
        {[&main] { return &main.tables().thumbs; }, [&main] { return main.reopenThumbs(); }},
        {[&main] { return &main.tables().options; }, [&main] { return main.reopenOptions(); }},
        {}, // the mail windows read the accounts file whenever they are shown
    }};
}

QStringList checkedEntries(const QListWidget& list)
{
    QStringList entries;
    for (int row = 0; row < list.count(); ++row)
        if (list.item(row)->checkState() == Qt::Checked)
            entries << list.item(row)->text();
    return entries;
}

// Send: the exchange files built from the checked folders and lists, then both sent to the chosen device.
void sendCollections(const AppWindows& windows, MainWindow& main, Prompter& prompter,
                     const options::ui::OptionsWindow& window)
{
    exchange::Tethering* tethering = main.tethering();
    if (!tethering)
        return;
    const SharedState& state = main.state();
    favorites::Bookmarks& bookmarks = windows.bookmarksWindow().bookmarks();
    lists::Lists& lists = windows.listEditor().lists();
    QString error =
        exchange::fillTranBookMrks(exchange::exchangeFilePath(state, store::layouts::tranBookMrks()),
                                   bookmarks.bookmarkTable, checkedEntries(*window.folderChecks()));
    if (error.isEmpty())
        error =
            exchange::fillTranLists(exchange::exchangeFilePath(state, store::layouts::tranLists()),
                                    lists.listTable, lists.siteTable, checkedEntries(*window.listChecks()));
    if (!error.isEmpty()) {
        prompter.warn(error);
        return;
    }
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    exchange::sendTranFiles(*tethering, state);
    QGuiApplication::restoreOverrideCursor();
}

} // namespace

std::unique_ptr<QDialog> makeOptionsWindow(const AppWindows& windows, MainWindow& main, Prompter& prompter,
                                           const Clock& clock)
{
    // The window is made with its Send hook, which needs the window's check lists.
    auto window = std::make_shared<options::ui::OptionsWindow*>(nullptr);
    auto made = std::make_unique<options::ui::OptionsWindow>(
        main.state(), prompter, windows.passwordCipher(), heldTables(windows, main),
        options::ui::OptionsWindow::Hooks{
            [&main, &clock] {
                store::Table& table = main.tables().options;
                return store::saveOptions(table, main.state().options, clock.now()) ? QString()
                                                                                    : table.lastError();
            },
            [&main](bool shown) { main.linkStrip()->setVisible(shown); },
            [&main](const QString& file) { main.background()->setPixmap(QPixmap(file)); },
            [] { return QFileDialog::getOpenFileName(); },
            [](const QString& caption) { return QFileDialog::getExistingDirectory(nullptr, caption); },
            [&windows] { windows.showHelp(QStringLiteral("set_orvane_option.htm")); }},
        options::ui::OptionsWindow::ExchangeHooks{
            [&main] { return main.tethering(); },
            [&windows, &main, &prompter, window] { sendCollections(windows, main, prompter, **window); }});
    *window = made.get();
    return made;
}

} // namespace orvane::app::ui
