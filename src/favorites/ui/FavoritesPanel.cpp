#include "favorites/ui/FavoritesPanel.h"

#include "favorites/ShortcutFile.h"
#include "favorites/ui/TileIcons.h"

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QListView>
#include <QMenu>
#include <QThread>
#include <QVBoxLayout>

namespace orvane::favorites::ui {

FavoritesPanel::FavoritesPanel(app::AppState& state, app::Prompter& prompter, Hooks hooks, QWidget* parent)
    : QWidget(parent), state_(state), prompter_(prompter), hooks_(std::move(hooks)),
      model_(new TileModel(this)), view_(makeTileView(model_, QStringLiteral("Favorites"), this))
{
    view_->installEventFilter(this);
    view_->viewport()->installEventFilter(this);
    connect(view_, &QListView::clicked, this,
            [this](const QModelIndex& index) { TileList1TileClick(index.row()); });
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(view_);
}

FavoritesPanel::~FavoritesPanel()
{
    if (scan_)
        scan_->wait();
}

int FavoritesPanel::selectedRow() const
{
    const QModelIndex current = view_->currentIndex();
    return current.isValid() && view_->selectionModel()->isSelected(current) ? current.row() : -1;
}

bool FavoritesPanel::scanning() const
{
    return scan_ && scan_->isRunning();
}

void FavoritesPanel::LoadFavorites()
{
    ShowFavoritesFolder(state_.folders.STARTPATH);
    startScan();
}

// The scan of every user's Favorites runs on a worker thread; its folders join the add-page dialog's
// Favorites folder box when it is done.
void FavoritesPanel::startScan()
{
    if (scanning())
        return;
    delete scan_;
    auto found = std::make_shared<QStringList>();
    const QString users = state_.folders.usersFolder;
    const QString separator = state_.FILE_DELIM;
    const int bound = state_.TOTFINDARR;
    scan_ = QThread::create(
        [found, users, separator, bound] { *found = scanFavoritesFolders(users, separator, bound); });
    connect(scan_, &QThread::finished, this, [this, found] {
        state_.CMBFAVORITES << *found;
        emit favoritesScanned();
    });
    scan_->start(QThread::LowPriority);
}

void FavoritesPanel::ShowFavoritesFolder(const QString& folder)
{
    QApplication::setOverrideCursor(Qt::BusyCursor);
    model_->setTiles(favorites::ShowFavoritesFolder(folder, state_.FILE_DELIM, state_.FILEFILTR_ARR,
                                                    state_.TOTAL_FILTERS));
    if (hooks_.showFolder)
        hooks_.showFolder(folder);
    QApplication::restoreOverrideCursor();
}

void FavoritesPanel::TileList1TileClick(int row)
{
    if (row < 0 || row >= model_->rowCount())
        return;
    const Tile tile = model_->tiles()[size_t(row)];
    switch (tile.kind()) {
    case TileKind::Shortcut: {
        const ShortcutRead read = GetFavorites(tile.detailCaption);
        if (!read.error.isEmpty()) {
            prompter_.warn(read.error);
            return;
        }
        state_.CURWIN_URLNAME = lastName(tile.detailCaption, state_.FILE_DELIM);
        hooks_.open(read.address);
        return;
    }
    case TileKind::Up: {
        state_.folders.PARENTDIR =
            climbUp(state_.folders.PARENTDIR, state_.FILE_DELIM, state_.folders.STARTPATH);
        QString target = state_.folders.PARENTDIR;
        const bool drive = target.size() >= 2 && target[1] == u':';
        if (!target.startsWith(state_.FILE_DELIM) && !drive)
            target.prepend(state_.FILE_DELIM);
        if (!QDir::setCurrent(target)) {
            prompter_.warn(QStringLiteral("The folder %1 cannot be opened.").arg(target));
            return;
        }
        break;
    }
    case TileKind::Folder:
        state_.folders.PARENTDIR = tile.detailCaption.trimmed();
        break;
    }
    if (state_.folders.PARENTDIR.trimmed().isEmpty()) {
        ShowFavoritesFolder(state_.folders.STARTPATH);
        view_->clearSelection();
    } else {
        ShowFavoritesFolder(state_.folders.PARENTDIR);
    }
    view_->scrollToTop();
}

void FavoritesPanel::TileList1Click()
{
    if (model_->rowCount() == 0)
        LoadFavorites();
}

void FavoritesPanel::TileList1KeyDown(int key)
{
    const int row = selectedRow();
    if (key != Qt::Key_Delete || model_->rowCount() == 0 || row < 0)
        return;
    const QString notes = model_->tiles()[size_t(row)].notes;
    if (prompter_.askYesNo(QStringLiteral("Do you want to Delete - ") + notes +
                           QStringLiteral(" from the Favorites ?")))
        deleteTile(row);
}

Renamed FavoritesPanel::renameTile(int row, const QString& text)
{
    const Renamed renamed = renameFavorite(model_->tiles()[size_t(row)], text, state_.FILE_DELIM);
    model_->setTile(row, renamed.tile);
    return renamed;
}

void FavoritesPanel::deleteTile(int row)
{
    const QString path = model_->tiles()[size_t(row)].detailCaption;
    switch (deleteFavorite(model_->tiles()[size_t(row)])) {
    case Removal::Removed:
        model_->removeTile(row);
        break;
    case Removal::Failed:
        prompter_.warn(QStringLiteral("%1 could not be deleted.").arg(path));
        break;
    case Removal::NotAFile:
        break;
    }
}

void FavoritesPanel::TileList1Resize()
{
    columns_ = tileCount(width(), columns_);
    rows_ = tileCount(height(), rows_);
    const QSize area = view_->viewport()->size();
    view_->setGridSize(QSize(std::max(48, area.width() / columns_), std::max(48, area.height() / rows_)));
}

void FavoritesPanel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    TileList1Resize();
}

void FavoritesPanel::showMenu(const QPoint& at)
{
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("PopupMenu1"));
    const int row = selectedRow();
    menu.addAction(QStringLiteral("Rename Favorite"), this, [this, row] { hooks_.renameOrDelete(row); });
    menu.addAction(QStringLiteral("Delete Favorite"), this, [this, row] { hooks_.renameOrDelete(row); });
    menu.exec(at);
}

bool FavoritesPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == view_ && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        TileList1KeyDown(Qt::Key_Delete);
        return true;
    }
    if (watched == view_->viewport() && event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const QModelIndex over = view_->indexAt(mouse->position().toPoint());
        if (mouse->button() == Qt::RightButton && over.isValid()) {
            view_->setCurrentIndex(over);
            showMenu(mouse->globalPosition().toPoint());
            return true;
        }
        if (mouse->button() == Qt::LeftButton && !over.isValid())
            TileList1Click();
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace orvane::favorites::ui
