/*
 * A dialog over a Contacts object that keeps one current contact: the two boxes show that contact
 * and the grid lists all of them. Each toolbar action calls Contacts first, then refreshGrid and
 * showCurrent to redraw from what Contacts now holds. Moving through the grid goes the other way,
 * through moveTo. The grid is refilled and re-selected with its signals blocked, so redrawing
 * never moves the current contact. Closing the window by any button drops a contact that was begun
 * but not saved.
 */
#include "mail/ui/ContactsWindow.h"

#include "base/Text.h"
#include "base/ui/Forms.h"
#include "base/ui/GridColors.h"
#include "base/ui/ToolButton.h"
#include "store/TableOpening.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace orvane::mail::ui {

namespace {
// The order must match the header list in buildGrid; IdColumn holds the id text that rows are
// matched by.
enum GridColumn
{
    IdColumn,
    NameColumn,
    AddressColumn,
    DateCreatedColumn,
    LastUpdatedColumn
};
} // namespace

ContactsWindow::ContactsWindow(SharedState& state, Prompter& prompter, Contacts& contacts, Hooks hooks,
                               QWidget* parent)
    : QDialog(parent, Qt::Window), state_(state), prompter_(prompter), hooks_(std::move(hooks)),
      contacts_(contacts)
{
    setObjectName(QStringLiteral("ContactsWindow"));
    setWindowTitle(QStringLiteral("EMail Contacts"));
    setFixedSize(560, 400);
    auto* bar = new QToolBar(this);
    const auto button = [&](const char* name, const char* caption, auto handler) {
        connect(widgets::toolButton(bar, name, caption), &QToolButton::clicked, this, handler);
    };
    button("AddBtn", "New", [this] { newContact(); });
    button("SaveBtn", "Save", [this] { saveContact(); });
    button("DelBtn", "Delete", [this] { deleteContact(); });
    button("SelectBtn", "Select", [this] { selectContact(); });
    button("CancelBtn", "Cancel", [this] { reject(); });
    button("HelpBtn", "Help", [this] {
        if (hooks_.showHelp)
            hooks_.showHelp();
    });

    auto* form = new QGridLayout;
    nameBox_ = widgets::labelledBox(form, "To EMail Name", "NameBox", 0);
    addressBox_ = widgets::labelledBox(form, "To EMail Address", "AddressBox", 1);
    buildGrid();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(bar);
    column->addLayout(form);
    column->addWidget(grid_, 1);
    // However the window closes, a contact begun and never saved is not kept for the next time.
    connect(this, &QDialog::finished, this, [this] { contacts_.dropUnsaved(); });

    refreshGrid();
    showCurrent();
}

void ContactsWindow::buildGrid()
{
    grid_ = widgets::recordGrid(
        this, "ContactGrid", "Contacts",
        {{"ID", 0}, {"EMailName", 150}, {"EMailAddr", 150}, {"DateCreated", 0}, {"LastUpdated", 150}});
    // Moving through the grid, by mouse or by keys, shows that contact in the boxes.
    connect(grid_, &QTableWidget::currentCellChanged, this, [this](int row, int, int previousRow) {
        // Row is -1 when the current cell is cleared, and an unchanged row is skipped. A failed
        // moveTo leaves the boxes showing the contact they had.
        if (row >= 0 && row != previousRow &&
            contacts_.moveTo(grid_->item(row, IdColumn)->data(Qt::DisplayRole)))
            showCurrent();
    });
}

void ContactsWindow::refreshGrid()
{
    // Without the blocker, each inserted or cleared row could fire currentCellChanged and call
    // moveTo while the grid is half rebuilt.
    const QSignalBlocker quiet(grid_);
    grid_->setRowCount(0);
    for (const Contact& contact : contacts_.all()) {
        const int row = grid_->rowCount();
        grid_->insertRow(row);
        const auto cell = [&](int column, const QString& text) {
            grid_->setItem(row, column, new QTableWidgetItem(text));
        };
        cell(IdColumn, contact.id.toString());
        cell(NameColumn, shownText(contact.name));
        cell(AddressColumn, shownText(contact.address));
        cell(DateCreatedColumn, contact.dateCreated);
        cell(LastUpdatedColumn, dateTimeText(contact.lastUpdated));
    }
}

void ContactsWindow::showCurrent()
{
    const Contact contact = contacts_.current();
    nameBox_->setText(contact.name);
    addressBox_->setText(contact.address);
    // Blocked so that clearing and re-selecting the current cell does not call moveTo in return.
    const QSignalBlocker quiet(grid_);
    grid_->setCurrentCell(-1, -1);
    for (int row = 0; row < grid_->rowCount(); ++row) {
        // A null id, as for a contact begun but not saved, matches no row, so nothing is selected.
        if (!contact.id.isNull() && grid_->item(row, IdColumn)->text() == contact.id.toString())
            grid_->selectRow(row);
    }
}

void ContactsWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    widgets::applyStyleGridColors(*grid_);
    // Makes sure there is a current contact to show before the boxes are filled.
    contacts_.startNewIfNone();
    showCurrent();
    nameBox_->setFocus();
}

void ContactsWindow::newContact()
{
    contacts_.startNew();
    showCurrent();
    nameBox_->setFocus();
}

void ContactsWindow::saveContact()
{
    // The grid is redrawn whether or not the save succeeded, after any warning.
    if (const Result<void> saved = contacts_.save(nameBox_->text(), addressBox_->text()); !saved)
        prompter_.warn(saved.error());
    refreshGrid();
    showCurrent();
}

void ContactsWindow::deleteContact()
{
    // The question names what is typed in the name box, which may differ from the stored name.
    if (!prompter_.askYesNo(QStringLiteral("Do you want to Delete - ") + nameBox_->text() +
                            QStringLiteral(" from the Contacts ?")))
        return;
    if (const Result<void> deleted = contacts_.deleteCurrent(); !deleted)
        prompter_.warn(deleted.error());
    refreshGrid();
    showCurrent();
}

void ContactsWindow::selectContact()
{
    // Passes the address as typed, saved or not; accept then closes the window, and finished drops
    // any unsaved contact.
    if (hooks_.selectAddress)
        hooks_.selectAddress(addressBox_->text());
    accept();
}

} // namespace orvane::mail::ui
