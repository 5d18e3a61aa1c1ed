#pragma once

#include "store/Table.h"

#include <QAbstractItemModel>
#include <QString>

#include <vector>

namespace orvane::history {

// The pictures of the main window's icon image, by position.
enum HistoryIcon
{
    PageIcon = 0,
    CalendarIcon = 1,
    SiteIcon = 2,
    AddressIcon = 3
};

// One item of the tree. A long history makes a hundred thousand of them: an item keeps the two texts it
// was made from and makes its label when asked.
struct HistoryItem
{
    QString address; // the tag text
    QString name;    // the page name as stored, for visits under a group
    int number = -1; // the visit's ID; -1 for a group
    int icon = PageIcon;
    std::vector<HistoryItem> children; // the visits of a group

    QString text() const;         // the label, with its leading blanks
    QStringView pageName() const; // the page name without blanks around it
};

// The items of the History panel for one view: "D" day, "N" name, "U" address, "A" all.
struct HistoryTree
{
    QString view;
    std::vector<HistoryItem> topLevel;
};

// The day text YYYYMMDD shown as MM/DD/YYYY.
QString displayDay(const QString& dayText);

// Walks the history in its current order and groups neighbouring visits whose day, name or address
// is the same; the table's index is not changed here.
HistoryTree buildHistoryTree(store::Table& history, const QString& view);

// The index a view button sets on the history table.
QString indexForView(const QString& view);

// The address of the first visit, in each group, whose page name begins with `typed` (ignoring case and
// blanks around the cut); the match of the last group that has one wins. Empty when nothing matches.
QString matchHistoryName(const HistoryTree& tree, const QString& typed);

// The tree as an item model; the roles below carry each item's address, number, page name, icon and level.
class HistoryTreeModel : public QAbstractItemModel
{
    Q_OBJECT
public:
    enum Role
    {
        AddressRole = Qt::UserRole + 1,
        NumberRole,
        PageNameRole,
        IconRole,
        LevelRole
    };

    using QAbstractItemModel::QAbstractItemModel;

    void setTree(HistoryTree tree);
    void clear();
    const HistoryTree& tree() const { return tree_; }
    const HistoryItem* item(const QModelIndex& index) const;

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    HistoryTree tree_;
};

} // namespace orvane::history
