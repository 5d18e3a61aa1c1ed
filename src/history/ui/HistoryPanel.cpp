#include "history/ui/HistoryPanel.h"

#include "app/ui/Controls.h"
#include "app/ui/Icons.h"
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
        if (role == Qt::DecorationRole)
            return app::ui::iconImage(HistoryTreeModel::data(index, IconRole).toInt());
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
        return {QStyledItemDelegate::sizeHint(option, index).width(), 30};
    }
};

} // namespace

HistoryPanel::HistoryPanel(store::Table& history, app::AppState& state, app::Prompter& prompter,
                           std::function<void(const QString&)> open, QWidget* parent)
    : QWidget(parent), history_(history), state_(state), prompter_(prompter), open_(std::move(open)),
      model_(new IconHistoryModel(this)), tree_(new QTreeView(this))
{
    auto* bar = new QWidget(this);
    bar->setFixedHeight(28);
    auto* buttons = new QHBoxLayout(bar);
    buttons->setContentsMargins(2, 0, 2, 0);
    const auto button = [&](const char* name, const char* caption, auto handler) {
        QToolButton* b = app::ui::toolButton(bar, name, caption);
        connect(b, &QToolButton::clicked, this, handler);
        return b;
    };
    button("SrtHistDBtn", "Date", [this] { sortBy(QStringLiteral("D")); });
    button("SrtHistNBtn", "Name", [this] { sortBy(QStringLiteral("N")); });
    button("SrtHistUBtn", "Url", [this] { sortBy(QStringLiteral("U")); });
    button("SrtHistABtn", "All", [this] { sortBy(QStringLiteral("A")); });
    QToolButton* deleteAll = button("DelHistBtn", "Delete All ", [this] { DelHistBtnClick(); });
    QFont big = deleteAll->font();
    big.setPointSize(11);
    deleteAll->setFont(big);
    deleteAll->setAccessibleName(QStringLiteral("Delete All"));
    buttons->addStretch(1);

    tree_->setObjectName(QStringLiteral("TreeView2"));
    tree_->setAccessibleName(QStringLiteral("History"));
    tree_->setHeaderHidden(true);
    tree_->setUniformRowHeights(true);
    tree_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    tree_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tree_->setIconSize(QSize(16, 16));
    tree_->setIndentation(20);
    tree_->setItemDelegate(new RowDelegate(tree_));
    tree_->setModel(model_);
    tree_->installEventFilter(this);
    connect(tree_, &QTreeView::doubleClicked, this, [this] { TreeView2DblClick(); });

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(bar);
    column->addWidget(tree_, 1);
}

const HistoryTree& HistoryPanel::tree() const
{
    return model_->tree();
}

void HistoryPanel::LoadHistoryTree(const QString& key)
{
    tree_->setUpdatesEnabled(false);
    model_->setTree(buildHistoryTree(history_, key));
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
    history_.setIndexFieldNames(indexForView(view));
    // Closing writes pending visits; when that fails the table stays as it is, in its new order.
    if (!history_.close()) {
        prompter_.warn(history_.lastError());
    } else {
        const QString problem = store::openProblemText(history_.open(), history_.fileName());
        if (!problem.isEmpty())
            prompter_.warn(problem);
    }
    LoadHistoryTree(view);
}

void HistoryPanel::DelHistBtnClick()
{
    if (!prompter_.askYesNo(QStringLiteral("Do you want to Delete All History ?")))
        return;
    history_.emptyTable();
    model_->clear();
}

void HistoryPanel::TreeView2DblClick()
{
    const QModelIndex current = tree_->currentIndex();
    if (model_->rowCount() == 0 || !current.isValid() ||
        current.data(HistoryTreeModel::LevelRole).toInt() != 2)
        return;
    state_.CURWIN_URLNAME = current.data(HistoryTreeModel::PageNameRole).toString();
    open_(current.data(HistoryTreeModel::AddressRole).toString());
}

void HistoryPanel::TreeView2KeyDown(int key)
{
    const QModelIndex current = tree_->currentIndex();
    if (key != Qt::Key_Delete || model_->rowCount() == 0 || !current.isValid() ||
        current.data(HistoryTreeModel::LevelRole).toInt() == 1)
        return;
    if (!prompter_.askYesNo(QStringLiteral("Do you want to Delete - ") +
                            current.data(HistoryTreeModel::AddressRole).toString() +
                            QStringLiteral(" from History and others Selected ?")))
        return;
    deleteSelectedVisits();
    if (!history_.writeToFile())
        prompter_.warn(history_.lastError());
    LoadHistoryTree(QStringLiteral("D"));
}

// One walk over the table, however many visits are selected.
void HistoryPanel::deleteSelectedVisits()
{
    std::set<int> numbers;
    for (const QModelIndex& index : tree_->selectionModel()->selectedIndexes()) {
        if (index.data(HistoryTreeModel::LevelRole).toInt() == 2)
            numbers.insert(index.data(HistoryTreeModel::NumberRole).toInt());
    }
    for (history_.first(); !history_.eof();) {
        if (numbers.count(history_.field(ID).toInt()))
            history_.remove();
        else
            history_.next();
    }
}

bool HistoryPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == tree_ && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        TreeView2KeyDown(Qt::Key_Delete);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace orvane::history::ui
