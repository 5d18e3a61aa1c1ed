#pragma once

#include "app/AppState.h"
#include "app/Prompter.h"
#include "lists/ListsTree.h"

#include <QWidget>

#include <functional>

class QTreeWidget;

namespace orvane::lists::ui {

// The Lists panel: every list with its sites, as a tree.
class ListsPanel : public QWidget
{
    Q_OBJECT
public:
    ListsPanel(app::AppState& state, app::Prompter& prompter, std::function<void(const QString&)> open,
               QWidget* parent = nullptr);

    void setLists(Lists* lists) { lists_ = lists; }
    void LoadTreeView1();
    void TreeView1DblClick();
    void TreeView1KeyDown(int key);

    // The position of the first list whose name, trimmed, is `name`; -1 when there is none.
    int FindListNode(const QString& name) const;
    QStringList siteAddresses(int listPosition) const;
    QTreeWidget* TreeView1() const { return tree_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    app::AppState& state_;
    app::Prompter& prompter_;
    std::function<void(const QString&)> open_;
    Lists* lists_ = nullptr;
    QTreeWidget* tree_;
};

} // namespace orvane::lists::ui
