#include "app/ui/OptionsWiring.h"

#include "app/ui/AppWindows.h"
#include "app/ui/MainWindow.h"
#include "favorites/ui/BookmarksWindow.h"
#include "lists/ui/ListEditor.h"
#include "lists/ui/ListsPanel.h"
#include "options/ui/OptionsWindow.h"
#include "store/Options.h"
#include "vault/ui/PasswordsWindow.h"

#include <QFileDialog>
#include <QLabel>
#include <QPixmap>

namespace orvane::app::ui {

namespace {

// In the order of options::backupTables(). The windows are made after this one, so each is reached when
// a backup or restore runs.
std::array<options::HeldTable, options::kBackupTableCount> heldTables(AppWindows& windows, MainWindow& main)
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

} // namespace

std::unique_ptr<QDialog> makeOptionsWindow(AppWindows& windows, MainWindow& main, Prompter& prompter,
                                           const Clock& clock)
{
    return std::make_unique<options::ui::OptionsWindow>(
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
            [] {
                return QFileDialog::getExistingDirectory(nullptr,
                                                         QStringLiteral("Backup or Restore All Files"));
            },
            [&windows] { windows.showHelp(QStringLiteral("set_orvane_option.htm")); }},
        options::ui::OptionsWindow::ExchangeHooks{[&main] { return main.tethering(); }, {}});
}

} // namespace orvane::app::ui
