/*
 * Shows each list as a top-level tree row with its sites as child rows. rebuildTree fills the tree
 * from listsTreeItems and stores each item's tag, tag text and style name in custom data roles. A
 * double-click on a site row passes the stored address and style name to the open_ callback, and
 * the Delete key, after a yes, removes that site from siteTable by its ID. findList and
 * siteAddresses read list names and addresses back from the tree as it stands. Until setLists
 * supplies a Lists object, rebuilding and deleting do nothing.
 */
#include "lists/ui/ListsPanel.h"

#include "base/Text.h"
#include "base/ui/Icons.h"

#include <QKeyEvent>
#include <QStyledItemDelegate>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace orvane::lists::ui {
namespace {

enum ItemRole
{
    // Starting above Qt::UserRole keeps these roles clear of Qt's own roles.
    TagRole = Qt::UserRole + 1,
    TagTextRole,
    StyleNameRole
};

QTreeWidgetItem* addListTreeItem(const ListItem& item, const QIcon& picture)
{
    // TagRole holds the ID that keyPressed finds in siteTable. TagTextRole holds the address given
    // to open_ and siteAddresses, or, on a list row, the name findList compares.
    auto* node = new QTreeWidgetItem({shownText(item.label)});
    node->setData(0, TagRole, item.tag);
    node->setData(0, TagTextRole, item.tagText);
    node->setData(0, StyleNameRole, item.styleName);
    node->setIcon(0, picture);
    return node;
}

// Rows as high as their label needs at the width the panel gives it, and at least 30 high.
class WrappingRows final : public QStyledItemDelegate
{
public:
    explicit WrappingRows(QTreeWidget* tree) : QStyledItemDelegate(tree), tree_(tree) {}

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem item = option;
        initStyleOption(&item, index);
        int level = 0;
        // Counts ancestors: a list row is level 0 and a site row is level 1.
        for (QModelIndex up = index.parent(); up.isValid(); up = up.parent())
            ++level;
        // For example, with a 300-wide viewport, indentation 20 and 16-wide icons, a list row gets
        // 300-20-16-12=252 and a site row gets 232, never less than 40.
        const int textWidth =
            tree_->viewport()->width() - tree_->indentation() * (level + 1) - tree_->iconSize().width() - 12;
        // The 100000 height lets the wrapped text extend as far as it needs; the row gets that
        // height plus 8, and at least 30.
        const QRect text = item.fontMetrics.boundingRect(QRect(0, 0, std::max(textWidth, 40), 100000),
                                                         Qt::TextWordWrap, item.text);
        return {std::max(textWidth, 40), std::max(30, text.height() + 8)};
    }

private:
    QTreeWidget* tree_;
};

} // namespace

ListsPanel::ListsPanel(Prompter& prompter, OpenPage open, QWidget* parent)
    : QWidget(parent), prompter_(prompter), open_(std::move(open)), tree_(new QTreeWidget(this))
{
    tree_->setObjectName(QStringLiteral("ListsTree"));
    tree_->setAccessibleName(QStringLiteral("Lists"));
    tree_->setHeaderHidden(true);
    tree_->setIconSize(QSize(16, 16));
    tree_->setIndentation(20);
    // Labels end with the date: they wrap within the panel rather than lose their end.
    tree_->setWordWrap(true);
    tree_->setTextElideMode(Qt::ElideNone);
    tree_->setItemDelegate(new WrappingRows(tree_));
    tree_->installEventFilter(this);
    tree_->viewport()->installEventFilter(this);
    connect(tree_, &QTreeWidget::itemDoubleClicked, this, [this] { openSelectedSite(); });
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(tree_);
}

void ListsPanel::rebuildTree()
{
    if (!lists_)
        return;
    // Turning repaints off while the tree is cleared and refilled avoids a redraw for each item.
    tree_->setUpdatesEnabled(false);
    tree_->clear();
    const QIcon standard = widgets::iconImage(0);
    for (const ListItem& list : lists::listsTreeItems(*lists_)) {
        // Sites share their list's picture, and a list with no picture uses icon 0.
        const QIcon picture = list.picture.isEmpty() ? standard : QIcon(list.picture);
        QTreeWidgetItem* node = addListTreeItem(list, picture);
        for (const ListItem& site : list.sites)
            node->addChild(addListTreeItem(site, picture));
        tree_->addTopLevelItem(node);
    }
    tree_->expandAll();
    tree_->setUpdatesEnabled(true);
}

void ListsPanel::openSelectedSite()
{
    QTreeWidgetItem* item = tree_->currentItem();
    // Only site rows have a parent, so double-clicking a list row opens nothing.
    if (!item || !item->parent())
        return;
    open_(item->data(0, TagTextRole).toString(), item->data(0, StyleNameRole).toString());
}

void ListsPanel::keyPressed(int key)
{
    QTreeWidgetItem* item = tree_->currentItem();
    if (key != Qt::Key_Delete || !item || !item->parent() || !lists_)
        return;
    if (!prompter_.askYesNo(QStringLiteral("Do you want to Delete - ") +
                            item->data(0, TagTextRole).toString() + QStringLiteral(" from the List ?")))
        return;
    // The row is deleted only when its ID is found and removed from siteTable; the tree is not
    // rebuilt.
    if (lists_->siteTable.locate(QStringLiteral("ID"), {item->data(0, TagRole)})) {
        lists_->siteTable.remove();
        delete item;
    }
}

int ListsPanel::findList(const QString& name) const
{
    for (int i = 0; i < tree_->topLevelItemCount(); ++i) {
        // The stored text is trimmed, but `name` is compared as given.
        if (tree_->topLevelItem(i)->data(0, TagTextRole).toString().trimmed() == name)
            return i;
    }
    return -1;
}

QStringList ListsPanel::siteAddresses(int listPosition) const
{
    QStringList out;
    const QTreeWidgetItem* list = tree_->topLevelItem(listPosition);
    // An out-of-range position gives a null item and so an empty list.
    for (int i = 0; list && i < list->childCount(); ++i)
        out << list->child(i)->data(0, TagTextRole).toString();
    return out;
}

bool ListsPanel::eventFilter(QObject* watched, QEvent* event)
{
    // Handling Delete on the tree itself consumes the key before QTreeWidget can act on it.
    if (watched == tree_ && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        keyPressed(Qt::Key_Delete);
        return true;
    }
    // A new width wraps the labels anew.
    if (watched == tree_->viewport() && event->type() == QEvent::Resize)
        tree_->doItemsLayout();
    return QWidget::eventFilter(watched, event);
}

} // namespace orvane::lists::ui
