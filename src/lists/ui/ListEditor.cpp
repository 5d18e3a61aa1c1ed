/*
 * A window for editing the Lists object it is given by reference, which must outlive it. Each
 * toolbar action (new, save, delete, next, prior) changes the current record in lists_ and then
 * calls showCurrent. showCurrent copies that record into the name, description and icon path boxes
 * and the date label, and selects its grid row. refreshGrid rebuilds every grid row from the
 * stored lists, and listsSaved runs refreshGrid, then showCurrent, then the listsChanged hook. A
 * click on a grid row makes that row's list current, and a double-click in the icon path box asks
 * the choosePicture hook for a path.
 */
#include "lists/ui/ListEditor.h"

#include "base/ui/Forms.h"
#include "base/ui/GridColors.h"
#include "base/ui/ToolButton.h"
#include "store/TableOpening.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSplitter>
#include <QStatusBar>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace orvane::lists::ui {

namespace {
// These values are column indexes, so their order must match the column order that buildGrid
// passes to recordGrid: ID is 0 and DateCreated is 4.
enum GridColumn
{
    IdColumn,
    NameColumn,
    DescColumn,
    IconColumn,
    DateColumn
};
} // namespace

ListEditor::ListEditor(SharedState& state, Prompter& prompter, Lists& lists, Hooks hooks, QWidget* parent)
    : QDialog(parent, Qt::Window), state_(state), prompter_(prompter), hooks_(std::move(hooks)), lists_(lists)
{
    setObjectName(QStringLiteral("ListEditor"));
    setWindowTitle(QStringLiteral("Create and Maintain Lists"));
    resize(900, 420);
    auto* bar = new QToolBar(this);
    const auto button = [&](const char* name, const char* caption, auto handler) {
        connect(widgets::toolButton(bar, name, caption), &QToolButton::clicked, this, handler);
    };
    button("AddListBtn", "Add List", [this] { newList(); });
    button("SaveListBtn", "Save List", [this] { saveList(); });
    button("DeleteBtn", "Delete List", [this] { deleteList(); });
    button("EditListBtn", "Edit List", [this] { nameBox_->setFocus(); });
    button("NextBtn", "Next", [this] { nextList(); });
    button("PriorBtn", "Prior", [this] { priorList(); });
    // Unlike listsChanged, runList and showHelp are called without a check, so both must be set;
    // calling an empty std::function throws std::bad_function_call.
    button("RunListBtn", "Run List", [this] { hooks_.runList(); });
    button("HelpBtn", "Help", [this] { hooks_.showHelp(); });

    auto* splitter = new QSplitter(this);
    auto* panel = new QWidget(splitter);
    panel->setObjectName(QStringLiteral("ListBoxes"));
    auto* boxes = new QGridLayout(panel);
    nameBox_ = widgets::labelledBox(boxes, "Enter List Name:", "NameBox", 0);
    descriptionBox_ = widgets::labelledBox(boxes, "Enter List Description:", "DescriptionBox", 1);
    iconPathBox_ = widgets::labelledBox(boxes, "Enter List Icon Path:", "IconPathBox", 2);
    dateLabel_ = new QLabel(panel);
    dateLabel_->setObjectName(QStringLiteral("DateLabel"));
    boxes->addWidget(dateLabel_, 3, 1);
    boxes->setRowStretch(4, 1);
    // Return or a loss of focus copies the box text into the current record. The icon path box has
    // no such link and reaches lists_ only through saveList.
    connect(nameBox_, &QLineEdit::editingFinished, this, [this] { lists_.setCurrentName(nameBox_->text()); });
    connect(descriptionBox_, &QLineEdit::editingFinished, this,
            [this] { lists_.setCurrentDescription(descriptionBox_->text()); });
    // This also fires for the text that showCurrent sets. When the current record has an icon path
    // it refills the icon box; when it has none the box keeps its text.
    connect(nameBox_, &QLineEdit::textChanged, this, [this] {
        if (!lists_.currentIconPath().isEmpty())
            iconPathBox_->setText(lists_.currentIconPath());
    });
    iconPathBox_->installEventFilter(this);
    buildGrid();
    splitter->addWidget(grid_);
    splitter->setSizes({440, 460});

    status_ = new QLabel(this);
    auto* statusBar = new QStatusBar(this);
    statusBar->addWidget(status_, 1);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(bar);
    column->addWidget(splitter, 1);
    column->addWidget(statusBar);

    // Fills the grid and the boxes before the window is first shown, and also runs listsChanged.
    listsSaved();
}

void ListEditor::buildGrid()
{
    grid_ = widgets::recordGrid(
        this, "ListGrid", "Lists",
        {{"ID", 0}, {"ListName", 150}, {"ListDesc", 200}, {"IconPath", 0}, {"DateCreated", 150}});
    // Only the row is used: its ID cell text is looked up in listTable's ID field, and the boxes
    // change only when that lookup succeeds.
    connect(grid_, &QTableWidget::cellClicked, this, [this](int row) {
        if (lists_.listTable.locate(QStringLiteral("ID"),
                                    {grid_->item(row, IdColumn)->data(Qt::DisplayRole)}))
            showCurrent();
    });
}

// The grid shows the stored lists.
void ListEditor::refreshGrid()
{
    // All rows are dropped and then re-added, so the grid follows forEachList's order and never
    // keeps stale rows.
    grid_->setRowCount(0);
    lists_.forEachList([this](const store::Table& defs) {
        const int row = grid_->rowCount();
        grid_->insertRow(row);
        grid_->setItem(row, IdColumn, new QTableWidgetItem(defs.field(ListID).toString()));
        grid_->setItem(row, NameColumn, new QTableWidgetItem(defs.field(ListName).toString()));
        grid_->setItem(row, DescColumn, new QTableWidgetItem(defs.field(ListDesc).toString()));
        grid_->setItem(row, IconColumn, new QTableWidgetItem(defs.field(IconPath).toString()));
        grid_->setItem(row, DateColumn,
                       new QTableWidgetItem(dateTimeText(defs.field(ListDateCreated).toDateTime())));
    });
}

void ListEditor::showCurrent()
{
    nameBox_->setText(lists_.currentName());
    descriptionBox_->setText(lists_.currentDescription());
    // An empty icon path leaves the box with whatever it held before, such as the previous list's
    // path.
    if (!lists_.currentIconPath().isEmpty())
        iconPathBox_->setText(lists_.currentIconPath());
    dateLabel_->setText(dateTimeText(lists_.currentDateCreated()));
    // The ID comes from listTable's current record, and every grid row whose ID text equals it is
    // selected.
    const QString id = lists_.listTable.field(ListID).toString();
    for (int row = 0; row < grid_->rowCount(); ++row) {
        if (grid_->item(row, IdColumn)->text() == id)
            grid_->selectRow(row);
    }
}

void ListEditor::listsSaved()
{
    refreshGrid();
    showCurrent();
    if (hooks_.listsChanged)
        hooks_.listsChanged();
}

void ListEditor::newList()
{
    lists_.addList();
    showCurrent();
    nameBox_->setFocus();
}

void ListEditor::saveList()
{
    // The box texts are set on the current record before the save. If the save fails, the user
    // gets a warning, but listsSaved still runs, so the grid shows what is stored.
    lists_.setCurrentName(nameBox_->text());
    lists_.setCurrentDescription(descriptionBox_->text());
    if (const Result<void> saved =
            lists_.saveList(nameBox_->text(), descriptionBox_->text(), iconPathBox_->text());
        !saved)
        prompter_.warn(saved.error());
    listsSaved();
}

void ListEditor::deleteList()
{
    const QString name = nameBox_->text();
    // A list that still has sites is never deleted. The check uses the record's current name,
    // while the messages use the box text.
    if (lists_.hasSites(lists_.currentName())) {
        prompter_.warn(QStringLiteral(" URLs present for List - ") + name +
                       QStringLiteral(". Please Delete URLs from Lists Tab on Left using Delete Key"));
        return;
    }
    if (!prompter_.askYesNo(QStringLiteral("Do you want to Delete List - ") + name + QStringLiteral(" ?")))
        return;
    // After a delete the grid and boxes are refreshed, but listsChanged is not called here.
    lists_.deleteCurrentList();
    refreshGrid();
    showCurrent();
}

void ListEditor::nextList()
{
    lists_.next();
    showCurrent();
}

void ListEditor::priorList()
{
    lists_.prior();
    showCurrent();
}

void ListEditor::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Grid colours are applied again on each show, after the base class has handled the event.
    widgets::applyStyleGridColors(*grid_);
}

bool ListEditor::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == iconPathBox_ && event->type() == QEvent::MouseButtonDblClick) {
        // The hook is optional. An empty result, as on cancel, keeps the current text, and
        // returning true consumes the double-click so the line edit never sees it.
        const QString picture = hooks_.choosePicture ? hooks_.choosePicture() : QString();
        if (!picture.isEmpty())
            iconPathBox_->setText(picture);
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace orvane::lists::ui
