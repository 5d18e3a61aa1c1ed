#pragma once

#include <QIdentityProxyModel>

namespace orvane::favorites::ui {

// Tiles with the picture of their kind: up, folder, shortcut or bookmark.
class TileIcons : public QIdentityProxyModel
{
    Q_OBJECT
public:
    TileIcons(QAbstractItemModel* tiles, QObject* parent);
    QVariant data(const QModelIndex& index, int role) const override;
};

} // namespace orvane::favorites::ui
