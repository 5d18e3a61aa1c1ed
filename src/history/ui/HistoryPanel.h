#pragma once

#include "app/AppState.h"
#include "app/Prompter.h"
#include "history/HistoryTree.h"
#include "store/Table.h"

#include <QWidget>

#include <functional>

class QTreeView;

namespace orvane::history::ui {

// The History panel: five buttons over a tree of visits grouped by day, name or address, or all.
class HistoryPanel : public QWidget
{
    Q_OBJECT
public:
    // `open` puts an address into the address box and runs Go.
    HistoryPanel(store::Table& history, app::AppState& state, app::Prompter& prompter,
                 std::function<void(const QString&)> open, QWidget* parent = nullptr);

    void LoadHistoryTree(const QString& key);
    void sortBy(const QString& view); // the four view buttons
    void DelHistBtnClick();
    void TreeView2DblClick();
    void TreeView2KeyDown(int key);

    const HistoryTree& tree() const;
    void expandAll();
    QTreeView* TreeView2() const { return tree_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void deleteSelectedVisits();

    store::Table& history_;
    app::AppState& state_;
    app::Prompter& prompter_;
    std::function<void(const QString&)> open_;
    HistoryTreeModel* model_;
    QTreeView* tree_;
    bool expanded_ = false;
};

} // namespace orvane::history::ui
