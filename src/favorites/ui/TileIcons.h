#pragma once

#include <QIdentityProxyModel>
#include <QStyledItemDelegate>

#include <functional>

class QListView;

namespace orvane::favorites::ui {

// Tiles with the picture of their kind: up, folder, shortcut or bookmark.
class TileIcons : public QIdentityProxyModel
{
    Q_OBJECT
public:
    TileIcons(QAbstractItemModel* tiles, QObject* parent);
    QVariant data(const QModelIndex& index, int role) const override;
};

// Draws a tile with its picture above its whole name: the name wraps at word boundaries where it can and
// anywhere else where it must, and the tile grows to hold it, so no name is ever cut short.
class TileDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Every tile is as wide as `size` and at least as high.
    void setTileSize(const QSize& size);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    QStyleOptionViewItem tileOption(const QStyleOptionViewItem& option, const QModelIndex& index) const;

    QSize tileSize_{100, 64};
};

// A list view that shows tiles: icon mode, whole names wrapped, one selected at a time, named for screen
// readers.
QListView* makeTileView(QAbstractItemModel* tiles, const QString& accessibleName, QWidget* parent);

// Sets the size of the view's tiles (see TileDelegate) and lays them out again.
void setTileSize(QListView* view, const QSize& size);

// What a person does to tiles besides a left click on one. A right click on a tile selects it and opens
// its menu; Enter opens the selected tile and Delete deletes it; a left click beside the tiles is passed
// on. The arrow keys stay the view's own: they move the selection and open nothing.
struct TileActions
{
    std::function<void(const QPoint& globalPosition)> menu;
    std::function<void()> open;
    std::function<void()> remove;
    std::function<void()> clickBeside = {}; // may be empty
};
void watchTileActions(QListView* view, TileActions actions);

} // namespace orvane::favorites::ui
