/*
 * Shows the program's Bookmarks store, which the window borrows, as tiles under a tool bar whose
 * buttons call the handler methods. Clicks open tiles, while the context menu and keyboard actions
 * registered through watchTileActions reach opening and deletion of the selected tile. Two child
 * dialogs, made once, choose the target folder for a file import and the folders for a file
 * export. The hooks supply file paths, folder names, the current page and the Favorites folders.
 * Long operations report through the status label and a progress bar, and they process pending
 * non-input events between steps.
 */
#include "favorites/ui/BookmarksWindow.h"

#include "base/ui/ToolButton.h"
#include "favorites/BookmarkTransfer.h"
#include "favorites/ImportExport.h"
#include "favorites/ui/BookmarkFileDialogs.h"
#include "favorites/ui/TileIcons.h"
#include "store/TableOpening.h"

#include <QApplication>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QProgressBar>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace orvane::favorites::ui {

BookmarksWindow::BookmarksWindow(SharedState& state, Prompter& prompter, const Clock& clock,
                                 Bookmarks& bookmarks, Hooks hooks, QWidget* parent)
    : QDialog(parent, Qt::Window), state_(state), prompter_(prompter), clock_(clock),
      hooks_(std::move(hooks)), bookmarks_(bookmarks),
      view_(makeTileView(&bookmarks_.tiles(), QStringLiteral("BookMarks"), this)),
      statusLabel_(new QLabel(this)), progressBar_(new QProgressBar(this)),
      importFolderDialog_(new ImportFolderDialog(this)), exportFoldersDialog_(new ExportFoldersDialog(this))
{
    setObjectName(QStringLiteral("BookmarksWindow"));
    setWindowTitle(QStringLiteral(
        "Internal BookMarks - BookMarks are easily Transferable to Other PCs and Devices running Orvane"));
    resize(900, 520); // every tool button in sight
    QToolBar* bar = buildToolBar();
    setTileSize(view_, QSize(140, 100)); // 6 columns and 4 rows at the window's first size
    connect(view_, &QListView::clicked, this, [this](const QModelIndex& index) { openTile(index.row()); });
    // A click opens a tile, so Delete needs another way to select one: the menu and the keyboard.
    watchTileActions(view_, {[this](const QPoint& at) { showMenu(at); }, [this] { openTile(selectedRow()); },
                             [this] { deleteSelected(); }});

    auto* status = new QStatusBar(this);
    statusLabel_->setObjectName(QStringLiteral("StatusLabel"));
    status->addWidget(statusLabel_, 1);
    progressBar_->setObjectName(QStringLiteral("ImportProgress"));
    progressBar_->setAccessibleName(QStringLiteral("Import progress"));
    // The progress bar stays hidden until a file import starts and is hidden again when that
    // import ends.
    progressBar_->hide();
    status->addPermanentWidget(progressBar_);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(bar);
    column->addWidget(view_, 1);
    column->addWidget(status);
}

QToolBar* BookmarksWindow::buildToolBar()
{
    auto* bar = new QToolBar(this);
    // Each call creates a named tool button and connects its click to the handler; the lambda
    // captures bar by reference and is used only inside this method.
    const auto button = [&](const char* name, const char* caption, const char* hint, auto handler) {
        connect(widgets::toolButton(bar, name, caption, hint), &QToolButton::clicked, this, handler);
    };
    button("AddFolderBtn", "Add Folder", "Create New Folder for Bookmarks", [this] { addFolder(); });
    button("AddURLBtn", "Add URL", "Add current Url to Bookmarks", [this] { addCurrentPage(); });
    button("DeleteBtn", "Delete", "Delete current Url to Bookmarks", [this] { deleteSelected(); });
    button("ImportFavoritesBtn", "Import Favorites", "Import Favorites from Internet Explorer.",
           [this] { importFavorites(); });
    button("ExportBookMarksBtn", "Export BookMarks", "Export Favorites to Internet Explorer.",
           [this] { exportBookmarks(); });
    button("ImportFileBtn", "Import File", "Import the bookmark file (HTML) another browser exported",
           [this] { importBookmarkFile(); });
    button("ExportFileBtn", "Export File",
           "Export the bookmark folders to a bookmark file (HTML) other browsers import",
           [this] { exportBookmarkFile(); });
    button("HelpBtn", "Help", "Help with Bookmarks",
           [this] { hooks_.showHelp(QStringLiteral("creating_and_using_book_marks.htm")); });
    return bar;
}

int BookmarksWindow::selectedRow() const
{
    const QModelIndex current = view_->currentIndex();
    // Returns -1 unless the current index is both valid and selected, so deleteSelected and the
    // keyboard open do nothing without a real selection.
    return current.isValid() && view_->selectionModel()->isSelected(current) ? current.row() : -1;
}

void BookmarksWindow::showMenu(const QPoint& at)
{
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("BookmarkMenu"));
    menu.addAction(QStringLiteral("Delete"), this, [this] { deleteSelected(); });
    // exec blocks until the menu closes, and its Delete acts on the selected tile, not on whatever
    // tile is under the pointer.
    menu.exec(at);
}

void BookmarksWindow::openTile(int row)
{
    // An empty address means there is no page to open, so the view returns to the top instead.
    const QString address = bookmarks_.openTile(row);
    if (!address.isEmpty())
        hooks_.open(address);
    else
        view_->scrollToTop();
}

// Long imports and exports show each step in the status label and let the window answer meanwhile.
void BookmarksWindow::showProgress(const QString& status)
{
    statusLabel_->setText(status);
    // ExcludeUserInputEvents lets the label and progress bar repaint but leaves clicks and keys
    // unprocessed until the operation ends.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void BookmarksWindow::importFavorites()
{
    // The busy cursor covers only the hook producing the folder list and is restored before the
    // import, which reports through the status label instead.
    QApplication::setOverrideCursor(Qt::BusyCursor);
    // A reference into the hook's storage, which must stay valid until importFavorites returns.
    const QStringList& folders = hooks_.favoriteFolders();
    QApplication::restoreOverrideCursor();
    favorites::importFavorites(bookmarks_, state_, folders, clock_.now(),
                               [this](const QString& status) { showProgress(status); });
    statusLabel_->setText(QStringLiteral("Favorites imported."));
}

void BookmarksWindow::exportBookmarks()
{
    const Result<void> exported = favorites::exportBookmarks(
        bookmarks_, state_, [this](const QString& status) { showProgress(status); });
    if (!exported)
        prompter_.warn(exported.error());
}

void BookmarksWindow::importBookmarkFile()
{
    // false asks for a file to read; an empty path means the user cancelled.
    const QString path = hooks_.chooseBookmarkFile(false);
    if (path.isEmpty())
        return;
    const Result<LoadedBookmarkFile> file = loadBookmarkFile(path);
    if (!file) {
        prompter_.warn(file.error());
        return;
    }
    // The file is loaded before the folder is asked for, so a file that fails to load never opens
    // the dialog, and cancelling the dialog stops before anything is imported.
    const std::optional<QString> folder = importFolderDialog_->ask(importFolderName(file->written));
    if (!folder)
        return;
    // A 0..0 range shows a busy indicator until the first callback sets a real one; for example,
    // done 30 of total 120 fills a quarter of the bar.
    progressBar_->setRange(0, 0);
    progressBar_->show();
    statusLabel_->setText(QStringLiteral("Importing ") + path);
    const BookmarkImport result =
        favorites::importBookmarkFile(bookmarks_, readBookmarkFile(file->bytes), bookmarks_.shownFolder,
                                      *folder, clock_.now(), [this](int done, int total) {
                                          progressBar_->setRange(0, total);
                                          progressBar_->setValue(done);
                                          QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
                                      });
    // The bar is hidden and the report replaces the "Importing" text whether or not the import
    // failed; an error also raises a warning.
    progressBar_->hide();
    statusLabel_->setText(importReportText(result));
    if (!result.error.isEmpty())
        prompter_.warn(result.error);
}

void BookmarksWindow::exportBookmarkFile()
{
    // Folders are chosen before the path, so cancelling the ticks skips the save dialog entirely.
    const std::optional<std::vector<BookmarkFolderRef>> chosen =
        exportFoldersDialog_->choose(bookmarks_.folderRefs());
    if (!chosen)
        return;
    const QString path = hooks_.chooseBookmarkFile(true);
    if (path.isEmpty())
        return;
    // An empty choice, from nothing ticked, is passed to bookmarkTree unchanged.
    const BookmarkNode tree = bookmarkTree(bookmarks_, *chosen);
    if (const Result<void> saved = saveBookmarkFile(path, tree); !saved) {
        prompter_.warn(saved.error());
        return;
    }
    // The counts come from the tree that was saved, not from the store.
    statusLabel_->setText(favorites::bookmarksInFolders(bookmarksIn(tree), foldersIn(tree)) +
                          QStringLiteral(" exported to ") + path);
}

void BookmarksWindow::addFolder()
{
    // Cancelling the name dialog returns before the store is touched.
    const std::optional<QString> name = hooks_.askFolderName(bookmarks_.shownFolder);
    if (!name)
        return;
    if (const Result<Bookmarks::Addition> added = bookmarks_.addFolder(*name); !added)
        prompter_.warn(added.error());
}

void BookmarksWindow::addCurrentPage()
{
    // Add URL does nothing unless the favorites hook reports tiles.
    if (!hooks_.favoritesHaveTiles())
        return;
    if (const Result<Bookmarks::Addition> added = bookmarks_.addPage(hooks_.currentPage()); !added)
        prompter_.warn(added.error());
}

void BookmarksWindow::deleteSelected()
{
    const int row = selectedRow();
    // A negative row means nothing is selected, and the Up tile is never deleted.
    if (row < 0 || bookmarks_.tiles().tiles()[size_t(row)].kind == TileKind::Up)
        return;
    const QString name = bookmarks_.deletionName(row);
    // A folder that still holds bookmarks or folders must be emptied first, so a deletion never
    // removes contents along with it.
    if (bookmarks_.holdsAnything(row)) {
        prompter_.warn(
            QStringLiteral("The folder %1 still holds bookmarks or folders. Delete them first.").arg(name));
        return;
    }
    if (!prompter_.askYesNo(QStringLiteral("Do you want to Delete - ") + name +
                            QStringLiteral(" from the BookMarks ?")))
        return;
    // Only a failed Result raises a warning, and it shows the error the store returned.
    if (const Result<Bookmarks::Deletion> deleted = bookmarks_.deleteTile(row); !deleted)
        prompter_.warn(deleted.error());
}

} // namespace orvane::favorites::ui
