#pragma once

#include <QIdentityProxyModel>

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

// A list view that shows tiles: icon mode, wrapped, one selected at a time, named for screen readers.
QListView* makeTileView(QAbstractItemModel* tiles, const QString& accessibleName, QWidget* parent);

} // namespace orvane::favorites::ui
