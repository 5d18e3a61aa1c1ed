#pragma once

#include "base/Clock.h"
#include "base/Prompter.h"
#include "base/SharedState.h"
#include "favorites/Bookmarks.h"

#include <QDialog>

#include <functional>

class QLabel;
class QListView;

namespace orvane::favorites::ui {

// "Internal BookMarks": the bookmark folders as tiles, shown modally by the main window.
class BookmarksWindow : public QDialog
{
    Q_OBJECT
public:
    struct Hooks
    {
        std::function<void(const QString&)> open; // puts an address into the box and runs Go
        std::function<bool()> favoritesHaveTiles; // Add URL works while the Favorites panel shows tiles
        std::function<bool(const QString&)>
            askFolderName; // the Add Folder dialog: true when a name was given
        std::function<void(const QString&)> showHelp;
    };
    BookmarksWindow(SharedState& state, Prompter& prompter, const Clock& clock, Hooks hooks,
                    QWidget* parent = nullptr);

    void addFolder();
    void addCurrentPage();
    void deleteSelected();
    void openTile(int row);
    void importFavorites(); // "Import Favorites"
    void exportBookmarks(); // "Export BookMarks"

    Bookmarks& bookmarks() { return bookmarks_; }
    QListView* tileView() const { return view_; }

private:
    void report(const store::OpenReport& report, const QString& path);
    void showProgress(const QString& status);
    void showMenu(const QPoint& at);
    int selectedRow() const;

    SharedState& state_;
    Prompter& prompter_;
    const Clock& clock_;
    Hooks hooks_;
    Bookmarks bookmarks_;
    QListView* view_;
    QLabel* statusLabel_;
};

} // namespace orvane::favorites::ui
