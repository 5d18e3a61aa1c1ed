/*
 * Shows one Favorites folder as tiles in a model-backed view and moves through the folder tree as
 * tiles are opened. openTile sends a shortcut's address to the open hook, climbs for the Up tile
 * or enters a folder tile, then reloads the model through showFolder, which also informs the
 * optional showFolder hook. The Delete key and the rename path change files through the favorite
 * functions and update only the changed row of the model. fitTiles recomputes the tile size from
 * the panel's size after each resize.
 */
#include "favorites/ui/FavoritesPanel.h"

#include "favorites/ShortcutFile.h"
#include "favorites/ui/TileIcons.h"

#include <QApplication>
#include <QDir>
#include <QListView>
#include <QMenu>
#include <QStyle>
#include <QVBoxLayout>

namespace orvane::favorites::ui {

FavoritesPanel::FavoritesPanel(SharedState& state, Prompter& prompter, Hooks hooks, QWidget* parent)
    : QWidget(parent), state_(state), prompter_(prompter), hooks_(std::move(hooks)),
      model_(new TileModel(this)), view_(makeTileView(model_, QStringLiteral("Favorites"), this))
{
    // The fourth action, tileSelected, reloads the top Favorites folder when the panel holds no
    // tiles.
    watchTileActions(view_, {[this](const QPoint& at) { showMenu(at); }, [this] { openTile(selectedRow()); },
                             [this] { tileKeyPressed(Qt::Key_Delete); }, [this] { tileSelected(); }});
    connect(view_, &QListView::clicked, this, [this](const QModelIndex& index) { openTile(index.row()); });
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(view_);
}

int FavoritesPanel::selectedRow() const
{
    const QModelIndex current = view_->currentIndex();
    return current.isValid() && view_->selectionModel()->isSelected(current) ? current.row() : -1;
}

void FavoritesPanel::showFavorites()
{
    showFolder(state_.folders.favoritesFolder);
}

void FavoritesPanel::showFolder(const QString& folder)
{
    QApplication::setOverrideCursor(Qt::BusyCursor);
    model_->setTiles(favorites::favoritesFolderTiles(
        folder, state_.separator, favorites::shortcutFileFilters(), favorites::kShortcutFilterCount));
    // The hook may be left empty; an empty std::function is skipped rather than called.
    if (hooks_.showFolder)
        hooks_.showFolder(folder);
    QApplication::restoreOverrideCursor();
}

void FavoritesPanel::openTile(int row)
{
    // Rows outside the model, including -1 from no selection, are ignored.
    if (row < 0 || row >= model_->rowCount())
        return;
    // Copied by value, so the tile stays valid after showFolder replaces the model's tiles.
    const Tile tile = model_->tiles()[size_t(row)];
    switch (tile.kind) {
    case TileKind::Shortcut: {
        const Result<QString> address = addressToOpen(tile.detailCaption);
        if (!address) {
            prompter_.warn(address.error());
            return;
        }
        // The hook gets the address read from the shortcut file together with the last name of the
        // shortcut's path.
        hooks_.open(*address, lastName(tile.detailCaption, state_.separator));
        return;
    }
    case TileKind::Up: {
        state_.folders.shownFavoritesFolder =
            climbUp(state_.folders.shownFavoritesFolder, state_.separator, state_.folders.favoritesFolder);
        QString target = state_.folders.shownFavoritesFolder;
        // A path like "C:\Favorites" counts as a drive path; any other path not starting with the
        // separator gets one prepended, so "Links" with separator "\" becomes "\Links".
        const bool drive = target.size() >= 2 && target[1] == u':';
        if (!target.startsWith(state_.separator) && !drive)
            target.prepend(state_.separator);
        // If changing the current directory fails, the method warns and returns before the reload,
        // so the old tiles stay on screen.
        if (!QDir::setCurrent(target)) {
            prompter_.warn(QStringLiteral("The folder %1 cannot be opened.").arg(target));
            return;
        }
        break;
    }
    case TileKind::Folder:
        state_.folders.shownFavoritesFolder = tile.detailCaption.trimmed();
        break;
    }
    // A blank shown folder falls back to the top Favorites folder and clears any selection.
    if (state_.folders.shownFavoritesFolder.trimmed().isEmpty()) {
        showFolder(state_.folders.favoritesFolder);
        view_->clearSelection();
    } else {
        showFolder(state_.folders.shownFavoritesFolder);
    }
    view_->scrollToTop();
}

void FavoritesPanel::tileSelected()
{
    if (model_->rowCount() == 0)
        showFavorites();
}

void FavoritesPanel::tileKeyPressed(int key)
{
    const int row = selectedRow();
    // Only the Delete key acts, and only when there are tiles and one of them is selected.
    if (key != Qt::Key_Delete || model_->rowCount() == 0 || row < 0)
        return;
    const QString notes = model_->tiles()[size_t(row)].notes;
    if (prompter_.askYesNo(QStringLiteral("Do you want to Delete - ") + notes +
                           QStringLiteral(" from the Favorites ?")))
        deleteTile(row);
}

Result<Tile> FavoritesPanel::renameTile(int row, const QString& text)
{
    // The model row is replaced only when the rename succeeds; the Result goes back to the caller
    // either way.
    const Result<Tile> renamed = renameFavorite(model_->tiles()[size_t(row)], text, state_.separator);
    if (renamed)
        model_->setTile(row, *renamed);
    return renamed;
}

void FavoritesPanel::deleteTile(int row)
{
    // The path is read before deletion so the failure message can still name it.
    const QString path = model_->tiles()[size_t(row)].detailCaption;
    switch (deleteFavorite(model_->tiles()[size_t(row)])) {
    case Removal::Removed:
        model_->removeTile(row);
        break;
    case Removal::Failed:
        prompter_.warn(QStringLiteral("%1 could not be deleted.").arg(path));
        break;
    // NotAFile leaves the tile in place and says nothing.
    case Removal::NotAFile:
        break;
    }
}

void FavoritesPanel::fitTiles()
{
    // columns_ and rows_ start at 6, and each new count is derived from the current size and the
    // previous count.
    columns_ = tileCount(width(), columns_);
    rows_ = tileCount(height(), rows_);
    // Room is kept for the scroll bar, so the columns stay when the tiles outgrow the panel; the view
    // wraps a tile that reaches its last pixel.
    const int scrollBar = view_->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, view_);
    const int gap = view_->spacing();
    // For example, a width of 900 with frame 1, scroll bar 17 and spacing 0 gives 900-2-17-0-1 =
    // 880, so 6 columns make tiles 880/6 = 146 pixels wide.
    const int across = width() - 2 * view_->frameWidth() - scrollBar - gap - 1;
    const int down = height() - 2 * view_->frameWidth() - gap;
    // Each side is floored at 48 pixels, so a very small panel still shows usable tiles.
    setTileSize(view_, QSize(std::max(48, across / columns_ - gap), std::max(48, down / rows_ - gap)));
}

void FavoritesPanel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Runs after the base class handles the resize, so width() and height() already hold the new
    // size.
    fitTiles();
}

void FavoritesPanel::showMenu(const QPoint& at)
{
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("FavoriteMenu"));
    const int row = selectedRow();
    // Both entries open the same modal dialog for the row selected when the menu opened, which may
    // be -1 when nothing is selected.
    menu.addAction(QStringLiteral("Rename Favorite"), this, [this, row] { hooks_.renameOrDelete(row); });
    menu.addAction(QStringLiteral("Delete Favorite"), this, [this, row] { hooks_.renameOrDelete(row); });
    menu.exec(at);
}

} // namespace orvane::favorites::ui
