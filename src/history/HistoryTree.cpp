/*
 * Turns the history table into a two-level tree of groups and visits and serves it to Qt views.
 * buildHistoryTree walks the table once in its current order. groupValue decides where a new group
 * starts, groupItem makes it, and visitUnderGroup or visitInAll make each visit. HistoryTreeModel
 * owns the finished tree and stores each child's group row in its index's internal id, so item,
 * index, parent and rowCount need no pointers into the vectors. Labels are made by
 * HistoryItem::text only when data asks for them.
 */
#include "history/HistoryTree.h"

#include "base/Text.h"
#include "history/History.h"

namespace orvane::history {

namespace {
const QString kGroupIndent = QStringLiteral("      ");  // six blanks
const QString kVisitIndent = QStringLiteral("       "); // seven blanks
} // namespace

QString displayDay(const QString& dayText)
{
    // Fixed positions: "12345678" gives "56/78/1234".
    return dayText.mid(4, 2) + u'/' + dayText.mid(6, 2) + u'/' + dayText.left(4);
}

QString indexForView(const QString& view)
{
    if (view == u"N")
        return QStringLiteral("URLName");
    if (view == u"U")
        return QStringLiteral("SrchUrl");
    if (view == u"A")
        return QStringLiteral("ID");
    // Any other view, the empty one included, falls back to the date index.
    return QStringLiteral("DateCreated");
}

namespace {

HistoryItem visitUnderGroup(const store::Table& history)
{
    return {history.field(URL).toString(),
            history.field(URLName).toString(),
            history.field(ID).toInt(),
            PageIcon,
            {}};
}

HistoryItem visitInAll(const store::Table& history)
{
    return {history.field(SrchUrl).toString(), {}, history.field(ID).toInt(), AddressIcon, {}};
}

// The value a view groups by, and the group item made for a new value.
QString groupValue(const store::Table& history, QChar view)
{
    switch (view.unicode()) {
    case u'N':
        return history.field(URLName).toString();
    case u'U':
        return history.field(URL).toString();
    default:
        // Only the first eight characters after trimming are kept, the part text() later shows
        // through displayDay, so visits whose texts share those characters share a group.
        return history.field(DateCreated).toString().trimmed().left(8);
    }
}

HistoryItem groupItem(const QString& value, QChar view)
{
    switch (view.unicode()) {
    case u'N':
        return {value, {}, -1, PageIcon, {}};
    case u'U':
        return {value, {}, -1, SiteIcon, {}};
    default:
        return {value, {}, -1, CalendarIcon, {}};
    }
}

} // namespace

QString HistoryItem::text() const
{
    if (icon == CalendarIcon)
        return kGroupIndent + displayDay(address);
    // Visits under a group carry PageIcon and an ID of 0 or more. A name group also has PageIcon
    // but number -1, so it falls through to the plain group label, as site groups and All-view
    // visits do.
    if (icon == PageIcon && number >= 0)
        return kVisitIndent + name + QStringLiteral(" - ") + address;
    return kGroupIndent + address;
}

QStringView HistoryItem::pageName() const
{
    return QStringView(name).trimmed();
}

HistoryTree buildHistoryTree(store::Table& history, const QString& view)
{
    HistoryTree tree{view, {}};
    // Only the first character counts, so "Date" and "D" group alike. Any character other than N,
    // U or A groups by day through groupValue's default.
    const QChar key = view.isEmpty() ? QChar(u'D') : view.front();
    QString previous;
    for (history.first(); !history.eof(); history.next()) {
        if (key == u'A') {
            tree.topLevel.push_back(visitInAll(history));
            continue;
        }
        const QString value = groupValue(history, key);
        // Only neighbours merge: values a, a, b, a make three groups (a with two visits, b, then a
        // again). The empty check lets the first record open a group even when its value equals
        // the empty starting previous.
        if (tree.topLevel.empty() || value != previous) {
            previous = value;
            tree.topLevel.push_back(groupItem(value, key));
        }
        tree.topLevel.back().children.push_back(visitUnderGroup(history));
    }
    return tree;
}

QString matchHistoryName(const HistoryTree& tree, const QString& typed)
{
    // Runs on every key: views, no copies.
    QString found;
    for (const HistoryItem& group : tree.topLevel) {
        for (const HistoryItem& visit : group.children) {
            // left() runs before trimmed(), so blanks inside the cut shorten it. For typed "ab",
            // "a bc" cuts to "a" and the sizes differ, while "Abc" cuts to "Ab" and matches.
            const QStringView cut = visit.pageName().left(typed.size()).trimmed();
            if (cut.size() == typed.size() && cut.compare(typed, Qt::CaseInsensitive) == 0) {
                found = visit.address;
                // Leaves only this group's loop, so a match in a later group overwrites found.
                break;
            }
        }
    }
    return found;
}

void HistoryTreeModel::setTree(HistoryTree tree)
{
    // The reset makes attached views drop every index and selection before the vectors behind them
    // are replaced.
    beginResetModel();
    tree_ = std::move(tree);
    endResetModel();
}

void HistoryTreeModel::clear()
{
    setTree({tree_.view, {}});
}

// A top-level index has internal id 0; a child's internal id names its group's row + 1, shifted so that
// the hash of an index (row * 16 + internal id) stays distinct for every visit: views keep persistent
// indexes of whole trees, and colliding hashes make that quadratic.
namespace {
constexpr int kGroupShift = 24;
quintptr childId(int groupRow)
{
    // Group row 2 gives 3 << 24 = 50331648, and groupRow turns that back into 3 - 1 = 2. The +1
    // keeps every child id away from 0, which marks a top-level item.
    return quintptr(groupRow + 1) << kGroupShift;
}
int groupRow(quintptr id)
{
    return int(id >> kGroupShift) - 1;
}
} // namespace

const HistoryItem* HistoryTreeModel::item(const QModelIndex& index) const
{
    if (!index.isValid())
        return nullptr;
    if (index.internalId() == 0)
        return &tree_.topLevel[size_t(index.row())];
    return &tree_.topLevel[size_t(groupRow(index.internalId()))].children[size_t(index.row())];
}

QModelIndex HistoryTreeModel::index(int row, int column, const QModelIndex& parent) const
{
    // Only column 0 exists, and because rowCount is 0 under a visit, every child index of a visit
    // comes back invalid.
    if (column != 0 || row < 0 || row >= rowCount(parent))
        return {};
    return createIndex(row, 0, parent.isValid() ? childId(parent.row()) : quintptr(0));
}

QModelIndex HistoryTreeModel::parent(const QModelIndex& child) const
{
    if (!child.isValid() || child.internalId() == 0)
        return {};
    return createIndex(groupRow(child.internalId()), 0, quintptr(0));
}

int HistoryTreeModel::rowCount(const QModelIndex& parent) const
{
    if (!parent.isValid())
        return int(tree_.topLevel.size());
    // A visit (non-zero id) or another column has no children, which keeps the tree at two levels.
    if (parent.column() != 0 || parent.internalId() != 0)
        return 0;
    return int(tree_.topLevel[size_t(parent.row())].children.size());
}

int HistoryTreeModel::columnCount(const QModelIndex&) const
{
    return 1;
}

QVariant HistoryTreeModel::data(const QModelIndex& index, int role) const
{
    const HistoryItem* it = item(index);
    if (!it)
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return shownText(it->text());
    case AddressRole:
        return it->address;
    case NumberRole:
        return it->number;
    case PageNameRole:
        return it->pageName().toString();
    case IconRole:
        return it->icon;
    case LevelRole:
        // Top-level items, including every row of the All view, report level 1; visits under a
        // group report 2.
        return index.internalId() == 0 ? 1 : 2;
    default:
        return {};
    }
}

} // namespace orvane::history
