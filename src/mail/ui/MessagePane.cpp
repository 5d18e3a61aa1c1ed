/*
 * Shows the window's MessageList in a headerless table with single-row selection, with View and
 * Delete buttons underneath. Clicks, the Delete key and button presses become signals carrying the
 * row's id. Reading takes the id from the clicked row, removing takes it from the current row, and
 * both use `IdRole`. An empty id gives no signal.
 */
#include "mail/ui/MessagePane.h"

#include "base/ui/GridColors.h"
#include "base/ui/ToolButton.h"
#include "mail/MessageList.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace orvane::mail::ui {

MessagePane::MessagePane(MessageList& messages, QWidget* parent) : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    grid_ = new QTableView;
    grid_->setObjectName(QStringLiteral("MessageGrid"));
    grid_->setAccessibleName(QStringLiteral("Messages"));
    // The table only views the caller's list, so clearing the list there empties the grid.
    grid_->setModel(&messages);
    grid_->horizontalHeader()->hide();
    grid_->verticalHeader()->hide();
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    // A click selects and reads a row; nothing in the grid can be edited.
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setColumnWidth(0, 150);
    grid_->setColumnWidth(1, 170);
    grid_->setColumnWidth(2, 160);
    // The filter catches the Delete key pressed in the grid.
    grid_->installEventFilter(this);
    connect(grid_, &QTableView::clicked, this, &MessagePane::askToRead);
    column->addWidget(grid_, 1);

    auto* buttons = new QHBoxLayout;
    auto* buttonArea = new QWidget;
    buttonArea->setLayout(buttons);
    QToolButton* view = widgets::toolButton(buttonArea, "ViewBtn", "View", "Show the message as a web page");
    QToolButton* remove =
        widgets::toolButton(buttonArea, "DellMsgBtn", "Delete", "Delete the message on the server");
    // Two buttons read "Delete"; a screen reader tells this one by what it deletes.
    remove->setAccessibleName(QStringLiteral("Delete Message"));
    connect(view, &QToolButton::clicked, this, &MessagePane::viewAsked);
    connect(remove, &QToolButton::clicked, this, &MessagePane::askToRemove);
    buttons->addWidget(view);
    buttons->addWidget(remove);
    buttons->addStretch(1);
    column->addWidget(buttonArea);
}

void MessagePane::readRow(const QModelIndex& row)
{
    // Selecting first keeps the highlight on the message that is read when this is called from
    // code.
    grid_->selectRow(row.row());
    askToRead(row);
}

void MessagePane::askToRead(const QModelIndex& row)
{
    if (const QString id = row.data(MessageList::IdRole).toString(); !id.isEmpty())
        emit readAsked(id);
}

void MessagePane::applyStyleColors()
{
    widgets::applyStyleGridColors(*grid_);
}

QWidget* MessagePane::list() const
{
    return grid_;
}

// The Delete key in the list deletes the message.
bool MessagePane::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == grid_ && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        askToRemove();
        // Returning true consumes the key, so the table does not also act on it.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void MessagePane::askToRemove()
{
    // Delete acts on the current row, which a click or `readRow` has set. With no current row the
    // id is empty and nothing is asked.
    if (const QString id = grid_->currentIndex().data(MessageList::IdRole).toString(); !id.isEmpty())
        emit removeAsked(id);
}

} // namespace orvane::mail::ui
