/*
 * Builders for form pieces: labels tied to the control they caption, text boxes placed in a grid
 * form, and read-only record grids. Widgets are made without a parent unless one is passed, so the
 * layout or parent they are handed to takes them over. labelledBox builds on captionFor, which
 * builds on buddyLabel, so a caption's text is also its control's screen-reader name.
 */
#include "base/ui/Forms.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>

namespace orvane::widgets {

QLabel* buddyLabel(const char* caption, QWidget* buddy)
{
    auto* label = new QLabel(QString::fromLatin1(caption));
    label->setBuddy(buddy);
    return label;
}

QLabel* captionFor(QWidget* control, const char* caption)
{
    QLabel* label = buddyLabel(caption, control);
    // The name is copied from the label's text as given, so any "&" mnemonic marker in the caption
    // is part of it.
    control->setAccessibleName(label->text());
    return label;
}

void readOutText(QLabel& label)
{
    // The order matters: the name is copied into the description before it is cleared, or what the
    // label is for would be lost.
    label.setAccessibleDescription(label.accessibleName());
    label.setAccessibleName(QString());
}

QLineEdit* labelledBox(QGridLayout* form, const char* caption, const char* name, int row)
{
    auto* box = new QLineEdit;
    box->setObjectName(QString::fromLatin1(name));
    form->addWidget(captionFor(box, caption), row, 0);
    form->addWidget(box, row, 1);
    return box;
}

QTableWidget* recordGrid(QWidget* parent, const char* name, const char* accessibleName,
                         std::initializer_list<GridColumn> columns)
{
    // The grid starts with no rows, and each GridColumn becomes the column at its position in the
    // list.
    auto* grid = new QTableWidget(0, int(columns.size()), parent);
    grid->setObjectName(QString::fromLatin1(name));
    grid->setAccessibleName(QString::fromLatin1(accessibleName));
    int column = 0;
    for (const GridColumn& c : columns) {
        grid->setHorizontalHeaderItem(column, new QTableWidgetItem(QString::fromLatin1(c.field)));
        // A width of 0 or less hides the column, but its header item is still set above.
        if (c.width > 0)
            grid->setColumnWidth(column, c.width);
        else
            grid->setColumnHidden(column, true);
        ++column;
    }
    grid->verticalHeader()->setDefaultSectionSize(21);
    grid->setAlternatingRowColors(true);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    return grid;
}

} // namespace orvane::widgets
