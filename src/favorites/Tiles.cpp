/*
 * Keeps the tiles of the Favorites panel in a vector and exposes them to views as a flat list
 * model. setTiles swaps the whole list inside a model reset. setTile and removeTile change one row
 * and signal only that row.
 */
#include "favorites/Tiles.h"

#include "base/Text.h"

namespace orvane::favorites {

// The up tile uses "." as both its caption and its shown name, so only its Up kind tells it apart
// from a folder named ".".
Tile upTile()
{
    return {QStringLiteral("."), QStringLiteral("."), {}, TileKind::Up};
}

// Taking the vector by value and moving it in lets a caller hand over its list without a copy.
void TileModel::setTiles(std::vector<Tile> tiles)
{
    beginResetModel();
    tiles_ = std::move(tiles);
    endResetModel();
}

void TileModel::setTile(int row, const Tile& tile)
{
    tiles_[size_t(row)] = tile;
    emit dataChanged(index(row), index(row));
}

void TileModel::removeTile(int row)
{
    beginRemoveRows({}, row, row);
    tiles_.erase(tiles_.begin() + row);
    endRemoveRows();
}

int TileModel::rowCount(const QModelIndex& parent) const
{
    // A flat list has no children, so any valid parent reports zero rows.
    return parent.isValid() ? 0 : int(tiles_.size());
}

QVariant TileModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const Tile& tile = tiles_[size_t(index.row())];
    switch (role) {
    case Qt::DisplayRole:
        // A set badge goes on a second line under the shown name, for example "News\nNEW";
        // accessibility gets only the name.
        return tile.badge.isEmpty() ? shownText(tile.notes) : shownText(tile.notes) + u'\n' + tile.badge;
    case Qt::AccessibleTextRole:
        return shownText(tile.notes);
    case NotesRole:
        return tile.notes;
    case Qt::ToolTipRole:
    case DetailCaptionRole:
        return tile.detailCaption;
    case BadgeRole:
        return tile.badge;
    case KindRole:
        return int(tile.kind);
    default:
        return {};
    }
}

} // namespace orvane::favorites
