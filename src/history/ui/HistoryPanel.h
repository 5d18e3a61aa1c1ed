#pragma once

#include "base/CurrentPage.h"
#include "base/Prompter.h"
#include "history/History.h"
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
    HistoryPanel(HistoryAccess history, Prompter& prompter, OpenPage open, QWidget* parent = nullptr);

    void loadTree(const QString& key);
    void sortBy(const QString& view); // the four view buttons
    void deleteAll();
    void openSelectedVisit();
    void keyPressed(int key);

    // The tree shown, the day view when none was loaded yet: it is made when first looked at, not at
    // start-up.
    const HistoryTree& tree();
    void expandAll();
    QTreeView* treeView() const { return tree_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void deleteSelectedVisits();

    HistoryAccess history_;
    Prompter& prompter_;
    OpenPage open_;
    HistoryTreeModel* model_;
    QTreeView* tree_;
    bool expanded_ = false;
    bool loaded_ = false;
};

} // namespace orvane::history::ui
