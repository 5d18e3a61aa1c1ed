/*
 * Presents a tile model in an icon-mode list view. TileIcons passes every role through except the
 * decoration, which it takes from the style by the tile's kind. TileDelegate both measures and
 * paints a tile as an icon above centred, wrapped text, and uses the same layout routine for each,
 * so the measured height matches what is drawn. makeTileView wires the model, delegate and view
 * together, setTileSize reaches the delegate through the view, and watchTileActions adds an event
 * filter that turns keys and clicks into the given callbacks.
 */
#include "favorites/ui/TileIcons.h"

#include "favorites/Tiles.h"

#include <QApplication>
#include <QKeyEvent>
#include <QListView>
#include <QPainter>
#include <QStyle>
#include <QTextLayout>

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
    // The kind role's integer indexes the pictures table directly, so kind 0, 1 and 2 give the
    // parent, folder and link icons.
    return QApplication::style()->standardIcon(pictures[index.data(TileModel::KindRole).toInt()]);
}

namespace {

// Gap in pixels above the icon, between icon and text, below the text and at both sides of the
// text; half of it is the view's spacing.
constexpr int kPadding = 4;

// Lays the text out in lines of `width`, centred; answers the height of all lines.
qreal layOutName(QTextLayout& layout, qreal width)
{
    QTextOption wrapping(Qt::AlignHCenter);
    wrapping.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(wrapping);
    qreal height = 0;
    layout.beginLayout();
    // createLine returns an invalid line once all text is placed; each line is stacked below the
    // previous one by its own height.
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        line.setPosition(QPointF(0, height));
        height += line.height();
    }
    layout.endLayout();
    return height;
}

} // namespace

QStyleOptionViewItem TileDelegate::tileOption(const QStyleOptionViewItem& option,
                                              const QModelIndex& index) const
{
    QStyleOptionViewItem tile = option;
    // initStyleOption fills the text, font, icon and decoration size from the model before the
    // line breaks are swapped.
    initStyleOption(&tile, index);
    // Line breaks of the model (name, then badge) must be line separators for the text layout.
    tile.text.replace(u'\n', QChar::LineSeparator);
    return tile;
}

void TileDelegate::setTileSize(const QSize& size)
{
    if (size == tileSize_)
        return;
    tileSize_ = size;
    // An invalid index tells the view that any item's size may have changed, so it lays out all
    // tiles again; the early return above avoids that relayout when the size is unchanged.
    emit sizeHintChanged({});
}

QSize TileDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QStyleOptionViewItem tile = tileOption(option, index);
    QTextLayout layout(tile.text, tile.font);
    // Text is measured at the tile width less padding on both sides, the same width paint uses
    // when the view gives the tile its hinted width.
    const qreal textHeight = layOutName(layout, tileSize_.width() - 2 * kPadding);
    // Three paddings plus icon and text: with a 32-pixel icon and two 15-pixel lines, 12 + 32 + 30
    // = 74, taller than the default minimum of 64.
    const int height = 3 * kPadding + tile.decorationSize.height() + int(std::ceil(textHeight));
    return {tileSize_.width(), std::max(height, tileSize_.height())};
}

void TileDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                         const QModelIndex& index) const
{
    const QStyleOptionViewItem tile = tileOption(option, index);
    const QWidget* widget = tile.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawPrimitive(QStyle::PE_PanelItemViewItem, &tile, painter, widget);

    const bool selected = tile.state.testFlag(QStyle::State_Selected);
    const QSize icon = tile.decorationSize;
    // The icon is centred horizontally and sits one padding below the tile's top.
    const QRect iconPlace(tile.rect.x() + (tile.rect.width() - icon.width()) / 2, tile.rect.y() + kPadding,
                          icon.width(), icon.height());
    tile.icon.paint(painter, iconPlace, Qt::AlignCenter, selected ? QIcon::Selected : QIcon::Normal);

    QTextLayout layout(tile.text, tile.font);
    layOutName(layout, tile.rect.width() - 2 * kPadding);
    // save and restore keep the pen change from leaking into the view's later painting.
    painter->save();
    painter->setPen(tile.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    // QRect::bottom is one less than y plus height, hence the +1 before the padding gap; this
    // start matches the height sizeHint adds up.
    layout.draw(painter, QPointF(tile.rect.x() + kPadding, iconPlace.bottom() + 1 + kPadding));
    painter->restore();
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
    view->setSpacing(kPadding / 2);
    view->setItemDelegate(new TileDelegate(view));
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setIconSize(QSize(32, 32));
    // The proxy is parented to the view, so it is deleted with it; the view shows the proxy, never
    // the source model directly.
    view->setModel(new TileIcons(tiles, view));
    return view;
}

void setTileSize(QListView* view, const QSize& size)
{
    // The cast relies on the view's delegate being the TileDelegate that makeTileView installed.
    static_cast<TileDelegate*>(view->itemDelegate())->setTileSize(size);
}

namespace {

class TileActionFilter : public QObject
{
public:
    TileActionFilter(QListView* view, TileActions actions)
        : QObject(view), view_(view), actions_(std::move(actions))
    {
        // Key presses go to the view itself while mouse events go to its viewport, so the filter
        // watches both.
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
            // The tile under the pointer becomes current before the menu opens, so the menu's
            // actions apply to that tile.
            view_->setCurrentIndex(over);
            actions_.menu(mouse.globalPosition().toPoint());
            return true;
        }
        // A left click on empty space calls clickBeside when one was given, but the event is not
        // consumed, so the view still handles the release as usual.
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
    // The filter is parented to the view, so it lives as long as the view and no pointer to it
    // needs keeping.
    new TileActionFilter(view, std::move(actions));
}

} // namespace orvane::favorites::ui
