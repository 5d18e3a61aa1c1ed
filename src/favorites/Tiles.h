#pragma once

#include <QAbstractListModel>
#include <QString>

#include <vector>

namespace orvane::favorites {

enum class TileKind
{
    Up,
    Folder,
    Shortcut
};

// One tile of the Favorites panel or of the bookmarks window. Its kind is stated by whoever makes it, never
// read from its texts: a folder may well be named ".".
struct Tile
{
    QString detailCaption; // "." for the up tile, else the full path (or folder name, or address)
    QString notes;         // the name shown
    QString badge;         // set for shortcut and bookmark tiles only
    TileKind kind = TileKind::Folder;
};

Tile upTile();

// The tiles as a list model: the notes (and badge) as text, the full path as tool tip.
class TileModel : public QAbstractListModel
{
    Q_OBJECT
public:
    enum Role
    {
        KindRole = Qt::UserRole + 1,
        DetailCaptionRole,
        BadgeRole,
        NotesRole
    };
    using QAbstractListModel::QAbstractListModel;

    void setTiles(std::vector<Tile> tiles);
    const std::vector<Tile>& tiles() const { return tiles_; }
    void setTile(int row, const Tile& tile);
    void removeTile(int row);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    std::vector<Tile> tiles_;
};

} // namespace orvane::favorites
