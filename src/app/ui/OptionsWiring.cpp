/*
 * Builds the options window with the hooks it calls back into the main window and the window set:
 * saving the options, showing the link strip, setting the background picture, choosing files and
 * folders, showing help, and sending collections to a paired device. heldTables pairs each table
 * that backups cover with a getter and a reopen function that also refreshes the windows that show
 * it. sendCollections writes the exchange files from the checked bookmark folders and lists and
 * then sends them.
 */
#include "app/ui/OptionsWiring.h"

#include "app/ui/AppWindows.h"
#include "app/ui/MainWindow.h"
#include "app/ui/PanelTabs.h"
#include "browse/Session.h"
#include "exchange/Payloads.h"
#include "exchange/Tethering.h"
#include "lists/ui/ListsPanel.h"
#include "options/ui/OptionsWindow.h"
#include "quick/ui/LinkStrip.h"
#include "store/Options.h"
#include "vault/ui/PasswordsWindow.h"

#include <QFileDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>

namespace orvane::app::ui {

namespace {

// In the order of options::backupTables(). Each collection is reached through the profile when a backup or
// restore runs, which reads it if it was not read yet; a restored one is shown again where it is shown.
std::array<options::HeldTable, options::kBackupTableCount> heldTables(const AppWindows& windows,
                                                                      MainWindow& main)
{
    // The lambdas capture profile, main and windows by reference, so those must outlive the
    // options window.
    Profile& profile = main.profile();
    return {{
        {[&profile] { return &profile.lists().listTable; },
         [&profile, &windows] {
             // After a list table is reopened, the list editor and the Lists tree are refreshed.
             const store::OpenReport report = profile.lists().openListDefinitions();
             windows.listsChanged();
             return report;
         }},
        {[&profile] { return &profile.lists().siteTable; },
         [&profile, &windows] {
             const store::OpenReport report = profile.lists().openListSites();
             windows.listsChanged();
             return report;
         }},
        {[&profile] { return &profile.bookmarks().folderTable; },
         [&profile] { return profile.bookmarks().openBookmarkFolders(); }},
        {[&profile] { return &profile.bookmarks().bookmarkTable; },
         [&profile] { return profile.bookmarks().openBookmarks(); }},
        {[&profile] { return &profile.passwords().table; },
         [&profile, &windows] {
             const store::OpenReport report = profile.passwords().open();
             // made() limits the refresh to a passwords window that already exists.
             if (windows.made(WindowId::Passwords))
                 windows.passwordsWindow().showStored();
             return report;
         }},
        {[&main] { return &main.profile().thumbs; }, [&main] { return main.panels().reopenThumbs(); }},
        {[&main] { return &main.profile().options; }, [&main] { return main.reopenOptions(); }},
        {}, // the mail windows read the accounts file whenever they are shown
    }};
}

QStringList checkedEntries(const QListWidget& list)
{
    // Collects the text of the checked rows in row order; an empty list gives an empty result.
    QStringList entries;
    for (int row = 0; row < list.count(); ++row)
        if (list.item(row)->checkState() == Qt::Checked)
            entries << list.item(row)->text();
    return entries;
}

// Send: the exchange files built from the checked folders and lists, then both sent to the chosen device.
void sendCollections(MainWindow& main, Prompter& prompter, const options::ui::OptionsWindow& window)
{
    // Without tethering, Send does nothing and writes no files.
    exchange::Tethering* tethering = main.tethering();
    if (!tethering)
        return;
    const SharedState& state = main.state();
    favorites::Bookmarks& bookmarks = main.profile().bookmarks();
    lists::Lists& lists = main.profile().lists();
    Result<void> filled =
        exchange::fillTranBookMrks(exchange::exchangeFilePath(state, store::layouts::tranBookMrks()),
                                   bookmarks.bookmarkTable, checkedEntries(*window.folderChecks()));
    // The lists file is written only if the bookmarks file was; the first failure is warned about
    // and nothing is sent.
    if (filled)
        filled =
            exchange::fillTranLists(exchange::exchangeFilePath(state, store::layouts::tranLists()),
                                    lists.listTable, lists.siteTable, checkedEntries(*window.listChecks()));
    if (!filled) {
        prompter.warn(filled.error());
        return;
    }
    // A wait cursor is shown while sendTranFiles runs and restored after it returns.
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
    // The Send hook is built before the window exists, so it captures the shared holder above,
    // which is set to the new window right after construction and dereferenced only when Send
    // runs.
    auto made = std::make_unique<options::ui::OptionsWindow>(
        main.state(), prompter, windows.passwordCipher(), heldTables(windows, main),
        options::ui::OptionsWindow::Hooks{
            [&main, &clock] {
                // Save writes the restore-last-session choice to the settings file, then saves the
                // options table stamped with the clock's current time.
                store::Table& table = main.profile().options;
                browse::writeRestoreChoice(main.state().settingsFile,
                                           main.state().options.restoreLastSession);
                return store::saveOptions(table, main.state().options, clock.now());
            },
            [&main](bool shown) { main.linkStrip().setVisible(shown); },
            [&main](const QString& file) { main.background().setPixmap(QPixmap(file)); },
            [] { return QFileDialog::getOpenFileName(); },
            [](const QString& caption) { return QFileDialog::getExistingDirectory(nullptr, caption); },
            [&windows] { windows.showHelp(QStringLiteral("set_orvane_option.htm")); }},
        options::ui::OptionsWindow::ExchangeHooks{
            [&main] { return main.tethering(); },
            [&main, &prompter, window] { sendCollections(main, prompter, **window); },
            [&main] { return main.profile().lists().names(); },
            [&main] { return main.profile().bookmarks().folderTexts(); }});
    *window = made.get();
    return made;
}

} // namespace orvane::app::ui
