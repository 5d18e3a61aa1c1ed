/*
 * A dialog for creating and editing lists: a toolbar, three boxes for name, description and icon
 * path, and a grid of the stored lists. The boxes and the grid follow the record that lists_
 * stands on. Each button moves or changes that record and then calls showCurrent. A save instead
 * calls listsSaved, so the grid, the shared list names and the listsChanged hook follow. Leaving a
 * name or description box writes its text into the current record at once.
 */
#include "lists/ui/AddList.h"

#include "app/ui/Controls.h"
#include "store/TableOpening.h"

#include <QEvent>
#include <QGridLayout>
#include <QHeaderView>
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
enum GridColumn
{
    IdColumn,
    NameColumn,
    DescColumn,
    IconColumn,
    DateColumn
};
} // namespace

// Qt::Window makes the dialog a window of its own even though it has a parent.
TAddList1::TAddList1(app::AppState& state, app::Prompter& prompter, const app::Clock& clock, Hooks hooks,
                     QWidget* parent)
    : QDialog(parent, Qt::Window), state_(state), prompter_(prompter), hooks_(std::move(hooks)),
      lists_(state, clock)
{
    setObjectName(QStringLiteral("TAddList1"));
    setWindowTitle(QStringLiteral("Create and Maintain Lists"));
    resize(900, 420);
    auto* bar = new QToolBar(this);
    const auto button = [&](const char* name, const char* caption, auto handler) {
        connect(app::ui::toolButton(bar, name, caption), &QToolButton::clicked, this, handler);
    };
    button("AddListBtn", "Add List", [this] { AddListBtnClick(); });
    button("SaveListBtn", "Save List", [this] { SaveListBtnClick(); });
    button("DeleteBtn", "Delete List", [this] { DeleteBtnClick(); });
    // Edit List only moves the focus to the name box; the editing happens in the boxes.
    button("EditListBtn", "Edit List", [this] { edit1_->setFocus(); });
    button("NextBtn", "Next", [this] { NextBtnClick(); });
    button("PriorBtn", "Prior", [this] { PriorBtnClick(); });
    button("RunListBtn", "Run List", [this] { hooks_.runList(); });
    button("HelpBtn", "Help", [this] { hooks_.showHelp(); });

    auto* splitter = new QSplitter(this);
    auto* panel = new QWidget(splitter);
    panel->setObjectName(QStringLiteral("Panel1"));
    auto* boxes = new QGridLayout(panel);
    edit1_ = labelledBox(boxes, "Enter List Name:", "Edit1", 0);
    edit2_ = labelledBox(boxes, "Enter List Description:", "Edit2", 1);
    edit3_ = labelledBox(boxes, "Enter List Icon Path:", "Edit3", 2);
    label5_ = new QLabel(panel);
    label5_->setObjectName(QStringLiteral("Label5"));
    boxes->addWidget(label5_, 3, 1);
    boxes->setRowStretch(4, 1);
    // The record takes the box's text as soon as the box is left, before any button acts on it.
    connect(edit1_, &QLineEdit::editingFinished, this, [this] { lists_.setCurrentName(edit1_->text()); });
    connect(edit2_, &QLineEdit::editingFinished, this,
            [this] { lists_.setCurrentDescription(edit2_->text()); });
    // When the current list has no icon path, the icon box keeps what it showed before.
    connect(edit1_, &QLineEdit::textChanged, this, [this] {
        if (!lists_.currentIconPath().isEmpty())
            edit3_->setText(lists_.currentIconPath());
    });
    // The icon box is watched for double-clicks, which ask the choosePicture hook for a path.
    edit3_->installEventFilter(this);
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

    // Both tables are opened before the first listsSaved, which reads them. A report with no
    // problem text raises no warning.
    for (const store::OpenReport& report : {lists_.OpenDataFile1(), lists_.OpenDataFile2()}) {
        const QString problem = store::openProblemText(report, QString());
        if (!problem.isEmpty())
            prompter_.warn(problem);
    }
    listsSaved();
}

QLineEdit* TAddList1::labelledBox(QGridLayout* grid, const char* caption, const char* name, int row)
{
    // The label has no parent yet; adding it to the grid layout places it under the layout's
    // widget.
    auto* label = new QLabel(QString::fromLatin1(caption));
    auto* box = new QLineEdit;
    box->setObjectName(QString::fromLatin1(name));
    box->setAccessibleName(label->text());
    label->setBuddy(box);
    grid->addWidget(label, row, 0);
    grid->addWidget(box, row, 1);
    return box;
}

void TAddList1::buildGrid()
{
    grid_ = new QTableWidget(0, 5, this);
    grid_->setObjectName(QStringLiteral("Grid1"));
    grid_->setAccessibleName(QStringLiteral("Lists"));
    grid_->setHorizontalHeaderLabels({QStringLiteral("ID"), QStringLiteral("ListName"),
                                      QStringLiteral("ListDesc"), QStringLiteral("IconPath"),
                                      QStringLiteral("DateCreated")});
    // The ID column stays hidden but holds the key that cellClicked and showCurrent match on.
    grid_->setColumnHidden(IdColumn, true);
    grid_->setColumnHidden(IconColumn, true);
    grid_->setColumnWidth(NameColumn, 150);
    grid_->setColumnWidth(DescColumn, 200);
    grid_->setColumnWidth(DateColumn, 150);
    grid_->verticalHeader()->setDefaultSectionSize(21);
    grid_->setAlternatingRowColors(true);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The row's hidden ID is looked up; when no record matches, the boxes keep what they show.
    connect(grid_, &QTableWidget::cellClicked, this, [this](int row) {
        if (lists_.ClientDataSet1.locate(QStringLiteral("ID"),
                                         {grid_->item(row, IdColumn)->data(Qt::DisplayRole)}))
            showCurrent();
    });
}

// The grid shows the stored lists.
void TAddList1::refreshGrid()
{
    // Rebuilt from scratch: the rows are cleared, then one row is added per list in the order
    // forEachList visits them.
    grid_->setRowCount(0);
    lists_.forEachList([this](const store::Table& defs) {
        const int row = grid_->rowCount();
        grid_->insertRow(row);
        grid_->setItem(row, IdColumn, new QTableWidgetItem(defs.field(ListID).toString()));
        grid_->setItem(row, NameColumn, new QTableWidgetItem(defs.field(ListName).toString()));
        grid_->setItem(row, DescColumn, new QTableWidgetItem(defs.field(ListDesc).toString()));
        grid_->setItem(row, IconColumn, new QTableWidgetItem(defs.field(IconPath).toString()));
        grid_->setItem(row, DateColumn,
                       new QTableWidgetItem(app::dateTimeText(defs.field(ListDateCreated).toDateTime())));
    });
}

void TAddList1::showCurrent()
{
    edit1_->setText(lists_.currentName());
    edit2_->setText(lists_.currentDescription());
    // An empty icon path leaves the box as it is.
    if (!lists_.currentIconPath().isEmpty())
        edit3_->setText(lists_.currentIconPath());
    label5_->setText(app::dateTimeText(lists_.currentDateCreated()));
    const QString id = lists_.ClientDataSet1.field(ListID).toString();
    // Selects the grid row whose hidden ID text equals the current record's ID.
    for (int row = 0; row < grid_->rowCount(); ++row) {
        if (grid_->item(row, IdColumn)->text() == id)
            grid_->selectRow(row);
    }
}

// After the stored lists changed: the grid, the Lists tree and the add-page dialog's list names.
void TAddList1::listsSaved()
{
    // The shared names are refreshed before the hook runs, so the hook sees the new list.
    state_.CMBLIST = lists_.names();
    refreshGrid();
    showCurrent();
    if (hooks_.listsChanged)
        hooks_.listsChanged();
}

void TAddList1::AddListBtnClick()
{
    lists_.addList();
    showCurrent();
    edit1_->setFocus();
}

void TAddList1::SaveListBtnClick()
{
    // The boxes go into the current record first, as leaving them would do, and then the save
    // takes all three box texts.
    lists_.setCurrentName(edit1_->text());
    lists_.setCurrentDescription(edit2_->text());
    if (!lists_.SaveList(edit1_->text(), edit2_->text(), edit3_->text()))
        prompter_.warn(lists_.lastError());
    // Runs whether or not the save worked.
    listsSaved();
}

void TAddList1::DeleteBtnClick()
{
    const QString name = edit1_->text();
    // The check uses the current record's name, while the messages show the name box's text.
    if (lists_.ListHasUrls(lists_.currentName())) {
        prompter_.warn(QStringLiteral(" URLs present for List - ") + name +
                       QStringLiteral(". Please Delete URLs from Lists Tab on Left using Delete Key"));
        return;
    }
    if (!prompter_.askYesNo(QStringLiteral("Do you want to Delete List - ") + name + QStringLiteral(" ?")))
        return;
    lists_.deleteCurrentList();
    // The grid and boxes are redrawn for whatever record is current after the removal.
    refreshGrid();
    showCurrent();
}

void TAddList1::NextBtnClick()
{
    lists_.next();
    showCurrent();
}

void TAddList1::PriorBtnClick()
{
    lists_.prior();
    showCurrent();
}

bool TAddList1::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == edit3_ && event->type() == QEvent::MouseButtonDblClick) {
        // With no choosePicture hook, or an empty answer from it, the box keeps its text.
        const QString picture = hooks_.choosePicture ? hooks_.choosePicture() : QString();
        if (!picture.isEmpty())
            edit3_->setText(picture);
        // The double-click is consumed either way, so the box does not also select a word.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace orvane::lists::ui
