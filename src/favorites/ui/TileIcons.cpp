#include "favorites/ui/TileIcons.h"

#include "favorites/Tiles.h"

#include <QApplication>
#include <QListView>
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

QListView* makeTileView(QAbstractItemModel* tiles, const QString& accessibleName, QWidget* parent)
{
    auto* view = new QListView(parent);
    view->setObjectName(QStringLiteral("TileView"));
    view->setAccessibleName(accessibleName);
    view->setViewMode(QListView::IconMode);
    view->setMovement(QListView::Static);
    view->setResizeMode(QListView::Adjust);
    view->setWrapping(true);
    view->setWordWrap(true);
    view->setUniformItemSizes(true);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setIconSize(QSize(32, 32));
    view->setModel(new TileIcons(tiles, view));
    return view;
}

} // namespace orvane::favorites::ui
