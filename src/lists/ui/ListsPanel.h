#pragma once

#include "base/CurrentPage.h"
#include "base/Prompter.h"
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
    ListsPanel(Prompter& prompter, OpenPage open, QWidget* parent = nullptr);

    void setLists(Lists* lists) { lists_ = lists; }
    void rebuildTree();
    void openSelectedSite();
    void keyPressed(int key);

    // The position of the first list whose name, trimmed, is `name`; -1 when there is none.
    int findList(const QString& name) const;
    QStringList siteAddresses(int listPosition) const;
    QTreeWidget* treeView() const { return tree_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Prompter& prompter_;
    OpenPage open_;
    Lists* lists_ = nullptr;
    QTreeWidget* tree_;
};

} // namespace orvane::lists::ui
