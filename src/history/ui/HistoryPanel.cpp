/*
 * Shows the history as a tree under a bar of view buttons and lets the user open or delete visits.
 * Every change goes through loadTree, which rebuilds the model from the history table and expands
 * the groups while the view is frozen. The view buttons reorder the table by closing and reopening
 * it before rebuilding. Delete removes the selected visits, writes the table and returns to the
 * day view. The tree is built only when tree() or an action first needs it, and loaded_ records
 * that.
 */
#include "history/ui/HistoryPanel.h"

#include "base/ui/Icons.h"
#include "base/ui/ToolButton.h"
#include "history/History.h"
#include "store/TableOpening.h"

#include <QFont>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

#include <set>

namespace orvane::history::ui {
namespace {

// The tree model with the icon image's pictures.
class IconHistoryModel : public HistoryTreeModel
{
public:
    using HistoryTreeModel::HistoryTreeModel;
    QVariant data(const QModelIndex& index, int role) const override
    {
        // The picture is looked up from the item's icon number, so the base model holds no widget
        // code.
        if (role == Qt::DecorationRole)
            return widgets::iconImage(HistoryTreeModel::data(index, IconRole).toInt());
        return HistoryTreeModel::data(index, role);
    }
};

// Every item is 30 high.
class RowDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // Keeps the style's width but fixes the height; with uniform row heights on the view, one
        // row's size stands for all.
        return {QStyledItemDelegate::sizeHint(option, index).width(), 30};
    }
};

} // namespace

HistoryPanel::HistoryPanel(HistoryAccess history, Prompter& prompter, OpenPage open, QWidget* parent)
    : QWidget(parent), history_(std::move(history)), prompter_(prompter), open_(std::move(open)),
      model_(new IconHistoryModel(this)), tree_(new QTreeView(this))
{
    auto* bar = new QWidget(this);
    bar->setFixedHeight(28);
    auto* buttons = new QHBoxLayout(bar);
    buttons->setContentsMargins(2, 0, 2, 0);
    // The lambda captures the bar by reference only while the constructor runs. Each handler is
    // connected with this as context, so the connection ends with the panel.
    const auto button = [&](const char* name, const char* caption, auto handler) {
        QToolButton* b = widgets::toolButton(bar, name, caption);
        connect(b, &QToolButton::clicked, this, handler);
        return b;
    };
    button("SrtHistDBtn", "Date", [this] { sortBy(QStringLiteral("D")); });
    button("SrtHistNBtn", "Name", [this] { sortBy(QStringLiteral("N")); });
    button("SrtHistUBtn", "Url", [this] { sortBy(QStringLiteral("U")); });
    button("SrtHistABtn", "All", [this] { sortBy(QStringLiteral("A")); });
    // The caption ends in a blank, so the accessible name is set without it.
    QToolButton* deleteAllButton = button("DelHistBtn", "Delete All ", [this] { deleteAll(); });
    QFont big = deleteAllButton->font();
    big.setPointSize(11);
    deleteAllButton->setFont(big);
    deleteAllButton->setAccessibleName(QStringLiteral("Delete All"));
    buttons->addStretch(1);

    tree_->setObjectName(QStringLiteral("HistoryTree"));
    tree_->setAccessibleName(QStringLiteral("History"));
    tree_->setHeaderHidden(true);
    tree_->setUniformRowHeights(true);
    tree_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    tree_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tree_->setIconSize(QSize(16, 16));
    tree_->setIndentation(20);
    tree_->setItemDelegate(new RowDelegate(tree_));
    tree_->setModel(model_);
    // The panel watches the view's keys so that Delete reaches keyPressed.
    tree_->installEventFilter(this);
    connect(tree_, &QTreeView::doubleClicked, this, [this] { openSelectedVisit(); });

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(bar);
    column->addWidget(tree_, 1);
}

const HistoryTree& HistoryPanel::tree()
{
    if (!loaded_)
        loadTree(QStringLiteral("D"));
    return model_->tree();
}

void HistoryPanel::loadTree(const QString& key)
{
    loaded_ = true;
    // Updates stay off through the reset and every expand, so the view repaints once at the end.
    tree_->setUpdatesEnabled(false);
    model_->setTree(buildHistoryTree(history_(), key));
    // The new rows start collapsed, so the guard in expandAll must be cleared or it would skip
    // them.
    expanded_ = false;
    expandAll();
    tree_->setUpdatesEnabled(true);
}

void HistoryPanel::expandAll()
{
    if (expanded_)
        return;
    // Group by group: QTreeView::expandAll walks every visit too, which takes seconds for a long history.
    for (int row = 0; row < model_->rowCount(); ++row)
        tree_->expand(model_->index(row, 0));
    expanded_ = true;
}

void HistoryPanel::sortBy(const QString& view)
{
    store::Table& history = history_();
    // The new index order is picked up through the close and reopen below.
    history.setIndexFieldNames(indexForView(view));
    // Closing writes pending visits; when that fails the table stays as it is, in its new order.
    if (const Result<void> closed = history.close(); !closed) {
        prompter_.warn(closed.error());
    } else {
        const QString problem = store::openProblemText(history.open(), history.fileName());
        if (!problem.isEmpty())
            prompter_.warn(problem);
    }
    // Rebuilt even after a warning, from the table in whatever state it is left.
    loadTree(view);
}

void HistoryPanel::deleteAll()
{
    if (!prompter_.askYesNo(QStringLiteral("Do you want to Delete All History ?")))
        return;
    history_().emptyTable();
    // The model keeps its view text and loses all items; loaded_ stays true, so tree() does not
    // rebuild.
    model_->clear();
}

void HistoryPanel::openSelectedVisit()
{
    const QModelIndex current = tree_->currentIndex();
    // Only level 2 rows open, so group rows and every row of the All view are skipped.
    if (model_->rowCount() == 0 || !current.isValid() ||
        current.data(HistoryTreeModel::LevelRole).toInt() != 2)
        return;
    open_(current.data(HistoryTreeModel::AddressRole).toString(),
          current.data(HistoryTreeModel::PageNameRole).toString());
}

void HistoryPanel::keyPressed(int key)
{
    const QModelIndex current = tree_->currentIndex();
    // Only level 2 rows pass, so neither a group nor a row of the All view is offered for
    // deletion.
    if (key != Qt::Key_Delete || model_->rowCount() == 0 || !current.isValid() ||
        current.data(HistoryTreeModel::LevelRole).toInt() == 1)
        return;
    if (!prompter_.askYesNo(QStringLiteral("Do you want to Delete - ") +
                            current.data(HistoryTreeModel::AddressRole).toString() +
                            QStringLiteral(" from History and others Selected ?")))
        return;
    // The question names only the current row's address, but every selected visit is removed.
    deleteSelectedVisits();
    if (const Result<void> written = history_().writeToFile(); !written)
        prompter_.warn(written.error());
    // Always returns to the day view, whatever view was shown.
    loadTree(QStringLiteral("D"));
}

// One walk over the table, however many visits are selected.
void HistoryPanel::deleteSelectedVisits()
{
    std::set<int> numbers;
    for (const QModelIndex& index : tree_->selectionModel()->selectedIndexes()) {
        // Selected group rows are skipped; the set gives quick lookups while the table is walked
        // once.
        if (index.data(HistoryTreeModel::LevelRole).toInt() == 2)
            numbers.insert(index.data(HistoryTreeModel::NumberRole).toInt());
    }
    store::Table& history = history_();
    // next() runs only for kept records; after remove() the loop reads the cursor again without
    // moving it. With IDs 4 and 9 selected, those records are removed and all others are stepped
    // over.
    for (history.first(); !history.eof();) {
        if (numbers.count(history.field(ID).toInt()))
            history.remove();
        else
            history.next();
    }
}

bool HistoryPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == tree_ && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        keyPressed(Qt::Key_Delete);
        // Returning true consumes the key, so the view never handles Delete itself.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace orvane::history::ui
