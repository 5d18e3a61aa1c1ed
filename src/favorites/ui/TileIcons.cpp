#include "favorites/ui/TileIcons.h"

#include "favorites/Tiles.h"

#include <QApplication>
#include <QStyle>

namespace orvane::favorites::ui {

TileIcons::TileIcons(QAbstractItemModel* tiles, QObject* parent) : QIdentityProxyModel(parent)
{
    setSourceModel(tiles);
}

QVariant TileIcons::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DecorationRole)
        return QIdentityProxyModel::data(index, role);
    static const QStyle::StandardPixmap pictures[] = {QStyle::SP_FileDialogToParent, QStyle::SP_DirIcon,
                                                      QStyle::SP_FileLinkIcon};
    return QApplication::style()->standardIcon(pictures[index.data(TileModel::KindRole).toInt()]);
}

} // namespace orvane::favorites::ui
