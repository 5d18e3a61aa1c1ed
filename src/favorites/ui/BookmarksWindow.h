#pragma once

#include "base/Clock.h"
#include "base/Prompter.h"
#include "base/SharedState.h"
#include "favorites/Bookmarks.h"

#include <QDialog>

#include <functional>
#include <optional>

class QLabel;
class QListView;
class QProgressBar;
class QToolBar;

namespace orvane::favorites::ui {

class ExportFoldersDialog;
class ImportFolderDialog;

// "Internal BookMarks": the bookmark folders as tiles, shown modally by the main window.
class BookmarksWindow : public QDialog
{
    Q_OBJECT
public:
    struct Hooks
    {
        std::function<void(const QString&)> open; // puts an address into the box and runs Go
        std::function<bool()> favoritesHaveTiles; // Add URL works while the Favorites panel shows tiles
        // The Add Folder dialog for a folder inside the one named: the name given, or nothing.
        std::function<std::optional<QString>(const QString&)> askFolderName;
        std::function<void(const QString&)> showHelp;
        // The file dialog for a bookmark file to read, or to write when `forSaving`: the path, or empty.
        std::function<QString(bool forSaving)> chooseBookmarkFile;
        // The Favorites folders an import copies, scanned when first asked for.
        std::function<const QStringList&()> favoriteFolders;
        std::function<CurrentPage()> currentPage; // what Add URL adds
    };
    // Shows the bookmarks the program keeps; `bookmarks` must outlive the window.
    BookmarksWindow(SharedState& state, Prompter& prompter, const Clock& clock, Bookmarks& bookmarks, Hooks hooks,
                    QWidget* parent = nullptr);

    void addFolder();
    void addCurrentPage();
    void deleteSelected();
    void openTile(int row);
    void importFavorites(); // "Import Favorites"
    void exportBookmarks(); // "Export BookMarks"
    void importBookmarkFile();
    void exportBookmarkFile();

    Bookmarks& bookmarks() { return bookmarks_; }
    QListView* tileView() const { return view_; }
    ImportFolderDialog& importFolderDialog() const { return *importFolderDialog_; }
    ExportFoldersDialog& exportFoldersDialog() const { return *exportFoldersDialog_; }

private:
    QToolBar* buildToolBar();
    void showProgress(const QString& status);
    void showMenu(const QPoint& at);
    int selectedRow() const;

    SharedState& state_;
    Prompter& prompter_;
    const Clock& clock_;
    Hooks hooks_;
    Bookmarks& bookmarks_;
    QListView* view_;
    QLabel* statusLabel_;
    QProgressBar* progressBar_;
    ImportFolderDialog* importFolderDialog_;
    ExportFoldersDialog* exportFoldersDialog_;
};

} // namespace orvane::favorites::ui
