#include "favorites/ui/TileIcons.h"

#include "favorites/Tiles.h"

#include <QApplication>
#include <QKeyEvent>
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

namespace {

class TileActionFilter : public QObject
{
public:
    TileActionFilter(QListView* view, TileActions actions)
        : QObject(view), view_(view), actions_(std::move(actions))
    {
        view->installEventFilter(this);
        view->viewport()->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == view_ && event->type() == QEvent::KeyPress)
            return keyPressed(static_cast<QKeyEvent*>(event)->key());
        if (watched == view_->viewport() && event->type() == QEvent::MouseButtonRelease)
            return mouseReleased(*static_cast<QMouseEvent*>(event));
        return false;
    }

private:
    bool keyPressed(int key)
    {
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            actions_.open();
        else if (key == Qt::Key_Delete)
            actions_.remove();
        else
            return false;
        return true;
    }

    bool mouseReleased(const QMouseEvent& mouse)
    {
        const QModelIndex over = view_->indexAt(mouse.position().toPoint());
        if (mouse.button() == Qt::RightButton && over.isValid()) {
            view_->setCurrentIndex(over);
            actions_.menu(mouse.globalPosition().toPoint());
            return true;
        }
        if (mouse.button() == Qt::LeftButton && !over.isValid() && actions_.clickBeside)
            actions_.clickBeside();
        return false;
    }

    QListView* view_;
    TileActions actions_;
};

} // namespace

void watchTileActions(QListView* view, TileActions actions)
{
    new TileActionFilter(view, std::move(actions));
}

} // namespace orvane::favorites::ui
